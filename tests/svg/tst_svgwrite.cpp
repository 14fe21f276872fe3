// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "generatednumbers.h"
#include "randompath.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>
#include <basic_tools_shared/svg/write/svgwrite.h>

#include <QtTest>

#include <charconv>
#include <cmath>
#include <limits>

using namespace COMSvgWrite;
using COMSvgRead::ReadStatus;

// Values go out through the COMSvgWrite writers and come back through the COMSvgRead readers, and
// the two ends must agree: bit for bit in the shortest form, or as equally written text at a
// chosen precision. The generators in the unnamed namespaces make numbers, paths and styles from
// seeded QRandomGenerator objects. Each random test seeds its own, so tests can run alone or in
// another order with the same data. Tables of golden texts fix the exact spelling where several
// valid ones exist, and samePath() decides whether two paths count as equal. These declarations
// let QFETCH carry the types through the test tables.
Q_DECLARE_METATYPE(COMSvgWrite::WriteOptions)
Q_DECLARE_METATYPE(COMSvgRead::ComputedStyle)
Q_DECLARE_METATYPE(QPainterPath)

// The value writers, each checked by its conformant reader over generated
// values, with golden texts where the format itself is the point.
class TestSvgWrite : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each private slot as a test and first calls the slot of the same name with _data
    // to fill its table. A pair must therefore be renamed together, or the test loses its rows.
    void options();
    void numbers_data();
    void numbers();
    void numbersReadBackExactly();
    void numbersHaveShortestDigits();
    void numbersReadBackAtPrecision();
    void refusals();
    void lists_data();
    void lists();
    void listsReadBack();
    void colors_data();
    void colors();
    void colorsReadBack();
    void transforms_data();
    void transforms();
    void transformsReadBack();
    void paths_data();
    void paths();
    void pathsReadBackExactly();
    void pathsReadBackAtPrecision_data();
    void pathsReadBackAtPrecision();
    void pathsKeepTheirText_data();
    void pathsKeepTheirText();
    void style_data();
    void style();
    void styleReadsBack();
};

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The setter limits the count, as options() checks: 40 digits become 17.
WriteOptions significant(int digits)
{
    WriteOptions options;
    options.setSignificantDigits(digits);
    return options;
}

// A negative count becomes 0 in the setter, so the result rounds to whole numbers at the coarsest.
WriteOptions places(int count)
{
    WriteOptions options;
    options.setDecimalPlaces(count);
    return options;
}

// Doubles of every kind: any finite bit pattern, short decimals as files
// hold them, integers, subnormals, the extremes; either sign.
double randomDouble(QRandomGenerator* random)
{
    double value = 0;
    switch (random->bounded(6)) {
    case 0:
        // One bit pattern in 2048 has all exponent bits set and stands for an infinity or a NaN,
        // so it is drawn again. The sign bit is random already, which is why this case returns
        // without the sign draw at the end.
        do {
            const quint64 raw = random->generate64();
            std::memcpy(&value, &raw, sizeof value);
        } while (!std::isfinite(value));
        return value;
    case 1: {
        // One call a statement: a digest of generated paths must not depend
        // on the compiler's order of operands.
        const double digits = double(random->bounded(2000000));
        // The digits lie below two million and the divisor between 1 and 10^6: 1234567 over 10^3
        // gives 1234.567, a value with a short decimal form.
        value = digits / std::pow(10.0, random->bounded(7));
        break;
    }
    case 2: {
        const double digits = double(random->bounded(100000));
        // This reaches from small integers to about 1e29. Powers above 10^22 have no exact double,
        // so some products need more digits than the factor had.
        value = digits * std::pow(10.0, random->bounded(25));
        break;
    }
    case 3: {
        // Dropping 12 bits leaves 52, which a double holds exactly, so the scaling below is the
        // only thing that sets the magnitude.
        const double mantissa = double(random->generate64() >> 12);
        // The exponent runs from -1074 to -1015. At -1074 the result is a whole multiple of the
        // smallest subnormal, and the larger ones cross into the small normal numbers, so both
        // sides of that border are met.
        value = std::ldexp(mantissa, -1074 + random->bounded(60));
        break;
    }
    case 4: {
        // Among these are the smallest subnormal, the smallest normal number with its neighbour
        // below, and the largest double. 9007199254740993 is 2^53 + 1, which no double holds, so
        // the compiler stores 9007199254740992.
        static const double extremes[] = {0,
                                          5e-324,
                                          2.2250738585072014e-308,
                                          2.225073858507201e-308,
                                          1e300,
                                          1.7976931348623157e308,
                                          1e-7,
                                          0.1,
                                          1e21,
                                          9007199254740993.0,
                                          123456789012345680.0};
        value = pick(random, extremes);
        break;
    }
    default:
        // These are numbers of drawing size, from -1000 to just under 1000, with long fractions
        // that seldom have a short decimal form.
        value = random->generateDouble() * 2000 - 1000;
        break;
    }
    // A zero gets its sign here too, so -0 is among the values and the bitwise checks cover it.
    return random->bounded(2) ? -value : value;
}

// A coordinate as paths hold them: mostly short decimals, some of any kind
// that QPainterPath takes (below 1e128).
double randomCoordinate(QRandomGenerator* random)
{
    // Drawing again until the size is below 1e100 keeps a wide margin under the path's limit.
    // Callers compute control points from sums and differences of these coordinates, and those
    // must stay within the limit as well.
    for (;;) {
        double value;
        // One draw in three takes a number of any kind. The others are decimals with at most three
        // places, such as -1234 over 10^2, which is -12.34.
        if (random->bounded(3) == 0) {
            value = randomDouble(random);
        } else {
            const double digits = double(random->bounded(20001) - 10000);
            value = digits / std::pow(10.0, random->bounded(4));
        }
        if (std::fabs(value) < 1e100)
            return value;
    }
}

// The elements a reader can make of the path: a move that a move follows is
// replaced by it (QPainterPath::moveTo), and a line to the point it starts
// at is dropped (QPainterPath::lineTo), as the writer leaves them out; at a
// precision, a line to a point written as the one it starts at.
template <typename SamePoint>
QVector<QPainterPath::Element> readable(const QPainterPath& path, SamePoint samePoint)
{
    QVector<QPainterPath::Element> elements;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        // The earlier move goes and the later one is appended below: moves to (0, 0) and (5, 5)
        // followed by a line leave the move to (5, 5) and the line.
        if (e.isMoveTo() && !elements.isEmpty() && elements.last().isMoveTo())
            elements.removeLast();
        // The comparison is with the last element kept, so a run of lines to one point shrinks to
        // nothing after the first. After a cubic the last element is its end point, so a line that
        // follows a curve is judged correctly too.
        if (e.isLineTo() && !elements.isEmpty() && samePoint(elements.last(), e))
            continue;
        elements.append(e);
    }
    return elements;
}

// Whether the reading of `read` gives back `original`: each element the same
// bits, zeros of either sign alike (or, with options at a precision, each number written as the
// original's is), a cubic whose control points lie on its ends also as the
// line that the writer writes for it.
bool samePath(const QPainterPath& given, const QPainterPath& read, QString* why,
              const std::optional<WriteOptions>& precision = std::nullopt)
{
    // At a precision two numbers are the same when they are written alike: with two places 0.119
    // and 0.121 both give .12. Comparing the doubles would fail here, because rounding has already
    // changed them.
    const auto same = [&precision](double a, double b) {
        // The path reader adds each number to a coordinate: zeros come back
        // without their sign.
        return !precision ? sameBits(a, b) || (a == 0 && b == 0)
                          : writeNumber(a, *precision) == writeNumber(b, *precision);
    };
    const auto samePoint = [&](const QPainterPath::Element& a, const QPainterPath::Element& b) {
        return same(a.x, b.x) && same(a.y, b.y);
    };
    // Only the given path is reduced. The read path is compared as it stands, so an element too
    // many from the reader shows up as a difference.
    const QVector<QPainterPath::Element> original =
        readable(given, [&](const QPainterPath::Element& a, const QPainterPath::Element& b) {
            return precision ? samePoint(a, b) : a.x == b.x && a.y == b.y;
        });
    // i walks the original and j the read path. They part where a cubic, three elements in the
    // original, was read back as one line element.
    int j = 0;
    for (int i = 0; i < original.size(); ++i, ++j) {
        const QPainterPath::Element& e = original.at(i);
        // The read path may be shorter, and elementAt() needs a valid index, so the end is checked
        // before the element is taken.
        if (j >= read.elementCount()) {
            *why = QStringLiteral("read back ends at element %1").arg(j);
            return false;
        }
        const QPainterPath::Element& r = read.elementAt(j);
        // A cubic is stored as a CurveToElement with the first control point, then two data
        // elements with the second control point and the end. Its start is the element before it,
        // which exists because a path opens with a move.
        if (e.type == QPainterPath::CurveToElement && r.type == QPainterPath::LineToElement) {
            const QPainterPath::Element& start = original.at(i - 1);
            const QPainterPath::Element& c2 = original.at(i + 1);
            const QPainterPath::Element& end = original.at(i + 2);
            // When each control point lies on the start or the end, the curve stays on the
            // straight segment between them, so a line draws the same shape. Any other cubic read
            // as a line is a failure.
            const bool line = (samePoint(e, start) || samePoint(e, end)) &&
                              (samePoint(c2, start) || samePoint(c2, end));
            if (!line || !samePoint(end, r)) {
                *why = QStringLiteral("cubic %1 read as a line that it is not").arg(i);
                return false;
            }
            // Together with the loop's own step this passes the three elements of the cubic, while
            // j moves on by the single line.
            i += 2;
            continue;
        }
        // A cubic read as a cubic also comes here. Its two data elements are then compared in the
        // next two rounds like any other point.
        if (e.type != r.type || !samePoint(e, r)) {
            *why = QStringLiteral("element %1: %2 (%3, %4) read as %5 (%6, %7)")
                       .arg(i)
                       .arg(e.type)
                       .arg(bits(e.x), bits(e.y))
                       .arg(r.type)
                       .arg(bits(r.x), bits(r.y));
            return false;
        }
    }
    // j has counted the elements that were matched, so a difference here means that the reader
    // made additional ones at the end.
    if (j != read.elementCount()) {
        *why = QStringLiteral("read back has %1 elements, not %2").arg(read.elementCount()).arg(j);
        return false;
    }
    return true;
}

// Paths with what the short commands need: lines that keep a coordinate,
// smooth curves, quadratics as the reader makes them, cubics that are lines,
// subpaths that end at their start; and SVG's own data read into a path.
QPainterPath shortCommandPath(QRandomGenerator* random)
{
    QPainterPath path;
    // The start's x has its own statement because the order in which arguments are evaluated is
    // open. With one draw left in the call below, x is the first number with every compiler.
    const double startX = randomCoordinate(random);
    path.moveTo(startX, randomCoordinate(random));
    const int count = 1 + random->bounded(12);
    for (int i = 0; i < count; ++i) {
        // The cases below build on the point where the new segment starts, so it is taken before
        // any of them changes the path.
        const QPointF current = path.currentPosition();
        const double x = randomCoordinate(random);
        const double y = randomCoordinate(random);
        switch (random->bounded(9)) {
        case 0:
            // The line keeps y, so it can be written with H or h and a single number.
            path.lineTo(x, current.y());
            break;
        case 1:
            // The line keeps x, which suits V or v.
            path.lineTo(current.x(), y);
            break;
        case 2:
            // The first control point is the start and the second the end, so the writer may turn
            // this cubic into a line.
            path.cubicTo(current, QPointF(x, y), QPointF(x, y));
            break;
        case 3:
            // The control points are swapped here: the first lies on the end and the second on the
            // start. The curve still stays on the segment, so samePath() accepts a line for it
            // too.
            path.cubicTo(QPointF(x, y), current, QPointF(x, y));
            break;
        case 4: {
            // The reader's cubic of a quadratic, from its own formula.
            const double qx = randomCoordinate(random), qy = randomCoordinate(random);
            // With a start of 0, a quadratic control point of 15 and an end of 30, the cubic's
            // control points are 0 + 2 * 15 / 3 = 10 and 30 + 2 * -15 / 3 = 20. The order of
            // operations matters, because the writer can use Q only where the reader would compute
            // the same bits again.
            path.cubicTo(current.x() + 2 * (qx - current.x()) / 3,
                         current.y() + 2 * (qy - current.y()) / 3, x + 2 * (qx - x) / 3,
                         y + 2 * (qy - y) / 3, x, y);
            break;
        }
        case 5: {
            const double qx = randomCoordinate(random), qy = randomCoordinate(random);
            // Qt converts the quadratic by its own arithmetic, whose rounding can differ from the
            // formula above in the last bits. Such a curve must come back exact even where it
            // cannot be written as Q.
            path.quadTo(qx, qy, x, y);
            break;
        }
        case 6:
            // A segment drawn after this starts a new subpath at the point where the closed one
            // began, with a move that QPainterPath adds by itself.
            path.closeSubpath();
            break;
        case 7:
            // A move may also be the last element, with nothing drawn after it. samePath() still
            // expects it in the path read back.
            path.moveTo(x, y);
            break;
        default: {
            // The four numbers are drawn into an array first, which fixes their order. Drawn as
            // arguments of cubicTo() they could come in a different order from one compiler to the
            // next.
            double c[4];
            for (double& coordinate : c)
                coordinate = randomCoordinate(random);
            path.cubicTo(c[0], c[1], c[2], c[3], x, y);
            break;
        }
        }
    }
    return path;
}

// A path of up to 30 segments with coordinates of every kind below 1e9.
// addRect's sides of 2.5 stay above qFuzzyCompare's 1e-12 of the
// coordinates, which Qt's own calls would drop.
QPainterPath coordinatePath(QRandomGenerator* random)
{
    return randomPath(random, 1 + random->bounded(30), [random] {
        // fmod is exact and keeps the sign, and it leaves values below 1e9 as they are:
        // 1234567890.5 becomes 234567890.5. Here too x is drawn before y in a statement of its
        // own.
        const double x = std::fmod(randomCoordinate(random), 1e9);
        return QPointF(x, std::fmod(randomCoordinate(random), 1e9));
    });
}

QString svgPathText(QRandomGenerator* random)
{
    // Each letter is there in both cases, absolute and relative. Since they follow each other in
    // random order, S and T also come where no curve precedes them, and then their reflected
    // control point is the current point.
    static const char* const commands[] = {"M", "m", "L", "l", "H", "h", "V", "v", "C", "c",
                                           "S", "s", "Q", "q", "T", "t", "A", "a", "Z", "z"};
    const auto number = [random] {
        // The numbers run from -100 to 100 in steps of a tenth, so relative commands add up values
        // that are not exact in binary.
        return QString::number(double(random->bounded(2001) - 1000) / 10);
    };
    // Each number its own statement: the operands of + are taken in the
    // compiler's order.
    QString text = QStringLiteral("M") + number();
    text += QLatin1Char(' ') + number();
    const int count = random->bounded(15);
    for (int i = 0; i < count; ++i) {
        const QString command = QLatin1String(pick(random, commands));
        text += command;
        const QChar lower = command.at(0).toLower();
        // z takes no number, h and v take one, and m, l and t take a point of two. The lines below
        // raise this to six for a cubic and four for s and q.
        int numbers = lower == 'z' ? 0 : lower == 'h' || lower == 'v' ? 1 : 2;
        if (lower == 'c')
            numbers = 6;
        else if (lower == 's' || lower == 'q')
            numbers = 4;
        for (int n = 0; n < numbers; ++n)
            text += QLatin1Char(' ') + number();
        if (lower == 'a') {
            text += QStringLiteral(" 0 1 0 ") + number();
            for (int n = 0; n < 2; ++n)
                text += QLatin1Char(' ') + number();
        }
    }
    return text;
}

} // namespace

void TestSvgWrite::options()
{
    WriteOptions options;
    QCOMPARE(options.precisionKind(), WriteOptions::Precision::ShortestRoundTrip);
    // Changing the copy must leave the first object as it was, which is checked again after the
    // setter.
    WriteOptions copy = options;
    copy.setSignificantDigits(40);
    // Seventeen significant digits are enough to tell any two doubles apart, so a larger request
    // is cut to that.
    QCOMPARE(copy.precision(), 17);
    QCOMPARE(options.precisionKind(), WriteOptions::Precision::ShortestRoundTrip);
    QVERIFY(copy != options);
    copy.setDecimalPlaces(-3);
    QCOMPARE(copy.precisionKind(), WriteOptions::Precision::DecimalPlaces);
    QCOMPARE(copy.precision(), 0);
    // The precision set before must leave no trace: after going back to the default kind, the copy
    // equals an object that was never changed.
    copy.setShortestRoundTrip();
    QVERIFY(copy == options);
}

void TestSvgWrite::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<WriteOptions>("options");
    QTest::addColumn<QString>("expected");
    const WriteOptions shortest;
    QTest::newRow("0") << 0.0 << shortest << "0";
    // The shortest form must give back the same bits, so the sign of a negative zero is kept. At a
    // precision exactness is not asked for, and the row below drops the sign.
    QTest::newRow("-0") << -0.0 << shortest << "-0";
    QTest::newRow("-0 at a precision") << -0.0 << places(2) << "0";
    QTest::newRow(".5") << 0.5 << shortest << ".5";
    QTest::newRow("-.5") << -0.5 << shortest << "-.5";
    QTest::newRow("100") << 100.0 << shortest << "100";
    // The exponent only where it is shorter; the plain form wins ties.
    QTest::newRow("1e3") << 1000.0 << shortest << "1e3";
    // 1200 and 12e2 both take four characters, so the plain form stays. At 12000 the exponent form
    // needs four against five and wins.
    QTest::newRow("1200") << 1200.0 << shortest << "1200";
    QTest::newRow("12e3") << 12000.0 << shortest << "12e3";
    QTest::newRow(".001") << 0.001 << shortest << ".001";
    // .0001 takes five characters and 1e-4 four, while .001 and 1e-3 in the row above are equally
    // long.
    QTest::newRow("1e-4") << 0.0001 << shortest << "1e-4";
    // The exponent counts from the last digit, so no point is needed: 15e-8 is one character
    // shorter than 1.5e-7.
    QTest::newRow("15e-8") << 1.5e-7 << shortest << "15e-8";
    QTest::newRow("-25e-6") << -2.5e-5 << shortest << "-25e-6";
    QTest::newRow("1e300") << 1e300 << shortest << "1e300";
    // Seventeen digits stand before the exponent, so it falls from 308 to 308 - 16 = 292.
    QTest::newRow("largest") << 1.7976931348623157e308 << shortest << "17976931348623157e292";
    QTest::newRow("subnormal") << 5e-324 << shortest << "5e-324";
    QTest::newRow(".1+.2") << 0.1 + 0.2 << shortest << ".30000000000000004";
    QTest::newRow("123.456") << 123.456 << shortest << "123.456";
    QTest::newRow("3 digits 1234.5678") << 1234.5678 << significant(3) << "1230";
    // Rounding 999.5 to three digits carries into a fourth place and gives 1000, which is then
    // shortened like any other number.
    QTest::newRow("3 digits 999.5") << 999.5 << significant(3) << "1e3";
    QTest::newRow("3 digits .000123456") << 0.000123456 << significant(3) << "123e-6";
    // A precision is an upper limit, so no zeros are added to a value that needs fewer digits.
    QTest::newRow("3 digits 2.5 (exact)") << 2.5 << significant(3) << "2.5";
    QTest::newRow("2 places 3.14159") << 3.14159 << places(2) << "3.14";
    // The value rounds to zero from below, and the minus sign must go with the digits.
    QTest::newRow("2 places -.004") << -0.004 << places(2) << "0";
    // The double nearest to .005 lies slightly above it, so this is not a tie and rounds up.
    QTest::newRow("2 places .005") << 0.005 << places(2) << ".01";
    QTest::newRow("2 places 1e20") << 1e20 << places(2) << "1e20";
    // 2.5 is exact in binary and a true tie, which goes to the even neighbour 2.
    QTest::newRow("0 places 2.5") << 2.5 << places(0) << "2";
    QTest::newRow("0 places -2.7") << -2.7 << places(0) << "-3";
    // Rounding up would pass the largest double.
    QTest::newRow("1 digit of the largest")
        << -1.7976931348623157e308 << significant(1) << "-1e308";
}

void TestSvgWrite::numbers()
{
    QFETCH(double, value);
    QFETCH(WriteOptions, options);
    QFETCH(QString, expected);
    QCOMPARE(writeNumber(value, options), expected);
}

void TestSvgWrite::numbersReadBackExactly()
{
    // The fixed seed makes a failure come back with the same values on the next run.
    QRandomGenerator random(27);
    for (int i = 0; i < 200000; ++i) {
        const double value = randomDouble(&random);
        const QString text = writeNumber(value);
        ReadStatus status;
        const std::optional<double> read = COMSvgRead::readNumber(text, &status);
        QVERIFY2(read && status.ok, qPrintable(text));
        // Comparing bits also tells -0 from 0, which == would take as equal.
        QVERIFY2(sameBits(*read, value), qPrintable(text + QLatin1String(" of ") + bits(value)));
        // Never longer than std::to_chars's shortest form.
        char buffer[64];
        // std::to_chars writes no terminating zero, so the length comes from the returned pointer.
        // It gives 0.5 for a half, where the writer's .5 is one character shorter.
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        QVERIFY2(text.size() <= end - buffer, qPrintable(text));
    }
}

namespace {

// The significant digits of a number's text, without sign, point, exponent
// and the zeros before the first and after the last nonzero digit.
QByteArray significantDigits(const char* begin, const char* end)
{
    // Only the digits count, so texts of different layout can be compared: 12e3 and 1.2e+04 both
    // give 12.
    QByteArray digits;
    for (const char* p = begin; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && !(digits.isEmpty() && *p == '0'))
            digits += *p;
    // Whether a zero is a trailing one is known only at the end, so inner zeros such as the one in
    // 1203 are kept in the loop and the last ones come off here.
    while (digits.endsWith('0'))
        digits.chop(1);
    return digits;
}

} // namespace

// The writer finds most shortest forms without std::to_chars: they must be the
// very digits std::to_chars gives, also where its quick form ends (digits
// that end at every number of places, 2^50 times a power of ten, and the
// neighbours of each).
void TestSvgWrite::numbersHaveShortestDigits()
{
    QRandomGenerator random(28);
    QVector<double> values;
    for (int places = 0; places <= 24; ++places) {
        const double scale = std::pow(10.0, places);
        for (int i = 0; i < 2000; ++i) {
            // The shift of 11 to 60 bits leaves integers of at most 53 down to 4 bits. Each is
            // exact as a double, and together they give digit strings of many lengths.
            const double digits = double(random.generate64() >> (11 + random.bounded(50)));
            // The second value steps down from 2^50 over the power of ten, to meet the border of
            // the quick form at each number of places.
            values << digits / scale << std::ldexp(1.0, 50) / scale - double(i) / scale;
        }
    }
    for (int i = 0; i < 20000; ++i)
        values << randomDouble(&random);
    for (const double base : QVector<double>(values)) {
        // A value next to one with a short form usually needs many more digits. A quick form that
        // settles for the nearby short number would give the wrong double, and that shows here.
        for (const double value :
             {base, std::nextafter(base, 0.0), std::nextafter(base, HUGE_VAL)}) {
            // The step toward zero from the smallest subnormal gives 0, which has no significant
            // digits, and the step up from the largest double gives infinity, which the writer
            // refuses.
            if (value == 0 || !std::isfinite(value))
                continue;
            const QByteArray text = writeNumber(value).toLatin1();
            char buffer[64];
            // Scientific form holds just the shortest digits. A large integer written plainly may
            // also fill the places before the point with digits that are not needed.
            const char* end =
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                    .ptr;
            QCOMPARE(significantDigits(text.cbegin(), text.cend()), significantDigits(buffer, end));
            double read = 0;
            // The standard library reads the text here, so the result does not depend on
            // COMSvgRead.
            std::from_chars(text.cbegin(), text.cend(), read);
            QVERIFY2(sameBits(read, value), text.constData());
        }
    }
}

void TestSvgWrite::numbersReadBackAtPrecision()
{
    QRandomGenerator random(28);
    for (int i = 0; i < 100000; ++i) {
        const double value = randomDouble(&random);
        const bool digits = random.bounded(2) == 0;
        // Significant digits run from 1 to 17 and decimal places from 0 to 20, both including
        // their lowest setting.
        const int precision = digits ? 1 + random.bounded(17) : random.bounded(21);
        const WriteOptions options = digits ? significant(precision) : places(precision);
        const QString text = writeNumber(value, options);
        const std::optional<double> read = COMSvgRead::readNumber(text);
        QVERIFY2(read, qPrintable(text));
        // Half a unit of the last place kept, and a rounding of the read.
        const double unit =
            digits ? std::pow(10.0, std::floor(std::log10(std::fabs(value))) - precision + 1)
                   : std::pow(10.0, -precision);
        // For 1234.5678 at three digits the logarithm's floor is 3 and the unit 10^(3 - 3 + 1) =
        // 10. The text 1230 is off by 4.5678, within half a unit.
        const double error = std::fabs(*read - value);
        // Next to the largest double the digits are cut: within one unit.
        const double bound = std::fabs(value) > 1e308 ? unit : unit / 2;
        // Zero has no finite logarithm, so it is let through before the bound is looked at. The
        // term with 1e-15 grows with the value, because at many places the spacing of the doubles
        // is wider than the unit asked for. Near the largest double, 1e308 for 1.797e308 misses by
        // more than half a unit but less than one.
        QVERIFY2(value == 0 || error <= bound * (1 + 1e-9) + std::fabs(value) * 1e-15,
                 qPrintable(QStringLiteral("%1 at %2 %3: %4")
                                .arg(bits(value))
                                .arg(precision)
                                .arg(digits)
                                .arg(text)));
        // What was written writes again as itself.
        QCOMPARE(writeNumber(*read, options), text);
    }
}

void TestSvgWrite::refusals()
{
    for (const double bad : {NaN, Infinity, -Infinity}) {
        // A refusal is a null QString. Callers must test isNull(), because isEmpty() is also true
        // for some valid texts.
        QVERIFY(writeNumber(bad).isNull());
        QVERIFY(writeLength(bad).isNull());
        QVERIFY(writeNumberList({1, bad}).isNull());
        QVERIFY(writePoints(QPolygonF(QVector<QPointF>{QPointF(bad, 0)})).isNull());
        QVERIFY(writeViewBox(QRectF(0, bad, 1, 1)).isNull());
        QVERIFY(writeTransform(QTransform(1, 0, 0, 1, bad, 0)).isNull());
        QPainterPath path(QPointF(0, 0));
        path.lineTo(1, 1);
        // QPainterPath does not take a coordinate that is not finite through lineTo(), so the bad
        // number is put into a finished path instead.
        path.setElementPositionAt(1, bad, 1);
        QVERIFY(writePathData(path).isNull());
    }
    QPainterPath far(QPointF(0, 0));
    far.lineTo(1, 1);
    // This coordinate is finite but larger than QPainterPath takes, so the reader could not
    // rebuild the path from its text.
    far.setElementPositionAt(1, 1e130, 1);
    QVERIFY(writePathData(far).isNull());
    // A negative width is an error in a viewBox.
    QVERIFY(writeViewBox(QRectF(0, 0, -1, 16)).isNull());
    // The third number is a perspective part, and SVG's matrix() has only six numbers and no place
    // for it.
    QVERIFY(writeTransform(QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1)).isNull());
    QVERIFY(writeColor(QColor()).isNull());
    // Valid texts that are empty are not refusals.
    QVERIFY(!writeTransform(QTransform()).isNull());
    // The identity needs no function at all, so its text is empty but not null.
    QVERIFY(writeTransform(QTransform()).isEmpty());
    QVERIFY(!writePathData(QPainterPath()).isNull());
    QVERIFY(!writeNumberList({}).isNull());
}

void TestSvgWrite::lists_data()
{
    // Each row calls a different writer, so the texts are made while the table is filled, and
    // lists() only compares them.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    // A minus sign starts a new number by itself, and so does a second point: -2.5.5 can only be
    // read as -2.5 and .5.
    QTest::newRow("numbers") << writeNumberList({1, -2.5, 0.5}) << "1-2.5.5";
    // 100 has no point yet, so 100.5 would be one number. The space must stay.
    QTest::newRow("point after integer") << writeNumberList({100, 0.5}) << "100 .5";
    // An exponent cannot hold a point, so the one after 1e3 already starts the next number.
    QTest::newRow("point after exponent") << writeNumberList({1000, 0.5}) << "1e3.5";
    QTest::newRow("lengths in CSS") << writeLength(2, {}, LengthSyntax::Css) << "2px";
    QTest::newRow("zero length in CSS") << writeLength(0, {}, LengthSyntax::Css) << "0";
    // The text ends in 0 without being zero, so the unit is needed. Only a length that is zero as
    // a whole may go without.
    QTest::newRow("ten in CSS") << writeLength(10, {}, LengthSyntax::Css) << "10px";
    // The unit depends on the number as written: -0.001 is not zero, but at one place it is
    // written as 0.
    QTest::newRow("rounded to zero in CSS")
        << writeLength(-0.001, places(1), LengthSyntax::Css) << "0";
    QTest::newRow("length attribute") << writeLength(-0.25) << "-.25";
    QTest::newRow("points") << writePoints(
                                   QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(10, -5)}))
                            << "0 0 10-5";
    QTest::newRow("viewBox") << writeViewBox(QRectF(0, 0, 16, 16)) << "0 0 16 16";
    // The last number needs its space, because .5 and 24 would run together as .524.
    QTest::newRow("viewBox halves") << writeViewBox(QRectF(-0.5, 0.5, 0.5, 24)) << "-.5.5.5 24";
}

void TestSvgWrite::lists()
{
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QCOMPARE(written, expected);
}

void TestSvgWrite::listsReadBack()
{
    QRandomGenerator random(29);
    for (int i = 0; i < 20000; ++i) {
        // The size runs from 0 to 7, so the empty list and the empty polygon are covered as well.
        QVector<double> numbers(random.bounded(8));
        for (double& n : numbers)
            n = randomDouble(&random);
        const QString text = writeNumberList(numbers);
        ReadStatus status;
        const QVector<double> read = COMSvgRead::readNumberList(text, &status);
        QVERIFY2(status.ok && read.size() == numbers.size(), qPrintable(text));
        for (int k = 0; k < numbers.size(); ++k)
            QVERIFY2(sameBits(read[k], numbers[k]), qPrintable(text));

        QPolygonF points;
        // With an odd count the last number has no partner and is left out.
        for (int k = 0; k + 1 < numbers.size(); k += 2)
            points << QPointF(numbers[k], numbers[k + 1]);
        const QPolygonF readPoints = COMSvgRead::readPoints(writePoints(points), &status);
        QVERIFY(status.ok);
        QCOMPARE(readPoints.size(), points.size());
        // The coordinates are compared one by one, because == of QPointF and QRectF allows small
        // differences and would hide a lost digit.
        for (int k = 0; k < points.size(); ++k)
            QVERIFY(sameBits(readPoints[k].x(), points[k].x()) &&
                    sameBits(readPoints[k].y(), points[k].y()));

        // fabs keeps the width and the height from being negative, which writeViewBox() refuses.
        const QRectF box(randomDouble(&random), randomDouble(&random),
                         std::fabs(randomDouble(&random)), std::fabs(randomDouble(&random)));
        const QString boxText = writeViewBox(box);
        const std::optional<QRectF> readBox = COMSvgRead::readViewBox(boxText);
        QVERIFY2(readBox, qPrintable(boxText));
        QVERIFY(sameBits(readBox->x(), box.x()) && sameBits(readBox->y(), box.y()) &&
                sameBits(readBox->width(), box.width()) &&
                sameBits(readBox->height(), box.height()));
    }
}

void TestSvgWrite::colors_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("function");
    QTest::addColumn<QString>("expected");
    // The name is used where it is shorter: red has three characters and #f00 four. White and
    // black are longer by name than as #fff and #000.
    QTest::newRow("red") << QColor(255, 0, 0) << false << "red";
    QTest::newRow("#fff") << QColor(255, 255, 255) << false << "#fff";
    QTest::newRow("#000") << QColor(0, 0, 0) << false << "#000";
    // The short form needs both hex digits of each channel to be equal, as in 11, 22 and 33. In
    // the next row 12 cannot be shortened.
    QTest::newRow("#123") << QColor(0x11, 0x22, 0x33) << false << "#123";
    QTest::newRow("#123456") << QColor(0x12, 0x34, 0x56) << false << "#123456";
    QTest::newRow("navy") << QColor(0, 0, 0x80) << false << "navy";
    // gray and grey name the same colour.
    QTest::newRow("gray") << QColor(128, 128, 128) << false << "gray";
    // An alpha of 128 is 80 in hex, two different digits, so all eight are needed. With 88 in the
    // next row four are enough.
    QTest::newRow("#ff000080") << QColor(255, 0, 0, 128) << false << "#ff000080";
    QTest::newRow("#f008") << QColor(255, 0, 0, 0x88) << false << "#f008";
    QTest::newRow("#0000") << QColor(0, 0, 0, 0) << false << "#0000";
    QTest::newRow("transparent") << QColor(0, 0, 0, 0) << true << "transparent";
    // 128 / 255 is 0.5019607..., and five decimals already return the same 16-bit alpha: .50196 *
    // 65535 rounds to 32896, which is 128 * 257.
    QTest::newRow("rgb 8-bit alpha") << QColor(255, 0, 0, 128) << true << "rgb(255 0 0/.50196)";
    QColor half(10, 20, 30);
    half.setAlphaF(0.5);
    QTest::newRow("rgb half") << half << true << "rgb(10 20 30/.5)";
    // The colour is stored as hue, saturation and value, so it must be converted to RGB before a
    // name can be found for it.
    QTest::newRow("hsv model") << QColor::fromHsv(0, 255, 255) << false << "red";
}

void TestSvgWrite::colors()
{
    QFETCH(QColor, color);
    QFETCH(bool, function);
    QFETCH(QString, expected);
    WriteOptions options;
    options.setAlphaSyntax(function ? WriteOptions::AlphaSyntax::RgbFunction
                                    : WriteOptions::AlphaSyntax::Hex);
    QCOMPARE(writeColor(color, options), expected);
}

void TestSvgWrite::colorsReadBack()
{
    QRandomGenerator random(30);
    WriteOptions function;
    function.setAlphaSyntax(WriteOptions::AlphaSyntax::RgbFunction);
    for (int i = 0; i < 50000; ++i) {
        // Half of them opaque; channels of any 16-bit value.
        QRgba64 rgba = QRgba64::fromRgba64(
            quint16(random.bounded(65536)), quint16(random.bounded(65536)),
            quint16(random.bounded(65536)), quint16(i % 2 ? 65535 : random.bounded(65536)));
        // A product with 257 repeats the byte, so AB becomes ABAB. Such channels lose nothing in
        // eight bits, and every third colour has them.
        if (i % 3 == 0)
            rgba = QRgba64::fromRgba64(rgba.red8() * 257, rgba.green8() * 257, rgba.blue8() * 257,
                                       rgba.alpha());
        const QColor color = QColor::fromRgba64(rgba);
        // The channel is rounded to the nearest of 256 steps and widened again: 1000 gives (255000
        // + 32767) / 65535 = 4, and 4 * 257 = 1028. This is the value that a text with 8-bit
        // channels must return.
        const auto eight = [](quint16 v) { return (int(v) * 255 + 32767) / 65535 * 257; };
        for (const bool rgbFunction : {false, true}) {
            const QString text = writeColor(color, rgbFunction ? function : WriteOptions());
            ReadStatus status;
            const std::optional<QColor> read = COMSvgRead::readColor(text, &status);
            QVERIFY2(read && status.ok, qPrintable(text));
            const QRgba64 got = read->rgba64();
            QVERIFY2(got.red() == eight(rgba.red()) && got.green() == eight(rgba.green()) &&
                         got.blue() == eight(rgba.blue()),
                     qPrintable(text));
            // The function form writes alpha as a decimal and has to keep its full 16 bits, while
            // the hex form has room for only eight.
            const int alpha = rgbFunction ? rgba.alpha() : eight(rgba.alpha());
            QVERIFY2(got.alpha() == alpha,
                     qPrintable(text + QStringLiteral(" alpha %1").arg(rgba.alpha())));
        }
    }
}

void TestSvgWrite::transforms_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QString>("expected");
    QTest::newRow("identity") << QTransform() << "";
    QTest::newRow("translate(10 20)") << QTransform::fromTranslate(10, 20) << "translate(10 20)";
    // A y of zero is the default of translate() and is left out.
    QTest::newRow("translate(10)") << QTransform::fromTranslate(10, 0) << "translate(10)";
    QTest::newRow("translate(-.5-.5)")
        << QTransform::fromTranslate(-0.5, -0.5) << "translate(-.5-.5)";
    // One number scales both axes, so equal factors are written once.
    QTest::newRow("scale(2)") << QTransform::fromScale(2, 2) << "scale(2)";
    QTest::newRow("scale(2 3)") << QTransform::fromScale(2, 3) << "scale(2 3)";
    // The reader makes this matrix, so it holds the very sine and cosine that reading rotate(30)
    // gives. The writer may use a rotation only where the reader arrives at the same matrix.
    QTest::newRow("rotate(30)") << COMSvgRead::readTransformList(u"rotate(30)") << "rotate(30)";
    QTest::newRow("rotate(90) of QTransform") << QTransform().rotate(90) << "rotate(90)";
    QTest::newRow("rotate(30 10 20)")
        << COMSvgRead::readTransformList(u"rotate(30 10 20)") << "rotate(30 10 20)";
    QTest::newRow("skewX(30)") << COMSvgRead::readTransformList(u"skewX(30)") << "skewX(30)";
    QTest::newRow("skewY(-10)") << COMSvgRead::readTransformList(u"skewY(-10)") << "skewY(-10)";
    QTest::newRow("matrix") << QTransform(1, 2, 3, 4, 5, 6) << "matrix(1 2 3 4 5 6)";
    // One function is shorter than two here: translate(.5-.5)scale(.5) has 25 characters and the
    // matrix 22.
    QTest::newRow("scale and move")
        << QTransform(0.5, 0, 0, 0.5, 0.5, -0.5) << "matrix(.5 0 0 .5.5-.5)";
}

void TestSvgWrite::transforms()
{
    QFETCH(QTransform, transform);
    QFETCH(QString, expected);
    QCOMPARE(writeTransform(transform), expected);
}

void TestSvgWrite::transformsReadBack()
{
    QRandomGenerator random(31);
    static const char* const names[] = {"translate", "scale", "rotate", "skewX", "skewY", "matrix"};
    const auto number = [&random] {
        // Dividing by 1e290 brings the largest double down to about 1.8e18, so two items
        // multiplied together stay far from overflow. Many smaller values become zero. The other
        // branch gives plain angles and sizes from -360 to 360, some with a quarter added.
        return random.bounded(3) == 0 ? writeNumber(randomDouble(&random) / 1e290)
                                      : QString::number(random.bounded(721) - 360) +
                                            (random.bounded(2) ? QStringLiteral(".25") : QString());
    };
    for (int i = 0; i < 20000; ++i) {
        QString list;
        for (int items = 1 + random.bounded(2); items > 0; --items) {
            const int f = random.bounded(6);
            // matrix takes six numbers, rotate one or three, the skews one, and translate and
            // scale one or two.
            const int count = f == 5   ? 6
                              : f == 2 ? (random.bounded(2) ? 3 : 1)
                              : f >= 3 ? 1
                                       : 1 + random.bounded(2);
            list += QLatin1String(names[f]) + QLatin1Char('(');
            for (int k = 0; k < count; ++k)
                list += (k ? QStringLiteral(" ") : QString()) + number();
            list += QLatin1Char(')');
        }
        ReadStatus status;
        const QTransform transform = COMSvgRead::readTransformList(list, &status);
        // A list that the reader does not accept gives no transform to compare with, so it is
        // passed over.
        if (!status.ok)
            continue;
        const QString text = writeTransform(transform);
        const QTransform read = COMSvgRead::readTransformList(text, &status);
        QVERIFY2(status.ok, qPrintable(text));
        const double a[6] = {transform.m11(), transform.m12(), transform.m21(),
                             transform.m22(), transform.dx(),  transform.dy()};
        const double b[6] = {read.m11(), read.m12(), read.m21(), read.m22(), read.dx(), read.dy()};
        // The comparison is by value, so a zero may come back with the other sign.
        for (int k = 0; k < 6; ++k)
            QVERIFY2(a[k] == b[k], qPrintable(list + QLatin1String(" -> ") + text));
        // Never longer than the matrix.
        QVERIFY(text.size() <= QStringLiteral("matrix()").size() +
                                   writeNumberList(QVector<double>(a, a + 6)).size());

        // At a precision each component writes as the original's.
        const WriteOptions options = i % 2 ? significant(4) : places(3);
        const QString rounded = writeTransform(transform, options);
        const QTransform roundedRead = COMSvgRead::readTransformList(rounded, &status);
        QVERIFY2(status.ok, qPrintable(rounded));
        const double c[6] = {roundedRead.m11(), roundedRead.m12(), roundedRead.m21(),
                             roundedRead.m22(), roundedRead.dx(),  roundedRead.dy()};
        // The numbers read back are compared in written form, since a component has already been
        // rounded once. This also holds a function with an angle to the precision of the matrix it
        // stands for.
        for (int k = 0; k < 6; ++k)
            QVERIFY2(writeNumber(c[k], options) == writeNumber(a[k], options),
                     qPrintable(list + QLatin1String(" -> ") + rounded));
    }
}

void TestSvgWrite::paths_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QString>("expected");
    QPainterPath square;
    square.addRect(10, 10, 5, 5);
    // h5 is shorter than H15, while H10 and h-5 are equally long and the absolute one is taken.
    // The last side is left to z, which draws it.
    QTest::newRow("square") << square << "M10 10h5v5H10z";
    QPainterPath halves(QPointF(1, -2.5));
    halves.lineTo(0.5, 0.5);
    // Pairs that follow the first one after M are lines, so no L is needed.
    QTest::newRow("M1-2.5.5.5") << halves << "M1-2.5.5.5";
    // T mirrors the control point of the curve before it, here (10, 20) about (30, 0) to (50,
    // -20). The writer must find that the second curve has just this control point.
    QTest::newRow("quadratic and T")
        << COMSvgRead::readPathData(u"M0 0Q10 20 30 0T60 0") << "M0 0Q10 20 30 0T60 0";
    QTest::newRow("cubic and S") << COMSvgRead::readPathData(u"M0 0C0 10 10 10 10 0S20-10 20 0")
                                 << "M0 0C0 10 10 10 10 0S20-10 20 0";
    QPainterPath line(QPointF(0, 0));
    line.cubicTo(0, 0, 100, 0, 100, 0);
    QTest::newRow("cubic as line") << line << "M0 0H100";
    QPainterPath relative(QPointF(1000, 1000));
    relative.lineTo(1001, 1002);
    relative.lineTo(1003, 1001);
    // Absolute numbers would repeat the thousands for each point. The relative steps are 1 2 and 2
    // -1, and both share a single l.
    QTest::newRow("relative shorter") << relative << "M1e3 1e3l1 2 2-1";
    QPainterPath two;
    two.addRect(0, 0, 1, 1);
    two.lineTo(0, 5);
    // After z the current point is the start of the closed subpath, where the new line begins, so
    // the move that QPainterPath adds needs no text.
    QTest::newRow("move after z left out") << two << "M0 0H1V1H0zV5";
    QTest::newRow("empty") << QPainterPath() << "";
}

void TestSvgWrite::paths()
{
    QFETCH(QPainterPath, path);
    QFETCH(QString, expected);
    const QString text = writePathData(path);
    QCOMPARE(text, expected);
    QString why;
    // The golden text alone could be wrong in the same way as the writer, so it is also read back
    // and compared with the path.
    QVERIFY2(samePath(path, COMSvgRead::readPathData(text), &why), qPrintable(why));
}

void TestSvgWrite::pathsReadBackExactly()
{
    QRandomGenerator random(32);
    for (int i = 0; i < 20000; ++i) {
        QPainterPath path;
        switch (i % 3) {
        case 0:
            path = coordinatePath(&random);
            break;
        case 1:
            path = shortCommandPath(&random);
            break;
        default:
            // These coordinates are sums and reflections computed by the reader, with rounding in
            // their last bits, and the writer must reach them again exactly.
            path = COMSvgRead::readPathData(svgPathText(&random));
            break;
        }
        const QString text = writePathData(path);
        ReadStatus status;
        const QPainterPath read = COMSvgRead::readPathData(text, &status);
        QVERIFY2(status.ok, qPrintable(text));
        QString why;
        QVERIFY2(samePath(path, read, &why), qPrintable(why + QLatin1String(": ") + text));
    }
}

void TestSvgWrite::pathsReadBackAtPrecision_data()
{
    QTest::addColumn<WriteOptions>("options");
    QTest::newRow("3 decimal places") << places(3);
    // Relative numbers at the places of the absolute ones, or a few more.
    QTest::newRow("6 significant digits") << significant(6);
    // So few digits make neighbouring points coincide: 122.9 and 123.4 are both written as 123.
    // The line between them disappears, which readable() allows for.
    QTest::newRow("3 significant digits") << significant(3);
}

void TestSvgWrite::pathsReadBackAtPrecision()
{
    QFETCH(WriteOptions, options);
    QRandomGenerator random(33);
    for (int i = 0; i < 20000; ++i) {
        const auto point = [&random] {
            const double x = random.generateDouble() * 200 - 100;
            return QPointF(x, random.generateDouble() * 200 - 100);
        };
        const QPainterPath path = i % 2 ? randomPath(&random, 1 + random.bounded(30), point)
                                        : COMSvgRead::readPathData(svgPathText(&random));
        const QString text = writePathData(path, options);
        ReadStatus status;
        const QPainterPath read = COMSvgRead::readPathData(text, &status);
        QVERIFY2(status.ok, qPrintable(text));
        QString why;
        // The options make samePath() compare each coordinate as written. Rounding in relative
        // commands therefore must not add up along the path.
        QVERIFY2(samePath(path, read, &why, options), qPrintable(why + QLatin1String(": ") + text));
    }
}

// The writer's text over generated paths, as a digest: a faster writer must
// choose the same commands and numbers (the digest is of the text the writer
// wrote when its choices were last meant to change). The paths are generated
// in an order fixed by statements, so that every compiler makes the same.
void TestSvgWrite::pathsKeepTheirText_data()
{
    // Each kind of precision has its own digest, because it can lead the writer to other commands
    // as well as other numbers.
    QTest::addColumn<WriteOptions>("options");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("shortest round trip")
        << WriteOptions()
        << QByteArray("552ac5e21687362c4c1631bb68e449a9c9ae4c752dc91155e6a00efa568e2c03");
    QTest::newRow("6 significant digits")
        << significant(6)
        << QByteArray("51f81515d675baf1117d138216d09212b6cf43567fa86499a9c392fd9d442416");
    QTest::newRow("3 significant digits")
        << significant(3)
        << QByteArray("19613117c7e7977ebc0f09cad47cbcef8622ad819c2babfdfef83ffd7ad99b28");
    QTest::newRow("2 decimal places")
        << places(2)
        << QByteArray("af7b2ad08732ce4e3dc5d7545f8adf30d986bd52d6c68ba6cd09fd2117a87af3");
}

void TestSvgWrite::pathsKeepTheirText()
{
    QFETCH(WriteOptions, options);
    QFETCH(QByteArray, digest);
    // The seed, the number of rounds and each draw in the generators are part of the digests. A
    // change to randomDouble(), randomCoordinate() or the path generators alters them even when
    // the writer stays the same.
    QRandomGenerator random(34);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int i = 0; i < 3000; ++i) {
        QPainterPath path;
        switch (i % 3) {
        case 0:
            path = coordinatePath(&random);
            break;
        case 1:
            path = shortCommandPath(&random);
            break;
        default:
            // Drawing coordinates: two decimals, within a page.
            path = randomPath(&random, 1 + random.bounded(60), [&random] {
                // The coordinates run from -1000.00 to 1000.00 in steps of a hundredth, again with
                // x drawn first.
                const double x = double(random.bounded(200001) - 100000) / 100;
                return QPointF(x, double(random.bounded(200001) - 100000) / 100);
            });
            break;
        }
        // The newline marks where a path ends, so text that moved from the end of one path to the
        // start of the next would change the digest.
        hash.addData(writePathData(path, options).toLatin1() + '\n');
    }
    QCOMPARE(hash.result().toHex(), digest);
}

void TestSvgWrite::style_data()
{
    using COMSvgRead::ComputedStyle;
    QTest::addColumn<ComputedStyle>("style");
    QTest::addColumn<ComputedStyle>("parent");
    QTest::addColumn<bool>("css");
    QTest::addColumn<QString>("expected"); // name="value" pairs, or "refused"
    ComputedStyle red;
    red.fill = COMSvgRead::Paint::fromColor(Qt::red);
    QTest::newRow("fill=red") << red << ComputedStyle() << false << "fill=\"red\"";
    // A style that equals its parent's in the inherited properties needs no attributes.
    QTest::newRow("inherited: nothing") << red << red << false << "";
    ComputedStyle wide = red;
    wide.strokeWidth = 2;
    wide.opacity = 0.5;
    // In a style attribute the declarations are joined by semicolons, and a length that is not
    // zero needs its px.
    QTest::newRow("style") << wide << ComputedStyle() << true
                           << "style=\"fill:red;stroke-width:2px;opacity:.5\"";
    // opacity is not inherited: the parent's .5 is no reason to leave it out.
    QTest::newRow("opacity under opacity") << wide << wide << false << "opacity=\".5\"";
    ComputedStyle fonts;
    fonts.fontFamilies = QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("3D Font"),
                                     QStringLiteral("It's"), QStringLiteral("serif")};
    // Names made of plain identifiers go without quotes, even with a space between them. A name
    // that starts with a digit is no identifier and is quoted, and an apostrophe inside quotes is
    // escaped.
    QTest::newRow("families") << fonts << ComputedStyle() << false
                              << "font-family=\"DejaVu Sans,'3D Font','It\\'s',serif\"";
    // Leaving the property out would inherit the parent's families, so an empty list has to be
    // stated. The writer does this with initial in a style attribute, even though attributes were
    // asked for.
    QTest::newRow("no family") << ComputedStyle() << fonts << false
                               << "style=\"font-family:initial\"";
    ComputedStyle current;
    current.color = Qt::blue;
    current.fill.kind = COMSvgRead::Paint::Kind::CurrentColor;
    current.fill.color = Qt::blue;
    // The keyword is written for the fill and not the colour it stands for. Blue is given as #00f,
    // which is as long as its name.
    QTest::newRow("currentColor") << current << ComputedStyle() << false
                                  << "color=\"#00f\" fill=\"currentColor\"";
    ComputedStyle inheritsCurrent = current;
    inheritsCurrent.color = Qt::red;
    inheritsCurrent.fill.color = Qt::red;
    // The fill differs from the parent's only in its resolved colour, which follows from color.
    // Inheriting the keyword already gives red, so only color is written.
    QTest::newRow("inherited currentColor")
        << inheritsCurrent << current << false << "color=\"red\"";
    ComputedStyle dashed;
    dashed.dashArray.none = false;
    dashed.dashArray.lengths = {5, 3, 2, 5, 3, 2};
    dashed.transform = QTransform::fromTranslate(1, 2);
    // A dash list of odd length is used twice over, so 5 3 2 stands for all six lengths and is the
    // shorter text.
    QTest::newRow("dashes, transform") << dashed << ComputedStyle() << false
                                       << "stroke-dasharray=\"5 3 2\" transform=\"translate(1 2)\"";
    ComputedStyle negative;
    negative.strokeWidth = -1;
    QTest::newRow("negative width") << negative << ComputedStyle() << false << "refused";
    ComputedStyle nan;
    nan.opacity = NaN;
    QTest::newRow("NaN opacity") << nan << ComputedStyle() << false << "refused";
}

void TestSvgWrite::style()
{
    using COMSvgRead::ComputedStyle;
    QFETCH(ComputedStyle, style);
    QFETCH(ComputedStyle, parent);
    QFETCH(bool, css);
    QFETCH(QString, expected);
    WriteOptions options;
    if (css)
        options.setStyleSyntax(WriteOptions::StyleSyntax::StyleAttribute);
    const std::optional<QXmlStreamAttributes> written = writeStyle(style, parent, options);
    // A refused style is an empty optional, which differs from a style that needs no attributes
    // and gives an empty list.
    if (expected == QLatin1String("refused")) {
        QVERIFY(!written);
        return;
    }
    QVERIFY(written);
    QStringList pairs;
    for (const QXmlStreamAttribute& a : *written)
        pairs << a.name().toString() + QLatin1String("=\"") + a.value().toString() +
                     QLatin1Char('"');
    // The pairs are joined in the order in which the writer gives them, so the order of attributes
    // is part of the golden text.
    QCOMPARE(pairs.join(QLatin1Char(' ')), expected);
    // The same parent must be used for reading, because each property that was left out takes its
    // value from there.
    QVERIFY(COMSvgRead::computeStyle(*written, parent) == style);
}

namespace {

// The result starts as a copy of the given style and gets up to five changes. Called with the
// parent as that style, it keeps the parent's value wherever nothing was changed, and the writer
// can leave such inherited properties out.
COMSvgRead::ComputedStyle randomStyle(QRandomGenerator* random,
                                      const COMSvgRead::ComputedStyle& from)
{
    using COMSvgRead::Paint;
    COMSvgRead::ComputedStyle s = from;
    const auto color = [random] {
        return QColor(random->bounded(256), random->bounded(256), random->bounded(256),
                      random->bounded(2) ? 255 : random->bounded(256));
    };
    const auto paint = [&]() {
        Paint p;
        switch (random->bounded(5)) {
        case 0:
            return Paint::none();
        case 1:
            p.kind = Paint::Kind::Url;
            // The second name has a space and a bracket, which would end or break an url() without
            // quotes or escapes.
            p.url = random->bounded(2) ? QStringLiteral("g1") : QStringLiteral("a b)");
            p.hasFallback = random->bounded(2);
            if (p.hasFallback) {
                p.fallbackKind = random->bounded(2) ? Paint::Kind::None : Paint::Kind::Color;
                if (p.fallbackKind == Paint::Kind::Color)
                    p.fallbackColor = color();
            }
            return p;
        case 2:
            p.kind = Paint::Kind::CurrentColor;
            // The colour is left open here and filled in at the end, when the element's own colour
            // is final.
            return p;
        default:
            return Paint::fromColor(color());
        }
    };
    const auto fraction = [random] {
        // Half of the fractions are long decimals and the others tenths from 0 to 1, so both
        // limits occur.
        return random->bounded(2) ? random->generateDouble() : double(random->bounded(11)) / 10;
    };
    const auto positive = [random] { return random->generateDouble() * 50; };
    for (int changes = random->bounded(6); changes > 0; --changes) {
        switch (random->bounded(18)) {
        case 0:
            s.color = color();
            break;
        case 1:
            s.fill = paint();
            break;
        case 2:
            s.fillOpacity = fraction();
            break;
        case 3:
            s.fillRule = random->bounded(2) ? Qt::OddEvenFill : Qt::WindingFill;
            break;
        case 4:
            s.stroke = paint();
            break;
        case 5:
            s.strokeWidth = positive();
            break;
        case 6:
            s.lineCap = pick(random, {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap});
            break;
        case 7:
            s.lineJoin = pick(random, {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin});
            break;
        case 8:
            // The smallest miter limit that SVG allows is 1.
            s.miterLimit = 1 + positive();
            break;
        case 9:
            s.dashArray.none = random->bounded(3) == 0;
            // The style may have come with dashes from its parent. The old lengths must go, both
            // when the new value is none and before new ones are added.
            s.dashArray.lengths.clear();
            // The count is 2, 4 or 6. A list of odd length would come back doubled and could not
            // equal the style it was made from.
            if (!s.dashArray.none)
                for (int k = 2 * (1 + random->bounded(3)); k > 0; --k)
                    s.dashArray.lengths << positive();
            break;
        case 10:
            s.dashOffset = positive() - 25;
            break;
        case 11:
            s.strokeOpacity = fraction();
            break;
        case 12:
            s.opacity = fraction();
            break;
        case 13:
            s.fontFamilies.clear();
            // From no family to two are taken. The names include a keyword that must be quoted to
            // stay a name, a double space that would be lost without quotes, and a quote and a
            // backslash that need escaping.
            for (int k = random->bounded(3); k > 0; --k)
                s.fontFamilies << pick(random,
                                       {QStringLiteral("Sans"), QStringLiteral("Serif"),
                                        QStringLiteral("inherit"), QStringLiteral("Noto  Sans"),
                                        QStringLiteral("a'b\\c"), QStringLiteral("x-1")});
            break;
        case 14:
            s.fontSize = positive();
            break;
        case 15:
            // CSS allows weights from 1 to 1000.
            s.fontWeight = 1 + random->bounded(1000);
            break;
        case 16:
            s.fontStyle =
                pick(random, {QFont::StyleNormal, QFont::StyleItalic, QFont::StyleOblique});
            break;
        default:
            // The reader builds the transform, so the writer can find its angle and centre again.
            s.transform = COMSvgRead::readTransformList(
                QStringLiteral("rotate(%1 3 4)").arg(random->bounded(360)));
            break;
        }
    }
    // Resolved as the reader resolves it: currentColor is the element's colour.
    for (Paint* p : {&s.fill, &s.stroke}) {
        // This must wait until the changes are done, since color may have changed after the paint
        // was chosen. It also covers a paint taken over from the parent when only color differs.
        if (p->kind == Paint::Kind::CurrentColor)
            p->color = s.color;
        if (p->hasFallback && p->fallbackKind == Paint::Kind::CurrentColor)
            p->fallbackColor = s.color;
    }
    return s;
}

} // namespace

void TestSvgWrite::styleReadsBack()
{
    QRandomGenerator random(34);
    WriteOptions css;
    css.setStyleSyntax(WriteOptions::StyleSyntax::StyleAttribute);
    for (int i = 0; i < 20000; ++i) {
        const COMSvgRead::ComputedStyle parent = randomStyle(&random, COMSvgRead::ComputedStyle());
        COMSvgRead::ComputedStyle style = randomStyle(&random, parent);
        // Opacity is copied from the parent along with the rest, though it is not inherited.
        // Setting it to 1 in every fourth style tests its default below a parent with another
        // value. The next line does the same for the transform in every third.
        style.opacity = i % 4 ? style.opacity : 1;
        style.transform = i % 3 ? style.transform : QTransform();
        // Each style is written both as separate attributes and as one style attribute, and both
        // must compute to the same result.
        for (const WriteOptions& options : {WriteOptions(), css}) {
            const std::optional<QXmlStreamAttributes> written = writeStyle(style, parent, options);
            QVERIFY(written);
            QString text;
            for (const QXmlStreamAttribute& a : *written)
                text += a.name().toString() + QLatin1String("=\"") + a.value().toString() +
                        QLatin1String("\" ");
            QVERIFY2(COMSvgRead::computeStyle(*written, parent) == style, qPrintable(text));
        }
    }
}

// Paths, colours and transforms need no window system, so the tests run with a QCoreApplication.
// The moc output is included below because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestSvgWrite)
#include "tst_svgwrite.moc"
