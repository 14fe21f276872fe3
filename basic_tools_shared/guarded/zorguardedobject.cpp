#include "zorguardedobject.h"

#include <iostream>
#include <mutex>
#include <unordered_map>

namespace {

const char* const AlreadyHasProxy = "Object has already a proxy";
const char* const ExceptionInDestructor = "Exception in ZORGuardedObject destructor!";

// Which guarded objects carry which proxy, so that a dying proxy can detach
// itself. One lock for all: it is recursive because guardedObjectDestroyed()
// runs under it and commonly deletes its proxy or other guarded objects.
struct Links
{
    std::recursive_mutex mutex;
    std::unordered_multimap<const ZORGenericProxy*, ZORGuardedObject*> objects;

    void remove(const ZORGenericProxy* proxy, const ZORGuardedObject* object)
    {
        const auto range = objects.equal_range(proxy);
        for (auto link = range.first; link != range.second; ++link) {
            if (link->second == object) {
                objects.erase(link);
                return;
            }
        }
    }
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
    const auto range = all.objects.equal_range(this);
    for (auto link = range.first; link != range.second; ++link)
        link->second->proxy = nullptr;
    all.objects.erase(range.first, range.second);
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
    all.remove(attached, this);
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
        all.remove(proxy, this);
    proxy = newProxy;
    if (proxy)
        all.objects.emplace(proxy, this);
}
