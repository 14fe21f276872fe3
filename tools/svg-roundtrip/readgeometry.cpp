// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The geometry kinds of `svg-roundtrip read`: path, transform, points,
// numbers and length.
#include "readkinds.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

using namespace COMSvgRead;

namespace {

QByteArray status(const ReadStatus& status)
{
    // Gives the fields without braces, so each kind opens the object itself and adds its own value
    // after a comma.
    return jsonStatus(status.ok, status.errorOffset);
}

QByteArray point(double x, double y)
{
    return jsonNumber(x) + ',' + jsonNumber(y);
}

QByteArray path(const QString& text, const ReadOptions&)
{
    ReadStatus read;
    const QPainterPath path = readPathData(text, &read);
    // The elements are listed whatever the status says, so on an error the array holds those read
    // before it.
    QByteArray json = '{' + status(read) + ",\"elements\":[";
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (i > 0)
            json += ',';
        // QPainterPath stores only moves, lines and cubic curves, so three letters are enough for
        // any path.
        switch (element.type) {
        case QPainterPath::MoveToElement:
            json += "[\"M\"," + point(element.x, element.y) + ']';
            break;
        case QPainterPath::LineToElement:
            json += "[\"L\"," + point(element.x, element.y) + ']';
            break;
        default: {
            // A curve's two data elements follow it.
            const QPainterPath::Element& c2 = path.elementAt(i + 1);
            const QPainterPath::Element& end = path.elementAt(i + 2);
            json += "[\"C\"," + point(element.x, element.y) + ',' + point(c2.x, c2.y) + ',' +
                    point(end.x, end.y) + ']';
            // Skips the two data elements just printed. For a curve starting at index 1, the
            // points are at 1, 2 and 3; i becomes 3 and the loop's increment goes on to 4.
            i += 2;
            break;
        }
        }
    }
    return json + "]}";
}

QByteArray transform(const QString& text, const ReadOptions&)
{
    ReadStatus read;
    const QTransform t = readTransformList(text, &read);
    // An error makes the whole list invalid: the reader's identity is no reading.
    if (!read.ok)
        return '{' + status(read) + ",\"matrix\":null}";
    // The order is that of SVG's matrix(a b c d e f): translate(5 6) gives [1,0,0,1,5,6].
    return '{' + status(read) + ",\"matrix\":[" + jsonNumber(t.m11()) + ',' + jsonNumber(t.m12()) +
           ',' + jsonNumber(t.m21()) + ',' + jsonNumber(t.m22()) + ',' + jsonNumber(t.dx()) + ',' +
           jsonNumber(t.dy()) + "]}";
}

QByteArray points(const QString& text, const ReadOptions&)
{
    ReadStatus read;
    const QPolygonF points = readPoints(text, &read);
    QByteArray json = '{' + status(read) + ",\"points\":[";
    // Each point is an array of its own, so (1,2) and (3,4) give [1,2],[3,4]; without points the
    // array is empty.
    for (int i = 0; i < points.size(); ++i)
        json += (i > 0 ? ",[" : "[") + point(points[i].x(), points[i].y()) + ']';
    return json + "]}";
}

QByteArray numbers(const QString& text, const ReadOptions&)
{
    ReadStatus read;
    const QVector<double> numbers = readNumberList(text, &read);
    QByteArray json = '{' + status(read) + ",\"numbers\":[";
    for (int i = 0; i < numbers.size(); ++i)
        json += (i > 0 ? "," : "") + jsonNumber(numbers[i]);
    return json + "]}";
}

QByteArray length(const QString& text, const ReadOptions& options)
{
    // Relative units need this context: with the default font size of 16, "2em" is 32 px.
    LengthContext context;
    context.fontSize = options.fontSize;
    context.reference = options.reference;
    ReadStatus read;
    const std::optional<double> px = readLength(text, context, &read);
    // Both tests count: an empty optional has no value to print, and a value that comes with an
    // error is reported as null.
    return '{' + status(read) + ",\"px\":" + (px && read.ok ? jsonNumber(*px) : "null") + '}';
}

} // namespace

std::vector<ReadKind> geometryReadKinds()
{
    // The names are what the user types as KIND. A new kind needs a function with ReadKind's
    // signature, which is why some here take options they do not use.
    return {{"path", path},
            {"transform", transform},
            {"points", points},
            {"numbers", numbers},
            {"length", length}};
}
