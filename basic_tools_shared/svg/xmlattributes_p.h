// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the empty attribute list that readers,
// tests and fuzz targets start from. Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_XMLATTRIBUTES_P_H
#define BASIC_TOOLS_SHARED_SVG_XMLATTRIBUTES_P_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
#include <QXmlAttributes>

namespace COMSvgQt {
namespace Internal {

// QXmlAttributes' default constructor is marked deprecated on Qt 5.15 (the
// class moves to Core5Compat in Qt 6) while the interface needs the class:
// the warning is silenced here, once.
inline QXmlAttributes EmptyXmlAttributes()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlAttributes attributes;
    QT_WARNING_POP
    return attributes;
}

} // namespace Internal
} // namespace COMSvgQt
#endif

#endif // BASIC_TOOLS_SHARED_SVG_XMLATTRIBUTES_P_H
