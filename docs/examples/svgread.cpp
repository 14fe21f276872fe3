// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The conformant readers' examples, as the reference shows them.
#include "examplecheck.h"

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QGuiApplication>
#include <QLinearGradient>
#include <QXmlStreamReader>

#include <cmath>

static void numbersAndLengths()
{
    //! [readLength]
    COMSvgRead::LengthContext context;
    context.fontSize = 10;   // px per em
    context.reference = 200; // px that 100% stands for
    const std::optional<double> em = COMSvgRead::readLength(u"1.5em", context);  // 15
    const std::optional<double> share = COMSvgRead::readLength(u"25%", context); // 50
    const std::optional<double> inch = COMSvgRead::readLength(u"1in");           // 96
    COMSvgRead::ReadStatus status;
    const std::optional<double> spaced = COMSvgRead::readLength(u"2 em", {}, &status);
    // spaced is nullopt: no blank between number and unit; status.errorOffset is 1
    const std::optional<double> number = COMSvgRead::readNumber(u" 1e2 "); // 100
    //! [readLength]
    check(em == 15.0 && share == 50.0 && inch == 96.0, "readLength em, %, in");
    check(!spaced && !status.ok && status.errorOffset == 1, "readLength \"2 em\" error at 1");
    check(number == 100.0, "readNumber 1e2");
}

static void geometry()
{
    //! [readPathData]
    COMSvgRead::ReadStatus status;
    const QPainterPath square = COMSvgRead::readPathData(u"M10 10h5v5z", &status);
    // a closed square of side 5 (10, 10 to 15, 15); status.ok
    COMSvgRead::ReadStatus cutStatus;
    const QPainterPath cut = COMSvgRead::readPathData(u"M0 0L1 1 2", &cutStatus);
    // SVG 2's error handling: the path up to the last complete command (M0 0 L1 1);
    // cutStatus.ok is false, cutStatus.errorOffset 10 (the text ended too early)
    //! [readPathData]
    check(status.ok && square.boundingRect() == QRectF(10, 10, 5, 5), "readPathData square");
    check(cut.elementCount() == 2 && cut.currentPosition() == QPointF(1, 1) && !cutStatus.ok &&
              cutStatus.errorOffset == 10,
          "readPathData error handling");

    //! [readTransformList]
    const QTransform transform = COMSvgRead::readTransformList(u"translate(10)scale(2)");
    // the last item acts first: (1, 0) maps to (12, 0)
    COMSvgRead::ReadStatus badStatus;
    const QTransform bad = COMSvgRead::readTransformList(u"translate(1)Scale(2)", &badStatus);
    // names are case-sensitive: bad is the identity, badStatus.errorOffset 12
    //! [readTransformList]
    check(transform.map(QPointF(1, 0)) == QPointF(12, 0), "readTransformList order");
    check(bad.isIdentity() && !badStatus.ok && badStatus.errorOffset == 12,
          "readTransformList error");

    //! [readPoints]
    const QPolygonF triangle = COMSvgRead::readPoints(u"0,0 10 0 10 10");         // three points
    const std::optional<QRectF> box = COMSvgRead::readViewBox(u"0 0 16 16");      // 0, 0, 16 x 16
    const std::optional<QRectF> negative = COMSvgRead::readViewBox(u"0 0 -1 16"); // nullopt
    const QVector<double> numbers = COMSvgRead::readNumberList(u"1-2 3");         // 1, -2, 3
    const QVector<double> lengths = COMSvgRead::readLengthList(u"1in, 50% 2");    // 96, 50, 2
    //! [readPoints]
    check(triangle == QPolygonF({{0, 0}, {10, 0}, {10, 10}}), "readPoints");
    check(box == QRectF(0, 0, 16, 16) && !negative, "readViewBox");
    check(numbers == QVector<double>({1, -2, 3}), "readNumberList");
    check(lengths == QVector<double>({96, 50, 2}), "readLengthList");
}

static void colorsAndPaint()
{
    //! [readColor]
    const std::optional<QColor> translucent = COMSvgRead::readColor(u"#ff000080");
    // red with alpha 128
    const std::optional<QColor> modern = COMSvgRead::readColor(u"rgb(10% 20% 30% / 0.5)");
    // (26, 51, 77) at half alpha
    const std::optional<QColor> current = COMSvgRead::readColor(u"currentColor", Qt::blue);
    // blue: the element's `color`, which the caller gives
    COMSvgRead::ReadStatus status;
    const std::optional<QColor> two = COMSvgRead::readColor(u"red blue", &status);
    // nullopt; status.errorOffset is 3
    //! [readColor]
    check(translucent == QColor(255, 0, 0, 128), "readColor #rrggbbaa");
    check(modern && modern->red() == 26 && modern->green() == 51 && modern->blue() == 77 &&
              std::abs(modern->alphaF() - 0.5) < 0.01,
          "readColor rgb() space form");
    check(current == QColor(Qt::blue), "readColor currentColor");
    check(!two && status.errorOffset == 3, "readColor error");

    //! [readPaint]
    // The host's paint servers by their id: here one gradient, "sky".
    const COMSvgRead::PaintServerResolver gradients = [](const QString& id,
                                                         double opacity) -> std::optional<QBrush> {
        if (id != QLatin1String("sky"))
            return std::nullopt;
        QLinearGradient gradient(0, 0, 0, 100);
        gradient.setColorAt(0, QColor(0, 0, 255, qRound(255 * opacity)));
        gradient.setColorAt(1, QColor(255, 255, 255, qRound(255 * opacity)));
        return QBrush(gradient);
    };
    const std::optional<COMSvgRead::Paint> paint = COMSvgRead::readPaint(u"url(#sky) red");
    // paint->kind is Paint::Kind::Url, paint->url "sky", the fallback red
    const QBrush sky = COMSvgRead::paintBrush(*paint, 1, gradients); // the gradient
    const QBrush fallback = COMSvgRead::paintBrush(*paint, 0.5);     // no server: red, half alpha
    //! [readPaint]
    check(paint && paint->kind == COMSvgRead::Paint::Kind::Url &&
              paint->url == QLatin1String("sky") && paint->hasFallback &&
              paint->fallbackColor == QColor(Qt::red),
          "readPaint url with fallback");
    check(sky.style() == Qt::LinearGradientPattern, "paintBrush resolves the gradient");
    check(fallback.style() == Qt::SolidPattern && fallback.color().red() == 255 &&
              std::abs(fallback.color().alphaF() - 0.5) < 0.01,
          "paintBrush fallback");
}

static void strokeAndFont()
{
    //! [readStroke]
    const double width = COMSvgRead::readStrokeWidth(u"2pt").value_or(1); // 8/3 px
    const Qt::PenCapStyle cap = COMSvgRead::readLineCap(u"round").value_or(Qt::FlatCap);
    const Qt::PenJoinStyle join = COMSvgRead::readLineJoin(u"bevel").value_or(Qt::SvgMiterJoin);
    const double opacity = COMSvgRead::readOpacity(u"50%").value_or(1); // 0.5
    const Qt::FillRule rule = COMSvgRead::readFillRule(u"evenodd").value_or(Qt::WindingFill);
    const std::optional<double> limit = COMSvgRead::readMiterLimit(u"0.5"); // nullopt: below 1
    //! [readStroke]
    check(std::abs(width - 8.0 / 3) < 1e-12 && cap == Qt::RoundCap && join == Qt::BevelJoin,
          "stroke width, cap, join");
    check(opacity == 0.5 && rule == Qt::OddEvenFill && !limit, "opacity, fill rule, miter limit");

    //! [applyDashes]
    QPen pen(Qt::black, 2);
    const std::optional<COMSvgRead::DashArray> dashes = COMSvgRead::readDashArray(u"6 2");
    COMSvgRead::applyDashes(&pen, *dashes, 0);
    // pen.dashPattern() is 3, 1: Qt counts dashes in pen widths, SVG in px
    const std::optional<COMSvgRead::DashArray> odd = COMSvgRead::readDashArray(u"5 3 2");
    // an odd list is repeated: 5, 3, 2, 5, 3, 2
    //! [applyDashes]
    check(pen.dashPattern() == QVector<qreal>({3, 1}), "applyDashes in pen widths");
    check(odd && odd->lengths == QVector<double>({5, 3, 2, 5, 3, 2}), "readDashArray odd list");

    //! [makeFont]
    const QStringList families =
        COMSvgRead::readFontFamily(u"'DejaVu Sans', sans-serif").value_or(QStringList());
    // "DejaVu Sans", "sans-serif"
    const double size = COMSvgRead::readFontSize(u"150%", 16).value_or(16);      // 24 px
    const int weight = COMSvgRead::readFontWeight(u"bolder", 400).value_or(400); // 700
    const QFont::Style style = COMSvgRead::readFontStyle(u"italic").value_or(QFont::StyleNormal);
    const QFont font = COMSvgRead::makeFont(families, size, weight, style);
    // family "DejaVu Sans", 18 pt (24 px at 96 px per inch), QFont::Bold, italic
    //! [makeFont]
    check(families == QStringList({QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")}),
          "readFontFamily");
    check(size == 24 && weight == 700 && style == QFont::StyleItalic, "font size, weight, style");
    check(font.family() == QLatin1String("DejaVu Sans") && font.pointSizeF() == 18 &&
              font.weight() == QFont::Bold && font.style() == QFont::StyleItalic &&
              COMSvgRead::cssWeightToQt(700) == QFont::Bold,
          "makeFont");
}

static void style()
{
    //! [readStyleDeclarations]
    const QVector<COMSvgRead::StyleDeclaration> declarations =
        COMSvgRead::readStyleDeclarations(u"FILL: red !important; ; x; stroke:blue");
    // ("fill", "red", important) and ("stroke", "blue"); the empty and the
    // colon-less declarations are dropped
    //! [readStyleDeclarations]
    check(declarations.size() == 2 &&
              declarations[0] == COMSvgRead::StyleDeclaration{QStringLiteral("fill"),
                                                              QStringLiteral("red"), true} &&
              declarations[1] == COMSvgRead::StyleDeclaration{QStringLiteral("stroke"),
                                                              QStringLiteral("blue"), false},
          "readStyleDeclarations");

    //! [computeStyle]
    QXmlStreamReader reader(QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' style='color: green'>"
        "<g stroke='currentColor' style='stroke-width: 3'>"
        "<rect fill='red' style='fill: blue; fill-opacity: 50%' width='4' height='4'/>"
        "</g></svg>"));
    // One computed style per open element; the root's parent has the initial values.
    QVector<COMSvgRead::ComputedStyle> styles{COMSvgRead::ComputedStyle()};
    QPen rectPen;
    QBrush rectBrush;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            styles.append(COMSvgRead::computeStyle(reader.attributes(), styles.last()));
            if (reader.name() == QLatin1String("rect")) {
                rectPen = styles.last().pen();     // green (inherited currentColor), width 3
                rectBrush = styles.last().brush(); // blue (style beats the attribute), half alpha
            }
        } else if (reader.isEndElement()) {
            styles.removeLast();
        }
    }
    //! [computeStyle]
    check(!reader.hasError() && rectPen.color() == QColor(0, 128, 0) && rectPen.widthF() == 3,
          "computeStyle: inherited stroke");
    check(rectBrush.color().blue() == 255 && std::abs(rectBrush.color().alphaF() - 0.5) < 0.01,
          "computeStyle: style beats the attribute");
}

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv); // QFont wants one
    numbersAndLengths();
    geometry();
    colorsAndPaint();
    strokeAndFont();
    style();
    return exampleFailures == 0 ? 0 : 1;
}
