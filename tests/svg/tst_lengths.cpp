// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QtTest>

#include <cmath>
#include <limits>

using namespace COMSvgQt;

// GetPoint, GetSize and GetEllipse are overloaded for both directions, so a nested call such as
// GetPoint(GetPoint(point)) writes the value and reads it back. The argument type decides which
// one runs, and swapping a text for a value turns the direction around.
class TestLengths : public QObject
{
    Q_OBJECT

private slots:
    void width_data();
    void width();
    void widthPt_data();
    void widthPt();
    void pointToText_data();
    void pointToText();
    void textToPoint_data();
    void textToPoint();
    void pointRoundTrip();
    void points_data();
    void points();
    void sizeFromText_data();
    void sizeFromText();
    void sizeToText_data();
    void sizeToText();
    void sizeWriteThenRead();
    void ellipse();
};

void TestLengths::width_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // Results are in user units, 90 to the inch: a point is 1.25 of them, a pica 15, and a px or a
    // bare number 1. So 2pc is 30, -3pt is -3.75 and .5in is 45.
    QTest::newRow("10") << "10" << 10.0;
    QTest::newRow("10px") << "10px" << 10.0;
    QTest::newRow("2pc") << "2pc" << 30.0;
    QTest::newRow("-3pt") << "-3pt" << -3.75;
    QTest::newRow("2.5mm") << "2.5mm" << 2.5 * 3.543307;
    // cm multiplies by the millimetre factor first, then by 10.
    QTest::newRow("1cm") << "1cm" << 1 * 3.543307 * 10.0;
    // The millimetre factor is exactly 3.543307, not 90 / 25.4.
    QTest::newRow("25.4mm") << "25.4mm" << 25.4 * 3.543307;
    QTest::newRow(".5in") << ".5in" << 45.0;
    QTest::newRow("5 mm") << "5 mm" << 5 * 3.543307;
    // Units are recognised in upper case too.
    QTest::newRow("12PX") << "12PX" << 12.0;
    // An unknown unit is ignored and the number counts as user units.
    QTest::newRow("5em") << "5em" << 5.0;
    // The number is searched for in the text and need not stand at its start: 7 * 1.25 = 8.75.
    QTest::newRow("width: 7pt") << "width: 7pt" << 8.75;
    QTest::newRow("1e2px") << "1e2px" << 100.0;
    // No plus sign in the grammar: the search starts at the digit.
    QTest::newRow("+4pt") << "+4pt" << 5.0;
    // Text without a digit reads as 0, so a caller cannot tell it from a real length of 0.
    QTest::newRow("abc") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("-") << "-" << 0.0;
}

void TestLengths::width()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(GetWidth(text), expected);
}

void TestLengths::widthPt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("12pt") << "12pt" << 12.0;
    QTest::newRow("1in") << "1in" << 72.0;
    QTest::newRow("1pc") << "1pc" << 12.0;
    // Points are user units divided by 1.25, so a bare 10 gives 8.
    QTest::newRow("10") << "10" << 8.0;
    QTest::newRow("none") << "none" << 0.0;
}

void TestLengths::widthPt()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(GetWidthPt(text), expected);
}

void TestLengths::pointToText_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QString>("text");

    QTest::newRow("(1, 2.5)") << QPointF(1, 2.5) << "1.00,2.50";
    QTest::newRow("(-3, 0.004)") << QPointF(-3, 0.004) << "-3.00,0.00";
    // Coordinates have two decimals and no exponent, however large they are. -0.125 lies exactly
    // halfway and is rounded away from zero.
    QTest::newRow("(1e7, -0.125)") << QPointF(1e7, -0.125) << "10000000.00,-0.13";
}

void TestLengths::pointToText()
{
    QFETCH(QPointF, point);
    QFETCH(QString, text);
    QCOMPARE(GetPoint(point), text);
}

void TestLengths::textToPoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("point");

    QTest::newRow("1.5,2") << "1.5,2" << QPointF(1.5, 2);
    QTest::newRow("1,") << "1," << QPointF(1, 0);
    // What follows a second comma is ignored.
    QTest::newRow("1,2,3") << "1,2,3" << QPointF(1, 2);
    // An empty or unreadable coordinate counts as 0 and does not spoil the other one.
    QTest::newRow(",7") << ",7" << QPointF(0, 7);
    // The y text keeps the blank the path writer puts before the next letter.
    QTest::newRow("'3,4 '") << "3,4 " << QPointF(3, 4);
    QTest::newRow("a,b") << "a,b" << QPointF(0, 0);
    // No comma: there is no y, and it reads as 0.
    QTest::newRow("5") << "5" << QPointF(5, 0);
    QTest::newRow("empty") << "" << QPointF(0, 0);
}

void TestLengths::textToPoint()
{
    QFETCH(QString, text);
    QFETCH(QPointF, point);
    QCOMPARE(GetPoint(text), point);
}

void TestLengths::pointRoundTrip()
{
    // A fixed seed, so that a failing point turns up again in the next run.
    QRandomGenerator random(20261222);
    for (int i = 0; i < 2000; ++i) {
        const QPointF point(random.bounded(2e6) - 1e6, random.bounded(2.0) - 1.0);
        const QPointF back = GetPoint(GetPoint(point));
        // Two decimals move a coordinate by at most 0.005. The 1e-9 covers the rounding of
        // doubles, which matters for x near a million.
        QVERIFY2(qAbs(back.x() - point.x()) <= 0.005 + 1e-9, qPrintable(GetPoint(point)));
        QVERIFY2(qAbs(back.y() - point.y()) <= 0.005 + 1e-9, qPrintable(GetPoint(point)));
        // Written again, the text is stable (up to Qt's "-0.00" for tiny negatives).
        QCOMPARE(GetPoint(GetPoint(GetPoint(back))), GetPoint(back));
    }
}

void TestLengths::points_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QPointF>>("points");

    // Any run of whitespace separates points, and blanks at either end add none.
    QTest::newRow("'  1,2   3,4 '") << "  1,2   3,4 " << QList<QPointF>{{1, 2}, {3, 4}};
    QTest::newRow("tabs and newlines")
        << "1,2\t\n3,4\r\n5,6" << QList<QPointF>{{1, 2}, {3, 4}, {5, 6}};
    QTest::newRow("empty") << "" << QList<QPointF>{};
    QTest::newRow("whitespace") << " \t " << QList<QPointF>{};
    // A comma never separates two points: each number is its own token.
    QTest::newRow("1 2 3 4") << "1 2 3 4" << QList<QPointF>{{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // Without whitespace this is a single token, read like one point: the first two numbers count
    // and the rest is dropped.
    QTest::newRow("1,2,3,4") << "1,2,3,4" << QList<QPointF>{{1, 2}};
}

void TestLengths::points()
{
    QFETCH(QString, text);
    QFETCH(QList<QPointF>, points);
    QCOMPARE(GetPoints(text), points);
}

void TestLengths::sizeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("size");

    QTest::newRow("0 0 100 50") << "0 0 100 50" << QSizeF(100, 50);
    // The four numbers are two corners, and the size is their difference: 110 - 10 = 100 and 70 -
    // 20 = 50.
    QTest::newRow("' 10 20 110 70 '") << " 10 20 110 70 " << QSizeF(100, 50);
    // Corners in the wrong order are not swapped: 0 - 10 = -10 and 5 - 10 = -5.
    QTest::newRow("negative difference") << "10 10 0 5" << QSizeF(-10, -5);
    QTest::newRow("exponents") << "0 0 1e3 1E-1" << QSizeF(1000, 0.1);
    QTest::newRow("tabs") << "0\t0\t4\t2" << QSizeF(4, 2);
    // Text that is not exactly four numbers with whitespace between them gives QSizeF(), which is
    // -1 by -1 and thus invalid.
    QTest::newRow("0,0,100,50") << "0,0,100,50" << QSizeF();
    QTest::newRow("0 0 100") << "0 0 100" << QSizeF();
    QTest::newRow("0 0 100 50 7") << "0 0 100 50 7" << QSizeF();
    // The number grammar has no plus sign, so the writer's exponent form does not read back.
    QTest::newRow("0 0 1e+06 1") << "0 0 1e+06 1" << QSizeF();
    QTest::newRow("+1") << "0 0 +1 1" << QSizeF();
    QTest::newRow("empty") << "" << QSizeF();
}

void TestLengths::sizeFromText()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, size);
    const QSizeF actual = GetSize(text);
    QCOMPARE(actual.width(), size.width());
    QCOMPARE(actual.height(), size.height());
}

void TestLengths::sizeToText_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("text");

    // The writer puts the first corner at 0 0, so the last two numbers are the size itself.
    QTest::newRow("100 x 50") << QSizeF(100, 50) << "0 0 100 50";
    QTest::newRow("12.5 x 0.25") << QSizeF(12.5, 0.25) << "0 0 12.5 0.25";
    // Written without the exponent's "+", which the number pattern lacks.
    QTest::newRow("1000000 x 1") << QSizeF(1000000, 1) << "0 0 1e06 1";
    QTest::newRow("2.5e7 x 1e-5") << QSizeF(2.5e7, 1e-5) << "0 0 2.5e07 1e-05";
    // Each side is rounded to six significant digits, so 123456789 becomes 1.23457e08.
    QTest::newRow("1e300 x 123456789") << QSizeF(1e300, 123456789) << "0 0 1e300 1.23457e08";
    QTest::newRow("1/3 x 2/3") << QSizeF(1.0 / 3, 2.0 / 3) << "0 0 0.333333 0.666667";
}

void TestLengths::sizeToText()
{
    QFETCH(QSizeF, size);
    QFETCH(QString, text);
    QCOMPARE(GetSize(size), text);
    QCOMPARE(GetSize(GetSize(size)), GetSize(text));
}

void TestLengths::sizeWriteThenRead()
{
    // Sides over the whole range of doubles, from denormals to near the
    // largest: each reads back as the six digits written.
    QRandomGenerator random(2026);
    for (int i = 0; i < 4000; ++i) {
        const double mantissa = 1 + random.bounded(9.0);
        const int exponent = random.bounded(-320, 308);
        const double width = mantissa * std::pow(10.0, exponent);
        // Odd rounds take whole numbers below 2e9, which change to the exponent form from a
        // million up; even rounds pair a tiny width with a huge height and the other way round.
        const double height = i % 2 ? std::floor(random.bounded(2e9)) : 1 / width;
        // For a width below about 5.6e-309, 1 / width is too large for a double and becomes
        // infinite. Such sizes are skipped, as no finite number could be read back.
        if (!std::isfinite(width) || !std::isfinite(height))
            continue;
        const QString text = GetSize(QSizeF(width, height));
        const QSizeF back = GetSize(text);
        // A refused text would read as -1 by -1, which isValid() reports.
        QVERIFY2(back.isValid() || width == 0 || height == 0, qPrintable(text));
        const QStringList numbers = text.split(QLatin1Char(' '));
        QCOMPARE(numbers.size(), 4);
        QCOMPARE(back.width(), QString::number(width, 'g', 6).toDouble());
        QCOMPARE(back.height(), QString::number(height, 'g', 6).toDouble());
    }
}

void TestLengths::ellipse()
{
    // Centre and radii become a rectangle: left 50 - 10 = 40, top 40 - 5 = 35, with sides of twice
    // the radii.
    const QRectF rect = GetEllipse(50, 40, 10, 5);
    QCOMPARE(rect.topLeft(), QPointF(40, 35));
    QCOMPARE(rect.bottomRight(), QPointF(60, 45));

    double cx = 0, cy = 0, rx = 0, ry = 0;
    GetEllipse(rect, &cx, &cy, &rx, &ry);
    QCOMPARE(cx, 50.0);
    QCOMPARE(cy, 40.0);
    QCOMPARE(rx, 10.0);
    QCOMPARE(ry, 5.0);

    // Radii are not made positive.
    const QRectF negative = GetEllipse(0, 0, -2, 3);
    // The width is twice the radius with its sign, 2 * -2 = -4. Reading the rectangle back halves
    // it again, so the sign survives both ways.
    QCOMPARE(negative.width(), -4.0);
    QCOMPARE(negative.height(), 6.0);
    GetEllipse(negative, &cx, &cy, &rx, &ry);
    QCOMPARE(rx, -2.0);
    QCOMPARE(ry, 3.0);
}

// Points, sizes and rectangles need no GUI, so this test runs on a core application.
QTEST_GUILESS_MAIN(TestLengths)
#include "tst_lengths.moc"
