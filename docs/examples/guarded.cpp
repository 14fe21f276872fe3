// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The guarded object's example, as the reference shows it.
#include "examplecheck.h"

#include <basic_tools_shared/guarded/zorguardedobject.h>

#include <string>

//! [ZORGenericProxy]
// The host's proxy: here it notes that its object is gone.
class Watcher : public ZORGenericProxy
{
public:
    // The object may die on another thread while the watcher is destroyed:
    // detach before the derived part goes.
    ~Watcher() override { detachGuardedObjects(); }
    void guardedObjectDestroyed() override { objectGone = true; }

    bool objectGone = false;
};
//! [ZORGenericProxy]

int main()
{
    //! [ZORGuardedObject]
    Watcher watcher;
    {
        ZORGuardedObject object;
        object.setProxy(&watcher); // object.getProxy() is &watcher
    } // the object dies and tells its proxy: watcher.objectGone is true
    //! [ZORGuardedObject]
    check(watcher.objectGone, "the proxy is told");

    //! [ZORGuardedObject refusal]
    Watcher first;
    Watcher second;
    ZORGuardedObject object;
    object.setProxy(&first);
    std::string refusal;
    try {
        object.setProxy(&second); // refused: the message goes to std::cerr and is thrown
    } catch (const char* message) {
        refusal = message; // "Object has already a proxy"; first stays attached
    }
    object.setProxy(nullptr); // detaches without telling first
    //! [ZORGuardedObject refusal]
    check(refusal == "Object has already a proxy", "the refusal's message");
    check(object.getProxy() == nullptr && !first.objectGone, "detached without a call");
    return exampleFailures == 0 ? 0 : 1;
}
