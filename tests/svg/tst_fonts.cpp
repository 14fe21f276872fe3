// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "listforms.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QFont>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <utility>

using namespace COMSvgQt;

namespace {

// The properties the reader may touch, so that a failure shows which differs.
QString describe(const QFont& font)
{
    // A size printed with 17 significant digits differs whenever the doubles differ, so comparing
    // two descriptions is as strict as comparing the sizes. A font held in points prints pixels as
    // -1.
    return QStringLiteral("family '%1' | points %2 | pixels %3 | weight %4 | style %5")
        .arg(font.family())
        .arg(font.pointSizeF(), 0, 'g', 17)
        .arg(font.pixelSize())
        .arg(int(font.weight()))
        .arg(int(font.style()));
}

// A font whose every property differs from what the rows set.
QFont startFont()
{
    // A font the reader left alone shows as 20 points, DemiBold and oblique. None of these is a
    // QFont default, so a reader that resets a property instead of leaving it is found out too.
    QFont font(QStringLiteral("Start Family"));
    font.setPointSizeF(20);
    font.setWeight(QFont::DemiBold);
    font.setStyle(QFont::StyleOblique);
    return font;
}

// The text has to match Qt's warning character for character, because QTest::ignoreMessage
// compares the whole message. %1 takes the size with six decimals, for example -5.000000.
const char* const SizeRefused =
    "QFont::setPointSizeF: Point size <= 0 (%1), must be greater than 0";

// An expected font is the start font with one property changed. Comparing the full description
// then also catches a reader that touches a second property.
QFont fontSized(double points)
{
    QFont font = startFont();
    font.setPointSizeF(points);
    return font;
}

QFont fontWeighted(QFont::Weight weight)
{
    QFont font = startFont();
    font.setWeight(weight);
    return font;
}

QFont fontStyled(QFont::Style style)
{
    QFont font = startFont();
    font.setStyle(style);
    return font;
}

} // namespace

// QtTest stores the cells of a data table by meta type, so Pairs must be declared before
// read_data() uses it as a column. The macro specializes a Qt template and therefore stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Pairs)

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a slot with its table by name: read_data() fills the rows, and read() runs once
    // for each of them. Renaming one without the other leaves the test without its rows.
    void read_data();
    void read();
    void readIntoNull();
    void style_data();
    void style();
    void writeSize_data();
    void writeSize();
    void sizeRoundTrip();
    void sizeWriteThenReadWholeRange_data();
    void sizeWriteThenReadWholeRange();
};

void TestFonts::read_data()
{
    QTest::addColumn<Pairs>("attributes");
    QTest::addColumn<QFont>("expected");
    // The size QFont refuses, printed as its warning shows it; empty for none.
    QTest::addColumn<QString>("refusedSize");

    QTest::newRow("no attributes") << Pairs{} << startFont() << QString();
    QTest::newRow("all empty") << Pairs{{"font-family", ""},
                                        {"font-size", ""},
                                        {"font-weight", ""},
                                        {"font-style", ""}}
                               << startFont() << QString();

    // Sizes go through user units, 1.25 of them to a point. "12" and "12px" are 12 units, so 12 /
    // 1.25 = 9.6 points; "1in" is 90 units, so 72 points; "1.5em" is 1.5 units, so 1.2 points.
    const std::pair<const char*, double> sizes[] = {
        {"12pt", 12},
        {"12", 9.6},
        {"12px", 9.6},
        {"1in", 72},
        {"1pc", 12},
        // em is no unit of the grammar: the number counts as user units.
        {"1.5em", 1.2},
        {" 15 pt", 15},
        {"size 25", 20}};
    for (const auto& size : sizes)
        QTest::newRow(qPrintable(QStringLiteral("font-size %1").arg(size.first)))
            << Pairs{{"font-size", size.first}} << fontSized(size.second) << QString();
    // Sizes that are not above 0 leave the size.
    QTest::newRow("font-size large")
        << Pairs{{"font-size", "large"}} << startFont() << QStringLiteral("0.000000");
    // "large" holds no number and counts as 0, just like "0pt", so QFont prints the same refusal
    // for both.
    QTest::newRow("font-size 0pt")
        << Pairs{{"font-size", "0pt"}} << startFont() << QStringLiteral("0.000000");
    // The minus sign is part of the number: -5pt becomes -6.25 units and then -5 points again,
    // which is what the warning shows.
    QTest::newRow("font-size -5pt")
        << Pairs{{"font-size", "-5pt"}} << startFont() << QStringLiteral("-5.000000");

    // "bolder" and "lighter" are fixed weights here and not steps from the current one: the
    // DemiBold start font goes straight to Black or Light.
    const std::pair<const char*, QFont::Weight> weights[] = {{"bold", QFont::Bold},
                                                             {"bolder", QFont::Black},
                                                             {"lighter", QFont::Light},
                                                             {"normal", QFont::Normal}};
    for (const auto& weight : weights)
        QTest::newRow(qPrintable(QStringLiteral("font-weight %1").arg(weight.first)))
            << Pairs{{"font-weight", weight.first}} << fontWeighted(weight.second) << QString();
    // The words are matched exactly. Another case, a leading blank or a numeric weight is an
    // unknown word and leaves DemiBold in place.
    for (const char* unknown : {"Bold", "700", "400", " bold", "medium"})
        QTest::newRow(qPrintable(QStringLiteral("font-weight %1").arg(unknown)))
            << Pairs{{"font-weight", unknown}} << startFont() << QString();

    const std::pair<const char*, QFont::Style> styles[] = {{"italic", QFont::StyleItalic},
                                                           {"oblique", QFont::StyleOblique},
                                                           {"normal", QFont::StyleNormal}};
    for (const auto& style : styles)
        QTest::newRow(qPrintable(QStringLiteral("font-style %1").arg(style.first)))
            << Pairs{{"font-style", style.first}} << fontStyled(style.second) << QString();
    // Style words are case-sensitive as well, so the font stays oblique.
    QTest::newRow("font-style Italic")
        << Pairs{{"font-style", "Italic"}} << startFont() << QString();

    // Quotes and commas are not interpreted.
    for (const char* family : {"Serif Two, sans-serif", "'Quoted One'", "x"}) {
        QFont font = startFont();
        font.setFamily(QString::fromLatin1(family));
        QTest::newRow(qPrintable(QStringLiteral("font-family %1").arg(family)))
            << Pairs{{"font-family", family}} << font << QString();
    }

    // The size is 10 units / 1.25 = 8 points. One call must set four properties without one
    // attribute undoing another.
    QFont all = fontSized(8);
    all.setFamily(QStringLiteral("Mono Three"));
    all.setWeight(QFont::Light);
    all.setStyle(QFont::StyleItalic);
    QTest::newRow("all four") << Pairs{{"font-family", "Mono Three"},
                                       {"font-size", "10px"},
                                       {"font-weight", "lighter"},
                                       {"font-style", "italic"}}
                              << all << QString();
}

void TestFonts::read()
{
    QFETCH(Pairs, attributes);
    QFETCH(QFont, expected);
    QFETCH(QString, refusedSize);

    // The expected warning has to be announced before readFont() runs. An announced message that
    // does not come fails the test, so these rows also prove that the size really reached QFont
    // and was refused there.
    if (!refusedSize.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString::fromLatin1(SizeRefused).arg(refusedSize)));
    QFont font = startFont();
    readFont(&font, attributes);
    QCOMPARE(describe(font), describe(expected));
}

void TestFonts::readIntoNull()
{
    const Pairs all = {{"font-family", "Mono Three"},
                       {"font-size", "10px"},
                       {"font-weight", "bold"},
                       {"font-style", "italic"}};
    // Nothing can be compared after these two calls; that they return without touching the null
    // pointer is the check.
    readFont(static_cast<QFont*>(nullptr), all);
    GetFontStyle(QStringLiteral("italic"), nullptr);

    // The same attributes do reach a font that is there.
    QFont font = startFont();
    readFont(&font, all);
    QCOMPARE(font.family(), QStringLiteral("Mono Three"));
    QCOMPARE(font.style(), QFont::StyleItalic);
}

void TestFonts::style_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont::Style>("style");

    // The start font is oblique.
    QTest::newRow("italic") << "italic" << QFont::StyleItalic;
    QTest::newRow("normal") << "normal" << QFont::StyleNormal;
    QTest::newRow("oblique") << "oblique" << QFont::StyleOblique;
    // From here on the words are not in the table, so the expected style is the oblique one the
    // font started with.
    QTest::newRow("Italic") << "Italic" << QFont::StyleOblique;
    QTest::newRow("' italic'") << " italic" << QFont::StyleOblique;
    QTest::newRow("bold") << "bold" << QFont::StyleOblique;
    QTest::newRow("empty") << "" << QFont::StyleOblique;
}

void TestFonts::style()
{
    QFETCH(QString, text);
    QFETCH(QFont::Style, style);

    // The whole description is compared, so a change to family, size or weight fails here too.
    QFont font = startFont();
    GetFontStyle(text, &font);
    QCOMPARE(describe(font), describe(fontStyled(style)));

    // "font-style" goes by the same table.
    font = startFont();
    // The font was set back to the start font first; otherwise the result of the first call would
    // hide a second one that does nothing.
    readFont(&font, {{"font-style", text}});
    QCOMPARE(describe(font), describe(fontStyled(style)));
}

void TestFonts::writeSize_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");

    // Both helpers begin with a default font, since the size is what the writer turns into text. A
    // QFont holds either a point size or a pixel size, and the writer has to handle both.
    const auto points = [](double size) {
        QFont font;
        font.setPointSizeF(size);
        return font;
    };
    const auto pixels = [](int size) {
        QFont font;
        font.setPixelSize(size);
        return font;
    };
    QTest::newRow("12 points") << points(12) << "12pt";
    QTest::newRow("10.5 points") << points(10.5) << "10.5pt";
    // Sizes are written with six significant digits: 1/3 gives 0.333333, and 123456.7 is rounded
    // to 123457.
    QTest::newRow("1/3 point") << points(1.0 / 3) << "0.333333pt";
    QTest::newRow("123456.7 points") << points(123456.7) << "123457pt";
    // Pixels count as user units and are written as points: 16 / 1.25 = 12.8. Below, 1000001 /
    // 1.25 = 800000.8, which six digits round to 800001.
    QTest::newRow("16 pixels") << pixels(16) << "12.8pt";
    QTest::newRow("15 pixels") << pixels(15) << "12pt";
    QTest::newRow("1 pixel") << pixels(1) << "0.8pt";
    QTest::newRow("1000001 pixels") << pixels(1000001) << "800001pt";
    // Written without the exponent's "+", which the length pattern lacks.
    QTest::newRow("1e6 points") << points(1e6) << "1e06pt";
    QTest::newRow("2.5e7 points") << points(2.5e7) << "2.5e07pt";
    QTest::newRow("1e-5 points") << points(1e-5) << "1e-05pt";
}

void TestFonts::writeSize()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QCOMPARE(GetFontSize(font), text);
}

void TestFonts::sizeRoundTrip()
{
    // The fixed seed gives the same sizes in every run, so a failure can be repeated.
    QRandomGenerator random(1234);
    for (int i = 0; i < 3000; ++i) {
        QFont font = startFont();
        double expected = 0;
        if (i % 2) {
            // The upper bound is exclusive, so pixels run from 1 to 4999. Divided by 1.25 they
            // have at most four digits before the point and one after it, which the six written
            // digits hold exactly.
            const int pixels = random.bounded(1, 5000);
            font.setPixelSize(pixels);
            expected = pixels / 1.25;
        } else {
            // Sizes with up to six significant digits survive the text exactly.
            const int digits = random.bounded(1, 7);
            // The 0.01 keeps the size above 0, which setPointSizeF() demands; digits runs from 1
            // to 6.
            const double size =
                QString::number(0.01 + random.bounded(5000.0), 'g', digits).toDouble();
            font.setPointSizeF(size);
            expected = size;
        }
        const QString text = GetFontSize(font);
        QFont back = startFont();
        readFont(&back, {{"font-size", text}});
        // Held in points now, whichever way it was held before.
        QVERIFY2(back.pixelSize() == -1, qPrintable(text));
        // The relative tolerance leaves room for the last bits lost in multiplying and dividing by
        // 1.25.
        QVERIFY2(std::abs(back.pointSizeF() - expected) <= 1e-12 * expected, qPrintable(text));
        QCOMPARE(GetFontSize(back), text);
    }
}

void TestFonts::sizeWriteThenReadWholeRange_data()
{
    QTest::addColumn<double>("size");

    QTest::newRow("1e6") << 1e6;
    QTest::newRow("2.5e7") << 2.5e7;
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("1e-300") << 1e-300;
    // The smallest double above 0.
    QTest::newRow("5e-324") << 5e-324;
    QTest::newRow("1e307") << 1e307;
    QRandomGenerator random(77);
    for (int i = 0; i < 300; ++i) {
        // The factor is below 10 and the exponent at most 306, so a size stays below 1e307.
        // Multiplied by 1.25 on its way through user units it still fits a double.
        const double size = (1 + random.bounded(9.0)) * std::pow(10.0, random.bounded(-300, 307));
        QTest::newRow(qPrintable(QString::number(size, 'g', 17))) << size;
    }
}

void TestFonts::sizeWriteThenReadWholeRange()
{
    QFETCH(double, size);
    QFont font = startFont();
    font.setPointSizeF(size);
    const QString text = GetFontSize(font);
    QFont back = startFont();
    readFont(&back, {{"font-size", text}});
    // The text carries six digits, so the size rounded to six digits is the most that can come
    // back. For 5e-324 the tolerance below rounds to 0, and the size must return exactly.
    const double expected = QString::number(font.pointSizeF(), 'g', 6).toDouble();
    // Through user units and back: 1.25 times, then divided by 1.25.
    QVERIFY2(std::abs(back.pointSizeF() - expected) <= 1e-15 * expected,
             qPrintable(text + " read as " + QString::number(back.pointSizeF(), 'g', 17)));
    QCOMPARE(GetFontSize(back), text);
}

// QFont needs a QGuiApplication to exist, so a core application would not do here.
BTS_MAIN_EACH_LIST_FORM(TestFonts, QGuiApplication)
#include "tst_fonts.moc"
