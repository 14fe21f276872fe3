// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "randomsvgtext.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QtTest>

#include <cmath>
#include <random>

using namespace COMSvgRead;

// The conformant geometry readers, a row per rule of SVG 2's grammars (the
// section is named above each group of rows).
class TestSvgReadGeometry : public QObject
{
    Q_OBJECT

private slots:
    void pathData_data();
    void pathData();
    void arcsStayOnTheEllipse();
    void pathDataIsRepeatable();
    void reservedPathsAreMadeOnes();
    void whitespaceIsFiveCharacters();
    void transformList_data();
    void transformList();
    void numberList_data();
    void numberList();
    void lengthList_data();
    void lengthList();
    void points_data();
    void points();
    void viewBox_data();
    void viewBox();
    void preserveAspectRatio_data();
    void preserveAspectRatio();
    void preserveAspectRatioWithoutArea();
};

namespace {

QString number(double value)
{
    // Six decimals show every rule and hide the arcs' last bits.
    const double rounded = std::round(value * 1e6) / 1e6;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 12);
}

// "M x y L x y C x1 y1 x2 y2 x y ...", each curve with its data elements.
QString describe(const QPainterPath& path)
{
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            parts << "M" << number(e.x) << number(e.y);
        } else if (e.isLineTo()) {
            parts << "L" << number(e.x) << number(e.y);
        } else {
            const QPainterPath::Element& c2 = path.elementAt(i + 1);
            const QPainterPath::Element& end = path.elementAt(i + 2);
            parts << "C" << number(e.x) << number(e.y) << number(c2.x) << number(c2.y)
                  << number(end.x) << number(end.y);
            i += 2;
        }
    }
    return parts.join(' ');
}

QString describe(const QTransform& t)
{
    return QStringList{number(t.m11()), number(t.m12()), number(t.m21()),
                       number(t.m22()), number(t.dx()),  number(t.dy())}
        .join(' ');
}

QString describe(const QVector<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << number(v);
    return parts.join(' ');
}

QString describe(const QPolygonF& points)
{
    QStringList parts;
    for (const QPointF& p : points)
        parts << number(p.x()) + ',' + number(p.y());
    return parts.join(' ');
}

void addStatusColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorOffset"); // -1: ok
    QTest::addColumn<QString>("expected");
}

void checkStatus(const ReadStatus& status, int errorOffset)
{
    QCOMPARE(status.ok, errorOffset < 0);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
}

} // namespace

void TestSvgReadGeometry::pathData_data()
{
    addStatusColumns();
    const auto row = [](const char* text, int error, const char* expected) {
        QTest::newRow(text) << QString(text) << error << QString(expected);
    };
    // SVG 2, the grammar for path data: moveto, lineto, implicit repetition.
    row("M10 10 20 20", -1, "M 10 10 L 20 20");
    row("m10 10 5 0 0 5", -1, "M 10 10 L 15 10 L 15 15");
    row("M0 0L1 2 3 4", -1, "M 0 0 L 1 2 L 3 4");
    row("M1 1l1 1 1 1", -1, "M 1 1 L 2 2 L 3 3");
    // A moveto after a moveto moves the start; QPainterPath keeps one.
    row("M1 1 M2 2 L3 3", -1, "M 2 2 L 3 3");
    // SVG 2, the "horizontal lineto" and "vertical lineto" commands.
    row("M1 1H5V7h-1v-1", -1, "M 1 1 L 5 1 L 5 7 L 4 7 L 4 6");
    row("M0 0H1 2 3", -1, "M 0 0 L 1 0 L 2 0 L 3 0");
    // SVG 2, the cubic Bézier commands: S reflects the last second control
    // point of C or S, else starts at the current point.
    row("M0 0C1 1 2 2 3 3", -1, "M 0 0 C 1 1 2 2 3 3");
    row("M0 0c1 1 2 2 3 3s4 4 5 5", -1, "M 0 0 C 1 1 2 2 3 3 C 4 4 7 7 8 8");
    row("M0 0S1 1 2 2", -1, "M 0 0 C 0 0 1 1 2 2");
    row("M0 0L3 0S4 4 5 5", -1, "M 0 0 L 3 0 C 3 0 4 4 5 5");
    // SVG 2, the quadratic Bézier commands, drawn as the equal cubic; T
    // reflects the last control point of Q or T.
    row("M0 0Q3 3 6 0", -1, "M 0 0 C 2 2 4 2 6 0");
    row("M0 0Q3 3 6 0T12 0", -1, "M 0 0 C 2 2 4 2 6 0 C 8 -2 10 -2 12 0");
    row("M0 0q3 3 6 0t6 0t6 0", -1, "M 0 0 C 2 2 4 2 6 0 C 8 -2 10 -2 12 0 C 14 2 16 2 18 0");
    row("M0 0T6 0", -1, "M 0 0 C 0 0 2 0 6 0");
    row("M0 0C1 1 2 2 3 3T6 0", -1, "M 0 0 C 1 1 2 2 3 3 C 3 3 4 2 6 0");
    // SVG 2, the "closepath" command: the current point goes back to the
    // start, and a drawing command after it starts there.
    row("M10 10h5v5z", -1, "M 10 10 L 15 10 L 15 15 L 10 10");
    row("M0 0L1 1Z L2 2", -1, "M 0 0 L 1 1 L 0 0 M 0 0 L 2 2");
    row("M1 1 L2 2 z m1 1 l1 0", -1, "M 1 1 L 2 2 L 1 1 M 2 2 L 3 2");
    row("M0 0 z z", -1, "M 0 0");
    // SVG 2, basic data types: numbers need no separator where the next
    // cannot continue this one.
    row("M0.5.5L1-2", -1, "M 0.5 0.5 L 1 -2");
    row("M1e2-1e-1", -1, "M 100 -0.1");
    row("M-.5+.5", -1, "M -0.5 0.5");
    row(" \t\nM 1 , 2 L , 3 4", 13, "M 1 2");
    row("M1,2,3,4", -1, "M 1 2 L 3 4");
    // SVG 2, elliptical arc commands: flags are one character each.
    row("M0 0A1 1 0 00 1 1", -1, "M 0 0 C 0 0.552285 0.447715 1 1 1");
    row("M0 0a1 1 0 0,0 1,1", -1, "M 0 0 C 0 0.552285 0.447715 1 1 1");
    // Half an ellipse: both arcs are as large; the sweep picks the side.
    row("M0 0A5 5 0 1 1 10 0", -1,
        "M 0 0 C 0 -2.761424 2.238576 -5 5 -5 C 7.761424 -5 10 -2.761424 10 0");
    row("M0 0A5 5 0 1 0 10 0", -1,
        "M 0 0 C 0 2.761424 2.238576 5 5 5 C 7.761424 5 10 2.761424 10 0");
    // SVG 1.1 F.6.6 out-of-range parameters: zero radius is a line, negative
    // radii are positive, radii too small are scaled up to reach.
    row("M0 0A0 5 0 0 1 10 0", -1, "M 0 0 L 10 0");
    row("M0 0A-5 -5 0 0 1 10 0", -1,
        "M 0 0 C 0 -2.761424 2.238576 -5 5 -5 C 7.761424 -5 10 -2.761424 10 0");
    row("M0 0A1 1 0 0 1 10 0", -1,
        "M 0 0 C 0 -2.761424 2.238576 -5 5 -5 C 7.761424 -5 10 -2.761424 10 0");
    // SVG 1.1 F.6.2: an arc to its own start point is left out.
    row("M5 5A3 3 0 0 1 5 5", -1, "M 5 5");
    // The rotation turns the ellipse: a quarter of an ellipse 2 by 1 turned by 90.
    row("M0 0A2 1 90 0 1 1 2", -1, "M 0 0 C 0.552285 0 1 0.895431 1 2");

    // SVG 2, path data error handling: the path up to the last complete
    // command, the error where the reading stopped.
    row("", -1, "");
    row("   ", -1, "");
    row("L1 1", 0, "");
    row("  x", 2, "");
    row("M", 1, "");
    row("M1e 2", 2, "");
    row("M0 0L5", 6, "M 0 0");
    row("M 0 0 L", 7, "M 0 0");
    row("M0 0 X1 1", 5, "M 0 0");
    row("M0 0 1", 6, "M 0 0");
    row("M1e2.5 0", 8, "M 100 0.5");
    row("M0 0L1 1 2 2 3", 14, "M 0 0 L 1 1 L 2 2");
    row("M0 0C1 1 2 2", 12, "M 0 0");
    // A comma may only stand between numbers.
    row("M0 0,L1 1", 5, "M 0 0");
    row("M0 0 H1,,2", 8, "M 0 0 L 1 0");
    row("M0 0L1 1,", 9, "M 0 0 L 1 1");
    row("M0 0A1 1 0 2 0 1 1", 11, "M 0 0");
    row("M0 0z1", 5, "M 0 0");
    // Overflow is an error (browsers reject the number), and so is a point
    // QPainterPath cannot hold.
    row("M0 0 L 1e309 0", 7, "M 0 0");
    row("M0 0 l1e200 0", 5, "M 0 0");
    row("M0 0 L1 1 1e200 0", 10, "M 0 0 L 1 1");
    // A command after z that fails leaves no move to the subpath's start.
    row("M0 0L1 1zC1e200 0 1 1 2 2", 9, "M 0 0 L 1 1 L 0 0");
    row("M0 0L1 1zL2", 11, "M 0 0 L 1 1 L 0 0");
    // A long text that reads to one move keeps it (the path's array is
    // sized to the text, then to the path).
    QTest::newRow("M1 2, 600 blanks, L")
        << QString("M1 2") + QString(600, ' ') + "L" << 605 << QString("M 1 2");
    // U+00A0 is no whitespace of SVG.
    QTest::newRow("M0 0<U+00A0>L1 1")
        << QString("M0 0") + QChar(0xA0) + "L1 1" << 4 << QString("M 0 0");
}

void TestSvgReadGeometry::pathData()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QString, expected);
    ReadStatus status;
    const QPainterPath path = readPathData(text, &status);
    QCOMPARE(describe(path), expected);
    checkStatus(status, errorOffset);
}

// Every cubic of an arc starts and ends on the ellipse, passes it in its
// middle within a small fraction of the radius, and turns at most 90 degrees,
// over random arcs of every flag, rotation and radius (scaled or not).
void TestSvgReadGeometry::arcsStayOnTheEllipse()
{
    std::mt19937 random(20261224u);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    std::uniform_real_distribution<double> radius(0.5, 60);
    std::uniform_real_distribution<double> angle(-360, 360);
    for (int n = 0; n < 2000; ++n) {
        const double x1 = coordinate(random), y1 = coordinate(random);
        const double x2 = coordinate(random), y2 = coordinate(random);
        double rx = radius(random), ry = radius(random);
        const double phi = angle(random);
        const int large = int(random() % 2), sweep = int(random() % 2);
        const QString text = QString("M%1 %2A%3 %4 %5 %6 %7 %8 %9")
                                 .arg(x1, 0, 'g', 17)
                                 .arg(y1, 0, 'g', 17)
                                 .arg(rx, 0, 'g', 17)
                                 .arg(ry, 0, 'g', 17)
                                 .arg(phi, 0, 'g', 17)
                                 .arg(large)
                                 .arg(sweep)
                                 .arg(x2, 0, 'g', 17)
                                 .arg(y2, 0, 'g', 17);
        ReadStatus status;
        const QPainterPath path = readPathData(text, &status);
        QVERIFY2(status.ok, qPrintable(text));
        const int cubics = (path.elementCount() - 1) / 3;
        QVERIFY2(cubics >= 1 && cubics <= 4 && path.elementCount() == 1 + 3 * cubics,
                 qPrintable(text));
        QCOMPARE(path.elementAt(path.elementCount() - 1).x, x2);
        QCOMPARE(path.elementAt(path.elementCount() - 1).y, y2);

        // The ellipse, found independently by F.6.5 with the radii scaled
        // up by F.6.6; on-curve points are at distance 1 in its frame.
        const double rad = phi * M_PI / 180;
        const double c = std::cos(rad), s = std::sin(rad);
        const auto local = [&](const QPointF& p) {
            return QPointF(c * p.x() + s * p.y(), -s * p.x() + c * p.y());
        };
        const QPointF p1 = local(QPointF((x1 - x2) / 2, (y1 - y2) / 2));
        const double lambda = p1.x() * p1.x() / (rx * rx) + p1.y() * p1.y() / (ry * ry);
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double sq = std::max(
            0.0, (rx * rx * ry * ry - rx * rx * p1.y() * p1.y() - ry * ry * p1.x() * p1.x()) /
                     (rx * rx * p1.y() * p1.y() + ry * ry * p1.x() * p1.x()));
        // Radii scaled up to reach put the centre halfway.
        const double k = lambda > 1 ? 0 : (large == sweep ? -1 : 1) * std::sqrt(sq);
        const QPointF cp(k * rx * p1.y() / ry, -k * ry * p1.x() / rx);
        const QPointF centre(c * cp.x() - s * cp.y() + (x1 + x2) / 2,
                             s * cp.x() + c * cp.y() + (y1 + y2) / 2);
        const auto onEllipse = [&](const QPointF& p) {
            const QPointF q = local(p - centre);
            return std::sqrt(q.x() * q.x() / (rx * rx) + q.y() * q.y() / (ry * ry));
        };
        QPointF start(x1, y1);
        for (int i = 0; i < cubics; ++i) {
            const QPointF a = path.elementAt(1 + 3 * i);
            const QPointF b = path.elementAt(2 + 3 * i);
            const QPointF end = path.elementAt(3 + 3 * i);
            const QPointF middle = (start + 3 * a + 3 * b + end) / 8;
            QVERIFY2(std::fabs(onEllipse(start) - 1) < 1e-9, qPrintable(text));
            QVERIFY2(std::fabs(onEllipse(middle) - 1) < 3e-4, qPrintable(text));
            // At most 90 degrees: the angle between the ends, seen from the
            // centre in the unit circle's frame.
            const QPointF u = local(start - centre), v = local(end - centre);
            const double turn =
                std::fabs(std::atan2(u.x() / rx * v.y() / ry - u.y() / ry * v.x() / rx,
                                     u.x() / rx * v.x() / rx + u.y() / ry * v.y() / ry));
            QVERIFY2(turn <= M_PI / 2 + 1e-9, qPrintable(text));
            start = end;
        }
    }
}

// The reading is the same when the path's array grows from a reservation
// and when it holds a path read before (no state leaks between readings).
void TestSvgReadGeometry::pathDataIsRepeatable()
{
    const QString text = "M0 0a5 5 0 1 1 10 0 l2-2z m1 1 q1 1 2 0t2 0";
    const QPainterPath first = readPathData(text);
    QCOMPARE(readPathData(text), first);
    QCOMPARE(first.elementCount(), 1 + 6 + 1 + 1 + 1 + 3 + 3);
}

// The reader reserves a path's array from a count of its text, or begins it
// with QPainterPath's point constructor, or copies it into an array of its
// size: whichever it takes, the path is the one made element by element on an
// empty QPainterPath, with the same bounds, and what is appended after it
// (a line after a close starts at the closed subpath's start) is the same.
void TestSvgReadGeometry::reservedPathsAreMadeOnes()
{
    RandomSvgText::Generator generator(20270102u);
    for (int n = 0; n < 602; ++n) {
        QByteArray text;
        if (n < 600) {
            // From a few commands to texts well past the short texts' length.
            text = generator.pathData(1 + int(generator.next() % (n % 3 == 0 ? 400 : 40))).compact;
        } else {
            // A long text whose error comes early: far less is read than was
            // reserved for, and the path is copied into an array of its size.
            text = QByteArray("M1 2L3 4C5 6 7 8 9 10 ").repeated(n == 600 ? 3 : 12) + '?' +
                   QByteArray("L1 1").repeated(1000);
        }
        ReadStatus status;
        const QPainterPath read = readPathData(QString::fromLatin1(text), &status);
        QVERIFY2(status.ok == (n < 600), text.left(3000).constData());
        QPainterPath made;
        for (int i = 0; i < read.elementCount(); ++i) {
            const QPainterPath::Element e = read.elementAt(i);
            if (e.isMoveTo()) {
                made.moveTo(e.x, e.y);
            } else if (e.isLineTo()) {
                made.lineTo(e.x, e.y);
            } else {
                QVERIFY(e.isCurveTo() && i + 2 < read.elementCount());
                made.cubicTo(e, read.elementAt(i + 1), read.elementAt(i + 2));
                i += 2;
            }
        }
        QCOMPARE(read, made);
        QCOMPARE(read.boundingRect(), made.boundingRect());
        QCOMPARE(read.controlPointRect(), made.controlPointRect());
        QCOMPARE(read.currentPosition(), made.currentPosition());
        QPainterPath readMore = read;
        QPainterPath madeMore = made;
        for (QPainterPath* path : {&readMore, &madeMore}) {
            path->closeSubpath();
            path->lineTo(3.5, -2);
            path->closeSubpath();
            path->lineTo(1, 1);
        }
        QCOMPARE(readMore, madeMore);
        QCOMPARE(readMore.boundingRect(), madeMore.boundingRect());
    }
}

// SVG 2 / CSS whitespace is space, tab, line feed, form feed and carriage
// return, tested as one bit mask: every other UTF-16 code unit before the
// first command is an error.
void TestSvgReadGeometry::whitespaceIsFiveCharacters()
{
    const QVector<int> blanks{0x09, 0x0A, 0x0C, 0x0D, 0x20};
    for (int c = 0; c <= 0xFFFF; ++c) {
        ReadStatus status;
        readPathData(QString(QChar(ushort(c))) + "M0 0", &status);
        if (status.ok != blanks.contains(c))
            QFAIL(qPrintable(QString("U+%1 read %2").arg(c, 4, 16, QChar('0')).arg(status.ok)));
    }
}

void TestSvgReadGeometry::transformList_data()
{
    addStatusColumns();
    const auto row = [](const char* text, int error, const char* expected) {
        QTest::newRow(text) << QString(text) << error << QString(expected);
    };
    const char* identity = "1 0 0 1 0 0";
    // SVG 2 / CSS Transforms 1, the SVG transform attribute: each function.
    row("matrix(1 2 3 4 5 6)", -1, "1 2 3 4 5 6");
    row("matrix(1,2,3,4,5,6)", -1, "1 2 3 4 5 6");
    row("translate(5)", -1, "1 0 0 1 5 0");
    row("translate(5 6)", -1, "1 0 0 1 5 6");
    row("scale(2)", -1, "2 0 0 2 0 0");
    row("scale(2,3)", -1, "2 0 0 3 0 0");
    row("rotate(90)", -1, "0 1 -1 0 0 0");
    row("rotate(30)", -1, "0.866025 0.5 -0.5 0.866025 0 0");
    row("rotate(90 10 10)", -1, "0 1 -1 0 20 0");
    row("rotate(-450)", -1, "0 -1 1 0 0 0");
    row("skewX(45)", -1, "1 0 1 1 0 0");
    row("skewY(45)", -1, "1 1 0 1 0 0");
    // The first item is the outermost: points are scaled, then translated.
    row("translate(10)scale(2)", -1, "2 0 0 2 10 0");
    row("scale(2) translate(10)", -1, "2 0 0 2 20 0");
    row("translate(1,2),scale(3)", -1, "3 0 0 3 1 2");
    row("translate(1-2)", -1, "1 0 0 1 1 -2");
    row(" translate ( 1 , 2 ) ", -1, "1 0 0 1 1 2");
    row("", -1, identity);
    // An error anywhere: the identity, the error where the reading stopped.
    row("Translate(1)", 0, identity);
    row("translate(1)Scale(2)", 12, identity);
    row("translate(1 2 3)", 14, identity);
    row("rotate(1 2)", 10, identity);
    row("translate()", 10, identity);
    row("translate(1", 11, identity);
    row("translate(1,)", 12, identity);
    row("translate(1),", 13, identity);
    row("translate(1),,scale(2)", 13, identity);
    row("matrix(1 2 3 4 5)", 16, identity);
    row("translate(1px)", 11, identity);
    row("translate(1e309)", 10, identity);
    // A matrix that is not finite is no transform.
    row("scale(1e200)scale(1e200)", 12, identity);
    row("skewX(90)", 0, identity);
}

void TestSvgReadGeometry::transformList()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QString, expected);
    ReadStatus status;
    QCOMPARE(describe(readTransformList(text, &status)), expected);
    checkStatus(status, errorOffset);
}

void TestSvgReadGeometry::numberList_data()
{
    addStatusColumns();
    const auto row = [](const char* text, int error, const char* expected) {
        QTest::newRow(text) << QString(text) << error << QString(expected);
    };
    // SVG 2, basic data types: lists of numbers separated by comma-wsp.
    row("1, 2 3", -1, "1 2 3");
    row(" 1\t,\n2 ", -1, "1 2");
    row("1-2.5.5", -1, "1 -2.5 0.5");
    row("", -1, "");
    // At most one comma; none at the ends.
    row("1,,2", 2, "1");
    row("1,", 2, "1");
    row(",1", 0, "");
    row("1 x", 2, "1");
    row("1x", 1, "1");
    row("1 2px", 3, "1 2");
}

void TestSvgReadGeometry::numberList()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QString, expected);
    ReadStatus status;
    QCOMPARE(describe(readNumberList(text, &status)), expected);
    checkStatus(status, errorOffset);
}

void TestSvgReadGeometry::lengthList_data()
{
    addStatusColumns();
    const auto row = [](const char* text, int error, const char* expected) {
        QTest::newRow(text) << QString(text) << error << QString(expected);
    };
    // CSS Values 3, lengths at 96 px per inch, em 16 px and 100% = 100 px here.
    row("1in, 50% 2", -1, "96 50 2");
    row("1cm 10mm 4Q", -1, "37.795276 37.795276 3.779528");
    row("3pt,1pc 1em 1ex", -1, "4 16 16 8");
    row("1PX 2Em", -1, "1 32");
    row("1%2", -1, "1 2");
    row("1-2", -1, "1 -2");
    // A unit of letters ends only at a separator: CSS reads one dimension.
    row("1px2", 3, "1");
    row("1px-2", 3, "1");
    row("1 2 em", 4, "1 2");
    row("1furlong", 1, "");
}

void TestSvgReadGeometry::lengthList()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QString, expected);
    ReadStatus status;
    QCOMPARE(describe(readLengthList(text, LengthContext(), &status)), expected);
    checkStatus(status, errorOffset);
}

void TestSvgReadGeometry::points_data()
{
    addStatusColumns();
    const auto row = [](const char* text, int error, const char* expected) {
        QTest::newRow(text) << QString(text) << error << QString(expected);
    };
    // SVG 2, the polyline and polygon elements: pairs of numbers.
    row("0,0 10 0 10 10", -1, "0,0 10,0 10,10");
    row("0-1-2-3", -1, "0,-1 -2,-3");
    row("", -1, "");
    // An odd count is an error at the unpaired number; the pairs before stay.
    row("1 2 3", 4, "1,2");
    row("1", 0, "");
    row("1 2,", 4, "1,2");
    row("1 2 3 4 x", 8, "1,2 3,4");
}

void TestSvgReadGeometry::points()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QString, expected);
    ReadStatus status;
    QCOMPARE(describe(readPoints(text, &status)), expected);
    checkStatus(status, errorOffset);
}

void TestSvgReadGeometry::viewBox_data()
{
    addStatusColumns();
    const auto row = [](const char* text, int error, const char* expected) {
        QTest::newRow(text) << QString(text) << error << QString(expected);
    };
    // SVG 2, the viewBox attribute: four numbers, width and height not negative.
    row("0 0 16 16", -1, "0 0 16 16");
    row("-1,-2,3,4", -1, "-1 -2 3 4");
    row("0 0 0 0", -1, "0 0 0 0");
    row("0 0 -1 16", 4, "");
    row("0 0 1 -16", 6, "");
    row("0 0 16", 6, "");
    row("0 0 16 16 16", 10, "");
    row("", 0, "");
    row("0 0 16 x", 7, "");
}

void TestSvgReadGeometry::viewBox()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QString, expected);
    ReadStatus status;
    const std::optional<QRectF> box = readViewBox(text, &status);
    QCOMPARE(box.has_value(), errorOffset < 0);
    if (box)
        QCOMPARE(describe(QVector<double>{box->x(), box->y(), box->width(), box->height()}),
                 expected);
    checkStatus(status, errorOffset);
}

void TestSvgReadGeometry::preserveAspectRatio_data()
{
    // A view box of 10 x 20 into a viewport of 100 x 100 at (5, 5): meet
    // scales by 5, slice by 10.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<QTransform>("expected");
    QTest::newRow("xMidYMid") << "xMidYMid" << -1 << QTransform(5, 0, 0, 5, 30, 5);
    QTest::newRow("xMinYMin meet") << "xMinYMin meet" << -1 << QTransform(5, 0, 0, 5, 5, 5);
    QTest::newRow("xMaxYMax") << "xMaxYMax" << -1 << QTransform(5, 0, 0, 5, 55, 5);
    QTest::newRow("xMinYMin slice") << "xMinYMin slice" << -1 << QTransform(10, 0, 0, 10, 5, 5);
    QTest::newRow("xMidYMax slice") << "xMidYMax slice" << -1 << QTransform(10, 0, 0, 10, 5, -95);
    QTest::newRow("none") << "none" << -1 << QTransform(10, 0, 0, 5, 5, 5);
    // SVG 1.1's defer is passed over; blanks around and between are allowed.
    QTest::newRow(" defer  xMaxYMid\tslice ")
        << " defer  xMaxYMid\tslice " << -1 << QTransform(10, 0, 0, 10, 5, -45);
    // Keywords are case-sensitive; anything else is an error where it starts.
    QTest::newRow("XMIDYMID") << "XMIDYMID" << 0 << QTransform();
    QTest::newRow("xMidYMid sliced") << "xMidYMid sliced" << 9 << QTransform();
    QTest::newRow("xMidYMid meet x") << "xMidYMid meet x" << 14 << QTransform();
    QTest::newRow("empty") << "" << 0 << QTransform();
    QTest::newRow("meet alone") << "meet" << 0 << QTransform();
}

void TestSvgReadGeometry::preserveAspectRatio()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QTransform, expected);
    ReadStatus status;
    const std::optional<QTransform> map =
        readPreserveAspectRatio(text, QRectF(0, 0, 10, 20), QRectF(5, 5, 100, 100), &status);
    QCOMPARE(map.has_value(), errorOffset < 0);
    if (map)
        QCOMPARE(*map, expected);
    checkStatus(status, errorOffset);
}

void TestSvgReadGeometry::preserveAspectRatioWithoutArea()
{
    ReadStatus status;
    QVERIFY(
        !readPreserveAspectRatio(u"xMidYMid", QRectF(0, 0, 0, 20), QRectF(0, 0, 9, 9), &status));
    QVERIFY(status.ok);
}

QTEST_GUILESS_MAIN(TestSvgReadGeometry)
#include "tst_svgreadgeometry.moc"
