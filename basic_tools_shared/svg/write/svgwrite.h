// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITE_H
#define BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITE_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QSharedDataPointer>
#include <QString>
#include <QVector>
#include <QXmlStreamAttributes>

#include <optional>

class QColor;
class QPainterPath;
class QPolygonF;
class QRectF;
class QTransform;

namespace COMSvgRead {
struct ComputedStyle;
}

/**
 * @file
 * The conformant, compact writing of single SVG values: numbers, lengths,
 * number lists, points, view boxes, path data, transform lists, colours and
 * the presentation of one element.
 * @ingroup svgwrite
 */

/**
 * The writing of SVG attribute and property texts that every conformant
 * reader reads as SVG 2 and CSS define them, in as few characters as the
 * grammar allows. The counterpart of COMSvgRead: every text written here
 * reads back through COMSvgRead's readers to the value written, to the same
 * double bits with the default (shortest round trip) options, and to the same
 * value at the precision otherwise (each number then written as the value
 * rounded to the precision writes).
 *
 * A value that SVG cannot express (NaN or an infinity, a perspective
 * transform, a negative width) is refused: the writer then returns a null
 * QString (QString::isNull(); an empty but not null QString is a valid text,
 * such as the identity transform's). Every writer may run on many threads at
 * once.
 * @since 1.1
 * @ingroup svgwrite
 */
namespace COMSvgWrite {

class WriteOptionsData;

/**
 * How values are written: the precision of numbers, the form of colours with
 * alpha, and whether an element's presentation is written as attributes or as
 * one `style` attribute. Implicitly shared; a default-constructed one writes
 * the shortest text that reads back to the same doubles.
 * @since 1.1
 * @ingroup svgwrite
 */
class BASIC_TOOLS_SHARED_EXPORT WriteOptions
{
public:
    /** What the precision counts. */
    enum class Precision {
        /** The shortest text that reads back to the same double (the default). */
        ShortestRoundTrip,
        /** Numbers rounded to precision() significant digits (1 to 17). */
        SignificantDigits,
        /** Numbers rounded to precision() digits after the point (0 to 20). */
        DecimalPlaces,
    };

    /** How a colour that is not opaque is written. */
    enum class AlphaSyntax {
        /**
         * `#rrggbbaa` or `#rgba` (CSS Color 4): short, with alpha in 8-bit
         * steps (the nearest one to the colour's).
         */
        Hex,
        /**
         * `rgb(r g b/a)` (CSS Color 4): alpha as the fewest decimals that read
         * back to the colour's own 16-bit alpha.
         */
        RgbFunction,
    };

    /** How writeStyle() writes an element's presentation. */
    enum class StyleSyntax {
        /** One presentation attribute per property (`fill="red"`). */
        PresentationAttributes,
        /** One `style` attribute of declarations (`style="fill:red"`). */
        StyleAttribute,
    };

    /** Shortest round trip, Hex alpha, presentation attributes. */
    WriteOptions();
    /** A copy, sharing the data until one of them changes. */
    WriteOptions(const WriteOptions& other);
    /** Takes other's data. */
    WriteOptions(WriteOptions&& other) noexcept;
    /** Becomes a copy of other. */
    WriteOptions& operator=(const WriteOptions& other);
    /** Takes other's data. */
    WriteOptions& operator=(WriteOptions&& other) noexcept;
    /** Releases the data when it is the last one sharing it. */
    ~WriteOptions();

    /** What precision() counts. */
    Precision precisionKind() const;
    /** The digits of the precision; 0 for ShortestRoundTrip. */
    int precision() const;
    /** Numbers as the shortest text that reads back to the same double. */
    void setShortestRoundTrip();
    /**
     * Numbers rounded to @p digits significant digits, clamped to 1 to 17. A
     * number whose shortest round trip has no more digits is written as that.
     */
    void setSignificantDigits(int digits);
    /**
     * Numbers rounded to @p places digits after the point, clamped to 0 to 20.
     * A number whose shortest round trip has no more places is written as
     * that.
     */
    void setDecimalPlaces(int places);

    /** How a colour that is not opaque is written (Hex by default). */
    AlphaSyntax alphaSyntax() const;
    /** Sets how a colour that is not opaque is written. */
    void setAlphaSyntax(AlphaSyntax syntax);

    /** How writeStyle() writes (PresentationAttributes by default). */
    StyleSyntax styleSyntax() const;
    /** Sets how writeStyle() writes. */
    void setStyleSyntax(StyleSyntax syntax);

    /** Whether both write every value alike. */
    bool operator==(const WriteOptions& other) const;
    /** Whether the two write some value differently. */
    bool operator!=(const WriteOptions& other) const { return !(*this == other); }

private:
    QSharedDataPointer<WriteOptionsData> d;
};

/**
 * Where a length is written: in an attribute, where a number alone is in px
 * (user units), or in CSS (the `style` attribute), where a length other than
 * zero needs its unit.
 * @since 1.1
 * @ingroup svgwrite
 */
enum class LengthSyntax {
    Attribute, ///< `2`
    Css,       ///< `2px`
};

/**
 * A number by SVG's grammar in the fewest characters: no leading zero
 * (`.5`, `-.5`), no trailing zeros or point, an exponent only where it is
 * shorter (`1e3`, `15e-8`, `1e300`); -0 is `-0` at the shortest round trip
 * (which reads back as -0) and `0` at a precision.
 * Refused (null QString) for NaN and infinities.
 * `writeNumber(0.5)` gives ".5"; `writeNumber(1234.5678)` with three
 * significant digits gives "1230".
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT QString writeNumber(double value, const WriteOptions& options = {});

/**
 * A length of @p px: the number (writeNumber), followed by `px` in CSS unless
 * it is zero. Refused (null QString) for NaN and infinities.
 * `writeLength(2, {}, LengthSyntax::Css)` gives "2px".
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT QString writeLength(double px, const WriteOptions& options = {},
                                              LengthSyntax syntax = LengthSyntax::Attribute);

/**
 * Numbers separated only where the next one could continue the last
 * (readNumberList reads "1-2.5.5" as 1, -2.5, .5): a space before a digit,
 * or before a point after a number without one. Refused (null QString) when
 * one number is not finite; an empty list is an empty text.
 * `writeNumberList({1, -2.5, 0.5})` gives "1-2.5.5".
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT QString writeNumberList(const QVector<double>& numbers,
                                                  const WriteOptions& options = {});

/**
 * The `points` of a polyline or polygon: the coordinates as writeNumberList
 * writes them, x before y. Refused (null QString) when one is not finite.
 * `writePoints(QPolygonF({QPointF(0, 0), QPointF(10, -5)}))` gives "0 0 10-5".
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT QString writePoints(const QPolygonF& points,
                                              const WriteOptions& options = {});

/**
 * A `viewBox`: x, y, width and height as writeNumberList writes them.
 * Refused (null QString) for a negative width or height (readViewBox takes
 * them for an error) and for numbers that are not finite.
 * `writeViewBox(QRectF(0, 0, 16, 16))` gives "0 0 16 16".
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT QString writeViewBox(const QRectF& box, const WriteOptions& options = {});

/**
 * Path data (the `d` attribute) that readPathData reads back to the same
 * elements: for each command the shorter of its absolute and relative
 * forms; `H`/`V` for a line that keeps a coordinate, `S`/`T` where the
 * reflected control point is the curve's, `Q`/`T` for a cubic that is
 * a quadratic and `L` for a cubic whose control points lie on its ends (Qt
 * draws it as that line), each only where the reading back gives the same
 * numbers (the same bits, or the same at the precision); repeated commands
 * without their letter; separators only where a number could continue the
 * last (`M1-2.5.5`).
 *
 * A subpath that ends at its start ends with `z` (a line back to the start
 * becomes the `z` itself): Qt strokes such a subpath as closed, and other
 * renderers do so only after `z`. A move to the start of the subpath just
 * closed is left out (SVG 2 starts the next one there).
 *
 * What no reading can give back is left out: a line to its own start
 * (QPainterPath::addRect can leave one; QPainterPath::lineTo drops it), a move
 * that another move follows. Zeros come back without their sign (the reader
 * adds each number to a coordinate). At a precision, a segment shorter than
 * it may vanish in the reading. An empty path is an empty text. Refused
 * (null QString) when a coordinate is not finite or beyond 1e128, which
 * QPainterPath cannot hold.
 *
 * A square of side 5 at (10, 10) gives "M10 10h5v5h-5z".
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT QString writePathData(const QPainterPath& path,
                                                const WriteOptions& options = {});

/**
 * A transform list of one item that readTransformList reads back to the same
 * matrix: the shortest of translate, scale, rotate (with its centre where
 * there is a translation), skewX, skewY and matrix that reads back to each
 * component (the same double, a zero of either sign for a zero, or the same
 * at the precision). The identity is an empty text. Refused (null QString)
 * for a perspective transform (QTransform::isAffine false) and for components
 * that are not finite.
 * A rotation of 30 degrees about (10, 20) gives "rotate(30 10 20)";
 * QTransform(2, 0, 0, 2, 0, 0) gives "scale(2)".
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT QString writeTransform(const QTransform& transform,
                                                 const WriteOptions& options = {});

/**
 * A `<color>` that readColor reads back to the same colour in 8-bit
 * channels (as every SVG reader keeps them; a colour of another model is
 * written in its RGB form): an opaque colour as the shortest of `#rgb`,
 * `#rrggbb` and a named colour (`red`, `navy`); another by the options'
 * AlphaSyntax (`transparent` where it is shorter). Refused (null QString) for
 * an invalid QColor.
 * `writeColor(QColor(255, 0, 0))` gives "red", `writeColor(QColor(0, 0, 255,
 * 128))` "#0000ff80".
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT QString writeColor(const QColor& color, const WriteOptions& options = {});

/**
 * The presentation of an element whose computed style is @p style, under a
 * parent whose computed style is @p parent: only the properties that differ
 * from what the element would take without them (the parent's value of an
 * inherited property, the initial value of opacity and transform), so that
 * computeStyle() of the result under @p parent gives @p style back.
 *
 * As presentation attributes (one per property, in ComputedStyle's order) or
 * as one `style` attribute (`fill:red;stroke-width:2px`, lengths with their
 * unit), by the options' StyleSyntax. The transform is always a `transform`
 * attribute: CSS's transform property has another syntax. A font family list
 * that is empty (the host's default) under a parent that names one can only
 * be written as `font-family:initial`, which goes in a `style` attribute in
 * either syntax. Qt::MiterJoin counts as Qt::SvgMiterJoin (both are
 * `miter`, which reads as Qt::SvgMiterJoin).
 *
 * Refused (nullopt) when a property holds a value that SVG cannot express
 * and that differs from the inherited one: a number that is not finite, a
 * negative width, size or dash, an opacity outside 0 to 1, a miter limit
 * below 1, a weight outside 1 to 1000, a cap or join that SVG has no word
 * for, an empty or unquotable url or family name, a refused transform.
 *
 * A style with a red fill under the initial one gives `fill="red"`.
 * @since 1.1
 * @ingroup svgwrite
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<QXmlStreamAttributes>
writeStyle(const COMSvgRead::ComputedStyle& style, const COMSvgRead::ComputedStyle& parent,
           const WriteOptions& options = {});

} // namespace COMSvgWrite

#endif // BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITE_H
