// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The dialect's examples, as the reference shows them.
#include "examplecheck.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QBrush>
#include <QColor>
#include <QDomDocument>
#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>

// Runs the conversions of COMSvgQt between Qt values and SVG attribute text, and compares the
// results with the values stated beside the calls. Many names are overloaded by direction: given
// text or attributes they read, given a Qt value they write, and the readers of pens, brushes,
// fonts and transforms change an object passed by pointer. The pen, brush, path and transform
// examples feed the written form back to the reader. The functions share no Qt state, so their
// order in main is free; only the failure count joins them, and it decides the exit code.
static void lengths()
{
    //! [GetWidth]
    const double width = COMSvgQt::GetWidth(QStringLiteral("2.5mm"));       // 8.8582675 user units
    const QString point = COMSvgQt::GetPoint(QPointF(1, 2.5));              // "1.00,2.50"
    // The last two numbers are read as the far corner, not as width and height: 110 - 10 = 100 and
    // 70 - 20 = 50. Spaces around the list do no harm.
    const QSizeF box = COMSvgQt::GetSize(QStringLiteral(" 10 20 110 70 ")); // 100 x 50
    // The written form starts at 0 0, where far corner and size are the same numbers.
    const QString viewBox = COMSvgQt::GetSize(QSizeF(12.5, 0.25));          // "0 0 12.5 0.25"
    const QList<QPointF> points = COMSvgQt::GetPoints(QStringLiteral("1,2 3,4")); // (1, 2), (3, 4)
    //! [GetWidth]
    check(std::abs(width - 8.8582675) < 1e-6, "GetWidth 2.5mm");
    check(point == QLatin1String("1.00,2.50") && box == QSizeF(100, 50), "GetPoint, GetSize");
    check(viewBox == QLatin1String("0 0 12.5 0.25"), "GetSize writer");
    check(points == QList<QPointF>({{1, 2}, {3, 4}}), "GetPoints");
}

static void attributesAndColors()
{
    //! [Attributes]
    COMSvgQt::Attributes attributes;
    attributes.append(QStringLiteral("stroke"), QStringLiteral("red"));
    attributes.append(QStringLiteral("fill"), QStringLiteral("none"));
    // Appending a name already present keeps one entry with the newer value. The keys come back
    // sorted, so "fill" stands before "stroke" although it was appended later.
    attributes.append(QStringLiteral("stroke"), QStringLiteral("blue")); // replaces red
    // attributes.keys() is "fill", "stroke"; attributes.value("stroke") "blue"
    //! [Attributes]
    check(attributes.keys() == QStringList({QStringLiteral("fill"), QStringLiteral("stroke")}) &&
              attributes.value(QStringLiteral("stroke")) == QLatin1String("blue"),
          "Attributes");

    //! [GetAttributes]
    QDomDocument document;
    document.setContent(QStringLiteral("<rect stroke='red' stroke-width='3'/>"));
    const COMSvgQt::Attributes rect =
        COMSvgQt::GetAttributes(document.documentElement().attributes());
    QPen pen;
    COMSvgQt::GetPen(&pen, rect); // red, width 3
    //! [GetAttributes]
    check(pen.color() == QColor(Qt::red) && pen.widthF() == 3, "GetAttributes with GetPen");

    //! [GetColor]
    const QColor read =
        COMSvgQt::GetColor(QStringLiteral("rgb(12.9, 200.99, 0.5)"));   // (12, 200, 0)
    const QColor none = COMSvgQt::GetColor(QStringLiteral("none"));     // Qt::transparent
    // The alpha of 128 is lost here, so a caller who needs it must carry the opacity separately,
    // as the pen writer does with "stroke-opacity".
    const QString written = COMSvgQt::GetColor(QColor(255, 0, 0, 128)); // "#ff0000": no alpha
    //! [GetColor]
    check(read == QColor(12, 200, 0) && none == QColor(Qt::transparent) &&
              written == QLatin1String("#ff0000"),
          "GetColor");
}

static void penBrushFont()
{
    //! [GetPen]
    QPen pen(Qt::red, 2);
    pen.setCapStyle(Qt::RoundCap);
    const COMSvgQt::Attributes stroke = COMSvgQt::GetPen(pen);
    // "stroke" "#ff0000", "stroke-opacity" "1.00", "stroke-width" "2",
    // "stroke-linecap" "round", and the other stroke attributes
    QPen read;
    // A default QPen is black, 1 wide and has square caps, so red, 2 and round can only have come
    // from the attributes.
    COMSvgQt::GetPen(&read, stroke); // red, width 2, round caps: what was written
    //! [GetPen]
    check(stroke.value(QStringLiteral("stroke")) == QLatin1String("#ff0000") &&
              stroke.value(QStringLiteral("stroke-opacity")) == QLatin1String("1.00") &&
              stroke.value(QStringLiteral("stroke-width")) == QLatin1String("2") &&
              stroke.value(QStringLiteral("stroke-linecap")) == QLatin1String("round"),
          "GetPen writer");
    check(read.color() == QColor(Qt::red) && read.widthF() == 2 && read.capStyle() == Qt::RoundCap,
          "GetPen reads back");

    //! [GetBrush]
    const COMSvgQt::Attributes fill = COMSvgQt::GetBrush(QBrush(Qt::red));
    // "fill" "#ff0000", "fill-opacity" "1.00"
    QBrush brush;                                       // Qt::NoBrush
    COMSvgQt::GetBrush(&brush, fill);                   // solid red
    // The second call on the same brush shows that reading merges into the object: what the
    // attributes don't name keeps its former value, so a reused brush carries its old state along.
    COMSvgQt::GetBrush(&brush, COMSvgQt::Attributes()); // absent attributes leave it red
    //! [GetBrush]
    check(fill.value(QStringLiteral("fill")) == QLatin1String("#ff0000") &&
              fill.value(QStringLiteral("fill-opacity")) == QLatin1String("1.00"),
          "GetBrush writer");
    check(brush.style() == Qt::SolidPattern && brush.color() == QColor(Qt::red),
          "GetBrush reads back");

    //! [GetFont]
    COMSvgQt::Attributes text;
    text.append(QStringLiteral("font-family"), QStringLiteral("DejaVu Sans"));
    text.append(QStringLiteral("font-size"), QStringLiteral("12px"));
    text.append(QStringLiteral("font-weight"), QStringLiteral("bold"));
    QFont font;
    // A px is a user unit at 90 to the inch, the scale that also makes 2.5mm 8.858: 12 * 72 / 90 =
    // 9.6 pt.
    COMSvgQt::GetFont(&font, text);                   // DejaVu Sans, 9.6 pt, bold
    const QString size = COMSvgQt::GetFontSize(font); // "9.6pt"
    //! [GetFont]
    check(font.family() == QLatin1String("DejaVu Sans") &&
              std::abs(font.pointSizeF() - 9.6) < 1e-9 && font.weight() == QFont::Bold &&
              size == QLatin1String("9.6pt"),
          "GetFont, GetFontSize");
}

static void pathAndTransform()
{
    //! [GetPath]
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    // QPainterPath stores this curve as a cubic, with control points near (10, 6.67) and (6.67,
    // 10). The Q in the text below therefore shows the writer finding the single control point
    // (10, 10) again.
    path.quadTo(10, 10, 0, 10);
    const QString d = COMSvgQt::GetPath(path);
    // "M0.00,0.00 L10.00,0.00 Q10.00,10.00 0.00,10.00"
    const QPainterPath back = COMSvgQt::GetPath(d); // the same segments
    //! [GetPath]
    check(d == QLatin1String("M0.00,0.00 L10.00,0.00 Q10.00,10.00 0.00,10.00"), "GetPath writer");
    // Equality holds because these coordinates fit the two decimals written; finer ones would come
    // back rounded.
    check(back == path, "GetPath reads back");

    //! [GetTransform]
    QTransform transform;
    transform.translate(10, 0);
    // Qt applies the later call to a point first: (1, 0) is turned to (0, 1), then moved to (10,
    // 1). With the two calls swapped it would land on (0, 11).
    transform.rotate(90);
    const QString text = COMSvgQt::GetTransform(transform);
    // "matrix(0.00 1.00 -1.00 0.00 10.00 0.00)"
    COMSvgQt::Attributes attributes;
    attributes.append(QStringLiteral("transform"), text);
    QTransform read;
    COMSvgQt::GetTransform(&read, attributes); // maps (1, 0) onto (10, 1), as transform does
    //! [GetTransform]
    check(text == QLatin1String("matrix(0.00 1.00 -1.00 0.00 10.00 0.00)"), "GetTransform writer");
    // An untouched QTransform is the identity and would leave (1, 0) in place, so this also proves
    // that the attribute was read.
    check(read.map(QPointF(1, 0)) == QPointF(10, 1), "GetTransform reads back");
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv); // QFont wants one
    lengths();
    attributesAndColors();
    penBrushFont();
    pathAndTransform();
    return exampleFailures == 0 ? 0 : 1;
}
