// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the two-decimal number text of
// RealToStr written into a caller's buffer, for writers that append many
// numbers to one text, and the six-digit text of the size writers. Never
// installed, never exported.
#ifndef BASIC_TOOLS_SHARED_COMMON_COMSTRINGCONVERSIONS_P_H
#define BASIC_TOOLS_SHARED_COMMON_COMSTRINGCONVERSIONS_P_H

#include <QChar>
#include <QLatin1String>
#include <QString>

namespace COMStringConversions {
namespace Internal {

// Room for the longest text FormatTwoDecimals writes: sign, 16 integer
// digits, point and two decimals.
constexpr int TwoDecimalsCapacity = 20;

// Writes RealToStr(value) so that it ends just before `end`, with at least
// TwoDecimalsCapacity characters before it, and returns its first character;
// returns nullptr, writing nothing, for the values whose text QString::number
// must give (not finite, 2^53 and beyond, negative values that round to zero).
QChar* FormatTwoDecimals(double value, QChar* end);

// QString::number(value, 'g', 6) without the "+" of a positive exponent:
// 1000000 gives "1e06", which the SVG number pattern reads (it has no "+");
// every other text is QString::number's own ("1e-05", "123457", "inf").
inline QString SixSignificantDigits(double value)
{
    QString text = QString::number(value, 'g', 6);
    const int plus = text.indexOf(QLatin1String("e+"));
    if (plus >= 0)
        text.remove(plus + 1, 1);
    return text;
}

} // namespace Internal
} // namespace COMStringConversions

#endif // BASIC_TOOLS_SHARED_COMMON_COMSTRINGCONVERSIONS_P_H
