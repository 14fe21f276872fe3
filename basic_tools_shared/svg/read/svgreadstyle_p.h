// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the cascade with author (style sheet)
// declarations as an input, for the document loader.
#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_P_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_P_H

#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QPair>
#include <QStringView>
#include <QVector>

namespace COMSvgRead {
namespace Internal {

// computeStyle() of an element whose presentation attributes are
// `attributes` (name, value; a "style" among them is passed over) and whose
// declarations are `declarations`, in cascade order: the style sheets'
// matching rules by specificity and order, then the element's own `style`
// attribute. A later declaration beats an earlier one of the same
// importance, an important one every normal one, and any declaration the
// attribute; values, keywords and inheritance as computeStyle() reads them.
ComputedStyle
computeStyleWithDeclarations(const QVector<QPair<QStringView, QStringView>>& attributes,
                             const QVector<StyleDeclaration>& declarations,
                             const ComputedStyle& parent, double reference);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_P_H
