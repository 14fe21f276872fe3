#include "zorguardedobject.h"

#include <iostream>

namespace {

const char* const AlreadyHasProxy = "Object has already a proxy";
const char* const ExceptionInDestructor = "Exception in ZORGuardedObject destructor!";

} // namespace

ZORGenericProxy::~ZORGenericProxy() = default;

ZORGuardedObject::ZORGuardedObject() : proxy(nullptr) {}

ZORGuardedObject::ZORGuardedObject(const ZORGuardedObject&) : proxy(nullptr) {}

ZORGuardedObject& ZORGuardedObject::operator=(const ZORGuardedObject&)
{
    return *this;
}

ZORGuardedObject::~ZORGuardedObject()
{
    if (!proxy)
        return;
    try {
        proxy->guardedObjectDestroyed();
    } catch (...) {
        std::cerr << ExceptionInDestructor << std::endl;
    }
}

ZORGenericProxy* ZORGuardedObject::getProxy() const
{
    return proxy;
}

void ZORGuardedObject::setProxy(ZORGenericProxy* newProxy)
{
    if (proxy && newProxy) {
        std::cerr << AlreadyHasProxy << std::endl;
        throw AlreadyHasProxy;
    }
    proxy = newProxy;
}
