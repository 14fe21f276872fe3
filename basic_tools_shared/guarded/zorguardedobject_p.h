// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: a test hook of the guarded objects.
// Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_P_H
#define BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_P_H

#include <QtGlobal>

#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
namespace ZORGuardedInternal {

// The entries of the table of links that detaching single guarded objects
// (their destruction, setProxy(nullptr)) has looked at since the program
// started; a proxy's own detachment is not counted.
qint64 DetachStepsForTest();

} // namespace ZORGuardedInternal
#endif

#endif // BASIC_TOOLS_SHARED_GUARDED_ZORGUARDEDOBJECT_P_H
