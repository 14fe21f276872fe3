// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The colour reader matches the rgb form by a direct scan; here it is
// compared with the Qt calls it replaces (literalcolor.h).
#include "literalcolor.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QColor>
#include <QRandomGenerator>
#include <QtTest>

using namespace COMSvgQt;

namespace {

// An invalid QColor has the components of opaque black, so its name alone could not be told from
// real black; it gets a word of its own. The alpha is part of the text, which keeps "none" apart
// from black.
QString describe(const QColor& color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("invalid");
}

// N is deduced from the array, so the index runs from 0 to N - 1 and follows the table when
// entries are added. A pointer does not match the parameter. An entry listed twice is picked twice
// as often.
template <typename T, std::size_t N>
const T& pick(QRandomGenerator* random, const T (&items)[N])
{
    return items[random->bounded(int(N))];
}

// Blanks of every kind QChar::isSpace knows, and characters that are not.
const char16_t* const Blanks[] = {u"",       u"",       u" ",      u"  ",     u"\t",
                                  u"\n",     u"\r\n",   u"\u00a0", u"\u0085", u"\u2003",
                                  u"\u2028", u"\u3000", u"\u200b", u"\ufeff", u"\u180e"};

QString numberText(QRandomGenerator* random)
{
    static const char16_t* const forms[] = {
        u"0",   u"255", u"12.9", u"-0.5", u".5",     u"5.",    u"1e2",         u"1E-1",   u"2.5e1",
        u"-",   u".",   u"1e",   u"1e-",  u"--1",    u"+1",    u"1.2.3",       u"\u0661", u"\uff11",
        u"1%",  u"256", u"-1",   u"-0.9", u"255.99", u"1e300", u"-1e300",      u"e5",     u"0x1f",
        u"nan", u"inf", u"",     u"00",   u"0.000",  u"1e400", u"\u0663\u0660"};
    // One time in three the number is a plain integer from -20 to 279, which crosses both ends of
    // the valid range 0 to 255. Otherwise it is one of the fixed forms, many of them malformed.
    if (random->bounded(3) == 0)
        return QString::number(random->bounded(300) - 20);
    return QString::fromUtf16(pick(random, forms));
}

QString separatorText(QRandomGenerator* random)
{
    static const char16_t* const forms[] = {u",",       u", ",     u" ,", u" , ", u" ",
                                            u"\t",      u",,",     u"",   u";",   u"\u00a0,",
                                            u",\u3000", u"\u200b", u"  ,"};
    // The empty separator joins its neighbours, so "1" and "255" become "1255" and the form has
    // one number fewer than were generated.
    return QString::fromUtf16(pick(random, forms));
}

QString colorText(QRandomGenerator* random)
{
    QString text = QString::fromUtf16(pick(random, Blanks));
    // Cases 0 to 2 give a hex colour, a colour name or "none"; the remaining five of eight values
    // fall to the rgb form, where the scan has the most to decide.
    switch (random->bounded(8)) {
    case 0:
        // The bound is exclusive, so the value covers 0 to 0xffffff, the 24 bits of red, green and
        // blue.
        text += QColor::fromRgb(random->bounded(0x1000000)).name();
        break;
    case 1:
        text += QColor::colorNames().at(random->bounded(QColor::colorNames().size()));
        break;
    case 2:
        text += QStringLiteral("none");
        break;
    default: {
        static const char16_t* const heads[] = {u"rgb(", u"rgb (", u"rgb\t(", u"rgb\u00a0(",
                                                u"RGB(", u"rgb",   u"rgb( ",  u"rgba(",
                                                u"rg(",  u"(",     u"xrgb(",  u"rgb\u200b("};
        static const char16_t* const tails[] = {u")", u")", u")", u" )", u"", u"))", u"),", u")x"};
        text += QString::fromUtf16(pick(random, heads));
        // Gives two, three or four numbers, so forms with too few and too many components occur
        // beside the complete one.
        const int numbers = 2 + random->bounded(3);
        for (int n = 0; n < numbers; ++n) {
            if (n > 0)
                text += separatorText(random);
            text += numberText(random);
        }
        text += QString::fromUtf16(pick(random, tails));
        break;
    }
    }
    text += QString::fromUtf16(pick(random, Blanks));
    return text;
}

} // namespace

// Each test feeds the same text to GetColor and to literalColor and requires the same colour, so
// no expected colours are written down. Fixed texts come first, then random combinations, then
// single code units put into set places.
class TestColorForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void color_data();
    void color();
    void colorGenerated();
    void everyCharacter();

private:
    // Filled by initTestCase, which runs before the first test, and reinstalled by cleanupTestCase
    // after the last. A null pointer would make Qt go back to its default handler.
    QtMessageHandler m_previousHandler = nullptr;
};

// Out-of-range components make QColor warn; the warnings are expected here.
void TestColorForms::initTestCase()
{
    // The lambda drops messages of every type, so debug output added to a test of this class does
    // not appear until the former handler is back.
    m_previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

void TestColorForms::cleanupTestCase()
{
    qInstallMessageHandler(m_previousHandler);
}

void TestColorForms::color_data()
{
    QTest::addColumn<QString>("text");
    const char16_t* const texts[] = {u"rgb(1,2,3)",
                                     u"rgb(1 2 3)",
                                     u"rgb(1 ,2, 3)",
                                     u"rgb (1,2,3)",
                                     u" rgb(12.9, 200.99, 0.5) ",
                                     u"rgb( 1,2,3)",
                                     u"rgb(1,2,3 )",
                                     u"rgb(1,2)",
                                     u"RGB(1,2,3)",
                                     u"rgb(1,,2,3)",
                                     u"rgb(.5,5.,1e2)",
                                     u"rgb(-0.5,-1,256)",
                                     u"rgb(1e300,0,0)",
                                     u"rgb(\u0661,2,3)",
                                     u"rgb(1\u00a02\u30003)",
                                     u"\u2003rgb(1,2,3)\u3000",
                                     u"rgb(1,2,3)x",
                                     u"rgb(1e,2,3)",
                                     u"rgb(1.2.3,4,5)",
                                     u"rgb(+1,2,3)",
                                     u"rgb(1%,2%,3%)",
                                     u"rgb",
                                     u"rgb(",
                                     u"#336699",
                                     u"red",
                                     u"none",
                                     u" none",
                                     u""};
    // Each row is named after its own text. newRow takes a char pointer, and the temporary UTF-8
    // buffer behind it lives until the end of the statement.
    for (const char16_t* text : texts)
        QTest::newRow(QString::fromUtf16(text).toUtf8().constData()) << QString::fromUtf16(text);
}

void TestColorForms::color()
{
    QFETCH(QString, text);
    QCOMPARE(describe(GetColor(text)), describe(literalColor(text)));
}

void TestColorForms::colorGenerated()
{
    // The fixed seed makes every run produce the same texts, so a reported failure can be
    // repeated. Adding or reordering random calls in the helpers changes the whole sequence.
    QRandomGenerator random(1618);
    for (int i = 0; i < 100000; ++i) {
        const QString text = colorText(&random);
        const QColor color = GetColor(text);
        const QColor expected = literalColor(text);
        // The colours are compared directly and described only on failure. The message passes its
        // three strings to one arg call, which does not scan inserted text again: a generated
        // "1%2.5e1" would otherwise have its %2 taken for a place marker.
        if (color != expected)
            QFAIL(qPrintable(QStringLiteral("'%1' gives %2 instead of %3")
                                 .arg(text, describe(color), describe(expected))));
    }
}

// Every UTF-16 code unit in each place of the form: around it, after the
// name, in a separator, inside and after a number. The scan must take a blank
// and a digit exactly where the pattern's \s and \d do.
void TestColorForms::everyCharacter()
{
    const char16_t* const places[] = {u"%1rgb(1,2,3)", u"rgb(1,2,3)%1", u"rgb%1(1,2,3)",
                                      u"rgb(1%12,3)",  u"rgb(1,%12,3)", u"rgb(1%1,2,3)",
                                      u"rgb(1,2,3%1)", u"rgb(%1,2,3)",  u"rgb(1,2.%1,3)"};
    for (const char16_t* place : places) {
        // The counter is an int because a char16_t would wrap from 0xffff to 0 and the loop would
        // not end. Lone surrogates are included, since the texts are built from code units and not
        // from whole characters.
        for (int code = 1; code <= 0xffff; ++code) {
            const QString text = QString::fromUtf16(place).arg(QChar(char16_t(code)));
            const QColor color = GetColor(text);
            const QColor expected = literalColor(text);
            // The code is printed as four hex digits because many of these characters are
            // invisible: a no-break space appears as U+00a0. The place contains a %1 itself, so it
            // is inserted after that marker has been used and together with the remaining strings.
            if (color != expected)
                QFAIL(qPrintable(
                    QStringLiteral("U+%1 in '%2' gives %3 instead of %4")
                        .arg(code, 4, 16, QLatin1Char('0'))
                        .arg(QString::fromUtf16(place), describe(color), describe(expected))));
        }
    }
}

QTEST_MAIN(TestColorForms)
#include "tst_colorforms.moc"
