// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The number, point and path readers and the two-decimal writer work by direct
// scans; here they are compared, bit for bit, with the Qt calls they replace
// (literalpath.h).
#include "generatednumbers.h"
#include "literallengths.h"
#include "literalpath.h"
#include "randompath.h"

#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/svg/comsvgqt.h>

#include <QPainterPath>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace COMSvgQt;

namespace {

// ---------------------------------------------------------------------------
// Comparison, bit for bit: -0.0 is not 0.0, and NaN is NaN.

bool samePoint(const QPointF& a, const QPointF& b)
{
    // Goes through sameBits because QPointF's own == is fuzzy and would let small differences
    // pass.
    return sameBits(a.x(), b.x()) && sameBits(a.y(), b.y());
}

// The counts are compared first, so that elementAt(i) stays in range for both paths. Each element
// must then agree in type and in both coordinates; the fill rule is not compared.
bool samePath(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element& e = a.elementAt(i);
        const QPainterPath::Element& f = b.elementAt(i);
        if (e.type != f.type || !sameBits(e.x, f.x) || !sameBits(e.y, f.y))
            return false;
    }
    return true;
}

// Keeps failure messages readable: a text of 200 characters is shown whole, one of 201 as its
// first 200 and three dots.
QString show(const QString& text)
{
    return text.size() > 200 ? text.left(200) + "..." : text;
}

// ---------------------------------------------------------------------------
// Generated input.

// Exactly 15 significant digits with the point anywhere: the largest plain
// decimals the number reader converts without toDouble.
QString fifteenDigits(QRandomGenerator* random)
{
    // A whole number of 15 digits is below 2^53 (about 9.007e15) and so exact in a double; with 16
    // digits that no longer holds for all.
    QString text = digits(random, 15);
    // bounded(16) gives 0 to 15, so the point may also stand before the first digit or behind the
    // last, as in "123456789012345.".
    text.insert(random->bounded(16), '.');
    if (text.startsWith('.'))
        text.prepend('0');
    // The sign comes last: put in front earlier, it would hide a leading point from the check
    // above, and "-.5" would not become "-0.5".
    if (random->bounded(2))
        text.prepend('-');
    return text;
}

// Strings together up to 11 pieces of a command letter and up to seven numbers. The result need
// not be a valid path: the number of values is drawn without regard to the letter, and both
// readers only have to agree on it.
QString pathText(QRandomGenerator* random)
{
    static const char* const letters[] = {"M", "m", "L", "l", "C", "c", "Q", "q", "Z", "z",
                                          "H", "h", "V", "v", "S", "s", "T", "t", "A", "a"};
    // Entries are repeated to weight the draw: a single comma comes up three times in nine. The
    // empty one runs two numbers together, so that "1" and "2" read as "12".
    static const char* const separators[] = {",", ",", ",", " ", "  ", ",,", ", ", "\t", ""};
    QString text;
    const int pieces = random->bounded(12);
    for (int i = 0; i < pieces; ++i) {
        // One piece in ten has no letter; its numbers then carry on the piece before or, at the
        // start of the text, stand before any command.
        if (random->bounded(10) != 0)
            text += QString::fromLatin1(pick(random, letters));
        if (random->bounded(8) == 0)
            text += ' ';
        const int numbers = random->bounded(8);
        for (int n = 0; n < numbers; ++n) {
            // Trimmed so that the separator drawn next decides what stands behind the number.
            text += numberText(random).trimmed();
            text += QString::fromLatin1(pick(random, separators));
        }
        if (random->bounded(2))
            text += ' ';
    }
    return text;
}

// Paths for the writer whose coordinates are all finite, at most about 1e9 in size, and mixed so
// that short, long and tied decimals occur in one text.
QPainterPath writtenPath(QRandomGenerator* random)
{
    auto coordinate = [random] {
        switch (random->bounded(4)) {
        case 0:
            // The cast is needed: all returns of the lambda must deduce the same type, and the
            // bare difference is an int.
            return double(random->bounded(2001) - 1000);
        case 1:
            return random->bounded(2e4) - 1e4;
        case 2:
            // Up to 0.01 in size, scaled by 1e-5 to 1e11: from values that are written as zero up
            // to about 1e9.
            return (random->bounded(2e-2) - 1e-2) * std::pow(10.0, random->bounded(-5, 12));
        default:
            // Multiples of 1/8 up to 25000 in size. The odd ones, such as 0.125, lie exactly
            // halfway between two hundredths.
            return (random->bounded(400001) - 200000) / 8.0;
        }
    };
    return randomPath(random, random->bounded(30),
                      [&] { return QPointF(coordinate(), coordinate()); });
}

// A double of every kind: random bits (NaNs, infinities, subnormals, huge),
// two-decimal ties (odd multiples of 1/8), their neighbours, hundredths.
double anyDouble(QRandomGenerator* random)
{
    // Each case has the same chance of one in eight; default stands for 7.
    switch (random->bounded(8)) {
    case 0: {
        // Most random bit patterns are huge numbers that take Qt long to write.
        if (random->bounded(8) != 0)
            return (random->bounded(2.0) - 1.0) * std::pow(2.0, random->bounded(50, 70));
        // Reached by about one call in 64. The bits are copied with memcpy, since reading the
        // integer through a double pointer would be undefined behaviour.
        const quint64 raw = random->generate64();
        double value = 0;
        std::memcpy(&value, &raw, sizeof(double));
        return value;
    }
    case 1:
        // The numerator is odd, from -1999999 to 1999999: a draw of 1000000 gives 1 / 8 = 0.125,
        // halfway between 0.12 and 0.13. Division by 8 is exact, so the tie is a true one.
        return (2 * double(random->bounded(2000000)) - 1999999) / 8.0;
    case 2: {
        const double tie = (2 * double(random->bounded(2000000)) - 1999999) / 8.0;
        // One representable step off the tie, up or down, the nearer hundredth must win: the
        // double just below 0.125 gives 0.12, while 0.125 itself gives 0.13.
        return std::nextafter(tie, random->bounded(2) ? 1e300 : -1e300);
    }
    case 3:
        // Hundredths up to 1e8 in size. The range of 2e10 values does not fit 32 bits, hence the
        // remainder of a 64-bit draw.
        return (double(random->generate64() % 20000000001ULL) - 1e10) / 100.0;
    case 4:
        // Steps of 0.005 from -50 to 50. Most of the odd steps have no exact double, so the stored
        // value decides the rounding: 0.005 lies just above its decimal and gives 0.01, 0.995 just
        // below and gives 0.99.
        return (double(random->bounded(20001)) - 1e4) / 200.0;
    case 5:
        return (random->bounded(2.0) - 1.0) * std::pow(2.0, random->bounded(-80, 80));
    case 6:
        // Less than a hundredth or just that: results around zero, where the sign must come out
        // right as well.
        return (random->bounded(2.0) - 1.0) * 0.01;
    default:
        // Spans 2^53, from which on doubles have no fraction; at 2^45 they still lie 1/128 apart.
        return (random->bounded(2.0) - 1.0) * std::pow(2.0, random->bounded(45, 60));
    }
}

} // namespace

// Qt Test runs each private slot; one ending in _data only fills the rows for the slot named
// without that ending. The slots that generate their input seed a generator of their own with a
// fixed number, so a failure comes back on the next run and does not depend on which slots ran
// before. Changing the order or number of draws changes all the input that follows.
class TestLiteralForms : public QObject
{
    Q_OBJECT

private slots:
    void realToStr_data();
    void realToStr();
    void realToStrGenerated();
    void numberAndPoint_data();
    void numberAndPoint();
    void numberAndPointGenerated();
    void pointsAndSize_data();
    void pointsAndSize();
    void pointsAndSizeGenerated();
    void pathGenerated();
    void pathTextGenerated();
    void pathOfWriterText();
    void pathOfMutatedWriterText();
    void pathOfLongText();
};

// The expected texts round the value the double really holds, with exact ties going away from
// zero: 0.125 is a tie and gives 0.13, while 2.675 is stored slightly below its decimal and gives
// 2.67.
void TestLiteralForms::realToStr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("3") << 3.0 << "3.00";
    QTest::newRow("0.125") << 0.125 << "0.13";
    QTest::newRow("-0.125") << -0.125 << "-0.13";
    QTest::newRow("0.375") << 0.375 << "0.38";
    QTest::newRow("2.675") << 2.675 << "2.67";
    QTest::newRow("1.005") << 1.005 << "1.00";
    QTest::newRow("0.005") << 0.005 << "0.01";
    QTest::newRow("0.995") << 0.995 << "0.99";
    QTest::newRow("0.0") << 0.0 << "0.00";
    // Negative zero loses its sign, but a negative value that is merely rounded to zero keeps it,
    // as the next rows show.
    QTest::newRow("-0.0") << -0.0 << "0.00";
    QTest::newRow("-0.004") << -0.004 << "-0.00";
    QTest::newRow("-0.005") << -0.005 << "-0.01";
    QTest::newRow("-4.9e-324") << -4.9e-324 << "-0.00";
    QTest::newRow("nan") << nan << "nan";
    // NaN is written without a sign, unlike infinity.
    QTest::newRow("-nan") << -nan << "nan";
    QTest::newRow("inf") << inf << "inf";
    QTest::newRow("-inf") << -inf << "-inf";
    QTest::newRow("1e20") << 1e20 << "100000000000000000000.00";
    // Whole numbers on both sides of 2^53, the end of the range in which a double holds every
    // integer.
    QTest::newRow("2^53 - 1") << 9007199254740991.0 << "9007199254740991.00";
    QTest::newRow("-2^53 + 1") << -9007199254740991.0 << "-9007199254740991.00";
    QTest::newRow("2^53") << 9007199254740992.0 << "9007199254740992.00";
    // Between 2^51 and 2^52 doubles lie 0.5 apart, so one half is the only fraction left there.
    QTest::newRow("2^51 + 0.5") << 2251799813685248.5 << "2251799813685248.50";
    QTest::newRow("1234567.891") << 1234567.891 << "1234567.89";
    // The text has 301 digits before the point, so Qt supplies it here.
    QTest::newRow("1e300") << 1e300 << QString::number(1e300, 'f', 2);
}

void TestLiteralForms::realToStr()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // Both the literal form and the direct one, so that a change in Qt shows.
    QCOMPARE(literalRealToStr(value), text);
    // QCOMPARE leaves the slot when it fails, so this line is reached only if Qt itself still
    // gives the text; a failure here is RealToStr's own.
    QCOMPARE(COMStringConversions::RealToStr(value), text);
}

void TestLiteralForms::realToStrGenerated()
{
    QRandomGenerator random(20240601);
    for (int i = 0; i < 1000000; ++i) {
        const double value = anyDouble(&random);
        const QString expected = literalRealToStr(value);
        // The message is built only on a mismatch, which matters over a million values, and gives
        // the value's bits because a decimal form could hide which double it was.
        if (COMStringConversions::RealToStr(value) != expected)
            QFAIL(qPrintable(bits(value) + " should give " + expected));
    }
}

// The rows have no expected value, since the test takes it from literalPoint. They cover missing
// parts, signed zeros, overflow and underflow, spellings of NaN and infinity, hexadecimal,
// unfinished exponents, non-ASCII blanks, minus signs and digits, and 15 digits next to 16.
void TestLiteralForms::numberAndPoint_data()
{
    QTest::addColumn<QString>("text");

    static const char16_t* const texts[] = {u"",
                                            u" ",
                                            u",",
                                            u",,",
                                            u"1",
                                            u"1,2",
                                            u"1,2 ",
                                            u" 1 , 2 ",
                                            u"-0",
                                            u"-0,-0.00",
                                            u"+1,+2",
                                            u"1e999,-1e999",
                                            u"1e-999,-1e-999",
                                            u"nan,inf",
                                            u"-nan,+nan",
                                            u"NaN,Inf",
                                            u"0x10,0X10",
                                            u".5,5.",
                                            u"-.5,-5.",
                                            u".,-",
                                            u"1e3,1E-3",
                                            u"1e+3,1e",
                                            u"\u00a01,2\u00a0",
                                            u"\u22121,\u22122",
                                            u"1\u0661,2",
                                            u"123456789012345,1234567890123456",
                                            u"0.000000000000001,0.00000000000001",
                                            u"4.9e-324,2.4e-324",
                                            u"1.7976931348623157e308,1.7976931348623159e308",
                                            u"1,2,3",
                                            u"a,b",
                                            u"\t\n1\r,\v2\f"};
    for (const char16_t* text : texts) {
        const QString string = QString::fromUtf16(text);
        QString name;
        for (const QChar c : string)
            name += c.unicode() >= 0x20 && c.unicode() < 0x7f
                        ? QString(c)
                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        QTest::newRow(qPrintable(name)) << string;
    }
}

void TestLiteralForms::numberAndPoint()
{
    QFETCH(QString, text);
    const QPointF expected = literalPoint(text);
    const QPointF point = GetPoint(text);
    // QCOMPARE would not do: it compares doubles fuzzily and takes -0.0 for 0.0. Checking x and y
    // separately shows which of them is off.
    QVERIFY2(sameBits(point.x(), expected.x()), qPrintable(bits(point.x())));
    QVERIFY2(sameBits(point.y(), expected.y()), qPrintable(bits(point.y())));
}

void TestLiteralForms::numberAndPointGenerated()
{
    QRandomGenerator random(31415);
    for (int i = 0; i < 300000; ++i) {
        QString text;
        // Takes the three forms in turn, 100000 texts each: a number alone, a pair, and a pair of
        // 15-digit numbers.
        switch (i % 3) {
        case 0:
            text = numberText(&random);
            break;
        case 1:
            text = numberText(&random) + ',' + numberText(&random);
            break;
        default:
            // The blank at the end makes the reader cope with something behind the last digit.
            text = fifteenDigits(&random) + ',' + fifteenDigits(&random) + ' ';
            break;
        }
        const QPointF expected = literalPoint(text);
        const QPointF point = GetPoint(text);
        if (!samePoint(point, expected))
            QFAIL(qPrintable(QString("'%1' gives %2, %3 instead of %4, %5")
                                 .arg(text, bits(point.x()), bits(point.y()), bits(expected.x()),
                                      bits(expected.y()))));
    }
}

namespace {

// The list's own == would compare the points with QPointF's fuzzy one. Lists of different length
// differ at once, which also keeps b.at(i) in range.
bool samePoints(const QList<QPointF>& a, const QList<QPointF>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!samePoint(a.at(i), b.at(i)))
            return false;
    return true;
}

// QSizeF's == is fuzzy too, hence the comparison by bits.
bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return sameBits(a.width(), b.width()) && sameBits(a.height(), b.height());
}

// GetPoints and GetSize against the split at \s+ and the exact match of four
// numbers that they replace, with the failing text.
QString pointsAndSizeDiffer(const QString& text)
{
    // The first reader that differs is reported; GetSize is not tried once GetPoints has failed.
    if (!samePoints(GetPoints(text), literalPoints(text)))
        return QStringLiteral("GetPoints('%1')").arg(show(text));
    if (!sameSize(GetSize(text), literalSize(text)))
        return QStringLiteral("GetSize('%1')").arg(show(text));
    // Empty stands for agreement. The callers test just that, so a message for a difference must
    // never be empty.
    return QString();
}

} // namespace

void TestLiteralForms::pointsAndSize_data()
{
    QTest::addColumn<QString>("text");

    // Blanks are QChar::isSpace (no-break and em spaces, U+0085 included) and
    // digits QChar::isDigit (Arabic-Indic digits match, then read as 0).
    static const char16_t* const texts[] = {u"",
                                            u" \t\n\r\v\f",
                                            u"0 0 100 50",
                                            u" 10 20 110 70 ",
                                            u"0\u00a00\u2003100\u008550",
                                            u"0 0 \u0661\u0662 1",
                                            u"0 0 1e3 1E-1",
                                            u"0 0 1e+3 1",
                                            u"0 0 1e 1",
                                            u"0 0 .5 5.",
                                            u"0 0 . 1",
                                            u"0 0 - 1",
                                            u"-0 -0 -.5 -5.e-2",
                                            u"0 0 1..5 1",
                                            u"0,0,100,50",
                                            u"0 0 100",
                                            u"0 0 100 50 7",
                                            u"0 0 100 50x",
                                            u"1,2 3,4\u00a05,6",
                                            u"1,2\u20283,4",
                                            u"\u0661,\u0662 nan,inf"};
    for (const char16_t* text : texts) {
        const QString string = QString::fromUtf16(text);
        QString name;
        for (const QChar c : string)
            name += c.unicode() >= 0x20 && c.unicode() < 0x7f
                        ? QString(c)
                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        QTest::newRow(qPrintable(name)) << string;
    }
}

void TestLiteralForms::pointsAndSize()
{
    QFETCH(QString, text);
    const QString differ = pointsAndSizeDiffer(text);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

void TestLiteralForms::pointsAndSizeGenerated()
{
    // Four to six pieces: numbers, points and stray characters between blanks
    // of every kind, so that about a fifth of the texts are four numbers.
    static const char16_t separators[] = {u' ',      u'\t',     u'\n', u'\u00a0',
                                          u'\u2003', u'\u0085', u',',  u'x'};
    QRandomGenerator random(26535);
    for (int i = 0; i < 100000; ++i) {
        QString text;
        const int pieces = 4 + random.bounded(3);
        for (int k = 0; k < pieces; ++k) {
            // One or two separators stand before every piece but the first, which gets them one
            // time in four. The first piece draws from the first six entries only, so the comma
            // and the x must stay last in the table, behind the blanks.
            if (k > 0 || random.bounded(4) == 0)
                for (int n = 1 + random.bounded(2); n > 0; --n)
                    text += QChar(separators[random.bounded(k == 0 ? 6 : 8)]);
            // Half of the pieces are plain numbers, as default takes two of the four draws; a
            // quarter have 15 digits and a quarter are points.
            switch (random.bounded(4)) {
            case 0:
                text += fifteenDigits(&random);
                break;
            case 1:
                text += numberText(&random) + ',' + numberText(&random);
                break;
            default:
                text += numberText(&random);
                break;
            }
        }
        const QString differ = pointsAndSizeDiffer(text);
        if (!differ.isEmpty())
            QFAIL(qPrintable(differ));
    }
}

void TestLiteralForms::pathTextGenerated()
{
    // The writer appends its numbers straight into the text; the Part's form
    // builds one QString per number and joins the entries.
    QRandomGenerator random(14142);
    for (int i = 0; i < 5000; ++i) {
        // Odd rounds use coordinates of ordinary size, even ones anyDouble's extremes.
        const QPainterPath path =
            i % 2 ? writtenPath(&random) : randomPath(&random, random.bounded(30), [&random] {
                double x = anyDouble(&random);
                double y = anyDouble(&random);
                // QPainterPath refuses points that are not finite, so these are replaced, by
                // values that still test the rounding.
                return QPointF(qIsFinite(x) ? x : 0.125, qIsFinite(y) ? y : -0.005);
            });
        const QString expected = literalPathText(path);
        const QString text = GetPath(path);
        if (text != expected)
            QFAIL(qPrintable(show(text) + " should be " + show(expected)));
    }
}

void TestLiteralForms::pathGenerated()
{
    // Generated numbers may overflow, and QPainterPath warns about each point that is not finite;
    // the empty handler drops these messages. The old one must be put back on every way out of the
    // slot.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QRandomGenerator random(27182);
    for (int i = 0; i < 50000; ++i) {
        const QString text = pathText(&random);
        if (!samePath(GetPath(text), literalPath(text))) {
            // QFAIL returns from the slot, so the handler has to be restored before it.
            qInstallMessageHandler(previous);
            QFAIL(qPrintable("differs on '" + text + "'"));
        }
    }
    qInstallMessageHandler(previous);
}

// GetPath is used both ways here: given a path it writes text, given text it reads a path. The two
// readers are compared with each other and not with the path first drawn, which two decimals
// cannot hold exactly.
void TestLiteralForms::pathOfWriterText()
{
    QRandomGenerator random(16180);
    for (int i = 0; i < 5000; ++i) {
        const QString text = GetPath(writtenPath(&random));
        QVERIFY2(samePath(GetPath(text), literalPath(text)), qPrintable(show(text)));
    }
}

void TestLiteralForms::pathOfMutatedWriterText()
{
    // Writer text with a few characters changed: pieces that nearly have the
    // writer's form, where a reader that takes that form apart by itself must
    // still give what the literal form gives.
    static const char16_t* const changes[] = {
        u" ",   u"  ",  u",", u",,", u"\t", u".",     u"-",
        u"--",  u"0",   u"9", u"e",  u"E3", u"e-400", u"1234567890123456",
        u"00",  u"M",   u"m", u"L",  u"C",  u"c",     u"Q",
        u"q",   u"Z",   u"H", u"A",  u"x",  u"+",     u"\u00a0",
        u"nan", u"inf", u""};
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QRandomGenerator random(5772);
    for (int i = 0; i < 20000; ++i) {
        QString text = GetPath(writtenPath(&random));
        const int edits = 1 + random.bounded(3);
        for (int e = 0; e < edits; ++e) {
            // The position may be the end of the text, so a change can also be appended; for an
            // empty text it is 0.
            const int at = random.bounded(text.size() + 1);
            // Two times in three nothing is removed and the change is a pure insertion. Otherwise
            // up to two characters go, but no more than are left: at position 9 of 10, at most
            // one.
            const int removed =
                random.bounded(3) == 0 ? qMin(random.bounded(3), text.size() - at) : 0;
            // With the empty change this is a deletion or, if nothing is removed, no edit at all.
            text.replace(at, removed, QString::fromUtf16(pick(&random, changes)));
        }
        if (!samePath(GetPath(text), literalPath(text))) {
            qInstallMessageHandler(previous);
            QFAIL(qPrintable("differs on '" + show(text) + "'"));
        }
    }
    qInstallMessageHandler(previous);
}

void TestLiteralForms::pathOfLongText()
{
    QRandomGenerator random(4242);
    QString text;
    // pathText may return an empty text, which just costs another round; the loop ends at a
    // million characters or slightly more.
    while (text.size() < 1000000)
        text += pathText(&random);
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The result is kept so that the handler can be restored before QVERIFY, which returns on
    // failure. The text is too long to be shown.
    const bool same = samePath(GetPath(text), literalPath(text));
    qInstallMessageHandler(previous);
    QVERIFY(same);
}

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// below; without it the program would not link.
QTEST_MAIN(TestLiteralForms)
#include "tst_literalforms.moc"
