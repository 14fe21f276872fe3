// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Generated number texts for the comparisons of the direct scans with the
// literal Qt-call forms, and the bit-for-bit comparison of their values.
#ifndef BASIC_TOOLS_SHARED_TESTS_SVG_GENERATEDNUMBERS_H
#define BASIC_TOOLS_SHARED_TESTS_SVG_GENERATEDNUMBERS_H

#include <QRandomGenerator>
#include <QString>

#include <cstring>

// Comparison, bit for bit: -0.0 is not 0.0, and NaN is NaN.
inline bool sameBits(double a, double b)
{
    // With == a NaN would differ even from itself; here two NaNs match when their sign and payload
    // bits agree too.
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

// Shows a double as 17 significant digits, enough to tell any two finite doubles apart, and as its
// raw bits: 1.0 becomes "1 (0x3ff0000000000000)". Texts made with it can therefore stand in for a
// bit-for-bit comparison.
inline QString bits(double value)
{
    quint64 raw = 0;
    std::memcpy(&raw, &value, sizeof(double));
    return QStringLiteral("%1 (0x%2)").arg(value, 0, 'g', 17).arg(raw, 16, 16, QLatin1Char('0'));
}

inline QString digits(QRandomGenerator* random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar('0' + random->bounded(10));
    return text;
}

// N is deduced from the array, so the index runs from 0 to N - 1, and an entry listed several
// times is drawn more often. The result refers into the array: with a braced list in the call,
// that array lives only to the end of the full expression, so copy the value there.
template <typename T, int N>
const T& pick(QRandomGenerator* random, const T (&choices)[N])
{
    return choices[random->bounded(N)];
}

// A number text of any form toDouble may meet: plain decimals most often, then
// signs, exponents, overflow and underflow, words, hex, blanks of every kind,
// stray characters.
inline QString numberText(QRandomGenerator* random)
{
    static const char16_t* const blanks[] = {u"",   u"",       u"",       u"",       u" ",
                                             u"  ", u"\t",     u"\n",     u"\r",     u"\v",
                                             u"\f", u"\u00a0", u"\u2003", u"\u3000", u"\u0085"};
    static const char16_t* const signs[] = {u"", u"", u"", u"-", u"-", u"+", u"\u2212", u"--"};
    // Some values sit on either side of a limit: 2.4e-324 rounds to 0 but 2.5e-324 to the smallest
    // subnormal; 1.7976931348623157e308 is the largest double and 1.7976931348623159e308
    // overflows. 9007199254740993 is 2^53 + 1, which no double holds exactly.
    static const char* const words[] = {"nan",
                                        "NaN",
                                        "-nan",
                                        "+nan",
                                        "inf",
                                        "-inf",
                                        "+inf",
                                        "INF",
                                        "Infinity",
                                        "0x1A",
                                        "0X1p3",
                                        "1_000",
                                        "1,5",
                                        "e5",
                                        ".",
                                        "-",
                                        "+",
                                        "-.",
                                        "1e",
                                        "1e-",
                                        "1.2.3",
                                        "1e999",
                                        "-1e999",
                                        "1e-999",
                                        "-1e-999",
                                        "4.9e-324",
                                        "2.4e-324",
                                        "2.5e-324",
                                        "1.7976931348623157e308",
                                        "1.7976931348623159e308",
                                        "9007199254740993",
                                        "0.000000000000001",
                                        "123456789012345",
                                        "1234567890123456",
                                        "-0",
                                        "-0.00",
                                        "0.",
                                        "00.00"};
    static const char16_t* const stray[] = {u"x", u"a", u"#", u"\u0661", u"%", u"'"};
    QString text = QString::fromUtf16(pick(random, blanks));
    // Form 0 is a fixed word, 1 to 9 a short decimal, 10 to 14 one with up to 19 digits on each
    // side of the point, and 15 to 19 a long one with an exponent.
    const int form = random->bounded(20);
    if (form == 0) {
        text += QString::fromLatin1(pick(random, words));
    } else {
        text += QString::fromUtf16(pick(random, signs));
        const int before = random->bounded(form < 10 ? 8 : 20);
        text += digits(random, before);
        // Without digits before it the point is forced, so this branch never yields a bare sign;
        // the fraction may still be empty, which can leave a lone point.
        if (random->bounded(3) != 0 || before == 0) {
            text += '.';
            text += digits(random, random->bounded(form < 10 ? 4 : 20));
        }
        if (form >= 15) {
            text += pick(random, {'e', 'E'});
            text += QString::fromUtf16(pick(random, {u"", u"", u"-", u"+"}));
            // About half of the exponents stay below 30; the others reach up to 399, beyond the
            // range of a double in both directions.
            text +=
                QString::number(random->bounded(2) ? random->bounded(30) : random->bounded(400));
        }
    }
    // The + 1 lets the character land after the last one as well.
    if (random->bounded(25) == 0)
        text.insert(random->bounded(text.size() + 1), QString::fromUtf16(pick(random, stray)));
    // A QString carries its length, so a null character inside it does not end the text.
    if (random->bounded(100) == 0)
        text.insert(random->bounded(text.size() + 1), QChar(0));
    text += QString::fromUtf16(pick(random, blanks));
    return text;
}

#endif // BASIC_TOOLS_SHARED_TESTS_SVG_GENERATEDNUMBERS_H
