/// @file
/// ZORGuardedObject and ZORGenericProxy: an object that tells its proxy when it is destroyed.
#ifndef BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_H
#define BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_H

#include <basic_tools_shared/basic_tools_shared_export.h>

/// What stands in for a guarded object elsewhere in the host. Hosts derive
/// from it and define the one operation; the library never creates, copies or
/// deletes a proxy.
class BASIC_TOOLS_SHARED_EXPORT ZORGenericProxy
{
public:
    virtual ~ZORGenericProxy();
    /// Called by the destructor of the guarded object the proxy is attached to;
    /// it may throw, the guarded object's destruction completes anyway.
    virtual void guardedObjectDestroyed() = 0;
};

/// A base class for objects that carry at most one proxy and tell it when they
/// are destroyed. Copies start without a proxy, and assignment keeps the
/// target's own. Failures are written to std::cerr, one line each:
///
///     object.setProxy(&proxy);
///     object.setProxy(&other);   // writes "Object has already a proxy", throws it
///     object.setProxy(nullptr);  // detaches without telling the proxy
class BASIC_TOOLS_SHARED_EXPORT ZORGuardedObject
{
public:
    ZORGuardedObject();
    /// Takes nothing from other: the new object has no proxy.
    ZORGuardedObject(const ZORGuardedObject& other);
    /// Does nothing: the target keeps its proxy (or none).
    ZORGuardedObject& operator=(const ZORGuardedObject& other);
    /// Calls guardedObjectDestroyed() on the attached proxy; an exception it
    /// throws, of any type, is written as "Exception in ZORGuardedObject
    /// destructor!" and goes no further.
    virtual ~ZORGuardedObject();

    /// The attached proxy, or nullptr when none is attached.
    ZORGenericProxy* getProxy() const;
    /// Attaches newProxy when none is attached, detaches with nullptr. A second
    /// proxy (the attached one included) is refused: the message "Object has
    /// already a proxy" goes to std::cerr and is thrown as a const char*, and the
    /// attached proxy stays.
    void setProxy(ZORGenericProxy* newProxy);

private:
    ZORGenericProxy* proxy;
};

#endif // BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_H
