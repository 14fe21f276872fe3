// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGREADGEOMETRY_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGREADGEOMETRY_H

#include <basic_tools_shared/basic_tools_shared_export.h>
#include <basic_tools_shared/svg/read/svgread.h>

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QStringView>
#include <QTransform>
#include <QVector>

#include <optional>

/**
 * @file
 * The conformant reading of SVG geometry: path data, transform lists, number
 * and length lists, points and viewBox, as SVG 2 defines them.
 * @ingroup svgread
 */

namespace COMSvgRead {

/**
 * Path data (the `d` attribute) by SVG 2's grammar, into a QPainterPath.
 *
 * Every command letter (M L H V C S Q T A Z, upper case absolute, lower case
 * relative), repeated argument groups (after M they are L, after m l), the
 * reflected control points of S and T, numbers without separators where the
 * grammar allows ("M0.5.5-1" is M 0.5 0.5 -1) and arc flags without
 * separators ("a1 1 0 00 1 1"). Quadratic segments become the equal cubic.
 * Arcs become cubics of at most 90 degrees each, after the corrections of
 * SVG's implementation notes: zero radius draws a line, negative radii count
 * as positive, radii too small are scaled up, an arc to its own start point
 * is left out. After `z` the current point is the start of the closed
 * subpath, and a drawing command there starts a new subpath at that point.
 *
 * Error handling as SVG 2 says: the path holds every command before the first
 * error, and `status` says where that error is (the start of the incomplete
 * command's letter or of the value that does not fit). A path that does not
 * start with a moveto is empty and an error at its first character; empty or
 * blank text is an empty path and ok. A point whose coordinates QPainterPath
 * cannot hold (beyond 1e128) is an error at the command that makes it.
 *
 * The path's array is sized as the text is read, without a second pass: it
 * ends at most a fifth (and 16 elements) above the path's element count, and
 * for uniform text (as real files are) below 8% after two allocations.
 *
 * `readPathData(u"M10 10h5v5z")` gives a closed square of side 5;
 * `readPathData(u"M0 0L5")` gives the move to (0, 0) and an error at 6,
 * where the second number of the line is missing.
 * @snippet svgread.cpp readPathData
 */
BASIC_TOOLS_SHARED_EXPORT QPainterPath readPathData(QStringView text, ReadStatus* status = nullptr);

/**
 * A transform list (the `transform` attribute) by SVG 2's grammar: matrix,
 * translate (one or two numbers), scale (one or two), rotate (an angle in
 * degrees, optionally with a centre), skewX, skewY, in any number, with or
 * without commas and whitespace between them; names are case-sensitive.
 * The first item is the outermost: a point is mapped by the last item first.
 *
 * An error anywhere makes the whole list invalid: the result is then the
 * identity and `status` says where the error is. An item that makes the
 * matrix infinite (`skewX(90)`, products beyond the largest double) is an
 * error at that item. Empty or blank text is the identity and ok.
 *
 * `readTransformList(u"rotate(30 10 20)")` gives a rotation of 30 degrees
 * about (10, 20); `readTransformList(u"translate(1)Scale(2)")` gives the
 * identity and an error at 12.
 * @snippet svgread.cpp readTransformList
 */
BASIC_TOOLS_SHARED_EXPORT QTransform readTransformList(QStringView text,
                                                       ReadStatus* status = nullptr);

/**
 * A list of numbers separated by comma-wsp, with optional whitespace around
 * it (as `stroke-dasharray` without units, `rotate` of text, `values`), and
 * numbers without separators where the grammar allows ("1-2" is 1 and -2).
 * On an error the numbers before it are returned and `status` says where it
 * is; a comma at the end is an error there. Empty or blank text is an empty
 * list and ok.
 *
 * `readNumberList(u"1, 2 3")` gives {1, 2, 3}; `readNumberList(u"1,,2")`
 * gives {1} and an error at 2.
 */
BASIC_TOOLS_SHARED_EXPORT QVector<double> readNumberList(QStringView text,
                                                         ReadStatus* status = nullptr);

/**
 * A list of lengths (`<length-percentage>`, as readLength reads each) in px,
 * separated by comma-wsp. A unit of letters must be followed by a separator
 * or the end ("1px2" and "1px-2" are errors: CSS reads each as one dimension
 * of an unknown unit); after a bare number or "%" none is needed ("1-2"). On an
 * error the lengths before it are returned and `status` says where it is.
 *
 * `readLengthList(u"1in, 50% 2")` gives {96, 50, 2} with the default context.
 */
BASIC_TOOLS_SHARED_EXPORT QVector<double>
readLengthList(QStringView text, const LengthContext& context = {}, ReadStatus* status = nullptr);

/**
 * The `points` attribute of polyline and polygon: numbers as readNumberList
 * reads them, taken in pairs. An odd count is an error at the unpaired
 * number; on any error the pairs before it are returned (SVG 2: the element
 * is drawn up to the last complete pair).
 *
 * `readPoints(u"0,0 10 0 10 10")` gives three points; `readPoints(u"1 2 3")`
 * gives (1, 2) and an error at 4.
 *
 * The points, the view box and the lists:
 * @snippet svgread.cpp readPoints
 */
BASIC_TOOLS_SHARED_EXPORT QPolygonF readPoints(QStringView text, ReadStatus* status = nullptr);

/**
 * The `viewBox` attribute: exactly four numbers min-x, min-y, width, height,
 * separated by comma-wsp. A negative width or height is an error at that
 * number (SVG 2: the attribute is then ignored); zero is valid (the element
 * is then not rendered, which is the caller's business). nullopt on any error.
 *
 * `readViewBox(u"0 0 16 16")` gives QRectF(0, 0, 16, 16);
 * `readViewBox(u"0 0 -1 16")` is an error at 4.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<QRectF> readViewBox(QStringView text,
                                                            ReadStatus* status = nullptr);

/**
 * The `preserveAspectRatio` attribute, as the map it makes from @p viewBox
 * onto @p viewport (SVG 2, 8.10 and 8.11): an optional `defer` (SVG 1.1; it
 * counts for images only and is passed over), then `none` or one of the
 * nine `xMinYMin` ... `xMaxYMax`, then an optional `meet` or `slice`,
 * separated by whitespace and case-sensitive. nullopt on any error (SVG 2:
 * the attribute is then ignored, and `xMidYMid meet` counts) and for a view
 * box without area (then with no error: such a viewport renders nothing).
 *
 * `readPreserveAspectRatio(u"xMinYMin slice", QRectF(0, 0, 10, 20),
 * QRectF(0, 0, 100, 100))` scales by 10 and keeps the top left corner;
 * `readPreserveAspectRatio(u"xMidYMid sliced", ...)` is an error at 9.
 * @since 1.1
 * @ingroup svgread
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<QTransform>
readPreserveAspectRatio(QStringView text, const QRectF& viewBox, const QRectF& viewport,
                        ReadStatus* status = nullptr);

} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGREADGEOMETRY_H
