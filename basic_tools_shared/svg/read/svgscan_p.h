// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the scanning of SVG numbers, lengths
// and separators that every conformant reader in svg/read/ shares. Never
// installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGSCAN_P_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGSCAN_P_H

#include <basic_tools_shared/svg/read/svgread.h>

#include <QStringView>

#include <cfloat>
#include <cstdint>
#include <limits>

namespace COMSvgRead {
namespace Internal {

// A cursor over UTF-16 text: [p, end).
using Char = char16_t;

// SVG 2 / CSS whitespace: space, tab, line feed, form feed, carriage return;
// not U+00A0, not U+000B.
constexpr bool isWsp(Char c)
{
    // Bits 0x09, 0x0A, 0x0C, 0x0D and 0x20 of one mask: one test.
    constexpr std::uint64_t Blanks =
        (std::uint64_t(1) << 0x20) | (1u << 0x09) | (1u << 0x0A) | (1u << 0x0C) | (1u << 0x0D);
    return c <= 0x20 && ((Blanks >> c) & 1) != 0;
}

constexpr bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

// Whether a number may start with c (its sign, first digit or dot).
constexpr bool startsNumber(Char c)
{
    return isDigit(c) || c == '.' || c == '-' || c == '+';
}

// ASCII lower case of c; other characters as they are.
constexpr Char asciiLower(Char c)
{
    return c >= 'A' && c <= 'Z' ? Char(c + 0x20) : c;
}

constexpr bool isAsciiLetter(Char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// CSS Syntax 3, name-start code point: a letter, "_" or a non-ASCII character.
constexpr bool isNameStart(Char c)
{
    return isAsciiLetter(c) || c == '_' || c >= 0x80;
}

// CSS Syntax 3, name code point (escapes aside).
constexpr bool isNameChar(Char c)
{
    return isNameStart(c) || isDigit(c) || c == '-';
}

inline const Char* skipWsp(const Char* p, const Char* end)
{
    while (p < end && isWsp(*p))
        ++p;
    return p;
}

// comma-wsp: (wsp+ ","? wsp*) | ("," wsp*). Returns p itself when there is
// none; at most one comma is taken.
inline const Char* skipCommaWsp(const Char* p, const Char* end)
{
    p = skipWsp(p, end);
    if (p < end && *p == ',')
        p = skipWsp(p + 1, end);
    return p;
}

// The number that starts at p, by SVG's grammar and as greedy as it: "0.5.5"
// scans 0.5, "1e2.5" scans 100, "1e+" scans 1 and stops at "e". Returns the
// character after it and sets *value, or returns nullptr when no number starts
// at p or its value overflows a double (an error, as browsers take it); a
// value below the smallest subnormal reads as a zero of its sign.
const Char* scanNumber(const Char* p, const Char* end, double* value);
// scanNumber() without its fast path for short numbers (scanShortNumber): the
// same results, for every form the fast path leaves, and for the tests that
// compare the two.
const Char* scanGeneralNumber(const Char* p, const Char* end, double* value);

// Powers of ten that are exact doubles, for Clinger's fast path.
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Only where doubles are computed in double precision is one operation on
// exact doubles correctly rounded.
constexpr bool FastPathExact = FLT_EVAL_METHOD == 0 && std::numeric_limits<double>::is_iec559;

// scanNumber, inline for the short forms that fill path data: at most 15
// digits and no exponent. Then the digits make a mantissa below 10^15 < 2^53
// and the fraction a power of ten up to 10^15, both exact doubles, so one
// division is the correctly rounded value, as scanNumber gives it (Clinger).
// Every other form goes to scanGeneralNumber. scanNumber is this function,
// out of line.
inline const Char* scanShortNumber(const Char* p, const Char* end, double* value)
{
    const Char* q = p;
    bool negative = false;
    if (q < end && (*q == '-' || *q == '+')) {
        negative = *q == '-';
        ++q;
    }
    std::uint64_t mantissa = 0;
    const Char* const digits = q;
    while (q < end && isDigit(*q))
        mantissa = mantissa * 10 + std::uint64_t(*q++ - '0');
    const std::ptrdiff_t integerDigits = q - digits;
    std::ptrdiff_t fractionDigits = 0;
    if (q < end && *q == '.') {
        const Char* const fraction = q + 1;
        const Char* f = fraction;
        while (f < end && isDigit(*f))
            mantissa = mantissa * 10 + std::uint64_t(*f++ - '0');
        fractionDigits = f - fraction;
        if (integerDigits + fractionDigits == 0)
            return nullptr;
        q = f;
    } else if (integerDigits == 0) {
        return nullptr;
    }
    // An "e" after the digits may start an exponent: the general scan decides.
    if (!FastPathExact || integerDigits + fractionDigits > 15 ||
        (q < end && (*q == 'e' || *q == 'E')))
        return scanGeneralNumber(p, end, value);
    const double magnitude = fractionDigits == 0
                                 ? double(mantissa)
                                 : double(mantissa) / ExactPowersOfTen[fractionDigits];
    *value = negative ? -magnitude : magnitude;
    return q;
}

// Whether text, folded to ASCII lower case, is `lower` (already lower case,
// ASCII). CSS keywords, units and function names compare so.
bool equalsAsciiLower(QStringView text, const char* lower);

// The unit that may follow a number of a length ("" px when nothing follows).
// Returns the character after the unit and sets *px to the length in px, or
// returns nullptr when an unknown unit (a letter or "%") follows.
const Char* scanLengthUnit(const Char* p, const Char* end, double number,
                           const LengthContext& context, double* px);

// Fills *status, if any: ok, or an error at the offset of `at` from `begin`.
inline void setOk(ReadStatus* status)
{
    if (status)
        *status = ReadStatus();
}
inline void setError(ReadStatus* status, const Char* begin, const Char* at)
{
    if (status) {
        status->ok = false;
        status->errorOffset = qsizetype(at - begin);
    }
}

// setOk or setError, as `ok` says.
inline void setStatus(ReadStatus* status, bool ok, const Char* begin, const Char* at)
{
    if (ok)
        setOk(status);
    else
        setError(status, begin, at);
}

inline const Char* begin(QStringView text)
{
    return reinterpret_cast<const Char*>(text.utf16());
}
inline const Char* end(QStringView text)
{
    return begin(text) + text.size();
}

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGSCAN_P_H
