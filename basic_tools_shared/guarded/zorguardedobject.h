// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// ZORGuardedObject and ZORGenericProxy: an object that tells its proxy when it is destroyed.
/// @ingroup guarded
#ifndef BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_H
#define BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_H

#include <basic_tools_shared/basic_tools_shared_export.h>

/// What stands in for a guarded object elsewhere in the host. Hosts derive
/// from it and define the one operation; the library never creates, copies or
/// deletes a proxy.
///
/// Lifetime: either side may go first. A guarded object that dies tells its
/// proxy; a proxy that dies detaches itself from every guarded object that
/// still carries it, which then carry no proxy and tell nobody. Attaching,
/// detaching and both destructors are safe from several threads at once.
/// Attaching or detaching one object takes constant amortised time, however
/// many objects share the proxy; a proxy's own detachment takes time linear in
/// the objects that carry it. A proxy whose object may die on another thread
/// while the proxy itself is being destroyed calls detachGuardedObjects()
/// first in its own destructor: by the time the base destructor runs, the
/// derived part that guardedObjectDestroyed() uses is already gone.
/// @snippet guarded.cpp ZORGenericProxy
/// @ingroup guarded
class BASIC_TOOLS_SHARED_EXPORT ZORGenericProxy
{
public:
    /// Detaches the proxy from the guarded objects that still carry it.
    virtual ~ZORGenericProxy();
    /// Called by the destructor of the guarded object the proxy is attached to;
    /// it may throw, the guarded object's destruction completes anyway. It runs
    /// under the library's lock for guarded objects: it may attach, detach and
    /// destroy proxies and guarded objects on its own thread (delete this
    /// included), but must not wait for another thread that does.
    virtual void guardedObjectDestroyed() = 0;

protected:
    /// Detaches the proxy from the guarded objects that still carry it, and
    /// waits for a call of guardedObjectDestroyed() in progress on another
    /// thread to return. After it, no object calls this proxy.
    void detachGuardedObjects();
};

/// A base class for objects that carry at most one proxy and tell it when they
/// are destroyed. Copies start without a proxy, and assignment keeps the
/// target's own. Failures are written to std::cerr, one line each. With the
/// proxy Watcher of ZORGenericProxy's example:
/// @snippet guarded.cpp ZORGuardedObject
/// @snippet guarded.cpp ZORGuardedObject refusal
/// @ingroup guarded
class BASIC_TOOLS_SHARED_EXPORT ZORGuardedObject
{
public:
    ZORGuardedObject();
    /// Takes nothing from other: the new object has no proxy.
    ZORGuardedObject(const ZORGuardedObject& other);
    /// Does nothing: the target keeps its proxy (or none).
    ZORGuardedObject& operator=(const ZORGuardedObject& other);
    /// Calls guardedObjectDestroyed() on the attached proxy (none when the proxy
    /// has been destroyed first); an exception it throws, of any type, is
    /// written as "Exception in ZORGuardedObject destructor!" and goes no
    /// further.
    virtual ~ZORGuardedObject();

    /// The attached proxy, or nullptr when none is attached.
    ZORGenericProxy* getProxy() const;
    /// Attaches newProxy when none is attached, detaches with nullptr. A second
    /// proxy (the attached one included) is refused: the message "Object has
    /// already a proxy" goes to std::cerr and is thrown as a const char*, and the
    /// attached proxy stays.
    void setProxy(ZORGenericProxy* newProxy);

private:
    friend class ZORGenericProxy;

    ZORGenericProxy* proxy;
};

#endif // BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_H
