// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "zorguardedobject.h"

#include "zorguardedobject_p.h"

#include <QHash>

#include <iostream>
#include <mutex>

namespace {

const char* const AlreadyHasProxy = "Object has already a proxy";
const char* const ExceptionInDestructor = "Exception in ZORGuardedObject destructor!";

// An object's neighbours in its proxy's list.
struct Neighbours
{
    ZORGuardedObject* previous;
    ZORGuardedObject* next;
};

// Which guarded objects carry which proxy, so that a dying proxy can detach
// itself: each proxy's objects form a doubly linked list, its first object
// found by proxy and each object's neighbours by object. One object leaves in
// constant time; a multi-hash by proxy would walk all the proxy's objects for
// each one. One lock for all: it is recursive because
// guardedObjectDestroyed() runs under it and commonly deletes its proxy or
// other guarded objects.
struct Links
{
    std::recursive_mutex mutex;
    QHash<const ZORGenericProxy*, ZORGuardedObject*> first;
    QHash<const ZORGuardedObject*, Neighbours> neighbours;
#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
    qint64 detachSteps = 0;
#endif
};

// Never destroyed: guarded objects with static storage may die after any
// static object of the library.
Links& links()
{
    static Links* const instance = new Links;
    return *instance;
}

// Puts the object first in the proxy's list; nothing changes when memory runs
// out.
void Link(Links& all, ZORGuardedObject* object, const ZORGenericProxy* proxy)
{
    const auto head = all.first.constFind(proxy);
    ZORGuardedObject* const next = head == all.first.constEnd() ? nullptr : head.value();
    all.neighbours.insert(object, Neighbours{nullptr, next});
    try {
        all.first.insert(proxy, object);
    } catch (...) {
        all.neighbours.remove(object);
        throw;
    }
    if (next)
        all.neighbours.find(next)->previous = object;
}

// Takes the object out of the proxy's list.
void Unlink(Links& all, const ZORGuardedObject* object, const ZORGenericProxy* proxy)
{
    const auto at = all.neighbours.find(object);
    const Neighbours neighbours = at.value();
    all.neighbours.erase(at);
    if (neighbours.previous)
        all.neighbours.find(neighbours.previous)->next = neighbours.next;
    else if (neighbours.next)
        all.first.insert(proxy, neighbours.next);
    else
        all.first.remove(proxy);
    if (neighbours.next)
        all.neighbours.find(neighbours.next)->previous = neighbours.previous;
#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
    all.detachSteps += neighbours.next ? 3 : 2;
#endif
}

} // namespace

#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
qint64 ZORGuardedInternal::DetachStepsForTest()
{
    Links& all = links();
    const std::lock_guard<std::recursive_mutex> lock(all.mutex);
    return all.detachSteps;
}
#endif

ZORGenericProxy::~ZORGenericProxy()
{
    detachGuardedObjects();
}

void ZORGenericProxy::detachGuardedObjects()
{
    Links& all = links();
    const std::lock_guard<std::recursive_mutex> lock(all.mutex);
    const auto head = all.first.constFind(this);
    if (head == all.first.constEnd())
        return;
    for (ZORGuardedObject* object = head.value(); object;) {
        const auto at = all.neighbours.find(object);
        object->proxy = nullptr;
        object = at->next;
        all.neighbours.erase(at);
    }
    all.first.remove(this);
}

ZORGuardedObject::ZORGuardedObject() : proxy(nullptr) {}

ZORGuardedObject::ZORGuardedObject(const ZORGuardedObject&) : proxy(nullptr) {}

ZORGuardedObject& ZORGuardedObject::operator=(const ZORGuardedObject&)
{
    return *this;
}

ZORGuardedObject::~ZORGuardedObject()
{
    Links& all = links();
    // Held through the call: a proxy being destroyed on another thread waits
    // in detachGuardedObjects() until the call has returned.
    const std::lock_guard<std::recursive_mutex> lock(all.mutex);
    ZORGenericProxy* const attached = proxy;
    if (!attached)
        return;
    Unlink(all, this, attached);
    proxy = nullptr;
    try {
        attached->guardedObjectDestroyed();
    } catch (...) {
        std::cerr << ExceptionInDestructor << std::endl;
    }
}

ZORGenericProxy* ZORGuardedObject::getProxy() const
{
    const std::lock_guard<std::recursive_mutex> lock(links().mutex);
    return proxy;
}

void ZORGuardedObject::setProxy(ZORGenericProxy* newProxy)
{
    Links& all = links();
    const std::lock_guard<std::recursive_mutex> lock(all.mutex);
    if (proxy && newProxy) {
        std::cerr << AlreadyHasProxy << std::endl;
        throw AlreadyHasProxy;
    }
    if (proxy) {
        Unlink(all, this, proxy);
        proxy = nullptr;
    }
    if (newProxy) {
        Link(all, this, newProxy);
        proxy = newProxy;
    }
}
