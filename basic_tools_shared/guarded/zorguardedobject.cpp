// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "zorguardedobject.h"

#include <QMultiHash>

#include <iostream>
#include <mutex>

namespace {

const char* const AlreadyHasProxy = "Object has already a proxy";
const char* const ExceptionInDestructor = "Exception in ZORGuardedObject destructor!";

// Which guarded objects carry which proxy, so that a dying proxy can detach
// itself. One lock for all: it is recursive because guardedObjectDestroyed()
// runs under it and commonly deletes its proxy or other guarded objects.
struct Links
{
    std::recursive_mutex mutex;
    QMultiHash<const ZORGenericProxy*, ZORGuardedObject*> objects;
};

// Never destroyed: guarded objects with static storage may die after any
// static object of the library.
Links& links()
{
    static Links* const instance = new Links;
    return *instance;
}

} // namespace

ZORGenericProxy::~ZORGenericProxy()
{
    detachGuardedObjects();
}

void ZORGenericProxy::detachGuardedObjects()
{
    Links& all = links();
    const std::lock_guard<std::recursive_mutex> lock(all.mutex);
    const QList<ZORGuardedObject*> objects = all.objects.values(this);
    for (ZORGuardedObject* object : objects)
        object->proxy = nullptr;
    all.objects.remove(this);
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
    all.objects.remove(attached, this);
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
    if (proxy)
        all.objects.remove(proxy, this);
    proxy = newProxy;
    if (proxy)
        all.objects.insert(proxy, this);
}
