// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "randompath.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QDataStream>
#include <QPainterPath>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace COMSvgQt;

namespace {

// One element of a QPainterPath as the tests write it: "M1,2", "L3,4",
// "C5,6" (first control point), "D7,8" (curve data).
QStringList elements(const QPainterPath& path)
{
    static const char letters[] = {'M', 'L', 'C', 'D'};
    QStringList result;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        result.append(
            QStringLiteral("%1%2,%3").arg(QLatin1Char(letters[e.type])).arg(e.x).arg(e.y));
    }
    return result;
}

QPainterPath quadPath(const QPointF& start, const QPointF& control, const QPointF& end)
{
    QPainterPath path;
    path.moveTo(start);
    path.quadTo(control, end);
    return path;
}

QPainterPath cubicPath(const QPointF& start, const QPointF& control1, const QPointF& control2,
                       const QPointF& end)
{
    QPainterPath path;
    path.moveTo(start);
    path.cubicTo(control1, control2, end);
    return path;
}

// Points along the path's lines and curves, closely enough that the chords
// stray from a curve by far less than the tests' tolerance.
QPolygonF outline(const QPainterPath& path)
{
    constexpr int Steps = 128;
    QPolygonF points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (element.type != QPainterPath::CurveToElement || i == 0 ||
            i + 2 >= path.elementCount()) {
            points.append(element);
            continue;
        }
        const QPointF p0 = path.elementAt(i - 1);
        const QPointF p1 = element;
        const QPointF p2 = path.elementAt(i + 1);
        const QPointF p3 = path.elementAt(i + 2);
        for (int k = 1; k <= Steps; ++k) {
            const double t = double(k) / Steps;
            const double u = 1 - t;
            points.append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 +
                          t * t * t * p3);
        }
        i += 2;
    }
    return points;
}

// How far the farthest point of one outline lies from the other outline's
// points (both directions): 0 when they draw the same shape.
double shapeDistance(const QPolygonF& a, const QPolygonF& b)
{
    const auto farthest = [](const QPolygonF& from, const QPolygonF& to) {
        double result = 0;
        for (const QPointF& p : from) {
            double nearest = std::numeric_limits<double>::infinity();
            for (int i = 0; i + 1 < to.size(); ++i) {
                const QPointF along = to[i + 1] - to[i];
                const double length2 = QPointF::dotProduct(along, along);
                const double t =
                    length2 == 0
                        ? 0
                        : qBound(0.0, QPointF::dotProduct(p - to[i], along) / length2, 1.0);
                const QPointF d = p - (to[i] + t * along);
                nearest = qMin(nearest, std::hypot(d.x(), d.y()));
            }
            result = qMax(result, nearest);
        }
        return result;
    };
    return qMax(farthest(a, b), farthest(b, a));
}

struct StreamedElement
{
    QPainterPath::ElementType type;
    double x;
    double y;
};

// A path as QDataStream reads it: the element types as the stream holds them.
QPainterPath streamedPath(const QVector<StreamedElement>& elements)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << qint32(elements.size());
        for (const StreamedElement& e : elements)
            out << qint32(e.type) << e.x << e.y;
        out << qint32(0); // the fill rule's index: OddEvenFill
    }
    QDataStream in(bytes);
    QPainterPath path;
    in >> path;
    // The fixture is only good if the stream kept every element as written.
    if (path.elementCount() != elements.size())
        qFatal("QDataStream changed the path's elements");
    return path;
}

} // namespace

Q_DECLARE_METATYPE(QPainterPath)

class TestPathData : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void quadPoint_data();
    void quadPoint();
    void quadPointOfRaisedQuadratics();
    void roundTrip();
    void writtenCurvesKeepTheirShape();
    void badInput_data();
    void badInput();
};

void TestPathData::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("elements");

    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("1,2 3,4") << "1,2 3,4" << QStringList{};
    // Text before the first command letter is never read.
    QTest::newRow("7,7 M1,2") << "7,7 M1,2" << QStringList{"M1,2"};
    QTest::newRow("M10,20 L30,40") << "M10,20 L30,40" << QStringList{"M10,20", "L30,40"};
    // Lowercase letters read as absolute.
    QTest::newRow("m10,20 l5,5") << "m10,20 l5,5" << QStringList{"M10,20", "L5,5"};
    // Z closes nothing: the next line starts where the last one ended.
    QTest::newRow("M0,0 L10,0 L10,10 Z L0,10")
        << "M0,0 L10,0 L10,10 Z L0,10" << QStringList{"M0,0", "L10,0", "L10,10", "L0,10"};
    QTest::newRow("M0,0 H10 L5,5") << "M0,0 H10 L5,5" << QStringList{"M0,0", "L5,5"};
    QTest::newRow("M0,0 V1 S1,2 3,4 T5,6 z") << "M0,0 V1 S1,2 3,4 T5,6 z" << QStringList{"M0,0"};
    QTest::newRow("C1,2 3,4 5,6") << "C1,2 3,4 5,6" << QStringList{"M0,0", "C1,2", "D3,4", "D5,6"};
    QTest::newRow("M0,0 Q3,3 6,0")
        << "M0,0 Q3,3 6,0" << QStringList{"M0,0", "C2,2", "D4,2", "D6,0"};
    QTest::newRow("c1,2 3,4 5,6 7,8")
        << "c1,2 3,4 5,6 7,8" << QStringList{"M0,0", "C1,2", "D3,4", "D5,6"};
    QTest::newRow("q3,3 6,0 9,9") << "q3,3 6,0 9,9" << QStringList{"M0,0", "C2,2", "D4,2", "D6,0"};
    // One segment per letter: the second point of the piece is the y text's tail.
    QTest::newRow("M0,0 L1,2 3,4") << "M0,0 L1,2 3,4" << QStringList{"M0,0", "L1,0"};
    // The arc letter is no command letter: it spoils the y of the line before.
    QTest::newRow("M0,0 L1,2 A5,5 0 0 1 9,9 L3,4")
        << "M0,0 L1,2 A5,5 0 0 1 9,9 L3,4" << QStringList{"M0,0", "L1,0", "L3,4"};
    QTest::newRow("M1e2,-2.5E1 L.5,5.")
        << "M1e2,-2.5E1 L.5,5." << QStringList{"M100,-25", "L0.5,5"};
    QTest::newRow("M1,2,3") << "M1,2,3" << QStringList{"M1,2"};
    QTest::newRow("M5") << "M5" << QStringList{"M5,0"};
    QTest::newRow("M3,3 M,") << "M3,3 M," << QStringList{"M0,0"};
    // Too few parts: nothing is drawn, nothing beyond the parts is read.
    QTest::newRow("M9,9 C1,2 3,4") << "M9,9 C1,2 3,4" << QStringList{"M9,9"};
    QTest::newRow("M9,9 C1,2") << "M9,9 C1,2" << QStringList{"M9,9"};
    QTest::newRow("M9,9 C") << "M9,9 C" << QStringList{"M9,9"};
    QTest::newRow("M9,9 Q1,2") << "M9,9 Q1,2" << QStringList{"M9,9"};
    QTest::newRow("M9,9 Q") << "M9,9 Q" << QStringList{"M9,9"};
    // A blank after the letter makes the first part empty: it reads as (0, 0).
    QTest::newRow("M9,9 C 3,0 6,3 9,9")
        << "M9,9 C 3,0 6,3 9,9" << QStringList{"M9,9", "C0,0", "D3,0", "D6,3"};
    QTest::newRow("M0,0 Q 6,0") << "M0,0 Q 6,0" << QStringList{"M0,0", "C0,0", "D2,0", "D6,0"};
    QTest::newRow("M0,0 C1,2 3,4 ")
        << "M0,0 C1,2 3,4 " << QStringList{"M0,0", "C1,2", "D3,4", "D0,0"};
    // A line before any move starts at the origin of the empty path.
    QTest::newRow("L3,4") << "L3,4" << QStringList{"M0,0", "L3,4"};
    QTest::newRow("M1,1 M2,2") << "M1,1 M2,2" << QStringList{"M2,2"};
    QTest::newRow("M\\t1,\\n2") << "M\t1,\n2" << QStringList{"M1,2"};
}

void TestPathData::read()
{
    QFETCH(QString, text);
    QFETCH(QStringList, elements);
    QCOMPARE(::elements(GetPath(text)), elements);
}

void TestPathData::write_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QPainterPath() << "";
    QPainterPath line;
    line.lineTo(10, 0);
    QTest::newRow("line from the origin") << line << "M0.00,0.00 L10.00,0.00";
    QPainterPath twoLines(QPointF(1, 2));
    twoLines.lineTo(3, 4);
    twoLines.lineTo(-5.125, 6.005);
    QTest::newRow("two lines") << twoLines << "M1.00,2.00 L3.00,4.00 L-5.13,6.00";
    QPainterPath square;
    square.lineTo(10, 0);
    square.lineTo(10, 10);
    square.closeSubpath();
    QTest::newRow("closed") << square << "M0.00,0.00 L10.00,0.00 L10.00,10.00 L0.00,0.00";
    QTest::newRow("quadTo") << quadPath({10, 0}, {15, 5}, {10, 10})
                            << "M10.00,0.00 Q15.00,5.00 10.00,10.00";
    QTest::newRow("cubic") << cubicPath({0, 0}, {1, 2}, {3, 1}, {4, 0})
                           << "M0.00,0.00 C1.00,2.00 3.00,1.00 4.00,0.00";
    QTest::newRow("horizontal") << cubicPath({0, 0}, {1, 0}, {2, 0}, {3, 0})
                                << "M0.00,0.00 Q1.50,0.00 3.00,0.00";
    QTest::newRow("vertical") << cubicPath({0, 0}, {0, 1}, {0, 2}, {0, 3})
                              << "M0.00,0.00 Q0.00,1.50 0.00,3.00";
    QTest::newRow("diagonal") << cubicPath({0, 0}, {1, 1}, {2, 2}, {3, 3})
                              << "M0.00,0.00 C1.00,1.00 2.00,2.00 3.00,3.00";
    // Lengths at two thirds, but the control points lie away from the
    // crossing: as Q the curve would bend the other way.
    QTest::newRow("controls behind") << cubicPath({0, 0}, {-1, -1}, {4, -1}, {3, 0})
                                     << "M0.00,0.00 C-1.00,-1.00 4.00,-1.00 3.00,0.00";
    QTest::newRow("horizontal, controls beyond the ends")
        << cubicPath({0, 0}, {-1, 0}, {4, 0}, {3, 0})
        << "M0.00,0.00 C-1.00,0.00 4.00,0.00 3.00,0.00";
    // A control point on its end point: a curve stays a cubic; only the
    // straight segment is written with the end point as control point.
    QTest::newRow("first control at start")
        << cubicPath({0, 0}, {0, 0}, {7, 8}, {3, 0}) << "M0.00,0.00 C0.00,0.00 7.00,8.00 3.00,0.00";
    QTest::newRow("second control at end")
        << cubicPath({0, 0}, {7, 8}, {3, 0}, {3, 0}) << "M0.00,0.00 C7.00,8.00 3.00,0.00 3.00,0.00";
    QTest::newRow("closed curve from a retracted control")
        << cubicPath({0, 0}, {0, 0}, {5, 0}, {0, 0}) << "M0.00,0.00 C0.00,0.00 5.00,0.00 0.00,0.00";
    QTest::newRow("straight with retracted controls")
        << cubicPath({0, 0}, {0, 0}, {3, 0}, {3, 0}) << "M0.00,0.00 Q3.00,0.00 3.00,0.00";
    QTest::newRow("straight with a control inside")
        << cubicPath({0, 0}, {0, 0}, {1, 1}, {3, 3}) << "M0.00,0.00 Q3.00,3.00 3.00,3.00";
    QPainterPath twoCurves = quadPath({0, 0}, {1, 1}, {2, 0});
    twoCurves.quadTo(3, -1, 4, 0);
    twoCurves.cubicTo(5, 1, 6, 3, 8, 0);
    QTest::newRow("curves in a row") << twoCurves
                                     << "M0.00,0.00 Q1.00,1.00 2.00,0.00 Q3.00,-1.00 4.00,0.00 "
                                        "C5.00,1.00 6.00,3.00 8.00,0.00";
    QPainterPath afterClose(QPointF(1, 1));
    afterClose.lineTo(2, 1);
    afterClose.closeSubpath();
    afterClose.lineTo(5, 5);
    QTest::newRow("line after close")
        << afterClose << "M1.00,1.00 L2.00,1.00 L1.00,1.00 M1.00,1.00 L5.00,5.00";
    // QDataStream takes element types as they come: a path may end inside a
    // curve, whose missing points must not be read.
    QTest::newRow("stream ends after a curve element")
        << streamedPath({{QPainterPath::MoveToElement, 1, 2},
                         {QPainterPath::LineToElement, 3, 4},
                         {QPainterPath::CurveToElement, 5, 6}})
        << "M1.00,2.00 L3.00,4.00";
    QTest::newRow("stream ends after curve data")
        << streamedPath({{QPainterPath::MoveToElement, 1, 2},
                         {QPainterPath::CurveToElement, 5, 6},
                         {QPainterPath::CurveToDataElement, 7, 8}})
        << "M1.00,2.00";
    QTest::newRow("stream holds stray curve data")
        << streamedPath({{QPainterPath::MoveToElement, 1, 2},
                         {QPainterPath::CurveToDataElement, 7, 8},
                         {QPainterPath::LineToElement, 3, 4}})
        << "M1.00,2.00 L3.00,4.00";
}

void TestPathData::write()
{
    QFETCH(QPainterPath, path);
    QFETCH(QString, text);
    QCOMPARE(GetPath(path), text);
}

void TestPathData::quadPoint_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("control1");
    QTest::addColumn<QPointF>("control2");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<bool>("quadratic");
    QTest::addColumn<QPointF>("quadPoint");

    const QPointF unchanged(42, -42);
    QTest::newRow("raised (0,0) (3,3) (6,0)") << QPointF(0, 0) << QPointF(2, 2) << QPointF(4, 2)
                                              << QPointF(6, 0) << true << QPointF(3, 3);
    QTest::newRow("not raised") << QPointF(0, 0) << QPointF(2, 2) << QPointF(4, 2.1)
                                << QPointF(6, 0) << false << unchanged;
    // Equal points: within 1e-12 in each coordinate, limit included.
    QTest::newRow("first control 1e-12 off start")
        << QPointF(0, 0) << QPointF(1e-12, -1e-12) << QPointF(4, 0) << QPointF(6, 0) << true
        << QPointF(6, 0);
    QTest::newRow("second control 1e-12 off end")
        << QPointF(0, 0) << QPointF(2, 0) << QPointF(6, 1e-12) << QPointF(6, 0) << true
        << QPointF(6, 0);
    QTest::newRow("first control 3e-12 off start")
        << QPointF(0, 0) << QPointF(3e-12, 0) << QPointF(9, 9) << QPointF(6, 0) << false
        << unchanged;
    // With a control point on its end point, the other one decides.
    QTest::newRow("first control at start, second off the segment")
        << QPointF(0, 0) << QPointF(0, 0) << QPointF(9, 9) << QPointF(6, 0) << false << unchanged;
    QTest::newRow("second control at end, first beyond it")
        << QPointF(0, 0) << QPointF(7, 0) << QPointF(6, 0) << QPointF(6, 0) << false << unchanged;
    QTest::newRow("second control 1e-12 off the segment")
        << QPointF(0, 0) << QPointF(3, 1e-12) << QPointF(6, 0) << QPointF(6, 0) << true
        << QPointF(6, 0);
    QTest::newRow("second control 3e-12 off the segment")
        << QPointF(0, 0) << QPointF(3, 3e-12) << QPointF(6, 0) << QPointF(6, 0) << false
        << unchanged;
    QTest::newRow("all four on one point") << QPointF(1, 1) << QPointF(1, 1) << QPointF(1, 1)
                                           << QPointF(1, 1) << true << QPointF(1, 1);
    QTest::newRow("horizontal") << QPointF(0, 0) << QPointF(1, 0) << QPointF(2, 0) << QPointF(3, 0)
                                << true << QPointF(1.5, 0);
    QTest::newRow("horizontal, controls not at two thirds")
        << QPointF(0, 0) << QPointF(1.2, 0) << QPointF(2, 0) << QPointF(3, 0) << false << unchanged;
    QTest::newRow("vertical") << QPointF(0, 0) << QPointF(0, 1) << QPointF(0, 2) << QPointF(0, 3)
                              << true << QPointF(0, 1.5);
    QTest::newRow("parallel, two lines")
        << QPointF(0, 0) << QPointF(1, 0) << QPointF(2, 1) << QPointF(3, 1) << false << unchanged;
    QTest::newRow("diagonal") << QPointF(0, 0) << QPointF(1, 1) << QPointF(2, 2) << QPointF(3, 3)
                              << false << unchanged;
    QTest::newRow("controls behind") << QPointF(0, 0) << QPointF(-1, -1) << QPointF(4, -1)
                                     << QPointF(3, 0) << false << unchanged;
    // The second control point mirrored through the end point: the tangent
    // lines still cross at (3, 3) and both ratios are two thirds.
    QTest::newRow("one control behind")
        << QPointF(0, 0) << QPointF(2, 2) << QPointF(8, -2) << QPointF(6, 0) << false << unchanged;
    // Tangents crossing at the start point: the first ratio is not finite.
    QTest::newRow("crossing at start")
        << QPointF(0, 0) << QPointF(1, 0) << QPointF(2, 2) << QPointF(3, 3) << false << unchanged;
    // A ratio 1e-9 away from two thirds is no longer equal.
    QTest::newRow("ratio off by 1e-9") << QPointF(0, 0) << QPointF(2 * (1 + 1e-9), 2 * (1 + 1e-9))
                                       << QPointF(4, 2) << QPointF(6, 0) << false << unchanged;
}

void TestPathData::quadPoint()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, control1);
    QFETCH(QPointF, control2);
    QFETCH(QPointF, end);
    QFETCH(bool, quadratic);
    QFETCH(QPointF, quadPoint);
    QPointF result(42, -42);
    QCOMPARE(GetQuadPoint(start, end, control1, control2, &result), quadratic);
    QCOMPARE(result, quadPoint);
}

void TestPathData::quadPointOfRaisedQuadratics()
{
    QRandomGenerator random(77);
    int quadratic = 0;
    for (int i = 0; i < 1000; ++i) {
        auto point = [&] { return QPointF(random.bounded(200) - 100, random.bounded(200) - 100); };
        const QPointF start = point();
        const QPointF control = point();
        const QPointF end = point();
        const QPainterPath path = quadPath(start, control, end);
        if (path.elementCount() != 4)
            continue; // QPainterPath drops a curve whose points all coincide
        QPointF result;
        if (!GetQuadPoint(start, end, path.elementAt(1), path.elementAt(2), &result))
            continue; // QPainterPath's rounded control points may miss 2/3 by more than 1e-12
        ++quadratic;
        // Degenerate quadratics give the end point; all others their control point.
        const bool degenerate = control == start || control == end;
        const QPointF expected = degenerate ? end : control;
        QVERIFY2(qAbs(result.x() - expected.x()) < 1e-9 && qAbs(result.y() - expected.y()) < 1e-9,
                 qPrintable(GetPath(path)));
    }
    // Whole-number quadratics are recognised nearly always.
    QVERIFY2(quadratic > 900, qPrintable(QString::number(quadratic)));
}

void TestPathData::writtenCurvesKeepTheirShape()
{
    // Cubics on a grid of hundredths, many with a control point on its end
    // point, on the tangent lines' far side or raised from a quadratic: read
    // back from the writer's text, each draws the curve it was.
    QRandomGenerator random(4242);
    const auto point = [&random] {
        return QPointF((random.bounded(20001) - 10000) / 100.0,
                       (random.bounded(20001) - 10000) / 100.0);
    };
    int quadratics = 0;
    for (int i = 0; i < 600; ++i) {
        const QPointF start = point();
        const QPointF end = i % 7 == 0 ? start : point();
        QPointF control1 = point();
        QPointF control2 = point();
        switch (i % 5) {
        case 0:
            control1 = start;
            break;
        case 1:
            control2 = end;
            break;
        case 2: {
            // Raised from the quadratic with control point P, one control
            // point mirrored through its end point half of the time.
            const QPointF p = point();
            control1 = start + 2.0 / 3.0 * (p - start);
            control2 = end + (i % 2 ? 2.0 : -2.0) / 3.0 * (p - end);
            break;
        }
        default:
            break;
        }
        const QPainterPath path = cubicPath(start, control1, control2, end);
        const QString text = GetPath(path);
        quadratics += text.contains(QLatin1Char('Q'));
        const double distance = shapeDistance(outline(path), outline(GetPath(text)));
        QVERIFY2(distance < 0.05, qPrintable(QStringLiteral("%1: %2 off").arg(text).arg(distance)));
    }
    // The quadratic form is still found where it holds.
    QVERIFY2(quadratics > 30, qPrintable(QString::number(quadratics)));
}

void TestPathData::roundTrip()
{
    QRandomGenerator random(2024);
    for (int round = 0; round < 200; ++round) {
        // Points on a grid of hundredths: the two-decimal text holds them exactly.
        const QPainterPath path = randomPath(&random, 1 + random.bounded(40), [&random] {
            return QPointF((random.bounded(2000001) - 1000000) / 100.0,
                           (random.bounded(2000001) - 1000000) / 100.0);
        });
        const QString text = GetPath(path);
        const QPainterPath back = GetPath(text);
        // A curve or line after closeSubpath() may add a move behind a move;
        // moveTo, as the reader calls it, merges the two.
        QVector<QPainterPath::Element> expected;
        for (int i = 0; i < path.elementCount(); ++i) {
            if (!expected.isEmpty() && expected.last().isMoveTo() && path.elementAt(i).isMoveTo())
                expected.removeLast();
            expected.append(path.elementAt(i));
        }
        QCOMPARE(back.elementCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QPainterPath::Element& a = expected.at(i);
            const QPainterPath::Element& b = back.elementAt(i);
            QCOMPARE(b.type, a.type);
            // Written as Q, a raised quadratic's control points come back through
            // the rounded control point.
            QVERIFY2(qAbs(a.x - b.x) <= 0.005 && qAbs(a.y - b.y) <= 0.005, qPrintable(text));
        }
        // What was read back is written and read again unchanged.
        const QString again = GetPath(back);
        QCOMPARE(GetPath(GetPath(again)), again);
        if (expected.size() == path.elementCount())
            QCOMPARE(again, text);
    }
}

void TestPathData::badInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("elements");

    QRandomGenerator random(99);
    const QString alphabet = QStringLiteral("MmLlCcQqZzHhAa0123456789,,.. -eE+\t\n");
    QString garbage;
    for (int i = 0; i < 4000000; ++i)
        garbage += alphabet.at(random.bounded(alphabet.size()));
    QTest::newRow("4 MB of path characters") << garbage << -1;
    QString numbers;
    for (int i = 0; i < 1000000; ++i)
        numbers += QString::number(random.bounded(10));
    QTest::newRow("1 MB of digits") << numbers << 0;
    QTest::newRow("M0. and 1 MB of digits") << "M0." + numbers << 1;
    QTest::newRow("M and 1 MB of commas") << "M" + QString(1000000, ',') << 1;
    // Three empty parts: a curve of zero length, which QPainterPath drops.
    QTest::newRow("C and 1 MB of blanks") << "C" + QString(1000000, ' ') << 1;
    QTest::newRow("1 MB of letters") << QString(1000000, 'C') << 0;
    QTest::newRow("1 MB of unicode") << QString(1000000, QChar(0x2212)) << 0;
    QTest::newRow("M1e999,nan L-inf,1e-999") << "M1e999,nan L-inf,1e-999" << 0;
    QTest::newRow("M0x10,+5") << "M0x10,+5" << 1;
}

void TestPathData::badInput()
{
    QFETCH(QString, text);
    QFETCH(int, elements);
    // Points that are not finite are refused by QPainterPath with a warning each.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QPainterPath path = GetPath(text);
    qInstallMessageHandler(previous);
    if (elements >= 0)
        QCOMPARE(path.elementCount(), elements);
    for (int i = 0; i < path.elementCount(); ++i) {
        QVERIFY(qIsFinite(path.elementAt(i).x));
        QVERIFY(qIsFinite(path.elementAt(i).y));
    }
}

QTEST_MAIN(TestPathData)
#include "tst_pathdata.moc"
