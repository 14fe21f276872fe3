// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGREADPRESENTATION_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGREADPRESENTATION_H

#include <basic_tools_shared/basic_tools_shared_export.h>
#include <basic_tools_shared/svg/read/svgread.h>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <functional>
#include <optional>

/**
 * @file
 * Conformant readers of single presentation values: colours, paint, opacity,
 * fill rule, the stroke properties and the font properties, as CSS and SVG 2
 * define their texts, and their conversion to QPen, QBrush and QFont.
 *
 * Every reader accepts the value with optional whitespace around it, returns
 * nullopt (and fills the ReadStatus, when given, with the offset of the first
 * character not read) for text that holds an error, and never changes anything
 * else. The CSS-wide keywords (`inherit`, `initial`) are the cascade's
 * business (svgreadstyle.h), not these readers'.
 * @ingroup svgread
 */

namespace COMSvgRead {

/**
 * A `<color>`: `#rgb`, `#rgba`, `#rrggbb`, `#rrggbbaa`, `rgb()`/`rgba()` with
 * numbers or percentages (comma form or CSS Color 4 space-and-slash form,
 * clamped to range, red, green and blue rounded to whole 8-bit steps as
 * browsers store them), `hsl()`/`hsla()` (hue a number of degrees or an angle
 * in deg, rad, grad or turn), the 147 named colours, `transparent`, and
 * `currentColor`, which gives @p currentColor. Keywords and function names are
 * ASCII case-insensitive.
 * `readColor(u"#ff000080")` gives red with alpha 128/255;
 * `readColor(u"rgb(10% 20% 30% / 0.5)")` gives (26, 51, 77) at half alpha;
 * `readColor(u"red blue")` is an error at 3.
 * @snippet svgread.cpp readColor
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<QColor>
readColor(QStringView text, const QColor& currentColor, ReadStatus* status = nullptr);
/** readColor() with `currentColor` black. */
BASIC_TOOLS_SHARED_EXPORT std::optional<QColor> readColor(QStringView text,
                                                          ReadStatus* status = nullptr);

/**
 * A `<paint>` value (fill, stroke), as read and before a paint server is
 * looked up. For `Url`, `url` is the reference inside `url()` without a
 * leading `#` ("grad1" for `url(#grad1)`), and the fallback, when written,
 * is held in `fallbackKind` and `fallbackColor`.
 * @ingroup svgread
 */
struct BASIC_TOOLS_SHARED_EXPORT Paint
{
    /** What the value names. */
    enum class Kind {
        None,          ///< `none`: no paint
        Color,         ///< a `<color>`: `color`
        CurrentColor,  ///< `currentColor`: `color` holds the element's `color`
        Url,           ///< `url(...)`: a paint server, `url` its reference
        ContextFill,   ///< `context-fill`: the fill of the context element
        ContextStroke, ///< `context-stroke`: the stroke of the context element
    };

    Kind kind = Kind::None;   ///< what the value names
    QColor color;             ///< the colour for Color and CurrentColor, else invalid
    QString url;              ///< the reference for Url, without a leading `#`
    bool hasFallback = false; ///< Url only: whether a fallback was written
    /** The fallback's kind: None, Color or CurrentColor (when hasFallback). */
    Kind fallbackKind = Kind::None;
    QColor fallbackColor; ///< the fallback's colour for Color and CurrentColor

    /** The paint `none`. */
    static Paint none() { return Paint(); }
    /** A paint of one colour. */
    static Paint fromColor(const QColor& color)
    {
        Paint paint;
        paint.kind = Kind::Color;
        paint.color = color;
        return paint;
    }

    /** Whether both name the same paint with the same colours. */
    bool operator==(const Paint& other) const;
    /** Whether the two differ. */
    bool operator!=(const Paint& other) const { return !(*this == other); }
};

/**
 * Reads `none | <color> | url(ref) [none | <color>]? | context-fill |
 * context-stroke` (SVG 2, painting: specifying paint). The reference may be
 * quoted (`url("#a")`) and is not looked up: see paintBrush().
 * `currentColor`, also as fallback, takes @p currentColor.
 * `readPaint(u"url(#g) red")` gives Url "g" with the fallback red;
 * `readPaint(u"url(#g) url(#h)")` is an error at 8.
 *
 * A paint and its brush, with the host's paint servers:
 * @snippet svgread.cpp readPaint
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<Paint>
readPaint(QStringView text, const QColor& currentColor = Qt::black, ReadStatus* status = nullptr);

/**
 * Looks up a paint server: given the reference of a Url paint (without `#`)
 * and the opacity the paint is used with, the brush to paint with, or nullopt
 * when there is no such paint server. The resolver applies the opacity to the
 * brush it makes (a gradient's stops, for example).
 */
using PaintServerResolver =
    std::function<std::optional<QBrush>(const QString& url, double opacity)>;

/**
 * The brush that paints with @p paint at @p opacity (0 to 1): a colour gives a
 * solid brush whose alpha is the colour's times the opacity; `none` gives
 * Qt::NoBrush; a Url paint takes what @p resolver gives, else its fallback,
 * else Qt::NoBrush (SVG 2: a reference to a missing paint server without a
 * fallback is an error, and the element is painted as with `none`);
 * context-fill and context-stroke give Qt::NoBrush, since there is no context
 * element here. `paintBrush(Paint::fromColor(Qt::red), 0.5)` is red at half
 * alpha.
 */
BASIC_TOOLS_SHARED_EXPORT QBrush paintBrush(const Paint& paint, double opacity = 1,
                                            const PaintServerResolver& resolver = {});

/**
 * An `<alpha-value>` for opacity, fill-opacity, stroke-opacity or
 * stop-opacity: a number or (CSS Color 4, SVG 2) a percentage, clamped to
 * [0, 1]. `readOpacity(u"50%")` gives 0.5, `readOpacity(u"2")` 1,
 * `readOpacity(u"half")` is an error at 0.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<double> readOpacity(QStringView text,
                                                            ReadStatus* status = nullptr);

/**
 * `nonzero` (Qt::WindingFill) or `evenodd` (Qt::OddEvenFill), ASCII
 * case-insensitive. `readFillRule(u"evenodd")` gives Qt::OddEvenFill.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<Qt::FillRule> readFillRule(QStringView text,
                                                                   ReadStatus* status = nullptr);

/**
 * A `stroke-width`: a length or percentage of @p context's reference, not
 * negative. `readStrokeWidth(u"2pt")` gives 8/3 px; `readStrokeWidth(u"-1")`
 * is an error at 0.
 *
 * The stroke and fill properties, with the value to take when one does not read:
 * @snippet svgread.cpp readStroke
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<double>
readStrokeWidth(QStringView text, const LengthContext& context = {}, ReadStatus* status = nullptr);

/**
 * `butt` (Qt::FlatCap), `round` (Qt::RoundCap) or `square` (Qt::SquareCap).
 * `readLineCap(u"round")` gives Qt::RoundCap.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<Qt::PenCapStyle> readLineCap(QStringView text,
                                                                     ReadStatus* status = nullptr);

/**
 * `miter` and SVG 2's `miter-clip` (Qt::SvgMiterJoin, the join that honours
 * the miter limit as SVG does), `round` and SVG 2's `arcs` (Qt::RoundJoin,
 * the nearest join Qt draws), `bevel` (Qt::BevelJoin).
 * `readLineJoin(u"miter")` gives Qt::SvgMiterJoin.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<Qt::PenJoinStyle>
readLineJoin(QStringView text, ReadStatus* status = nullptr);

/**
 * A `stroke-miterlimit`: a number not below 1. `readMiterLimit(u"0.5")` is an
 * error at 0.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<double> readMiterLimit(QStringView text,
                                                               ReadStatus* status = nullptr);

/**
 * A `stroke-dasharray` as read: `none`, or the dash and gap lengths in px with
 * an odd list already repeated to an even one.
 * @ingroup svgread
 */
struct BASIC_TOOLS_SHARED_EXPORT DashArray
{
    bool none = true;        ///< the value was `none`
    QVector<double> lengths; ///< px, an even count; empty for `none`

    /**
     * Whether the stroke is solid: `none`, or lengths that sum to zero
     * (SVG 2, stroke dashing).
     */
    bool isSolid() const;
    /** Whether both are the same value. */
    bool operator==(const DashArray& other) const
    {
        return none == other.none && lengths == other.lengths;
    }
    /** Whether the two differ. */
    bool operator!=(const DashArray& other) const { return !(*this == other); }
};

/**
 * A `stroke-dasharray`: `none` or lengths and percentages (of @p context's
 * reference) separated by commas and/or whitespace. A negative length makes
 * the whole value an error. `readDashArray(u"5 3 2")` gives 5, 3, 2, 5, 3, 2;
 * `readDashArray(u"5,-3")` is an error at 2.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<DashArray>
readDashArray(QStringView text, const LengthContext& context = {}, ReadStatus* status = nullptr);

/**
 * Sets @p pen's dash pattern from SVG's absolute dash lengths and offset (px)
 * for the pen's current width: Qt takes them in multiples of the pen width. A
 * solid array (DashArray::isSolid) makes the pen Qt::SolidLine; a null pen
 * does nothing. Qt measures the dashes of a pen thinner than 1 (width 0
 * included) in px, so such a pen takes the lengths as they are.
 * @snippet svgread.cpp applyDashes
 */
BASIC_TOOLS_SHARED_EXPORT void applyDashes(QPen* pen, const DashArray& dashes, double dashOffset);

/**
 * A `font-family`: a comma-separated list of family names, each a quoted
 * string or a sequence of identifiers (joined by single spaces), and the
 * generic families serif, sans-serif, monospace, cursive and fantasy, given
 * as those words. Quotes are removed: `readFontFamily(u"'DejaVu Sans',
 * Liberation  Sans, sans-serif")` gives "DejaVu Sans", "Liberation Sans",
 * "sans-serif". An empty name or an unclosed string is an error.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<QStringList> readFontFamily(QStringView text,
                                                                    ReadStatus* status = nullptr);

/**
 * A `font-size` in px: a length, a percentage of @p parentSize (em and ex are
 * of the parent's size too), an absolute keyword xx-small ... xx-large (CSS
 * Fonts 4: 3/5, 3/4, 8/9, 1, 6/5, 3/2 and 2 times medium, 16 px), or
 * `larger`/`smaller` (the parent's size times or divided by 1.2, as browsers
 * do). Negative sizes are an error. `readFontSize(u"150%", 10)` gives 15.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<double>
readFontSize(QStringView text, double parentSize = 16, ReadStatus* status = nullptr);

/**
 * A `font-weight` as a CSS weight 1 to 1000: `normal` 400, `bold` 700,
 * `bolder` and `lighter` relative to @p parentWeight by the table of CSS Fonts
 * 4 (relative weights), or a number from 1 to 1000 (CSS Fonts 4).
 * `readFontWeight(u"bolder", 400)` gives 700; `readFontWeight(u"0")` is an
 * error at 0.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<int>
readFontWeight(QStringView text, int parentWeight = 400, ReadStatus* status = nullptr);

/**
 * A CSS weight (1 to 1000) as the weight QFont::setWeight takes on the Qt it
 * was built with: on Qt 6 the CSS number itself; on Qt 5 its place on Qt 5's
 * 0-99 scale, interpolated between the enum's anchors (100 QFont::Thin, 200
 * ExtraLight, 300 Light, 400 Normal, 500 Medium, 600 DemiBold, 700 Bold, 800
 * ExtraBold, 900 Black). Compare the result with the enum, never with
 * numbers: cssWeightToQt(700) is QFont::Bold on both.
 */
BASIC_TOOLS_SHARED_EXPORT int cssWeightToQt(int cssWeight);

/**
 * `normal` (QFont::StyleNormal), `italic` (QFont::StyleItalic) or `oblique`
 * with an optional angle (QFont::StyleOblique; Qt takes no angle).
 * `readFontStyle(u"oblique 10deg")` gives QFont::StyleOblique.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<QFont::Style> readFontStyle(QStringView text,
                                                                    ReadStatus* status = nullptr);

/**
 * A QFont of the families (the first as QFont::setFamily, a list of more as
 * QFont::setFamilies too; the first generic family among them also sets
 * the style hint: serif QFont::Serif, sans-serif QFont::SansSerif, monospace
 * QFont::Monospace, cursive QFont::Cursive, fantasy QFont::Fantasy), the size
 * in px (set as points at CSS's 96 px per inch, 3/4 pt per px, so that a
 * painter at 96 dots per inch draws it at that size; sizes not above 0 leave
 * QFont's default, sizes above 100000 px are set as 100000), the CSS weight
 * (cssWeightToQt) and the style.
 * @snippet svgread.cpp makeFont
 */
BASIC_TOOLS_SHARED_EXPORT QFont makeFont(const QStringList& families, double sizePx, int cssWeight,
                                         QFont::Style style);

} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGREADPRESENTATION_H
