// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "listforms.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include <utility>

using namespace COMSvgQt;

namespace {

// ignoreMessage compares this text with the whole warning, so it has to match Qt's wording
// exactly.
const char* const OutOfRange = "QColor::setRgb: RGB parameters out of range";

} // namespace

// Test columns hold their cells by metatype, so this has to come before the first
// addColumn<Pairs>, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Pairs)

class TestColors : public QObject
{
    Q_OBJECT

private slots:
    void colorFromText_data();
    void colorFromText();
    void colorToText_data();
    void colorToText();
    void colorRoundTrip();
    void brushToAttributes_data();
    void brushToAttributes();
    void brushFromAttributes_data();
    void brushFromAttributes();
    void brushFromAttributesIntoNull();
    void brushRoundTrip();
};

// The outOfRange column separates two kinds of invalid result: numbers that were read and then
// refused by QColor with a warning, and text that was not recognised as a colour and gives none.
void TestColors::colorFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("outOfRange");

    const QColor invalid;
    QTest::newRow("none") << "none" << QColor(Qt::transparent) << false;
    // "none" is recognised only as the exact text; Qt knows no such colour.
    QTest::newRow("' none'") << " none" << invalid << false;
    QTest::newRow("'none '") << "none " << invalid << false;
    QTest::newRow("NONE") << "NONE" << invalid << false;

    QTest::newRow("rgb(255,0,0)") << "rgb(255,0,0)" << QColor(255, 0, 0) << false;
    QTest::newRow("'  rgb(255,0,0)\t'") << "  rgb(255,0,0)\t" << QColor(255, 0, 0) << false;
    QTest::newRow("rgb (1,2,3)") << "rgb (1,2,3)" << QColor(1, 2, 3) << false;
    QTest::newRow("rgb(255 0 0)") << "rgb(255 0 0)" << QColor(255, 0, 0) << false;
    QTest::newRow("rgb(1 ,2, 3)") << "rgb(1 ,2, 3)" << QColor(1, 2, 3) << false;
    // Fractions are dropped and not rounded: 200.99 gives 200, and 0.5 gives 0.
    QTest::newRow("rgb(12.9, 200.99, 0.5)")
        << "rgb(12.9, 200.99, 0.5)" << QColor(12, 200, 0) << false;
    // Truncation toward zero: just below 256 is still 255, just above -1 is 0.
    QTest::newRow("rgb(255.999,-0.999,-.5)")
        << "rgb(255.999,-0.999,-.5)" << QColor(255, 0, 0) << false;
    // The exponents are applied before truncation, giving 255 and 10. The third number is too
    // small for a double and reads as 0 instead of spoiling the colour.
    QTest::newRow("rgb(2.55e2,1E1,1e-999)")
        << "rgb(2.55e2,1E1,1e-999)" << QColor(255, 10, 0) << false;

    // Components outside 0 to 255 reach QColor, which makes the colour invalid.
    QTest::newRow("rgb(256,0,0)") << "rgb(256,0,0)" << invalid << true;
    QTest::newRow("rgb(0,-1,0)") << "rgb(0,-1,0)" << invalid << true;
    // Far beyond int: no undefined conversion, the same invalid colour.
    QTest::newRow("rgb(1e300,0,0)") << "rgb(1e300,0,0)" << invalid << true;
    QTest::newRow("rgb(0,-1e300,0)") << "rgb(0,-1e300,0)" << invalid << true;
    QTest::newRow("rgb(0,0,1e999)") << "rgb(0,0,1e999)" << invalid << true;
    QTest::newRow("rgb(0,0,-1e999)") << "rgb(0,0,-1e999)" << invalid << true;
    // This is 2 to the power 32. A conversion that kept just the low 32 bits would turn it into 0
    // and return valid black.
    QTest::newRow("rgb(4294967296,0,0)") << "rgb(4294967296,0,0)" << invalid << true;

    // Forms the rgb pattern rejects go to QColor's own syntax, which knows none.
    QTest::newRow("rgb( 1,2,3)") << "rgb( 1,2,3)" << invalid << false;
    QTest::newRow("rgb(1,2,3 )") << "rgb(1,2,3 )" << invalid << false;
    QTest::newRow("rgb(100%,0,0)") << "rgb(100%,0,0)" << invalid << false;
    QTest::newRow("rgb(+1,2,3)") << "rgb(+1,2,3)" << invalid << false;
    QTest::newRow("rgb(1,2)") << "rgb(1,2)" << invalid << false;
    QTest::newRow("RGB(1,2,3)") << "RGB(1,2,3)" << invalid << false;
    QTest::newRow("rgb(nan,0,0)") << "rgb(nan,0,0)" << invalid << false;

    QTest::newRow("#ff0000") << "#ff0000" << QColor(255, 0, 0) << false;
    // With three digits each one is doubled, so #0f0 stands for #00ff00. The five digits of #12345
    // below fit none of QColor's hex forms.
    QTest::newRow("#0f0") << "#0f0" << QColor(0, 255, 0) << false;
    QTest::newRow("red") << "red" << QColor(255, 0, 0) << false;
    QTest::newRow("transparent") << "transparent" << QColor(Qt::transparent) << false;
    QTest::newRow("#12345") << "#12345" << invalid << false;
    QTest::newRow("no-such-colour") << "no-such-colour" << invalid << false;
    QTest::newRow("empty") << "" << invalid << false;
}

void TestColors::colorFromText()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QFETCH(bool, outOfRange);
    // The expectation has to be set before GetColor runs. It also makes the warning compulsory:
    // the row fails if the message does not arrive.
    if (outOfRange)
        QTest::ignoreMessage(QtWarningMsg, OutOfRange);
    const QColor result = GetColor(text);
    QCOMPARE(result.isValid(), color.isValid());
    QCOMPARE(result, color);
    QCOMPARE(result.alpha(), color.alpha());
}

void TestColors::colorToText_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");

    QTest::newRow("red") << QColor(255, 0, 0) << "#ff0000";
    QTest::newRow("(1, 2, 3)") << QColor(1, 2, 3) << "#010203";
    // The alpha travels separately, never in the colour text.
    QTest::newRow("half transparent") << QColor(0, 128, 255, 128) << "#0080ff";
    // Qt::transparent is black with alpha 0, so its text is the same as that of opaque black; the
    // difference shows up in the separate opacity.
    QTest::newRow("transparent") << QColor(Qt::transparent) << "#000000";
}

void TestColors::colorToText()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(GetColor(color), text);
}

void TestColors::colorRoundTrip()
{
    QRandomGenerator random(4711);
    for (int i = 0; i < 2000; ++i) {
        const QColor color(random.bounded(256), random.bounded(256), random.bounded(256),
                           random.bounded(256));
        // The text carries no alpha, so what is read back is opaque whatever alpha the random
        // colour had.
        const QColor opaque(color.red(), color.green(), color.blue());
        QCOMPARE(GetColor(GetColor(color)), opaque);
        // The rgb form with a fraction below one reads back the same components.
        const QString rgb = QStringLiteral("rgb(%1.%4, %2 %3.9)")
                                .arg(color.red())
                                .arg(color.green())
                                .arg(color.blue())
                                .arg(random.bounded(1000));
        // For the components 12, 7 and 9 and a random 345 the text is "rgb(12.345, 7 9.9)", which
        // mixes a comma and a blank as separators. Truncation gives 12, 7 and 9 again, where
        // rounding would make the last one 10; 255.9 likewise stays in range.
        QCOMPARE(GetColor(rgb), opaque);
    }
}

void TestColors::brushToAttributes_data()
{
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<Pairs>("attributes");

    // The style decides before the colour: a brush that paints nothing gives a single "none"
    // without an opacity, although its colour is red. A default QBrush has the same style.
    QTest::newRow("no brush") << QBrush(Qt::red, Qt::NoBrush) << Pairs{{"fill", "none"}};
    QTest::newRow("default brush") << QBrush() << Pairs{{"fill", "none"}};
    QTest::newRow("solid red") << QBrush(Qt::red)
                               << Pairs{{"fill", "#ff0000"}, {"fill-opacity", "1.00"}};
    // 128 / 255 is 0.50196, written with two decimals as 0.50.
    QTest::newRow("alpha 128") << QBrush(QColor(0, 0, 255, 128))
                               << Pairs{{"fill", "#0000ff"}, {"fill-opacity", "0.50"}};
    // A transparent solid brush is not the same as no brush: it keeps both attributes, and its
    // invisibility lies in the opacity.
    QTest::newRow("transparent") << QBrush(Qt::transparent)
                                 << Pairs{{"fill", "#000000"}, {"fill-opacity", "0.00"}};
    // 51 / 255 is exactly 0.2. The pattern itself leaves no trace in the attributes, so reading
    // them back cannot restore it.
    QTest::newRow("pattern") << QBrush(QColor(1, 2, 3, 51), Qt::Dense3Pattern)
                             << Pairs{{"fill", "#010203"}, {"fill-opacity", "0.20"}};
    // A gradient has no SVG form here: its brush colour is written.
    QTest::newRow("gradient") << QBrush(QLinearGradient(0, 0, 10, 10))
                              << Pairs{{"fill", "#000000"}, {"fill-opacity", "1.00"}};
}

void TestColors::brushToAttributes()
{
    QFETCH(QBrush, brush);
    QFETCH(Pairs, attributes);
    const Attributes result = GetBrush(brush);
    QStringList names;
    for (const auto& pair : attributes) {
        names.append(pair.first);
        QCOMPARE(result.value(pair.first), pair.second);
    }
    // This catches an extra attribute, which the loop above would miss. keys() is sorted by name,
    // so the rows have to list their pairs in that order.
    QCOMPARE(result.keys(), names);
}

void TestColors::brushFromAttributes_data()
{
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<Pairs>("attributes");
    QTest::addColumn<QBrush>("expected");
    QTest::addColumn<QString>("warning");

    // A starting brush with a distinct colour, alpha and style, so that a part wrongly kept or
    // wrongly reset shows in the result.
    const QBrush pattern(QColor(10, 20, 30, 40), Qt::Dense5Pattern);
    QTest::newRow("no attributes") << pattern << Pairs{} << pattern << QString();
    // An attribute with empty text counts as absent and leaves the brush as it was.
    QTest::newRow("empty attributes")
        << pattern << Pairs{{"fill", ""}, {"fill-opacity", ""}} << pattern << QString();
    QTest::newRow("other attributes")
        << pattern << Pairs{{"stroke", "red"}} << pattern << QString();
    // A fill replaces the whole brush: the style becomes solid and the alpha 255, with nothing
    // left of the old 40.
    QTest::newRow("fill red") << pattern << Pairs{{"fill", "red"}} << QBrush(Qt::red) << QString();
    QTest::newRow("fill rgb(1,2,3)")
        << QBrush() << Pairs{{"fill", "rgb(1,2,3)"}} << QBrush(QColor(1, 2, 3)) << QString();
    // The opacity replaces the alpha of the existing colour; style and RGB stay.
    QTest::newRow("fill-opacity 0.5")
        << pattern << Pairs{{"fill-opacity", "0.5"}}
        << QBrush(QColor(10, 20, 30, 128), Qt::Dense5Pattern) << QString();
    // Reading "none" gives a solid brush with a transparent colour, not Qt::NoBrush.
    QTest::newRow("fill none") << pattern << Pairs{{"fill", "none"}} << QBrush(Qt::transparent)
                               << QString();
    // The opacity applies to the transparent colour like to any other.
    QTest::newRow("fill none, fill-opacity 1")
        << pattern << Pairs{{"fill", "none"}, {"fill-opacity", "1"}} << QBrush(Qt::black)
        << QString();
    // The opacity is listed before the fill on purpose. The fill has to be applied first in either
    // case, since it sets a new colour with full alpha and would wipe out the 0.25, which becomes
    // 64.
    QTest::newRow("fill red, fill-opacity 0.25")
        << QBrush() << Pairs{{"fill-opacity", "0.25"}, {"fill", "red"}}
        << QBrush(QColor(255, 0, 0, 64)) << QString();
    // Text that is not a number counts as 0 and makes the colour fully transparent; it is not
    // skipped like empty text.
    QTest::newRow("fill-opacity abc")
        << pattern << Pairs{{"fill-opacity", "abc"}}
        << QBrush(QColor(10, 20, 30, 0), Qt::Dense5Pattern) << QString();
    // No range test of its own: QColor clamps and warns.
    QTest::newRow("fill-opacity 2")
        << pattern << Pairs{{"fill-opacity", "2"}}
        << QBrush(QColor(10, 20, 30, 255), Qt::Dense5Pattern) << "setAlphaF.*invalid value";
    QTest::newRow("fill-opacity -1")
        << pattern << Pairs{{"fill-opacity", "-1"}}
        << QBrush(QColor(10, 20, 30, 0), Qt::Dense5Pattern) << "setAlphaF.*invalid value";
    // NaN would reach QColor's unchecked conversion to an integer: it reads as 0.
    QTest::newRow("fill-opacity nan")
        << pattern << Pairs{{"fill-opacity", "nan"}}
        << QBrush(QColor(10, 20, 30, 0), Qt::Dense5Pattern) << QString();
    // Blanks and mixed case do not get NaN past the check, and just the alpha becomes 0: the red
    // set by the fill remains.
    QTest::newRow("fill red, fill-opacity NaN")
        << pattern << Pairs{{"fill", "red"}, {"fill-opacity", " NaN "}}
        << QBrush(QColor(255, 0, 0, 0)) << QString();
    // Too large for a double, so it arrives as infinity; unlike NaN it has a sign and can be
    // clamped, here to full opacity.
    QTest::newRow("fill-opacity 1e999")
        << pattern << Pairs{{"fill-opacity", "1e999"}}
        << QBrush(QColor(10, 20, 30, 255), Qt::Dense5Pattern) << "setAlphaF.*invalid value";
    // An unknown colour does not leave the old brush in place: the style turns solid and the
    // colour invalid.
    QTest::newRow("fill no-such-colour") << pattern << Pairs{{"fill", "no-such-colour"}}
                                         << QBrush(QColor(), Qt::SolidPattern) << QString();
}

void TestColors::brushFromAttributes()
{
    QFETCH(QBrush, brush);
    QFETCH(Pairs, attributes);
    QFETCH(QBrush, expected);
    QFETCH(QString, warning);
    // An empty warning means that the row expects none. The pattern is searched for within the
    // message, so it needs just a characteristic part of it.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    // The brush is input and output at once. QFETCH has made a local copy, so the update does not
    // touch the row's data.
    readBrush(&brush, attributes);
    QCOMPARE(brush.style(), expected.style());
    // An invalid colour has the rgba value of opaque black, so the comparison of rgba further down
    // could not tell the two apart.
    QCOMPARE(brush.color().isValid(), expected.color().isValid());
    // Eight bits a channel: an opacity keeps more bits of alpha than 0 to 255.
    QCOMPARE(brush.color().rgba(), expected.color().rgba());
}

void TestColors::brushFromAttributesIntoNull()
{
    // Nothing to update, nothing to crash on.
    readBrush(static_cast<QBrush*>(nullptr), Pairs{{"fill", "red"}, {"fill-opacity", "0.5"}});
}

void TestColors::brushRoundTrip()
{
    QRandomGenerator random(1234);
    const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::Dense2Pattern, Qt::CrossPattern,
                                     Qt::NoBrush};
    for (int i = 0; i < 2000; ++i) {
        const QColor color(random.bounded(256), random.bounded(256), random.bounded(256),
                           random.bounded(256));
        // The bound 4 is the length of styles and has to change together with that array.
        const QBrush brush(color, styles[random.bounded(4)]);
        const Attributes written = GetBrush(brush);
        // Starts from a colour and style that differ from what is expected, so a brush left
        // untouched by readBrush fails at the style check.
        QBrush back(Qt::green, Qt::Dense7Pattern);
        readBrush(&back, pairsOf(written));
        // The attributes carry no style, so the brush comes back solid for each of the four
        // styles, including Qt::NoBrush.
        QCOMPARE(back.style(), Qt::SolidPattern);
        // "none" holds nothing of the original colour, so the comparisons below cannot apply to
        // this style.
        if (brush.style() == Qt::NoBrush) {
            QCOMPARE(back.color(), QColor(Qt::transparent));
            continue;
        }
        QCOMPARE(back.color().rgb(), color.rgb());
        // Two decimals put the written opacity at most 0.005 from the real one; the extra 1e-4
        // leaves room for floating-point and for QColor's 16-bit channels. Alpha 128 is 0.50196,
        // written as 0.50 and so off by about 0.002.
        QVERIFY2(qAbs(back.color().alphaF() - color.alphaF()) <= 0.005 + 1e-4,
                 qPrintable(written.value("fill-opacity")));
        // Written again, the attributes are the same text.
        const Attributes again = GetBrush(back);
        QCOMPARE(again.keys(), written.keys());
        for (const QString& name : written.keys())
            QCOMPARE(again.value(name), written.value(name));
    }
}

BTS_MAIN_EACH_LIST_FORM(TestColors, QGuiApplication)
#include "tst_colors.moc"
