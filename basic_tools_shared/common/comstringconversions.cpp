// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comstringconversions.h"

#include "comstringconversions_p.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstring>

// Negative values that round to zero are left to QString::number: Qt writes
// the sign for -0.004 but not for -0.0.
//
// Below 2^53 a double is m * 2^-k with m < 2^53 and k >= 0, so m * 100 fits in
// 64 bits and the hundredths round exactly. Ties go away from zero, as in
// QString::number(value, 'f', 2): 0.125 gives "0.13". Qt formats it with
// qt_doubleToAscii, which calls double-conversion's DoubleToAscii in FIXED
// mode (Debian's Qt 5 and Qt 6 link the system libdouble-conversion); that
// rounds a remainder of exactly one half up in magnitude.
QChar* COMStringConversions::Internal::FormatTwoDecimals(double value, QChar* end)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    const bool negative = bits >> 63;
    const int biasedExponent = int((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    // 1075 is the bias and the 52 fraction bits: above it lie 2^53 and beyond,
    // infinities and NaNs.
    if (biasedExponent > 1075)
        return nullptr;
    const std::uint64_t mantissa =
        biasedExponent == 0 ? fraction : fraction | (std::uint64_t(1) << 52);
    const int shift = biasedExponent == 0 ? 1074 : 1075 - biasedExponent;
    const std::uint64_t scaled = mantissa * 100;
    std::uint64_t hundredths = 0;
    if (shift == 0) {
        hundredths = scaled;
    } else if (shift < 64) { // A shift of 64 or more is undefined in C++.
        hundredths = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t(1) << shift) - 1);
        if (rest >= (std::uint64_t(1) << (shift - 1)))
            ++hundredths;
    }
    // From 64 on the hundredths are 0: scaled < 2^53 * 100 < 2^60, so
    // scaled / 2^shift < 2^-4, below the half that would round up.
    if (negative && hundredths == 0)
        return nullptr;
    QChar* p = end;
    *--p = QLatin1Char(char('0' + hundredths % 10));
    hundredths /= 10;
    *--p = QLatin1Char(char('0' + hundredths % 10));
    hundredths /= 10;
    *--p = QLatin1Char('.');
    do {
        *--p = QLatin1Char(char('0' + hundredths % 10));
        hundredths /= 10;
    } while (hundredths != 0);
    if (negative)
        *--p = QLatin1Char('-');
    return p;
}

QString COMStringConversions::RealToStr(double value)
{
    QChar buffer[Internal::TwoDecimalsCapacity];
    QChar* const end = buffer + Internal::TwoDecimalsCapacity;
    if (const QChar* begin = Internal::FormatTwoDecimals(value, end))
        return QString(begin, int(end - begin));
    return QString::number(value, 'f', 2);
}

double COMStringConversions::StrToReal(const QString& text)
{
    return text.toDouble();
}

int COMStringConversions::StrToInt(const QString& text)
{
    return text.toInt(nullptr, 10);
}

QString COMStringConversions::IntToStr(int value)
{
    return QString::number(value, 10);
}

bool isValid(int position)
{
    return position != -1;
}

bool isMatch(int position)
{
    return position != -1;
}

bool isMatch(const QString& text, const QRegularExpression& expression)
{
    // Matching an invalid expression would warn.
    return expression.isValid() && expression.match(text).hasMatch();
}
