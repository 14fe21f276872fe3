// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the readers' lookup of several
// attributes at once. Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_ATTRIBUTES_P_H
#define BASIC_TOOLS_SHARED_SVG_ATTRIBUTES_P_H

#include <QString>

class QXmlAttributes;

namespace COMSvgQt {
namespace Internal {

// Sets values[k] to attributes.value(*names[k]) for each of the `count`
// distinct names: the value of the first entry of that name, empty text where
// there is none. One pass over the list, where value() takes one per name.
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
void FirstValues(const QXmlAttributes& attributes, const QString* const* names, QString* values,
                 int count);
#endif

} // namespace Internal
} // namespace COMSvgQt

#endif // BASIC_TOOLS_SHARED_SVG_ATTRIBUTES_P_H
