// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "listforms.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QColor>
#include <QPen>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <utility>

using namespace COMSvgQt;

namespace {

// Seventeen significant digits give two different doubles different texts, so comparing the joined
// text is as strict as comparing the numbers. An empty list gives an empty text.
QString numbers(const QVector<qreal>& values)
{
    QStringList list;
    for (const qreal value : values)
        list << QString::number(value, 'g', 17);
    return list.join(QLatin1Char(','));
}

// Every property the reader may touch, with the style, so that a failure shows
// which one differs.
QString describe(const QPen& pen)
{
    // QColor::name() leaves out the alpha, and an invalid colour has the name of black. The alpha
    // and the valid flag are therefore printed beside it.
    const QColor color = pen.color();
    return QStringLiteral("color %1/%2 valid %3 | width %4 | style %5 | dashes %6 | offset %7 | "
                          "cap %8 | join %9 | miter %10")
        .arg(color.name())
        .arg(color.alphaF(), 0, 'g', 17)
        .arg(color.isValid())
        .arg(pen.widthF(), 0, 'g', 17)
        .arg(int(pen.style()))
        .arg(numbers(pen.dashPattern()))
        .arg(pen.dashOffset(), 0, 'g', 17)
        .arg(int(pen.capStyle()))
        .arg(int(pen.joinStyle()))
        .arg(pen.miterLimit(), 0, 'g', 17);
}

// A pen whose every property differs from what the rows set.
QPen startPen()
{
    QPen pen(QColor(10, 20, 30), 7, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    // QPen::setDashOffset turns a line that is not custom into Qt::CustomDashLine and keeps its
    // pattern. The start pen therefore reports a custom line with the dots' pattern, not
    // Qt::DotLine, and so do the expected pens copied from it.
    pen.setDashOffset(9);
    pen.setMiterLimit(6);
    return pen;
}

// Works on its own copy of the colour, so the colour passed in stays as it was. Only the alpha is
// replaced, and an invalid colour stays invalid.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Goes through text with two decimals, as the written attributes do: 0.784 becomes "0.78" and then
// the double nearest to 0.78. The result can therefore be compared with == to a number read from
// such text.
double rounded(double value)
{
    return QString::number(value, 'f', 2).toDouble();
}

// The order is alphabetical and matters twice: write() compares it with the keys of the written
// attributes, and each row of write_data() lists its values by it. A new name shifts the values of
// all those rows.
const QStringList StrokeNames = {"stroke",         "stroke-dasharray", "stroke-dashoffset",
                                 "stroke-linecap", "stroke-linejoin",  "stroke-miterlimit",
                                 "stroke-opacity", "stroke-width"};

} // namespace

// Lets Qt Test store the type in a data column. It has to stand outside any namespace and before
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Pairs)

class TestPens : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row made there. Renaming one of the two separates them.
    void read_data();
    void read();
    void readIntoNull();
    void capsAndJoins_data();
    void capsAndJoins();
    void dashArray_data();
    void dashArray();
    void write_data();
    void write();
    void writeThenRead();
};

// Each expected pen is the start pen with the changes its attributes should cause, since read()
// reads into a start pen too. The variable pen is reused, so a row inherits what the row before it
// set unless pen is assigned from start again.
void TestPens::read_data()
{
    QTest::addColumn<Pairs>("attributes");
    QTest::addColumn<QPen>("expected");

    const QPen start = startPen();
    QPen pen = start;

    pen.setColor(QColor());
    // Only the colour is lost: it is always replaced.
    QTest::newRow("no attributes") << Pairs{} << pen;

    pen = start;
    // Qt::transparent is a valid colour with alpha 0. The valid flag in describe() tells it from
    // the invalid colour expected when "stroke" is missing.
    pen.setColor(Qt::transparent);
    // The pen keeps its style: "none" is no Qt::NoPen.
    QTest::newRow("stroke none") << Pairs{{"stroke", "none"}} << pen;

    pen = start;
    pen.setColor(withAlpha(Qt::red, 0.5));
    QTest::newRow("stroke #ff0000, stroke-opacity 0.5")
        << Pairs{{"stroke", "#ff0000"}, {"stroke-opacity", "0.5"}} << pen;
    pen.setColor(QColor(1, 2, 3));
    QTest::newRow("stroke rgb(1 2 3)") << Pairs{{"stroke", "rgb(1 2 3)"}} << pen;
    // The opacity replaces the alpha 0 of Qt::transparent, which leaves opaque black as the
    // expected colour.
    pen.setColor(withAlpha(Qt::transparent, 1));
    QTest::newRow("stroke none, stroke-opacity 1")
        << Pairs{{"stroke", "none"}, {"stroke-opacity", "1"}} << pen;

    // Without "stroke" the opacity goes onto the invalid colour.
    pen.setColor(withAlpha(QColor(), 0.5));
    QTest::newRow("stroke-opacity 0.5") << Pairs{{"stroke-opacity", "0.5"}} << pen;
    for (const char* unreadable : {"abc", "nan", "0.5px"}) {
        pen.setColor(withAlpha(Qt::red, 0));
        QTest::newRow(qPrintable(QStringLiteral("stroke-opacity %1").arg(unreadable)))
            << Pairs{{"stroke", "red"}, {"stroke-opacity", unreadable}} << pen;
    }

    // The units count 90 to the inch: 2in is 180, 0.5pt is 0.5 * 90 / 72 = 0.625. For 1mm the
    // expected value is 3.543307 and not the full quotient 90 / 25.4, because describe() compares
    // 17 digits. Unreadable text gives width 0, like "0" itself.
    const std::pair<const char*, double> widths[] = {
        {"2", 2}, {"1mm", 3.543307}, {"0.5pt", 0.625}, {"2in", 180}, {"abc", 0}, {"0", 0}};
    for (const auto& width : widths) {
        pen = start;
        pen.setColor(QColor());
        pen.setWidthF(width.second);
        QTest::newRow(qPrintable(QStringLiteral("stroke-width %1").arg(width.first)))
            << Pairs{{"stroke-width", width.first}} << pen;
    }

    pen = start;
    pen.setColor(QColor());
    // The dash offset 9 of the start pen stays, as only the pattern is read.
    pen.setDashPattern({5, 3});
    QTest::newRow("stroke-dasharray 5,3") << Pairs{{"stroke-dasharray", "5,3"}} << pen;
    // The pattern is in multiples of the width and stays as read.
    pen.setWidthF(2);
    QTest::newRow("stroke-dasharray 5,3, stroke-width 2")
        << Pairs{{"stroke-dasharray", "5,3"}, {"stroke-width", "2"}} << pen;
    // The pattern is expected to stay 5,3 at width 0 as well, which rules out any division by the
    // width.
    pen.setWidthF(0);
    QTest::newRow("stroke-dasharray 5,3, stroke-width 0")
        << Pairs{{"stroke-dasharray", "5,3"}, {"stroke-width", "0"}} << pen;

    pen = start;
    pen.setColor(QColor());
    pen.setDashOffset(2);
    QTest::newRow("stroke-dashoffset 2") << Pairs{{"stroke-dashoffset", "2"}} << pen;
    // Unlike the width, the offset takes no unit: "2px" counts as 0, and does not leave the start
    // pen's 9 in place.
    pen.setDashOffset(0);
    QTest::newRow("stroke-dashoffset 2px") << Pairs{{"stroke-dashoffset", "2px"}} << pen;

    pen = start;
    pen.setColor(QColor());
    pen.setMiterLimit(4);
    QTest::newRow("stroke-miterlimit 4") << Pairs{{"stroke-miterlimit", "4"}} << pen;
    // An unreadable limit also becomes 0 and replaces the 6 of the start pen.
    pen.setMiterLimit(0);
    QTest::newRow("stroke-miterlimit 4px") << Pairs{{"stroke-miterlimit", "4px"}} << pen;

    pen = start;
    pen.setColor(QColor());
    pen.setCapStyle(Qt::RoundCap);
    QTest::newRow("stroke-linecap round") << Pairs{{"stroke-linecap", "round"}} << pen;
    pen = start;
    pen.setColor(QColor());
    // Keywords are case-sensitive. An unknown one leaves the cap of the start pen, where an
    // unreadable number would have set 0.
    QTest::newRow("stroke-linecap Round") << Pairs{{"stroke-linecap", "Round"}} << pen;
    pen.setJoinStyle(Qt::MiterJoin);
    QTest::newRow("stroke-linejoin miter") << Pairs{{"stroke-linejoin", "miter"}} << pen;

    // All eight together.
    pen = QPen(withAlpha(QColor(0, 128, 255), 0.25), 15, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    // Setting a pattern makes the solid line a custom one. The zero entry and the negative offset
    // below are kept as they are, and the width 15 is 1pc, a sixth of 90.
    pen.setDashPattern({1, 0, 2.5, 4});
    pen.setDashOffset(-1.5);
    pen.setMiterLimit(3.25);
    QTest::newRow("all eight")
        << Pairs{{"stroke", "#0080ff"},         {"stroke-opacity", "0.25"},
                 {"stroke-width", "1pc"},       {"stroke-dasharray", "1,0,2.5,4"},
                 {"stroke-dashoffset", "-1.5"}, {"stroke-linecap", "butt"},
                 {"stroke-linejoin", "round"},  {"stroke-miterlimit", "3.25"}}
        << pen;
}

// Reading starts from a pen with unusual values, so a property that is wrongly touched or wrongly
// skipped shows up in the compared text. The text also makes a failure name the property.
void TestPens::read()
{
    QFETCH(Pairs, attributes);
    QFETCH(QPen, expected);
    QPen pen = startPen();
    readPen(&pen, attributes);
    QCOMPARE(describe(pen), describe(expected));
}

void TestPens::readIntoNull()
{
    // Holds all eight stroke attributes, so that the code for each one meets the null pen.
    const Pairs all = {{"stroke", "red"},
                       {"stroke-opacity", "1"},
                       {"stroke-width", "2"},
                       {"stroke-dasharray", "1,2"},
                       {"stroke-dashoffset", "1"},
                       {"stroke-linecap", "round"},
                       {"stroke-linejoin", "round"},
                       {"stroke-miterlimit", "2"}};
    // Nothing is asserted for the null pens: these four calls pass by returning without a crash.
    readPen(static_cast<QPen*>(nullptr), all);
    GetLineCap(nullptr, QStringLiteral("round"));
    GetLineJoin(nullptr, QStringLiteral("round"));
    GetDashArray(nullptr, QStringLiteral("1,2"));

    // The same attributes do reach a pen that is there.
    QPen pen = startPen();
    readPen(&pen, all);
    QCOMPARE(pen.color(), QColor(Qt::red));
    QCOMPARE(pen.capStyle(), Qt::RoundCap);
}

// Every text goes to both the cap and the join reader. Each must change the pen only for its own
// keywords, so "butt" moves the cap alone, "miter" the join alone, and "round" both.
void TestPens::capsAndJoins_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::PenCapStyle>("cap");
    QTest::addColumn<Qt::PenJoinStyle>("join");

    // The start pen has Qt::SquareCap and Qt::BevelJoin.
    QTest::newRow("square") << "square" << Qt::SquareCap << Qt::BevelJoin;
    QTest::newRow("round") << "round" << Qt::RoundCap << Qt::RoundJoin;
    QTest::newRow("butt") << "butt" << Qt::FlatCap << Qt::BevelJoin;
    QTest::newRow("bevel") << "bevel" << Qt::SquareCap << Qt::BevelJoin;
    // Not Qt::SvgMiterJoin.
    QTest::newRow("miter") << "miter" << Qt::SquareCap << Qt::MiterJoin;
    QTest::newRow("Round") << "Round" << Qt::SquareCap << Qt::BevelJoin;
    // The text is not trimmed, so a leading blank makes the keyword unknown.
    QTest::newRow("' round'") << " round" << Qt::SquareCap << Qt::BevelJoin;
    // Qt's own name for the style is no SVG keyword; SVG calls it "butt".
    QTest::newRow("flat") << "flat" << Qt::SquareCap << Qt::BevelJoin;
    QTest::newRow("empty") << "" << Qt::SquareCap << Qt::BevelJoin;
}

void TestPens::capsAndJoins()
{
    QFETCH(QString, text);
    QFETCH(Qt::PenCapStyle, cap);
    QFETCH(Qt::PenJoinStyle, join);

    QPen pen = startPen();
    GetLineCap(&pen, text);
    GetLineJoin(&pen, text);
    QCOMPARE(pen.capStyle(), cap);
    QCOMPARE(pen.joinStyle(), join);
    // Nothing else moves.
    pen.setCapStyle(Qt::SquareCap);
    // Cap and join are put back to the values of startPen(), so that comparing the whole
    // description covers all the other properties.
    pen.setJoinStyle(Qt::BevelJoin);
    QCOMPARE(describe(pen), describe(startPen()));
}

void TestPens::dashArray_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<qreal>>("pattern");

    QTest::newRow("5,3") << "5,3" << QVector<qreal>{5, 3};
    QTest::newRow("5, 3") << "5, 3" << QVector<qreal>{5, 3};
    QTest::newRow("' 5 , 3 '") << " 5 , 3 " << QVector<qreal>{5, 3};
    // Exponents and a missing leading zero are read, and negative entries are kept rather than
    // dropped.
    QTest::newRow("1e1,.5,-2,0") << "1e1,.5,-2,0" << QVector<qreal>{10, 0.5, -2, 0};
    // Blanks separate nothing: one piece that is no number.
    QTest::newRow("5 3") << "5 3" << QVector<qreal>{0};
    // An empty piece counts as 0 and keeps its place, so the entries after it do not move from
    // dash to gap. In the same way a lone comma gives two zeros.
    QTest::newRow("5,,3") << "5,,3" << QVector<qreal>{5, 0, 3};
    QTest::newRow("1,2,3") << "1,2,3" << QVector<qreal>{1, 2, 3};
    QTest::newRow("none") << "none" << QVector<qreal>{0};
    QTest::newRow(",") << "," << QVector<qreal>{0, 0};
    QTest::newRow("5px,3") << "5px,3" << QVector<qreal>{0, 3};
}

void TestPens::dashArray()
{
    QFETCH(QString, text);
    QFETCH(QVector<qreal>, pattern);

    // Qt pads a pattern of odd length; the expected pen goes through the same.
    if (pattern.size() % 2)
        QTest::ignoreMessage(QtWarningMsg, "QPen::setDashPattern: Pattern not of even length");
    // An odd pattern makes each setDashPattern call warn once, and Qt Test fails when an announced
    // message does not come. The message is therefore announced twice, once before this pen and
    // once before GetDashArray().
    QPen expected = startPen();
    expected.setDashPattern(pattern);
    if (pattern.size() % 2)
        QTest::ignoreMessage(QtWarningMsg, "QPen::setDashPattern: Pattern not of even length");
    QPen pen = startPen();
    GetDashArray(&pen, text);
    QCOMPARE(pen.style(), Qt::CustomDashLine);
    QCOMPARE(describe(pen), describe(expected));
}

void TestPens::write_data()
{
    QTest::addColumn<QPen>("pen");
    // Values in the order of StrokeNames.
    QTest::addColumn<QStringList>("values");

    // The width is written as a whole number, rounded as QPen::width() does: 2.4 gives "2", 2.5
    // gives "3" and 0.4 gives "0". The other numbers have two decimals.
    QPen pen(Qt::red, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(4);
    QTest::newRow("solid red, 2.4, round, miter")
        << pen << QStringList{"#ff0000", "", "0.00", "round", "miter", "4.00", "1.00", "2"};

    // Alpha 128 is 128 / 255 = 0.502, written as "0.50" in stroke-opacity, while the colour keeps
    // only its six digits. The miter limit "2.00" is the default of QPen.
    pen = QPen(QColor(0, 0, 255, 128), 2.5, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
    QTest::newRow("alpha 128, width 2.5")
        << pen << QStringList{"#0000ff", "", "0.00", "butt", "bevel", "2.00", "0.50", "3"};
    pen.setWidthF(0.4);
    QTest::newRow("width 0.4") << pen << QStringList{"#0000ff", "",     "0.00", "butt",
                                                     "bevel",   "2.00", "0.50", "0"};

    // Whatever the width, the pattern is written as the pen holds it.
    pen = QPen(Qt::black, 7, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
    pen.setDashPattern({5, 3});
    QTest::newRow("dashes 5, 3, width 7")
        << pen
        << QStringList{"#000000", "5.00,3.00", "0.00", "square", "round", "2.00", "1.00", "7"};
    pen.setDashOffset(1.5);
    // Each entry is rounded by itself: 0.125 becomes "0.13" and 0.004 becomes "0.00". The large
    // one is written without an exponent.
    pen.setDashPattern({0.125, 1e7, -2, 0.004});
    QTest::newRow("dashes 0.125, 1e7, -2, 0.004, offset 1.5")
        << pen << QStringList{"#000000", "0.13,10000000.00,-2.00,0.00",
                              "1.50",    "square",
                              "round",   "2.00",
                              "1.00",    "7"};

    // Qt's own pattern of a dash line.
    pen = QPen(QColor(1, 2, 3), 1, Qt::DashLine, Qt::FlatCap, Qt::SvgMiterJoin);
    QTest::newRow("dash line, svg miter")
        << pen << QStringList{"#010203", "4.00,2.00", "0.00", "butt", "miter", "2.00", "1.00", "1"};

    // Still all eight entries, with an empty dash array.
    pen = QPen(Qt::NoPen);
    pen.setColor(QColor(0x12, 0x34, 0x56));
    pen.setWidth(3);
    QTest::newRow("no pen") << pen << QStringList{"#123456", "",     "0.00", "square",
                                                  "bevel",   "2.00", "1.00", "3"};

    // The MPen values are Qt's bit masks for the style bits, not styles to draw with, so they
    // serve as a cap and a join that no keyword matches.
    pen = QPen(Qt::green, 1, Qt::SolidLine, Qt::FlatCap, Qt::MPenJoinStyle);
    pen.setCapStyle(Qt::MPenCapStyle);
    pen.setMiterLimit(-0.5);
    // Styles without an SVG name are written as empty text.
    QTest::newRow("styles without a name")
        << pen << QStringList{"#00ff00", "", "0.00", "", "", "-0.50", "1.00", "1"};
}

void TestPens::write()
{
    QFETCH(QPen, pen);
    QFETCH(QStringList, values);

    const Attributes attributes = GetPen(pen);
    // Comparing the key list first proves that exactly these eight attributes are written. A
    // missing one would otherwise look like an empty value in the loop below.
    QCOMPARE(attributes.keys(), StrokeNames);
    QStringList actual;
    for (const QString& name : StrokeNames)
        actual << attributes.value(name);
    QCOMPARE(actual, values);
}

// Random pens go through GetPen() and back through readPen() into a default pen. What returns is
// the written precision, not the original pen, so each check first applies the same rounding to
// the original.
void TestPens::writeThenRead()
{
    // The sizes of the three arrays are repeated as the bounds 7, 3 and 4 where the pen is made. A
    // style added here is only drawn when its bound grows too.
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::CustomDashLine,
                                          Qt::NoPen};
    static const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    static const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin,
                                             Qt::SvgMiterJoin};
    // The fixed seed gives the same sequence in every run, so a failing pen can be met again.
    QRandomGenerator random(4711);
    for (int i = 0; i < 3000; ++i) {
        QPen pen(QColor::fromRgb(random.generate()), random.bounded(60.0),
                 styles[random.bounded(7)], caps[random.bounded(3)], joins[random.bounded(4)]);
        QColor color = pen.color();
        // QColor::fromRgb ignores the alpha bits and gives an opaque colour, so the alpha is drawn
        // separately.
        color.setAlpha(random.bounded(256));
        pen.setColor(color);
        // A custom line needs a pattern of its own. The length is twice a number from 1 to 4, thus
        // 2 to 8 and even, which avoids Qt's warning and padding.
        if (pen.style() == Qt::CustomDashLine) {
            QVector<qreal> pattern;
            for (int n = 2 * random.bounded(1, 5); n > 0; --n)
                pattern << random.bounded(100.0);
            pen.setDashPattern(pattern);
        }
        pen.setDashOffset(random.bounded(200.0) - 100.0);
        pen.setMiterLimit(random.bounded(20.0));

        const Attributes written = GetPen(pen);
        QPen back;
        readPen(&back, pairsOf(written));
        const QString context = describe(pen);

        QVERIFY2(back.color().rgb() == pen.color().rgb(), qPrintable(context));
        // The alpha is written with two decimals, so 200 / 255 = 0.784 comes back as 0.78. QColor
        // stores it in 16 bits, which the allowance of one step in 65535 covers.
        QVERIFY2(std::abs(back.color().alphaF() - rounded(pen.color().alphaF())) < 1.0 / 65535,
                 qPrintable(context));
        QVERIFY2(back.widthF() == pen.width(), qPrintable(context));
        QVERIFY2(back.dashOffset() == rounded(pen.dashOffset()), qPrintable(context));
        QVERIFY2(back.miterLimit() == rounded(pen.miterLimit()), qPrintable(context));
        QVERIFY2(back.capStyle() == pen.capStyle(), qPrintable(context));
        // SVG has one keyword for both miter joins of Qt, so Qt::SvgMiterJoin comes back as
        // Qt::MiterJoin.
        const Qt::PenJoinStyle join =
            pen.joinStyle() == Qt::SvgMiterJoin ? Qt::MiterJoin : pen.joinStyle();
        QVERIFY2(back.joinStyle() == join, qPrintable(context));

        // For Qt's named dash styles this returns their built-in pattern. They are written as
        // numbers and come back as a custom line, never under their own style.
        const QVector<qreal> dashes = pen.dashPattern();
        if (dashes.isEmpty()) {
            // Solid and no pen alike come back as the reading pen's solid
            // line; QPen::setDashOffset itself makes it a custom line (of
            // the same empty pattern, drawn solid) unless the offset is 0.
            const Qt::PenStyle style = back.dashOffset() == 0 ? Qt::SolidLine : Qt::CustomDashLine;
            QVERIFY2(back.style() == style, qPrintable(context));
            QVERIFY2(back.dashPattern().isEmpty(), qPrintable(context));
        } else {
            QVector<qreal> expected;
            for (const qreal dash : dashes)
                expected << rounded(dash);
            QVERIFY2(back.style() == Qt::CustomDashLine, qPrintable(context));
            QVERIFY2(back.dashPattern() == expected, qPrintable(context));
        }
    }
}

BTS_MAIN_EACH_LIST_FORM(TestPens, QGuiApplication)
#include "tst_pens.moc"
