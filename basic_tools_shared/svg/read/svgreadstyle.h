// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_H

#include <basic_tools_shared/basic_tools_shared_export.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTransform>
#include <QVector>

class QDomElement;
class QXmlStreamAttributes;

namespace COMSvgQt {
class Attributes;
}

/**
 * @file
 * The `style` attribute and the cascade of one element's presentation: from
 * its attributes and its parent's computed style to its own computed style,
 * with the QPen, QBrush, QFont and transform to paint it with.
 * @ingroup svgread
 */

namespace COMSvgRead {

/** One declaration of a `style` attribute. @ingroup svgread */
struct BASIC_TOOLS_SHARED_EXPORT StyleDeclaration
{
    QString name;           ///< the property name in ASCII lower case
    QString value;          ///< the value, comments removed, whitespace trimmed
    bool important = false; ///< whether `!important` followed the value

    /** Whether both are the same declaration. */
    bool operator==(const StyleDeclaration& other) const
    {
        return name == other.name && value == other.value && important == other.important;
    }
};

/**
 * The declarations of a `style` attribute (CSS Style Attributes; CSS Syntax 3,
 * declaration lists), in written order: `name: value` separated by `;`, with
 * CSS comments anywhere (each taken as one space), `!important` after a
 * value, semicolons and colons inside strings, parentheses or brackets kept
 * in the value. A declaration without a name, without a colon or with an
 * empty value is dropped alone; the values are not checked against their
 * property here. `readStyleDeclarations(u"FILL: red !important; ; x;
 * stroke:blue")` gives ("fill", "red", true) and ("stroke", "blue", false).
 * @snippet svgread.cpp readStyleDeclarations
 */
BASIC_TOOLS_SHARED_EXPORT QVector<StyleDeclaration> readStyleDeclarations(QStringView text);

/**
 * An element's computed presentation: the value of each property after the
 * cascade, lengths in px, ready for painting. A default-constructed one holds
 * the initial values (SVG 2 and CSS property tables), the parent of an
 * outermost element.
 * @ingroup svgread
 */
struct BASIC_TOOLS_SHARED_EXPORT ComputedStyle
{
    QColor color = Qt::black;                     ///< `color`, what currentColor names
    Paint fill = Paint::fromColor(Qt::black);     ///< `fill`
    double fillOpacity = 1;                       ///< `fill-opacity`, 0 to 1
    Qt::FillRule fillRule = Qt::WindingFill;      ///< `fill-rule` (nonzero)
    Paint stroke;                                 ///< `stroke` (initial none)
    double strokeWidth = 1;                       ///< `stroke-width`, px
    Qt::PenCapStyle lineCap = Qt::FlatCap;        ///< `stroke-linecap` (butt)
    Qt::PenJoinStyle lineJoin = Qt::SvgMiterJoin; ///< `stroke-linejoin` (miter)
    double miterLimit = 4;                        ///< `stroke-miterlimit`
    DashArray dashArray;                          ///< `stroke-dasharray` (none)
    double dashOffset = 0;                        ///< `stroke-dashoffset`, px
    double strokeOpacity = 1;                     ///< `stroke-opacity`, 0 to 1
    double opacity = 1;                           ///< `opacity` (not inherited)
    QStringList fontFamilies;                     ///< `font-family`; empty: the host's default
    double fontSize = 16;                         ///< `font-size`, px (medium)
    int fontWeight = 400;                         ///< `font-weight`, CSS 1 to 1000
    QFont::Style fontStyle = QFont::StyleNormal;  ///< `font-style`
    QTransform transform;                         ///< `transform` (not inherited)

    /**
     * The pen to stroke with: the stroke paint at stroke-opacity (see
     * paintBrush, which @p resolver serves for paint servers), the width,
     * cap, join (Qt::SvgMiterJoin with the miter limit) and dashes (applyDashes).
     * Qt::NoPen when the stroke paints nothing or the width is 0 (SVG 2: a
     * zero width draws no stroke).
     */
    QPen pen(const PaintServerResolver& resolver = {}) const;
    /**
     * The brush to fill with: the fill paint at fill-opacity (paintBrush).
     * QBrush holds no fill rule: set `fillRule` on the QPainterPath
     * (QPainterPath::setFillRule) that the brush fills.
     */
    QBrush brush(const PaintServerResolver& resolver = {}) const;
    /** The font of the font properties (makeFont). */
    QFont font() const;

    /** Whether every property is the same. */
    bool operator==(const ComputedStyle& other) const;
    /** Whether a property differs. */
    bool operator!=(const ComputedStyle& other) const { return !(*this == other); }
};

/**
 * The element's computed style from its attributes and its parent's computed
 * style (SVG 2, styling: presentation attributes; CSS Cascading 4):
 * - a declaration of the `style` attribute beats the presentation attribute
 *   of the same name, and an `!important` one a later normal one; among
 *   equals the last one counts;
 * - a value that its property does not accept is ignored as if absent (the
 *   attribute then counts, else the parent's or the initial value);
 * - `inherit` takes the parent's value, `initial` the initial one and `unset`
 *   whichever of the two the property takes when absent (in the style
 *   attribute; in presentation attributes only `inherit`, as SVG 1.1 allowed
 *   it and browsers read it);
 * - fill, fill-opacity, fill-rule, stroke and every stroke-*, the font-*
 *   properties and color are inherited; opacity and transform are not;
 * - em and ex are of the element's font size, `%` of @p reference (the
 *   viewport's normalised diagonal, px; for font-size the parent's size);
 *   `currentColor` is the element's own `color` (also when the paint is
 *   inherited, as CSS Color 4 computes it);
 * - the `transform` attribute is read as SVG's transform list
 *   (readTransformList); a `transform` declaration (in `style` or a style
 *   sheet) as CSS's transform list, with units and commas (`rotate(30deg)
 *   translate(10px, 5px)`, `translateX`, `skew`, `none`; SVG 2, 8.5), and when
 *   that fails as SVG's list, as before 1.2; percentages and 3D functions are
 *   not read, so such a declaration is ignored and the attribute counts.
 * Attributes in a namespace are not presentation attributes and are skipped.
 * The properties computed are the members of ComputedStyle; others (display,
 * visibility, the `font` shorthand, ...) are not read.
 * An element with `fill="red" style="fill: blue"` fills blue.
 *
 * A host reads a document element by element, one computed style per open
 * element:
 * @snippet svgread.cpp computeStyle
 */
BASIC_TOOLS_SHARED_EXPORT ComputedStyle computeStyle(const QXmlStreamAttributes& attributes,
                                                     const ComputedStyle& parent = ComputedStyle(),
                                                     double reference = 100);
/**
 * computeStyle() with the author declarations of the document's style sheets:
 * @p rules are the declarations of the rules that match the element, in
 * cascade order (by specificity, then in the sheets' order). They weigh
 * above the presentation attributes and below the element's own `style`
 * attribute, an `!important` one above every normal one (CSS Cascading 4,
 * 6.1 and 6.4; SVG 2, 6.3). With no rules the result is computeStyle()'s.
 * A rule `fill: blue` beats `fill="red"`, and `style="fill: green"` beats
 * the rule unless the rule is `fill: blue !important`.
 * @since 1.1
 * @ingroup svgread
 */
BASIC_TOOLS_SHARED_EXPORT ComputedStyle computeStyleWithRules(
    const QXmlStreamAttributes& attributes, const QVector<StyleDeclaration>& rules,
    const ComputedStyle& parent = ComputedStyle(), double reference = 100);
/**
 * computeStyle() from a DOM element's attributes; the same results. Its cost
 * does not grow with the element's other attributes: `style` and the
 * properties are looked up by name.
 */
BASIC_TOOLS_SHARED_EXPORT ComputedStyle computeStyle(const QDomElement& element,
                                                     const ComputedStyle& parent = ComputedStyle(),
                                                     double reference = 100);
/** computeStyle() from the library's attribute list; the same results. */
BASIC_TOOLS_SHARED_EXPORT ComputedStyle computeStyle(const COMSvgQt::Attributes& attributes,
                                                     const ComputedStyle& parent = ComputedStyle(),
                                                     double reference = 100);

} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGREADSTYLE_H
