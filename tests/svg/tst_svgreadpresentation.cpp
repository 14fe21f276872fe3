// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <QRandomGenerator>
#include <QtTest>

#include <iterator>

using namespace COMSvgRead;

// Checks that the presentation-attribute readers turn attribute text into Qt values, and that
// refused text is reported at the expected character offset. Most tests come in pairs: a data slot
// fills a table of texts, offsets and results, and the slot of the same name reads each row,
// compares status first and value afterwards. Other tests compare two routes to the same answer on
// seeded random texts, so that a short path cannot drift from the general one. The last group goes
// beyond reading and checks what becomes of the values in a QBrush, QPen or QFont. The two
// registrations let QtTest carry these types as table columns and must stand outside any
// namespace, before the class uses them.
Q_DECLARE_METATYPE(Paint::Kind)
Q_DECLARE_METATYPE(QVector<double>)

namespace {

// QColor keeps 16 bits per channel and compares them all, so alpha 0.5 set here differs from an
// integer alpha of 0x80 given to the constructor. Rows for hex digits therefore use the
// constructor, and rows for a decimal or percentage alpha use this helper.
QColor rgba(int r, int g, int b, double alpha = 1)
{
    QColor color(r, g, b);
    color.setAlphaF(alpha);
    return color;
}

} // namespace

// Single presentation values of the conformant reading. Each row names its rule.
class TestSvgReadPresentation : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a slot with its table by name alone: it calls the slot ending in _data first,
    // then runs the test once per row. Renaming one of a pair without the other leaves the test
    // with no rows to fetch from.
    void color_data();
    void color();
    void colorAgreesWithQColor();
    void eightDigitHexIsRgba();
    void hexFastPathAgrees();
    void rgbFastPathAgrees();
    void paint_data();
    void paint();
    void paintBrushResolves();
    void opacity_data();
    void opacity();
    void keywords();
    void strokeWidth_data();
    void strokeWidth();
    void dashArray_data();
    void dashArray();
    void dashesInPenWidths_data();
    void dashesInPenWidths();
    void fontFamily_data();
    void fontFamily();
    void fontSize_data();
    void fontSize();
    void fontWeight_data();
    void fontWeight();
    void fontWeightOnQt_data();
    void fontWeightOnQt();
    void fontStyle_data();
    void fontStyle();
    void makeFontSetsEveryProperty();
};

void TestSvgReadPresentation::color_data()
{
    // A row with ok false still needs a value in each column, so it carries an invalid QColor that
    // color() does not look at. An errorOffset of -1 stands for success.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("errorOffset");

    // CSS Color 4, hex colour notation: 3, 4, 6 or 8 digits, either case.
    QTest::newRow("#f00") << "#f00" << true << rgba(255, 0, 0) << -1;
    QTest::newRow("#F0a") << "#F0a" << true << rgba(255, 0, 170) << -1;
    // One digit of alpha is doubled like the others: 8 becomes 0x88.
    QTest::newRow("#f008") << "#f008" << true << QColor(255, 0, 0, 0x88) << -1;
    QTest::newRow("#12AbEf") << "#12AbEf" << true << rgba(0x12, 0xab, 0xef) << -1;
    QTest::newRow("#ff000080") << "#ff000080" << true << QColor(255, 0, 0, 0x80) << -1;
    // Five digits form no colour, and the error is put at the # itself. The row with nine digits
    // differs: eight are a full colour, so the error is at offset 9, where the surplus digit
    // stands.
    QTest::newRow("#12345") << "#12345" << false << QColor() << 0;
    QTest::newRow("#123456789") << "#123456789" << false << QColor() << 9;
    // Offset 5 is the first g. The four digits before it have a valid count, so the fault lies in
    // what follows them.
    QTest::newRow("#ff00gg") << "#ff00gg" << false << QColor() << 5;
    QTest::newRow("#") << "#" << false << QColor() << 0;
    // CSS Color 3, rgb(): all integers or all percentages, clamped.
    QTest::newRow("rgb(255, 0, 0)") << "rgb(255, 0, 0)" << true << rgba(255, 0, 0) << -1;
    // 50% of 255 is 127.5, which rounds up to 128.
    QTest::newRow("rgb(100%,0%,50%)") << "rgb(100%,0%,50%)" << true << rgba(255, 0, 128) << -1;
    // Out-of-range channels are no error: 300 becomes 255 and -10 becomes 0.
    QTest::newRow("rgb(300, -10, 0)") << "rgb(300, -10, 0)" << true << rgba(255, 0, 0) << -1;
    QTest::newRow("rgb(12.5, 0, 0) (rounded)") << "rgb(12.5, 0, 0)" << true << rgba(13, 0, 0) << -1;
    QTest::newRow("RGB(1,2,3)") << "RGB(1,2,3)" << true << rgba(1, 2, 3) << -1;
    QTest::newRow("rgba(255,0,0,0.5)") << "rgba(255,0,0,0.5)" << true << rgba(255, 0, 0, 0.5) << -1;
    QTest::newRow("rgba(0,0,0,2) (clamped)") << "rgba(0,0,0,2)" << true << rgba(0, 0, 0) << -1;
    // In the comma form the kinds must match, and this is found only once all three components are
    // read: offset 13 is the closing parenthesis. The space form further down accepts the same
    // mix.
    QTest::newRow("rgb(10%, 0, 0) (mixed types)") << "rgb(10%, 0, 0)" << false << QColor() << 13;
    // Offset 7 is the parenthesis, met where a comma and a third component were due.
    QTest::newRow("rgb(1,2)") << "rgb(1,2)" << false << QColor() << 7;
    // The name must touch its parenthesis. With a blank between them there is no function, so the
    // error is at the start.
    QTest::newRow("rgb (1,2,3)") << "rgb (1,2,3)" << false << QColor() << 0;
    // An unclosed function fails at the end of the text, offset 9, which equals its length.
    QTest::newRow("rgb(1,2,3") << "rgb(1,2,3" << false << QColor() << 9;
    // Four components are allowed under either name, so the error is at the fourth comma, offset
    // 11.
    QTest::newRow("rgb(1,2,3,4,5)") << "rgb(1,2,3,4,5)" << false << QColor() << 11;
    // The first separator settles the form. A blank after the 1 chose the space form, so the comma
    // at offset 7 is the error.
    QTest::newRow("rgb(1 2, 3)") << "rgb(1 2, 3)" << false << QColor() << 7;
    // Integers take a short path: blanks around them, clamping, and where it
    // hands over (ten digits, a mixed separator, something after them).
    QTest::newRow("rgb( 1 , 2 , 3 )") << "rgb( 1 , 2 , 3 )" << true << rgba(1, 2, 3) << -1;
    // Nine digits still fit a 32-bit integer, and the large values are clamped to 255. A ten-digit
    // number need not fit, which the next row covers with leading zeros.
    QTest::newRow("rgb(256,1000,999999999)")
        << "rgb(256,1000,999999999)" << true << rgba(255, 255, 255) << -1;
    QTest::newRow("rgb(0,007,0000000255) (ten digits)")
        << "rgb(0,007,0000000255)" << true << rgba(0, 7, 255) << -1;
    // The comma after the 1 chose the comma form, so the 3 at offset 9 stands where a comma was
    // due. It mirrors the row that begins with a blank and then has a comma.
    QTest::newRow("rgb(1, 2 3)") << "rgb(1, 2 3)" << false << QColor() << 9;
    QTest::newRow("rgb(1,,2,3)") << "rgb(1,,2,3)" << false << QColor() << 6;
    QTest::newRow("rgb(1,2,3)x") << "rgb(1,2,3)x" << false << QColor() << 10;
    // An exponent is part of a number: 3e0 is 3. A reader that stops at the last digit of the
    // integer would wrongly refuse this text.
    QTest::newRow("rgb(1,2,3e0)") << "rgb(1,2,3e0)" << true << rgba(1, 2, 3) << -1;
    // CSS Color 4: the space form with "/ alpha", mixed types, and both
    // names with three or four components.
    QTest::newRow("rgb(255 0 0 / 50%)")
        << "rgb(255 0 0 / 50%)" << true << rgba(255, 0, 0, 0.5) << -1;
    // The percentages give 25.5, 51 and 76.5 of 255, rounded to 26, 51 and 77.
    QTest::newRow("rgb(10% 20% 30% / 0.5)")
        << "rgb(10% 20% 30% / 0.5)" << true << rgba(26, 51, 77, 0.5) << -1;
    QTest::newRow("rgb(10% 0 0)") << "rgb(10% 0 0)" << true << rgba(26, 0, 0) << -1;
    QTest::newRow("rgb(255,0,0,0.5)") << "rgb(255,0,0,0.5)" << true << rgba(255, 0, 0, 0.5) << -1;
    QTest::newRow("rgba(255 0 0)") << "rgba(255 0 0)" << true << rgba(255, 0, 0) << -1;
    // In the space form a fourth component needs the slash, so the 0.5 at offset 10 is refused.
    QTest::newRow("rgb(1 2 3 0.5) (no slash)") << "rgb(1 2 3 0.5)" << false << QColor() << 10;
    // The slash at offset 8 comes where the third component is still missing.
    QTest::newRow("rgb(1 2 / 3)") << "rgb(1 2 / 3)" << false << QColor() << 8;
    // CSS Color 3, section 4.2.4, HSL colour values; CSS Color 4 angles.
    QTest::newRow("hsl(0, 100%, 50%)") << "hsl(0, 100%, 50%)" << true << rgba(255, 0, 0) << -1;
    // Lightness 25% at full saturation gives a green of 127.5, rounded to 128.
    QTest::newRow("hsl(120deg 100% 25%)")
        << "hsl(120deg 100% 25%)" << true << rgba(0, 128, 0) << -1;
    QTest::newRow("hsl(0.5turn, 100%, 50%)")
        << "hsl(0.5turn, 100%, 50%)" << true << rgba(0, 255, 255) << -1;
    // Hues wrap around the circle: -120 degrees is 240, which is blue. Half a turn in the row
    // above is 180 degrees, cyan.
    QTest::newRow("hsl(-120, 100%, 50%)")
        << "hsl(-120, 100%, 50%)" << true << rgba(0, 0, 255) << -1;
    QTest::newRow("hsla(240, 100%, 50%, 0.5)")
        << "hsla(240, 100%, 50%, 0.5)" << true << rgba(0, 0, 255, 0.5) << -1;
    QTest::newRow("hsl(30, 100%, 50%)") << "hsl(30, 100%, 50%)" << true << rgba(255, 128, 0) << -1;
    // Saturation and lightness must be percentages in the comma form. As with mixed rgb() types,
    // the error is reported at the closing parenthesis, here offset 14.
    QTest::newRow("hsl(0, 100, 50)") << "hsl(0, 100, 50)" << false << QColor() << 14;
    // An angle is no colour channel, so the error is at the start of that component, offset 4.
    QTest::newRow("rgb(1deg, 2, 3)") << "rgb(1deg, 2, 3)" << false << QColor() << 4;
    // CSS Color 3, extended colour keywords, ASCII case-insensitive.
    QTest::newRow("red") << "red" << true << rgba(255, 0, 0) << -1;
    QTest::newRow("RED") << "RED" << true << rgba(255, 0, 0) << -1;
    QTest::newRow("  red  ") << "  red  " << true << rgba(255, 0, 0) << -1;
    QTest::newRow("grey") << "grey" << true << rgba(128, 128, 128) << -1;
    QTest::newRow("lightgoldenrodyellow")
        << "lightgoldenrodyellow" << true << rgba(250, 250, 210) << -1;
    QTest::newRow("transparent") << "transparent" << true << QColor(0, 0, 0, 0) << -1;
    // The expected colour is the one color() passes as the current colour. Change both together.
    QTest::newRow("currentColor") << "currentColor" << true << rgba(1, 2, 3) << -1;
    QTest::newRow("CURRENTCOLOR") << "CURRENTCOLOR" << true << rgba(1, 2, 3) << -1;
    // The whole word is looked up, so a known name at its start does not help and the error is at
    // 0.
    QTest::newRow("redd") << "redd" << false << QColor() << 0;
    // After a complete colour the error offset is where that colour ends, which is the blank at 3
    // and not the b at 4.
    QTest::newRow("red blue") << "red blue" << false << QColor() << 3;
    // The word belongs to paint values, not to colours: readPaint accepts it, as the paint table
    // shows.
    QTest::newRow("none (no colour)") << "none" << false << QColor() << 0;
    QTest::newRow("empty") << "" << false << QColor() << 0;
}

void TestSvgReadPresentation::color()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QColor, expected);
    QFETCH(int, errorOffset);

    // The status, the offset and the returned optional must tell the same story. A failing
    // QCOMPARE leaves the slot at once, so the colour is dereferenced only after has_value() was
    // found equal to ok.
    ReadStatus status;
    const std::optional<QColor> color = readColor(text, QColor(1, 2, 3), &status);
    QCOMPARE(status.ok, ok);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(color.has_value(), ok);
    if (ok)
        QCOMPARE(*color, expected);
}

// QColor reads #rgb, #rrggbb and the named colours as CSS does: every name in
// each case and many generated hex texts agree.
void TestSvgReadPresentation::colorAgreesWithQColor()
{
    QStringList texts;
    for (const QString& name : QColor::colorNames())
        texts << name << name.toUpper();
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(15);
    for (int i = 0; i < 2000; ++i) {
        // One random number yields two texts: 0x12345678 gives "#345678" from its low 24 bits and
        // "#678" from its low 12. The zero padding matters, since a short number would otherwise
        // lose digits and become another notation. The three-digit text is upper-cased so that
        // both cases are covered.
        const quint32 value = random.generate();
        texts << QStringLiteral("#%1").arg(value & 0xffffff, 6, 16, QLatin1Char('0'))
              << QStringLiteral("#%1").arg(value & 0xfff, 3, 16, QLatin1Char('0')).toUpper();
    }
    for (const QString& text : texts) {
        // No current colour is passed, as none of these texts refers to it.
        const std::optional<QColor> color = readColor(text);
        QVERIFY2(color, qPrintable(text));
        QCOMPARE(color->rgba(), QColor(text).rgba());
    }
}

// QColor(QString) takes eight digits as #aarrggbb; CSS Color 4 as #rrggbbaa.
void TestSvgReadPresentation::eightDigitHexIsRgba()
{
    const std::optional<QColor> color = readColor(u"#11223344");
    QVERIFY(color);
    QCOMPARE(color->red(), 0x11);
    QCOMPARE(color->green(), 0x22);
    QCOMPARE(color->blue(), 0x33);
    QCOMPARE(color->alpha(), 0x44);
    // QColor reads this text as alpha 0x11, red 0x22, green 0x33, blue 0x44. The check shows that
    // handing eight digits on to QColor would give a different colour, so they must be read
    // separately.
    QVERIFY(color->rgba() != QColor(QStringLiteral("#11223344")).rgba());
}

// "#rrggbb" alone takes a short path, in readColor and in readPaint; with
// whitespace around it the text takes the general one. Both agree on
// generated texts of seven characters, hex digits or not.
void TestSvgReadPresentation::hexFastPathAgrees()
{
    // The order of this list matters: the first 16 characters are the digits with lower-case
    // letters, the next six the upper-case letters, and the last six are no hex digits. The draw
    // below cuts the list by position.
    static const char Characters[] = "0123456789abcdefABCDEFgG#- z";
    QRandomGenerator random(29);
    for (int i = 0; i < 20000; ++i) {
        // "#rgb" and "#rrggbb" take their short paths, the rest the general one.
        QString text = QStringLiteral("#");
        // The length follows i modulo 3 and the character set follows i modulo 2, so the two vary
        // independently. For example, i = 0 gives three plain digits, 1 six from the whole list, 2
        // six plain digits and 3 three from the whole list.
        const int digits = i % 3 == 0 ? 3 : 6;
        // The array size is 29, with the terminating zero. Even rounds draw from 29 - 13 = 16
        // characters, so the text is always a valid colour; odd rounds draw from 29 - 1 = 28, the
        // whole list without the terminator. Adding or removing characters means adjusting the 13.
        for (int k = 0; k < digits; ++k)
            text +=
                QLatin1Char(Characters[random.bounded(int(sizeof Characters) - (i % 2 ? 1 : 13))]);
        ReadStatus fast;
        ReadStatus general;
        const std::optional<QColor> short_ = readColor(text, &fast);
        // The leading blank changes neither the colour nor the verdict, but it moves each offset
        // by one. An error at 5 in the short text must be reported at 6 here, hence the + 1 in the
        // comparisons below.
        const std::optional<QColor> long_ = readColor(QLatin1Char(' ') + text, &general);
        QCOMPARE(short_.has_value(), long_.has_value());
        QCOMPARE(fast.ok, general.ok);
        if (short_)
            QCOMPARE(short_->rgba(), long_->rgba());
        else
            QCOMPARE(fast.errorOffset + 1, general.errorOffset);

        // The same pair of texts goes through readPaint, whose result also holds the kind and the
        // fallback; the comparison covers the Paint as a whole.
        const std::optional<Paint> shortPaint = readPaint(text, Qt::red, &fast);
        const std::optional<Paint> longPaint =
            readPaint(QLatin1Char(' ') + text, Qt::red, &general);
        QCOMPARE(shortPaint.has_value(), longPaint.has_value());
        QCOMPARE(fast.ok, general.ok);
        if (shortPaint)
            QCOMPARE(*shortPaint, *longPaint);
        else
            QCOMPARE(fast.errorOffset + 1, general.errorOffset);
    }
}

// rgb() of integers or integer percentages takes a short path, "RGB(" the
// general one: both agree on generated texts near that form (signs,
// decimals, percentages, units, long numbers, every separator, missing or
// extra parts), in readColor and in readPaint.
void TestSvgReadPresentation::rgbFastPathAgrees()
{
    // The list mixes numbers an integer path can take with those it must leave to the general one,
    // such as the ten-digit number, signs, decimals and an exponent. The empty string makes a
    // component go missing.
    static const char* const Numbers[] = {"0",         "7",          "255",  "256", "007",
                                          "999999999", "1234567890", "-1",   "+2",  "1.5",
                                          "50%",       "1e2",        "3deg", ""};
    static const char* const Separators[] = {",",    ", ", " ,", " , ", " ",
                                             "\t\n", "",   "/",  " / ", ",,"};
    static const char* const Ends[] = {")", " )", "", ") ", ")x", ",)"};
    QRandomGenerator random(31);
    int read = 0;
    // The list is taken by reference so that it stays an array and std::size can give its length.
    // Each call advances the shared generator, so adding, removing or reordering draws changes all
    // later texts.
    const auto pick = [&random](const auto& list) {
        return QString::fromLatin1(list[random.bounded(int(std::size(list)))]);
    };
    // Half the rounds are well-formed apart from their separator, the other half are put together
    // from arbitrary pieces. Random pieces alone would seldom form a colour, and the test would
    // then mostly compare failures.
    for (int i = 0; i < 20000; ++i) {
        // Mostly the short path's own form, so that it reads most of them.
        const bool plain = i % 2 == 0;
        QString text = QStringLiteral("rgb(");
        if (random.bounded(4) == 0)
            text += QLatin1Char(' ');
        // The loose rounds have two, three or four components: too few, the usual number, and one
        // with alpha.
        const int components = plain ? 3 : 2 + random.bounded(3);
        // A plain text uses one separator throughout, which a well-formed colour needs. The loose
        // texts draw a new one for each gap.
        const QString separator = plain ? pick(Separators) : QString();
        // The plain form with integers or with integer percentages.
        const bool percentages = plain && random.bounded(2) == 0;
        for (int k = 0; k < components; ++k) {
            if (k > 0)
                text += plain ? separator : pick(Separators);
            // The limits lie above the valid ranges on purpose: integers reach 299 and percentages
            // 119, so clamping is compared as well.
            text += plain
                        ? QString::number(percentages ? random.bounded(120) : random.bounded(300)) +
                              (percentages ? QStringLiteral("%") : QString())
                        : pick(Numbers);
        }
        text += plain ? QStringLiteral(")") : pick(Ends);

        // Only the case of the name changes, not its length, so "rgb(1,,2)" and "RGB(1,,2)" must
        // fail at the very same offset. No correction by one is needed here, unlike in the hex
        // test.
        const QString general = QStringLiteral("RGB") + text.mid(3);
        ReadStatus fast;
        ReadStatus slow;
        const std::optional<QColor> short_ = readColor(text, &fast);
        const std::optional<QColor> long_ = readColor(general, &slow);
        // On a mismatch the generated text is printed, since nothing else would tell which of the
        // 20000 rounds failed.
        QVERIFY2(short_.has_value() == long_.has_value(), qPrintable(text));
        QCOMPARE(fast.errorOffset, slow.errorOffset);
        if (short_) {
            // The comparison covers QColor's full 16-bit channels, so a short path that rounds
            // differently from the general one is caught even where the 8-bit colours agree.
            QCOMPARE(*short_, *long_);
            ++read;
        }

        const std::optional<Paint> shortPaint = readPaint(text, Qt::red, &fast);
        const std::optional<Paint> longPaint = readPaint(general, Qt::red, &slow);
        QVERIFY2(shortPaint.has_value() == longPaint.has_value(), qPrintable(text));
        QCOMPARE(fast.errorOffset, slow.errorOffset);
        if (shortPaint)
            QCOMPARE(*shortPaint, *longPaint);
    }
    // The texts of the plain form with a separator of either form read.
    QVERIFY2(read > 5000, qPrintable(QString::number(read)));
}

void TestSvgReadPresentation::paint_data()
{
    // The columns mirror the members of Paint. Rows with an offset of 0 or more leave the rest at
    // fillers, because paint() stops before looking at them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<Paint::Kind>("kind");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("hasFallback");
    QTest::addColumn<Paint::Kind>("fallbackKind");
    QTest::addColumn<QColor>("fallbackColor");

    using K = Paint::Kind;
    // An invalid QColor is the expected colour wherever the paint names none, that is for none,
    // url and the context kinds.
    const QColor none;
    // This must equal the colour paint() passes to readPaint. The kind stays CurrentColor while
    // the color member already holds the resolved value.
    const QColor current(1, 2, 3);
    // SVG 2, painting: specifying paint.
    QTest::newRow("none") << "none" << -1 << K::None << none << "" << false << K::None << none;
    QTest::newRow("NONE") << "NONE" << -1 << K::None << none << "" << false << K::None << none;
    QTest::newRow("red") << "red" << -1 << K::Color << QColor(Qt::red) << "" << false << K::None
                         << none;
    QTest::newRow("currentcolor") << "currentcolor" << -1 << K::CurrentColor << current << ""
                                  << false << K::None << none;
    QTest::newRow("context-fill") << "context-fill" << -1 << K::ContextFill << none << "" << false
                                  << K::None << none;
    QTest::newRow("context-stroke")
        << " context-stroke " << -1 << K::ContextStroke << none << "" << false << K::None << none;
    // A reference into the same document is stored without its #. A reference to another file,
    // further down, keeps its whole text.
    QTest::newRow("url(#g)") << "url(#g)" << -1 << K::Url << none << "g" << false << K::None
                             << none;
    QTest::newRow("URL( '#g' )") << "URL( '#g' )" << -1 << K::Url << none << "g" << false << K::None
                                 << none;
    // An explicit none counts as a fallback. Its fallbackKind is the same as with no fallback at
    // all, so only hasFallback tells the two apart.
    QTest::newRow("url(\"#g\") none")
        << "url(\"#g\") none" << -1 << K::Url << none << "g" << true << K::None << none;
    QTest::newRow("url(#g) #00f") << "url(#g) #00f" << -1 << K::Url << none << "g" << true
                                  << K::Color << QColor(Qt::blue);
    // The closing parenthesis ends the reference, so no blank is needed before the fallback.
    QTest::newRow("url(#g)red") << "url(#g)red" << -1 << K::Url << none << "g" << true << K::Color
                                << QColor(Qt::red);
    QTest::newRow("url(#g) currentColor") << "url(#g) currentColor" << -1 << K::Url << none << "g"
                                          << true << K::CurrentColor << current;
    QTest::newRow("url(other.svg#g)")
        << "url(other.svg#g)" << -1 << K::Url << none << "other.svg#g" << false << K::None << none;
    // A fallback cannot be another reference: the error is at the start of the second url, offset
    // 8.
    QTest::newRow("url(#g) url(#h)")
        << "url(#g) url(#h)" << 8 << K::None << none << "" << false << K::None << none;
    // The reference and its fallback are complete at offset 11, and anything after them is refused
    // there. The result is empty as a whole; the part already read is not returned.
    QTest::newRow("url(#g) red blue")
        << "url(#g) red blue" << 11 << K::None << none << "" << false << K::None << none;
    QTest::newRow("url()") << "url()" << 4 << K::None << none << "" << false << K::None << none;
    QTest::newRow("url(#g") << "url(#g" << 6 << K::None << none << "" << false << K::None << none;
    // An unquoted reference cannot contain a blank. The error is at the b, offset 7, where the
    // parenthesis was due.
    QTest::newRow("url(#a b)") << "url(#a b)" << 7 << K::None << none << "" << false << K::None
                               << none;
    QTest::newRow("none red") << "none red" << 4 << K::None << none << "" << false << K::None
                              << none;
    // Only a url takes a fallback, so the text must end after the 12 characters of the keyword.
    QTest::newRow("context-fill red")
        << "context-fill red" << 12 << K::None << none << "" << false << K::None << none;
    QTest::newRow("empty") << "" << 0 << K::None << none << "" << false << K::None << none;
}

void TestSvgReadPresentation::paint()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(Paint::Kind, kind);
    QFETCH(QColor, color);
    QFETCH(QString, url);
    QFETCH(bool, hasFallback);
    QFETCH(Paint::Kind, fallbackKind);
    QFETCH(QColor, fallbackColor);

    ReadStatus status;
    const std::optional<Paint> paint = readPaint(text, QColor(1, 2, 3), &status);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    // There is no separate column for success: a negative offset means the text must be read, any
    // other means no value may be returned.
    QCOMPARE(paint.has_value(), errorOffset < 0);
    if (!paint)
        return;
    QCOMPARE(paint->kind, kind);
    QCOMPARE(paint->color, color);
    QCOMPARE(paint->url, url);
    QCOMPARE(paint->hasFallback, hasFallback);
    QCOMPARE(paint->fallbackKind, fallbackKind);
    QCOMPARE(paint->fallbackColor, fallbackColor);
}

// SVG 2, painting: a paint server the caller does not resolve uses the
// fallback, else nothing is painted.
void TestSvgReadPresentation::paintBrushResolves()
{
    QLinearGradient gradient(0, 0, 1, 1);
    // The opacity is hidden in the brush's scale, so that the test can see which value reached the
    // resolver. The lambda refers to the local gradient, so it must not outlive this slot.
    const PaintServerResolver resolver = [&](const QString& url,
                                             double opacity) -> std::optional<QBrush> {
        if (url != QLatin1String("known"))
            return std::nullopt;
        QBrush brush(gradient);
        brush.setTransform(QTransform::fromScale(opacity, opacity));
        return brush;
    };
    // The optional is dereferenced unchecked here and below, so each text must be one that
    // readPaint accepts. The resolver receives the name without its #, and a scale of 0.5 shows
    // that the opacity was handed over to it.
    const QBrush resolved = paintBrush(*readPaint(u"url(#known) red"), 0.5, resolver);
    QCOMPARE(resolved.style(), Qt::LinearGradientPattern);
    QCOMPARE(resolved.transform(), QTransform::fromScale(0.5, 0.5));

    const QBrush fallback = paintBrush(*readPaint(u"url(#missing) red"), 0.5, resolver);
    QCOMPARE(fallback.style(), Qt::SolidPattern);
    // For a solid colour there is no resolver to apply the opacity, so paintBrush itself puts it
    // into the alpha.
    QCOMPARE(fallback.color(), rgba(255, 0, 0, 0.5));
    QCOMPARE(paintBrush(*readPaint(u"url(#missing)"), 1, resolver).style(), Qt::NoBrush);
    QCOMPARE(paintBrush(*readPaint(u"url(#missing) none"), 1, resolver).style(), Qt::NoBrush);
    // With no resolver given, even a known reference counts as unresolved and the fallback is
    // used.
    QCOMPARE(paintBrush(*readPaint(u"url(#known) red"), 1).color(), QColor(Qt::red));
    QCOMPARE(paintBrush(*readPaint(u"none")).style(), Qt::NoBrush);
    QCOMPARE(paintBrush(*readPaint(u"context-fill")).style(), Qt::NoBrush);
    // Both opacities multiply: the colour's own alpha of 0x80 is 128, and half of it is 64.
    QCOMPARE(paintBrush(*readPaint(u"#ff000080"), 0.5).color().alpha(), 64);
}

void TestSvgReadPresentation::opacity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<double>("expected");

    // CSS Color 4, transparency: <alpha-value> is a number or a percentage,
    // clamped to [0, 1].
    QTest::newRow("0.5") << "0.5" << -1 << 0.5;
    QTest::newRow("50%") << "50%" << -1 << 0.5;
    QTest::newRow(" .25 ") << " .25 " << -1 << 0.25;
    QTest::newRow("1e-1") << "1e-1" << -1 << 0.1;
    // Values outside the range are clamped, not refused: 2 and 150% become 1, and -1 becomes 0.
    QTest::newRow("2") << "2" << -1 << 1.0;
    QTest::newRow("-1") << "-1" << -1 << 0.0;
    QTest::newRow("150%") << "150%" << -1 << 1.0;
    QTest::newRow("half") << "half" << 0 << 0.0;
    // The second number is surplus, and the error is at the end of the first, offset 3.
    QTest::newRow("0.5 0.5") << "0.5 0.5" << 3 << 0.0;
    // The percent sign must touch its number. After a blank it is surplus text, so 50 ends at
    // offset 2.
    QTest::newRow("50 %") << "50 %" << 2 << 0.0;
    QTest::newRow("empty") << "" << 0 << 0.0;
}

void TestSvgReadPresentation::opacity()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(double, expected);

    ReadStatus status;
    const std::optional<double> value = readOpacity(text, &status);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(value.has_value(), errorOffset < 0);
    // QCOMPARE allows doubles a small relative error, which covers values such as 0.1. An expected
    // 0 has no such margin, so the clamped result must be exactly zero.
    if (value)
        QCOMPARE(*value, expected);
}

// SVG 2 property definitions of fill-rule, stroke-linecap, stroke-linejoin
// and stroke-miterlimit; keywords ASCII case-insensitive.
void TestSvgReadPresentation::keywords()
{
    QCOMPARE(readFillRule(u"nonzero"), std::optional<Qt::FillRule>(Qt::WindingFill));
    QCOMPARE(readFillRule(u" EvenOdd "), std::optional<Qt::FillRule>(Qt::OddEvenFill));
    ReadStatus status;
    // The hyphen belongs to the word, so this is one unknown keyword with its error at 0. In the
    // next text the keyword is complete and the error is where it ends, offset 7.
    QVERIFY(!readFillRule(u"even-odd", &status));
    QCOMPARE(status.errorOffset, qsizetype(0));
    QVERIFY(!readFillRule(u"evenodd x", &status));
    QCOMPARE(status.errorOffset, qsizetype(7));

    QCOMPARE(readLineCap(u"butt"), std::optional<Qt::PenCapStyle>(Qt::FlatCap));
    QCOMPARE(readLineCap(u"Round"), std::optional<Qt::PenCapStyle>(Qt::RoundCap));
    QCOMPARE(readLineCap(u"square"), std::optional<Qt::PenCapStyle>(Qt::SquareCap));
    // This is Qt's name for the cap, not the keyword.
    QVERIFY(!readLineCap(u"flat"));
    // A keyword is the whole word: name characters after it make another.
    QVERIFY(!readLineCap(u"roundish", &status));
    QCOMPARE(status.errorOffset, qsizetype(0));
    // A letter outside ASCII continues the word too. The parenthesis in the next text does not, so
    // there round is recognised and the error moves to offset 5.
    QVERIFY(!readLineCap(u"butt\u00e9", &status));
    QCOMPARE(status.errorOffset, qsizetype(0));
    QVERIFY(!readLineCap(u"round(", &status));
    QCOMPARE(status.errorOffset, qsizetype(5));

    // Qt::SvgMiterJoin honours the miter limit as SVG does; SVG 2's
    // miter-clip and arcs as the nearest joins Qt draws.
    QCOMPARE(readLineJoin(u"miter"), std::optional<Qt::PenJoinStyle>(Qt::SvgMiterJoin));
    QCOMPARE(readLineJoin(u"miter-clip"), std::optional<Qt::PenJoinStyle>(Qt::SvgMiterJoin));
    QCOMPARE(readLineJoin(u"round"), std::optional<Qt::PenJoinStyle>(Qt::RoundJoin));
    QCOMPARE(readLineJoin(u"arcs"), std::optional<Qt::PenJoinStyle>(Qt::RoundJoin));
    QCOMPARE(readLineJoin(u"bevel"), std::optional<Qt::PenJoinStyle>(Qt::BevelJoin));
    QVERIFY(!readLineJoin(u"mitre"));
    // A trailing hyphen still belongs to the word. Matching only the beginning would take this for
    // miter, which is why miter-clip and miter need whole-word comparison.
    QVERIFY(!readLineJoin(u"miter-", &status));
    QCOMPARE(status.errorOffset, qsizetype(0));

    QCOMPARE(readMiterLimit(u"1"), std::optional<double>(1));
    QCOMPARE(readMiterLimit(u"10.5"), std::optional<double>(10.5));
    // A limit below 1 is a well-formed number but out of range, so the error points to its start.
    // Exactly 1 is accepted above.
    QVERIFY(!readMiterLimit(u"0.5", &status));
    QCOMPARE(status.errorOffset, qsizetype(0));
    // The limit is a plain number, so a unit makes it an error.
    QVERIFY(!readMiterLimit(u"4px"));
}

void TestSvgReadPresentation::strokeWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<double>("expected");

    // SVG 2, stroke-width: <length-percentage> >= 0; CSS Values 3 units at
    // 96 px per inch.
    QTest::newRow("2") << "2" << -1 << 2.0;
    // A point is 96/72 px, so 2pt is 8/3 px.
    QTest::newRow("2pt") << "2pt" << -1 << 8.0 / 3;
    QTest::newRow("1in") << "1in" << -1 << 96.0;
    QTest::newRow("1em (font size 10)") << "1em" << -1 << 10.0;
    QTest::newRow("1ex (font size 10)") << "1ex" << -1 << 5.0;
    QTest::newRow("10% (reference 200)") << "10%" << -1 << 20.0;
    QTest::newRow("0") << "0" << -1 << 0.0;
    // A negative width is an error at its start, while zero is a valid width.
    QTest::newRow("-1") << "-1" << 0 << 0.0;
    // A unit must touch its number, so the text should have ended at offset 1. An unknown unit is
    // reported at the same place, where the unit begins.
    QTest::newRow("2 px") << "2 px" << 1 << 0.0;
    QTest::newRow("2foo") << "2foo" << 1 << 0.0;
}

void TestSvgReadPresentation::strokeWidth()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(double, expected);

    // These two numbers are the ones named in the rows: 1em is 10, 1ex half of that, and 10% is 20
    // of 200. Changing either one changes those expectations.
    LengthContext context;
    context.fontSize = 10;
    context.reference = 200;
    ReadStatus status;
    const std::optional<double> width = readStrokeWidth(text, context, &status);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(width.has_value(), errorOffset < 0);
    if (width)
        QCOMPARE(*width, expected);
}

void TestSvgReadPresentation::dashArray_data()
{
    QTest::addColumn<QString>("text");
    // The none and solid columns differ on purpose: "0 0" is not the keyword, yet it is drawn
    // solid just like it.
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<bool>("none");
    QTest::addColumn<QVector<double>>("lengths");
    QTest::addColumn<bool>("solid");

    // SVG 2, stroke-dasharray: none | comma and/or whitespace separated
    // lengths and percentages; an odd list is repeated; a negative value
    // makes the whole value an error; zero sum is solid.
    QTest::newRow("none") << "none" << -1 << true << QVector<double>() << true;
    QTest::newRow("5,3") << "5,3" << -1 << false << QVector<double>{5, 3} << false;
    QTest::newRow("5 , 3") << "5 , 3" << -1 << false << QVector<double>{5, 3} << false;
    // The repetition is already done in the stored list, so whoever uses it finds an even number
    // of entries, dash and gap in turn.
    QTest::newRow("5 3 2") << "5 3 2" << -1 << false << QVector<double>{5, 3, 2, 5, 3, 2} << false;
    QTest::newRow("1in,3pt") << "1in,3pt" << -1 << false << QVector<double>{96, 4} << false;
    // The single value is 20 of the reference 200, and being an odd list it is doubled.
    QTest::newRow("10% (reference 200)")
        << "10%" << -1 << false << QVector<double>{20, 20} << false;
    QTest::newRow("0 0") << "0 0" << -1 << false << QVector<double>{0, 0} << true;
    // One zero among the lengths does not make the line solid; only a sum of zero does.
    QTest::newRow("0 5") << "0 5" << -1 << false << QVector<double>{0, 5} << false;
    QTest::newRow("5,-3") << "5,-3" << 2 << false << QVector<double>() << false;
    QTest::newRow("5,,3") << "5,,3" << 2 << false << QVector<double>() << false;
    // A comma promises another length, so the error is at the end of the text. In "5,,3" the
    // second comma stands at that same offset.
    QTest::newRow("5,") << "5," << 2 << false << QVector<double>() << false;
    QTest::newRow("5 3 x") << "5 3 x" << 4 << false << QVector<double>() << false;
    // The unit ends before the digit, and the missing separator is reported at the 3.
    QTest::newRow("5px3") << "5px3" << 3 << false << QVector<double>() << false;
    QTest::newRow("none 5") << "none 5" << 4 << false << QVector<double>() << false;
    QTest::newRow("empty") << "" << 0 << false << QVector<double>() << false;
}

void TestSvgReadPresentation::dashArray()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(bool, none);
    QFETCH(QVector<double>, lengths);
    QFETCH(bool, solid);

    // The font size keeps its default, because no row uses em or ex.
    LengthContext context;
    context.reference = 200;
    ReadStatus status;
    const std::optional<DashArray> dashes = readDashArray(text, context, &status);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(dashes.has_value(), errorOffset < 0);
    if (!dashes)
        return;
    QCOMPARE(dashes->none, none);
    QCOMPARE(dashes->lengths, lengths);
    QCOMPARE(dashes->isSolid(), solid);
}

void TestSvgReadPresentation::dashesInPenWidths_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("dashArray");
    QTest::addColumn<double>("offset");
    QTest::addColumn<Qt::PenStyle>("style");
    QTest::addColumn<QVector<double>>("pattern");
    QTest::addColumn<double>("penOffset");

    // SVG dash lengths and offset are absolute; QPen's are in pen widths.
    QTest::newRow("width 2, 4 2") << 2.0 << "4 2" << 0.0 << Qt::CustomDashLine
                                  << QVector<double>{2, 1} << 0.0;
    // Pattern and offset are both divided by the width: 4/4 and 2/4 give 1 and 0.5, and the offset
    // 3/4 gives 0.75.
    QTest::newRow("width 4, 4 2 offset 3")
        << 4.0 << "4 2" << 3.0 << Qt::CustomDashLine << QVector<double>{1, 0.5} << 0.75;
    // SVG 2: a negative offset counts back from the pattern's end.
    QTest::newRow("width 2, 4 2 offset -1")
        << 2.0 << "4 2" << -1.0 << Qt::CustomDashLine << QVector<double>{2, 1} << 2.5;
    QTest::newRow("width 1, 5 3 2")
        << 1.0 << "5 3 2" << 0.0 << Qt::CustomDashLine << QVector<double>{5, 3, 2, 5, 3, 2} << 0.0;
    // Qt's dash unit is 1 px for pens thinner than that.
    QTest::newRow("width 0.5, 8 8")
        << 0.5 << "8 8" << 2.0 << Qt::CustomDashLine << QVector<double>{8, 8} << 2.0;
    QTest::newRow("width 0, 8 8") << 0.0 << "8 8" << 0.0 << Qt::CustomDashLine
                                  << QVector<double>{8, 8} << 0.0;
    QTest::newRow("none") << 2.0 << "none" << 0.0 << Qt::SolidLine << QVector<double>() << 0.0;
    QTest::newRow("0 0") << 2.0 << "0 0" << 0.0 << Qt::SolidLine << QVector<double>() << 0.0;
}

void TestSvgReadPresentation::dashesInPenWidths()
{
    QFETCH(double, width);
    QFETCH(QString, dashArray);
    QFETCH(double, offset);
    QFETCH(Qt::PenStyle, style);
    QFETCH(QVector<double>, pattern);
    QFETCH(double, penOffset);

    // The pen starts out dashed, so the rows expecting a solid line prove that applyDashes sets
    // the style instead of leaving it as it was.
    QPen pen(Qt::red, width, Qt::DashLine);
    applyDashes(&pen, *readDashArray(dashArray), offset);
    QCOMPARE(pen.style(), style);
    // Solid rows have only fillers for the pattern and the offset, so the style is all that is
    // compared.
    if (style == Qt::CustomDashLine) {
        QCOMPARE(pen.dashPattern(), pattern);
        QCOMPARE(pen.dashOffset(), penOffset);
    }
    // A null pen must be tolerated. There is nothing to compare, so returning without a crash is
    // the whole check.
    applyDashes(nullptr, *readDashArray(dashArray), offset);
}

void TestSvgReadPresentation::fontFamily_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<QStringList>("families");

    // CSS Fonts 4, font-family: quoted strings or identifier sequences,
    // comma-separated; generic families as their keywords.
    QTest::newRow("'DejaVu Sans', Liberation  Sans, sans-serif")
        << "'DejaVu Sans', Liberation  Sans, sans-serif" << -1
        << QStringList{"DejaVu Sans", "Liberation Sans", "sans-serif"};
    QTest::newRow("\"a;b\"") << "\"a;b\"" << -1 << QStringList{"a;b"};
    // Generic names are brought to lower case, so later code can compare them directly.
    QTest::newRow("Sans-Serif") << "Sans-Serif" << -1 << QStringList{"sans-serif"};
    // The result does not record quoting: this gives the same list entry as the bare keyword
    // would.
    QTest::newRow("'serif' (a family named serif)") << "'serif'" << -1 << QStringList{"serif"};
    QTest::newRow("Bitstream Vera Sans,monospace")
        << "Bitstream Vera Sans,monospace" << -1 << QStringList{"Bitstream Vera Sans", "monospace"};
    // After C++ escaping the text is 'it\'s': the backslash keeps the inner quote from ending the
    // string and is then dropped.
    QTest::newRow("'it\\'s'") << "'it\\'s'" << -1 << QStringList{"it's"};
    // Only the digit at offset 13 is at fault, but no families are returned for the names before
    // it.
    QTest::newRow("Font Awesome 5 (digit starts no identifier)")
        << "Font Awesome 5" << 13 << QStringList();
    QTest::newRow("a,,b") << "a,,b" << 2 << QStringList();
    QTest::newRow("a,") << "a," << 2 << QStringList();
    QTest::newRow("'unclosed") << "'unclosed" << 9 << QStringList();
    // An empty name is refused, and the error is placed after the string, at offset 2.
    QTest::newRow("''") << "''" << 2 << QStringList();
    QTest::newRow("empty") << "" << 0 << QStringList();
}

void TestSvgReadPresentation::fontFamily()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QStringList, families);

    ReadStatus status;
    const std::optional<QStringList> read = readFontFamily(text, &status);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(read.has_value(), errorOffset < 0);
    if (read)
        QCOMPARE(*read, families);
}

void TestSvgReadPresentation::fontSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("parent");
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<double>("expected");

    // CSS Fonts 4, font-size; lengths at 96 px per inch; %, em and ex of the
    // parent's size.
    QTest::newRow("12px") << "12px" << 10.0 << -1 << 12.0;
    QTest::newRow("12") << "12" << 10.0 << -1 << 12.0;
    QTest::newRow("12pt") << "12pt" << 10.0 << -1 << 16.0;
    QTest::newRow("150%") << "150%" << 10.0 << -1 << 15.0;
    QTest::newRow("2em") << "2em" << 10.0 << -1 << 20.0;
    QTest::newRow("1ex") << "1ex" << 10.0 << -1 << 5.0;
    // CSS Fonts 4, absolute-size scaling factors; medium is 16 px.
    QTest::newRow("xx-small") << "xx-small" << 10.0 << -1 << 9.6;
    QTest::newRow("x-small") << "x-small" << 10.0 << -1 << 12.0;
    QTest::newRow("small") << "small" << 10.0 << -1 << 16 * 8 / 9.0;
    QTest::newRow("MEDIUM") << "MEDIUM" << 10.0 << -1 << 16.0;
    QTest::newRow("large") << "large" << 10.0 << -1 << 19.2;
    QTest::newRow("x-large") << "x-large" << 10.0 << -1 << 24.0;
    QTest::newRow("xx-large") << "xx-large" << 10.0 << -1 << 32.0;
    // relative-size: a ratio of 1.2, as browsers use.
    QTest::newRow("larger") << "larger" << 10.0 << -1 << 12.0;
    // The parent is 12 here so that dividing by 1.2 gives an even 10.
    QTest::newRow("smaller") << "smaller" << 12.0 << -1 << 10.0;
    QTest::newRow("-1px") << "-1px" << 10.0 << 0 << 0.0;
    QTest::newRow("big") << "big" << 10.0 << 0 << 0.0;
}

void TestSvgReadPresentation::fontSize()
{
    QFETCH(QString, text);
    QFETCH(double, parent);
    QFETCH(int, errorOffset);
    QFETCH(double, expected);

    ReadStatus status;
    const std::optional<double> size = readFontSize(text, parent, &status);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(size.has_value(), errorOffset < 0);
    if (size)
        QCOMPARE(*size, expected);
}

void TestSvgReadPresentation::fontWeight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parent");
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<int>("expected");

    // CSS Fonts 4, font-weight: keywords and numbers 1 to 1000.
    QTest::newRow("normal") << "normal" << 700 << -1 << 400;
    QTest::newRow("bold") << "bold" << 400 << -1 << 700;
    QTest::newRow("550") << "550" << 400 << -1 << 550;
    QTest::newRow("1") << "1" << 400 << -1 << 1;
    QTest::newRow("1000") << "1000" << 400 << -1 << 1000;
    QTest::newRow("0") << "0" << 400 << 0 << 0;
    // Numbers outside the range are refused and not clamped, unlike opacity.
    QTest::newRow("1001") << "1001" << 400 << 0 << 0;
    QTest::newRow("bold 1") << "bold 1" << 400 << 4 << 0;
    QTest::newRow("heavy") << "heavy" << 400 << 0 << 0;
    // CSS Fonts 4, relative weights table.
    QTest::newRow("bolder of 50") << "bolder" << 50 << -1 << 400;
    QTest::newRow("bolder of 300") << "bolder" << 300 << -1 << 400;
    QTest::newRow("bolder of 400") << "bolder" << 400 << -1 << 700;
    QTest::newRow("bolder of 600") << "bolder" << 600 << -1 << 900;
    QTest::newRow("bolder of 800") << "bolder" << 800 << -1 << 900;
    // The heaviest step is 900, so applying it to 950 would make the text lighter; the parent's
    // weight is kept instead. The row "lighter of 50" is the counterpart at the other end.
    QTest::newRow("bolder of 950") << "bolder" << 950 << -1 << 950;
    QTest::newRow("lighter of 50") << "lighter" << 50 << -1 << 50;
    QTest::newRow("lighter of 400") << "lighter" << 400 << -1 << 100;
    QTest::newRow("lighter of 600") << "lighter" << 600 << -1 << 400;
    QTest::newRow("lighter of 800") << "lighter" << 800 << -1 << 700;
    QTest::newRow("lighter of 950") << "lighter" << 950 << -1 << 700;
}

void TestSvgReadPresentation::fontWeight()
{
    QFETCH(QString, text);
    QFETCH(int, parent);
    QFETCH(int, errorOffset);
    QFETCH(int, expected);

    ReadStatus status;
    const std::optional<int> weight = readFontWeight(text, parent, &status);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(weight.has_value(), errorOffset < 0);
    if (weight)
        QCOMPARE(*weight, expected);
}

void TestSvgReadPresentation::fontWeightOnQt_data()
{
    QTest::addColumn<int>("css");
    QTest::addColumn<int>("qt");

    // The QFont enum names the CSS weights 100 ... 900 on Qt 5 and Qt 6 alike.
    QTest::newRow("100") << 100 << int(QFont::Thin);
    QTest::newRow("200") << 200 << int(QFont::ExtraLight);
    QTest::newRow("300") << 300 << int(QFont::Light);
    QTest::newRow("400") << 400 << int(QFont::Normal);
    QTest::newRow("500") << 500 << int(QFont::Medium);
    QTest::newRow("600") << 600 << int(QFont::DemiBold);
    QTest::newRow("700") << 700 << int(QFont::Bold);
    QTest::newRow("800") << 800 << int(QFont::ExtraBold);
    QTest::newRow("900") << 900 << int(QFont::Black);
}

void TestSvgReadPresentation::fontWeightOnQt()
{
    QFETCH(int, css);
    QFETCH(int, qt);

    QCOMPARE(cssWeightToQt(css), qt);
    // makeFont must use the same mapping. Otherwise a CSS number handed straight to QFont would
    // mean another weight on Qt 5, whose scale ends at 99.
    QCOMPARE(int(makeFont({}, 16, css, QFont::StyleNormal).weight()), qt);
    // Between two named weights lies a weight strictly between them.
    if (css < 900) {
        const int between = cssWeightToQt(css + 50);
        QVERIFY(between > qt);
        QVERIFY(between < cssWeightToQt(css + 100));
    }
    // Monotonic over the whole range.
    int previous = cssWeightToQt(1);
    for (int weight = 2; weight <= 1000; ++weight) {
        QVERIFY(cssWeightToQt(weight) >= previous);
        previous = cssWeightToQt(weight);
    }
}

void TestSvgReadPresentation::fontStyle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorOffset");
    QTest::addColumn<QFont::Style>("style");

    // CSS Fonts 4, font-style: normal | italic | oblique <angle [-90deg,90deg]>?
    QTest::newRow("normal") << "normal" << -1 << QFont::StyleNormal;
    QTest::newRow("Italic") << "Italic" << -1 << QFont::StyleItalic;
    QTest::newRow("oblique") << "oblique" << -1 << QFont::StyleOblique;
    QTest::newRow("oblique 10deg") << "oblique 10deg" << -1 << QFont::StyleOblique;
    // A tenth of a turn is 36 degrees, so the angle lies within the range. The angle is only
    // checked: QFont::Style has no place for it, and the result is plain oblique.
    QTest::newRow("oblique -0.1turn") << "oblique -0.1turn" << -1 << QFont::StyleOblique;
    // An angle out of range is reported at its own start, offset 8, not at the keyword.
    QTest::newRow("oblique 100deg") << "oblique 100deg" << 8 << QFont::StyleNormal;
    // The angle needs its unit here, whereas the hue of hsl() may be a bare number.
    QTest::newRow("oblique 10") << "oblique 10" << 8 << QFont::StyleNormal;
    QTest::newRow("slanted") << "slanted" << 0 << QFont::StyleNormal;
    QTest::newRow("italic bold") << "italic bold" << 6 << QFont::StyleNormal;
}

void TestSvgReadPresentation::fontStyle()
{
    QFETCH(QString, text);
    QFETCH(int, errorOffset);
    QFETCH(QFont::Style, style);

    ReadStatus status;
    const std::optional<QFont::Style> read = readFontStyle(text, &status);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(read.has_value(), errorOffset < 0);
    if (read)
        QCOMPARE(*read, style);
}

void TestSvgReadPresentation::makeFontSetsEveryProperty()
{
    // The list starts with a family that is not generic and ends with a second generic one, so the
    // style hint can only come out right if the first is skipped and the last ignored.
    const QFont font = makeFont({"DejaVu Sans", "monospace", "serif"}, 16, 700, QFont::StyleItalic);
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.families(), (QStringList{"DejaVu Sans", "monospace", "serif"}));
    // The first generic family gives the style hint.
    QCOMPARE(font.styleHint(), QFont::Monospace);
    // 16 px at 96 px per inch is 12 pt.
    QCOMPARE(font.pointSizeF(), 12.0);
    QCOMPARE(font.weight(), int(QFont::Bold));
    QCOMPARE(font.style(), QFont::StyleItalic);

    QCOMPARE(makeFont({"cursive"}, 16, 400, QFont::StyleNormal).styleHint(), QFont::Cursive);
    QCOMPARE(makeFont({"fantasy"}, 16, 400, QFont::StyleNormal).styleHint(), QFont::Fantasy);
    QCOMPARE(makeFont({"sans-serif"}, 16, 400, QFont::StyleNormal).styleHint(), QFont::SansSerif);
    // A size that is no size leaves QFont's own; a huge one stays in Qt's range.
    QCOMPARE(makeFont({}, 0, 400, QFont::StyleNormal).pointSizeF(), QFont().pointSizeF());
    // A size of zero affects only the size: the family is still set, as the next line checks.
    QCOMPARE(makeFont({"serif"}, 0, 400, QFont::StyleNormal).pointSizeF(), QFont().pointSizeF());
    QCOMPARE(makeFont({"serif"}, 0, 400, QFont::StyleNormal).family(), QStringLiteral("serif"));
    // The same font as QFont() with each property set in turn.
    QFont expected;
    expected.setFamily(QStringLiteral("DejaVu Sans"));
    // 10 px times 72/96 is 7.5 pt.
    expected.setPointSizeF(7.5);
    expected.setWeight(QFont::Bold);
    expected.setStyle(QFont::StyleItalic);
    const QFont made = makeFont({"DejaVu Sans"}, 10, 700, QFont::StyleItalic);
    QCOMPARE(made, expected);
    // Resolving against a default font replaces each property not marked as set. If makeFont
    // stored a value without marking it, or marked one it did not set, the resolved fonts could
    // differ even though the plain ones compare equal.
    QCOMPARE(made.resolve(QFont()), expected.resolve(QFont()));
    // A huge size is cut down instead of overflowing; 75000 pt corresponds to 100000 px.
    QCOMPARE(makeFont({}, 1e300, 400, QFont::StyleNormal).pointSizeF(), 75000.0);
}

// The generated main creates the application object before the slots run, which the font tests
// need. The .moc file has to be included here because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(TestSvgReadPresentation)
#include "tst_svgreadpresentation.moc"
