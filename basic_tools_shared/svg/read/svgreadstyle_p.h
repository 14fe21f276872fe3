// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the cascade with author (style sheet)
// declarations as an input, for the document loader.
#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_P_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_P_H

#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QPair>
#include <QStringList>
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

// A declaration as readStyleDeclarations() gives it, as views into texts
// its reader keeps: the loader reads one element's style attribute without
// a string per name and value.
struct DeclarationView
{
    QStringView name;
    QStringView value;
    bool important = false;
};

// Appends readStyleDeclarations(text) to `declarations` as views. They
// point into `text` where it holds them as they are (no comment, a name
// already in lower case), else into strings appended to `kept`; both must
// outlive the views and `kept` stay unchanged but for appending.
void readStyleDeclarationViews(QStringView text, QVector<DeclarationView>* declarations,
                               QStringList* kept);

// computeStyleWithDeclarations() of declarations given as views.
ComputedStyle
computeStyleWithDeclarations(const QVector<QPair<QStringView, QStringView>>& attributes,
                             const QVector<DeclarationView>& declarations,
                             const ComputedStyle& parent, double reference);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_P_H
