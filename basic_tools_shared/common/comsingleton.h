// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// COMSingleton, the class template that gives a class one instance.
/// @ingroup common
#ifndef BASIC_TOOLS_SHARED_COMMON_COMSINGLETON_H
#define BASIC_TOOLS_SHARED_COMMON_COMSINGLETON_H

/// Gives T one instance, created on first use and destroyed at exit (when the
/// library is unloaded). T derives from COMSingleton<T>, keeps its constructor
/// and destructor private and befriends COMSingleton<T>. Creation is safe from
/// any thread; a constructor that throws records no instance, and the next call
/// tries again. A class T shared across binaries must have its COMSingleton<T>
/// explicitly instantiated and exported by its own library, or each binary gets
/// its own instance.
/// @snippet common.cpp COMSingleton
/// @snippet common.cpp COMSingleton use
/// @ingroup common
template <class T>
class COMSingleton
{
public:
    COMSingleton(const COMSingleton&) = delete;
    COMSingleton& operator=(const COMSingleton&) = delete;

    /// The one instance of T, created by the first call.
    static T& getInstance();
    /// The address of that same instance.
    static T* getInstancePtr();

protected:
    COMSingleton() {}
    virtual ~COMSingleton() {}
};

template <class T>
T& COMSingleton<T>::getInstance()
{
    static T instance;
    return instance;
}

template <class T>
T* COMSingleton<T>::getInstancePtr()
{
    return &getInstance();
}

#endif // BASIC_TOOLS_SHARED_COMMON_COMSINGLETON_H
