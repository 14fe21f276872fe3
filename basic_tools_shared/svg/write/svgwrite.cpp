// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgwrite.h"

#include "../read/svgcolornames_p.h"
#include "svgwrite_p.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QRgba64>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

using namespace COMSvgWrite::Internal;

COMSvgWrite::WriteOptions::WriteOptions() : d(new WriteOptionsData) {}
COMSvgWrite::WriteOptions::WriteOptions(const WriteOptions& other) = default;
COMSvgWrite::WriteOptions::WriteOptions(WriteOptions&& other) noexcept = default;
COMSvgWrite::WriteOptions&
COMSvgWrite::WriteOptions::operator=(const WriteOptions& other) = default;
COMSvgWrite::WriteOptions&
COMSvgWrite::WriteOptions::operator=(WriteOptions&& other) noexcept = default;
COMSvgWrite::WriteOptions::~WriteOptions() = default;

COMSvgWrite::WriteOptions::Precision COMSvgWrite::WriteOptions::precisionKind() const
{
    return d->precisionKind;
}

int COMSvgWrite::WriteOptions::precision() const
{
    return d->precision;
}

void COMSvgWrite::WriteOptions::setShortestRoundTrip()
{
    d->precisionKind = Precision::ShortestRoundTrip;
    d->precision = 0;
}

void COMSvgWrite::WriteOptions::setSignificantDigits(int digits)
{
    d->precisionKind = Precision::SignificantDigits;
    d->precision = qBound(1, digits, 17);
}

void COMSvgWrite::WriteOptions::setDecimalPlaces(int places)
{
    d->precisionKind = Precision::DecimalPlaces;
    d->precision = qBound(0, places, 20);
}

COMSvgWrite::WriteOptions::AlphaSyntax COMSvgWrite::WriteOptions::alphaSyntax() const
{
    return d->alphaSyntax;
}

void COMSvgWrite::WriteOptions::setAlphaSyntax(AlphaSyntax syntax)
{
    d->alphaSyntax = syntax;
}

COMSvgWrite::WriteOptions::StyleSyntax COMSvgWrite::WriteOptions::styleSyntax() const
{
    return d->styleSyntax;
}

void COMSvgWrite::WriteOptions::setStyleSyntax(StyleSyntax syntax)
{
    d->styleSyntax = syntax;
}

bool COMSvgWrite::WriteOptions::operator==(const WriteOptions& other) const
{
    return d->precisionKind == other.d->precisionKind && d->precision == other.d->precision &&
           d->alphaSyntax == other.d->alphaSyntax && d->styleSyntax == other.d->styleSyntax;
}

namespace {

int decimalLength(int value)
{
    int length = value < 0 ? 2 : 1;
    for (int v = value < 0 ? -value : value; v >= 10; v /= 10)
        ++length;
    return length;
}

// The digits of a nonzero decimal: the value is 0.d1 d2 ... dn times
// 10^pointPosition, d1 and dn not zero.
struct Decimal
{
    char digits[24];
    int count = 0;
    int pointPosition = 0;
};

// From std::to_chars's scientific form "d.ddde+XX" (trailing zeros removed).
void fromScientific(const char* begin, const char* end, Decimal* decimal)
{
    // The form is one digit, then a point and digits or not, then "e", a
    // sign and at least two exponent digits.
    const char* e = static_cast<const char*>(std::memchr(begin, 'e', std::size_t(end - begin)));
    if (e == nullptr)
        e = end;
    decimal->digits[0] = *begin;
    int count = 1;
    if (e - begin > 2) {
        std::memcpy(decimal->digits + 1, begin + 2, std::size_t(e - begin - 2));
        count += int(e - begin - 2);
    }
    int exponent = 0;
    const bool negative = e + 1 < end && e[1] == '-';
    for (const char* q = e + 2; q < end; ++q)
        exponent = exponent * 10 + (*q - '0');
    if (negative)
        exponent = -exponent;
    while (count > 1 && decimal->digits[count - 1] == '0')
        --count;
    decimal->count = count;
    decimal->pointPosition = exponent + 1;
}

// From std::to_chars's fixed form "ddd.ddd" without sign; false for zero.
bool fromFixed(const char* begin, const char* end, Decimal* decimal)
{
    decimal->count = 0;
    int integerDigits = 0;
    bool seenPoint = false;
    bool leading = true;
    int leadingZerosAfterPoint = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        if (leading && *p == '0') {
            if (seenPoint)
                ++leadingZerosAfterPoint;
            continue;
        }
        leading = false;
        if (!seenPoint)
            ++integerDigits;
        if (decimal->count < int(sizeof decimal->digits))
            decimal->digits[decimal->count++] = *p;
    }
    while (decimal->count > 0 && decimal->digits[decimal->count - 1] == '0')
        --decimal->count;
    if (decimal->count == 0)
        return false;
    decimal->pointPosition = integerDigits > 0 ? integerDigits : -leadingZerosAfterPoint;
    return true;
}

// The value of the decimal, infinite when it overflows.
double parseDecimal(const Decimal& decimal)
{
    char text[48];
    std::memcpy(text, decimal.digits, std::size_t(decimal.count));
    char* end = text + decimal.count;
    *end++ = 'e';
    end = writeInteger(end, decimal.pointPosition - decimal.count);
    double value = 0;
    const std::from_chars_result result = std::from_chars(text, end, value);
    return result.ec == std::errc::result_out_of_range ? HUGE_VAL : value;
}

// The fewest characters for the decimal: the plain form ("1200", "12.5",
// ".005") or, where shorter, a mantissa and exponent with the point wherever
// it gives the shortest exponent ("12e5", "5e-7"). The plain form wins ties.
char* writeDecimal(char* out, bool negative, const Decimal& decimal)
{
    const int n = decimal.count;
    const int point = decimal.pointPosition;
    if (negative)
        *out++ = '-';
    const int plainLength = point >= n ? point : (point > 0 ? n + 1 : n + 1 - point);
    int bestLength = plainLength;
    int bestSplit = -1;
    // Any exponent form is at least the digits, "e" and one exponent digit long.
    if (plainLength > n + 2) {
        for (int split = n; split >= 0; --split) {
            const int length = n + (split < n ? 1 : 0) + 1 + decimalLength(point - split);
            if (length < bestLength) {
                bestLength = length;
                bestSplit = split;
            }
        }
    }
    if (bestSplit < 0) {
        if (point >= n) {
            std::memcpy(out, decimal.digits, std::size_t(n));
            out += n;
            for (int i = n; i < point; ++i)
                *out++ = '0';
        } else if (point > 0) {
            std::memcpy(out, decimal.digits, std::size_t(point));
            out += point;
            *out++ = '.';
            std::memcpy(out, decimal.digits + point, std::size_t(n - point));
            out += n - point;
        } else {
            *out++ = '.';
            for (int i = point; i < 0; ++i)
                *out++ = '0';
            std::memcpy(out, decimal.digits, std::size_t(n));
            out += n;
        }
        return out;
    }
    std::memcpy(out, decimal.digits, std::size_t(bestSplit));
    out += bestSplit;
    if (bestSplit < n) {
        *out++ = '.';
        std::memcpy(out, decimal.digits + bestSplit, std::size_t(n - bestSplit));
        out += n - bestSplit;
    }
    *out++ = 'e';
    return writeInteger(out, point - bestSplit);
}

// The powers of ten that a double holds exactly (5^22 < 2^53).
constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The shortest round trip of the positive finite m without std::to_chars,
// for the common case of digits that end few places after the point.
//
// Let K be the most places with m * 10^K <= 2^50 (K <= 22, so 10^K is exact).
// 1. If a decimal M / 10^K (M an integer) reads back as m, then
//    |m - M / 10^K| <= ulp(m) / 2 <= 2^-53 m, and fl(m * 10^K) is within
//    2^-53 m 10^K of the exact product, so |fl(m * 10^K) - M| <= 2^-52 m 10^K
//    < 1/4: rounding the product gives M.
// 2. The check N / 10^K == m is one correctly rounded division of exact
//    operands (N < 2^51), i.e. what a correctly rounded reader makes of the
//    decimal; so it passes exactly when some decimal of at most K places reads
//    back as m.
// 3. Every decimal that reads back as m lies in an interval of width
//    ulp(m) <= 2^-52 m < 10^-K, which holds one multiple of 10^-K at most.
//    A decimal with more places has more significant digits than that one
//    (its leading digit is not higher, unless a power of ten lies between
//    them, which is then that multiple itself, of one digit). So N, its
//    trailing zeros removed, is the unique shortest form, as std::to_chars
//    gives it.
// Returns false when no decimal of at most K places reads back as m, with
// *places = K (-1 when m is too large or too small to try).
bool quickShortest(double m, Decimal* decimal, int* places)
{
    std::uint64_t bits;
    std::memcpy(&bits, &m, sizeof bits);
    const int biased = int(bits >> 52) & 0x7ff;
    // m < 2^(e + 1); K = floor((49 - e) log10 2) keeps m 10^K below 2^50.
    const int e = biased - 1023;
    if (biased == 0 || e > 49) {
        *places = -1;
        return false;
    }
    int k = ((49 - e) * 78913) >> 18;
    if (k > 22)
        k = 22;
    *places = k;
    const double product = m * ExactPowersOfTen[k];
    // product < 2^50, where adding a half is exact.
    std::uint64_t n = std::uint64_t(product + 0.5);
    if (n == 0 || double(n) / ExactPowersOfTen[k] != m)
        return false;
    // n < 2^50 < 10^16 splits into two 32-bit halves of eight digits each.
    int point = -k;
    std::uint32_t high = std::uint32_t(n / 100000000);
    std::uint32_t low = std::uint32_t(n % 100000000);
    if (low == 0) {
        low = high;
        high = 0;
        point += 8;
    }
    // low != 0 now (n != 0): at most seven more trailing zeros, 4 + 2 + 1.
    int lowDigits = 8;
    for (const auto& [power, zeros] :
         {std::pair<std::uint32_t, int>{10000, 4}, {100, 2}, {10, 1}}) {
        if (low % power == 0) {
            low /= power;
            point += zeros;
            lowDigits -= zeros;
        }
    }
    char reversed[20];
    int count = 0;
    const auto digitsOf = [&](std::uint32_t v, int minimum) {
        const int begin = count;
        while (v != 0 || count - begin < minimum) {
            reversed[count++] = char('0' + v % 10);
            v /= 10;
        }
    };
    if (high != 0) {
        digitsOf(low, lowDigits);
        digitsOf(high, 1);
    } else {
        digitsOf(low, 1);
    }
    for (int i = 0; i < count; ++i)
        decimal->digits[i] = reversed[count - 1 - i];
    decimal->count = count;
    decimal->pointPosition = point + count;
    return true;
}

// The shortest digits of the positive finite m.
void shortestDecimal(double m, Decimal* decimal)
{
    int places;
    if (quickShortest(m, decimal, &places))
        return;
    char buffer[64];
    // std::to_chars without a precision gives the shortest digits that read
    // back to the same double (C++17, [charconv.to.chars]).
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, m, std::chars_format::scientific).ptr;
    fromScientific(buffer, end, decimal);
}

} // namespace

namespace {

// "00" to "99", for writing two digits at a time.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of n (1 <= n < 10^16), right-aligned ending at end;
// returns their count.
int writeDigitsBackward(char* end, std::uint64_t n)
{
    char* p = end;
    while (n >= 100) {
        const unsigned pair = unsigned(n % 100) * 2;
        n /= 100;
        p -= 2;
        p[0] = DigitPairs[pair];
        p[1] = DigitPairs[pair + 1];
    }
    if (n >= 10) {
        p -= 2;
        p[0] = DigitPairs[n * 2];
        p[1] = DigitPairs[n * 2 + 1];
    } else {
        *--p = char('0' + n);
    }
    return int(end - p);
}

// How the quick shortest form went.
enum class Quick {
    Written,      // the text is at out
    Unreadable,   // no decimal of at most K places reads back (std::to_chars finds the digits)
    ExponentForm, // the digits are found, but the exponent form may be shorter
};

// 10^i as integers, for counting digits.
constexpr std::uint64_t IntegerPowersOfTen[] = {1ull,
                                                10ull,
                                                100ull,
                                                1000ull,
                                                10000ull,
                                                100000ull,
                                                1000000ull,
                                                10000000ull,
                                                100000000ull,
                                                1000000000ull,
                                                10000000000ull,
                                                100000000000ull,
                                                1000000000000ull,
                                                10000000000000ull,
                                                100000000000000ull,
                                                1000000000000000ull,
                                                10000000000000000ull};

// The decimal digits of 1 <= n < 10^16: from its bit length b, floor(b
// log10 2) (1233 / 4096 just below log10 2 for b <= 64) is the count or one
// less.
int digitCount(std::uint64_t n)
{
    const int bits = 64 - __builtin_clzll(n);
    const int count = (bits * 1233) >> 12;
    return count + (n >= IntegerPowersOfTen[count] ? 1 : 0);
}

// The first part of quickPlain: the same N and K, the trailing zeros after
// the point removed, and the length of the plain form, without writing it.
Quick measurePlain(double value, QuickDigits* digits, int* places)
{
    const double m = std::fabs(value);
    std::uint64_t bits;
    std::memcpy(&bits, &m, sizeof bits);
    const int biased = int(bits >> 52) & 0x7ff;
    const int e = biased - 1023;
    if (biased == 0 || e > 49) {
        *places = -1;
        return Quick::Unreadable;
    }
    int k = ((49 - e) * 78913) >> 18;
    if (k > 22)
        k = 22;
    *places = k;
    const double product = m * ExactPowersOfTen[k];
    std::uint64_t n = std::uint64_t(product + 0.5);
    if (n == 0 || double(n) / ExactPowersOfTen[k] != m)
        return Quick::Unreadable;
    // At most 15 trailing zeros (n < 2^50 < 10^16, n != 0) and K <= 22: the
    // steps 8, 4, 2, 1, each taken once where both allow it, remove
    // min(K, zeros) of them.
    for (const auto& [power, zeros] :
         {std::pair<std::uint64_t, int>{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}}) {
        if (k >= zeros && n % power == 0) {
            n /= power;
            k -= zeros;
        }
    }
    if (k == 0 && n % 1000 == 0)
        return Quick::ExponentForm;
    const int count = digitCount(n);
    const int integerDigits = count - k;
    if (integerDigits <= -3)
        return Quick::ExponentForm;
    digits->n = n;
    digits->places = k;
    digits->count = count;
    digits->negative = value < 0;
    digits->length = (value < 0 ? 1 : 0) + (integerDigits > 0 ? integerDigits + (k > 0 ? k + 1 : 0)
                                                              : count + 1 - integerDigits);
    return Quick::Written;
}

// The shortest round trip of the nonzero finite value at out, as
// formatNumber writes it, for the common case that quickShortest's argument
// covers (a decimal of at most K places reads back as the value), in one
// pass: the same N and K, the trailing zeros after the point removed, then
// the plain form, which writeDecimal chooses unless the integer ends in three
// zeros or more or the fraction starts with three or more (where an exponent
// form can be shorter; writeDecimal then decides).
Quick quickPlain(char* out, double value, int* length, int* places, bool* point)
{
    QuickDigits digits;
    const Quick quick = measurePlain(value, &digits, places);
    if (quick != Quick::Written)
        return quick;
    // writeQuickDigits wants more room than formatNumber's callers give.
    char text[MaxNumberLength + 16];
    *length = int(writeQuickDigits(text, digits) - text);
    std::memcpy(out, text, MaxNumberLength);
    *point = digits.places > 0;
    return Quick::Written;
}

// No decimal of at most K = places digits after the point reads back: the
// plain form has a point and at least K + 1 places; the exponent form at
// least n + 2 characters for n significant digits, n >= L + K + 2 with L the
// leading digit's position, L >= -2 for m >= 2^-6.
int quickUnreadableBound(double value, int places)
{
    int bound = 1;
    if (places >= 0 && std::fabs(value) >= 1.0 / 64)
        bound = places + 2;
    return bound + (value < 0 ? 1 : 0);
}

char* formatShortestSlowNonzero(char* out, double value)
{
    char buffer[64];
    // std::to_chars without a precision gives the shortest digits that read
    // back to the same double (C++17, [charconv.to.chars]).
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific)
                          .ptr;
    Decimal decimal;
    fromScientific(buffer, end, &decimal);
    return writeDecimal(out, value < 0, decimal);
}

} // namespace

int COMSvgWrite::Internal::formatShortestQuick(char* out, double value, int* minimumLength,
                                               bool* pointOrExponent)
{
    if (value == 0) {
        char* end = formatNumber(out, value, NumberFormat());
        *pointOrExponent = false;
        return int(end - out);
    }
    int length = 0;
    int places = 0;
    switch (quickPlain(out, value, &length, &places, pointOrExponent)) {
    case Quick::Written:
        return length;
    case Quick::ExponentForm: {
        Decimal decimal;
        int ignored;
        quickShortest(std::fabs(value), &decimal, &ignored);
        length = int(writeDecimal(out, value < 0, decimal) - out);
        *pointOrExponent = std::memchr(out, '.', std::size_t(length)) != nullptr ||
                           std::memchr(out, 'e', std::size_t(length)) != nullptr;
        return length;
    }
    case Quick::Unreadable:
        break;
    }
    *minimumLength = quickUnreadableBound(value, places);
    return -1;
}

int COMSvgWrite::Internal::measureShortestQuick(double value, QuickDigits* digits,
                                                int* minimumLength)
{
    if (value == 0)
        return -2;
    int places = 0;
    switch (measurePlain(value, digits, &places)) {
    case Quick::Written:
        return digits->length;
    case Quick::ExponentForm:
        return -2;
    case Quick::Unreadable:
        break;
    }
    *minimumLength = quickUnreadableBound(value, places);
    return -1;
}

char* COMSvgWrite::Internal::writeQuickDigits(char* out, const QuickDigits& digits)
{
    char buffer[40];
    char* const bufferEnd = buffer + 20;
    writeDigitsBackward(bufferEnd, digits.n);
    const char* first = bufferEnd - digits.count;
    const int k = digits.places;
    const int integerDigits = digits.count - k;
    char* p = out;
    if (digits.negative)
        *p++ = '-';
    // Whole 16-byte copies where the digits are fewer: the buffers have the
    // room (buffer: 20 + 16 bytes from its start, out: MaxNumberLength + 16).
    if (integerDigits > 0) {
        std::memcpy(p, first, 16);
        p += integerDigits;
        if (k > 0) {
            *p++ = '.';
            std::memcpy(p, first + integerDigits, 16);
            p += k;
        }
    } else {
        *p++ = '.';
        for (int i = integerDigits; i < 0; ++i)
            *p++ = '0';
        std::memcpy(p, first, 16);
        p += digits.count;
    }
    return p;
}

char* COMSvgWrite::Internal::formatShortestSlow(char* out, double value)
{
    if (value == 0)
        return formatNumber(out, value, NumberFormat());
    return formatShortestSlowNonzero(out, value);
}

COMSvgWrite::Internal::NumberFormat COMSvgWrite::Internal::numberFormat(const WriteOptions& options)
{
    return {options.precisionKind(), options.precision()};
}

char* COMSvgWrite::Internal::formatNumber(char* out, double value, NumberFormat format)
{
    if (value == 0) {
        // The sign of a zero is below any precision; only the round trip
        // keeps it.
        if (std::signbit(value) && format.shortest())
            *out++ = '-';
        *out++ = '0';
        return out;
    }
    if (format.shortest()) {
        int length = 0;
        int places = 0;
        bool point = false;
        switch (quickPlain(out, value, &length, &places, &point)) {
        case Quick::Written:
            return out + length;
        case Quick::Unreadable:
            return formatShortestSlowNonzero(out, value);
        case Quick::ExponentForm:
            break;
        }
    }
    char buffer[64];
    const char* end = nullptr;
    Decimal decimal;
    shortestDecimal(std::fabs(value), &decimal);
    const bool negative = value < 0;
    switch (format.kind) {
    case WriteOptions::Precision::ShortestRoundTrip:
        break;
    case WriteOptions::Precision::SignificantDigits:
        if (decimal.count > format.precision) {
            end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, format.precision - 1)
                      .ptr;
            fromScientific(buffer, end, &decimal);
            // Near the largest double the rounding may pass it ("2e308" of
            // 1.8e308 at one digit): then the digits are cut instead, below
            // the value by less than one unit of the last.
            if (decimal.pointPosition >= 309 && !std::isfinite(parseDecimal(decimal))) {
                shortestDecimal(std::fabs(value), &decimal);
                decimal.count = format.precision;
                while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0')
                    --decimal.count;
            }
        }
        break;
    case WriteOptions::Precision::DecimalPlaces:
        // More places than asked: the shortest digits n <= 17 end below the
        // point by more than the places, so the fixed form has at most
        // n + 1 digits besides its leading zeros, and |value| < 10^17.
        if (decimal.count - decimal.pointPosition > format.precision) {
            end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::fixed, format.precision)
                      .ptr;
            if (!fromFixed(buffer, end, &decimal)) {
                // Rounded to zero: the sign would only cost a character.
                *out++ = '0';
                return out;
            }
        }
        break;
    }
    return writeDecimal(out, negative, decimal);
}

char* COMSvgWrite::Internal::writeInteger(char* out, int value)
{
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    if (value < 0)
        *out++ = '-';
    char reversed[12];
    int count = 0;
    do {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        *out++ = reversed[--count];
    return out;
}

double COMSvgWrite::Internal::parseNumber(const char* begin, const char* end)
{
    double value = 0;
    std::from_chars(begin, end, value);
    return value;
}

bool COMSvgWrite::Internal::sameValueAtPrecision(double read, const Number& targetText,
                                                 NumberFormat format)
{
    if (!std::isfinite(read))
        return false;
    Number n;
    n.set(read, format);
    return n.sameText(targetText);
}

QString COMSvgWrite::writeNumber(double value, const WriteOptions& options)
{
    if (!std::isfinite(value))
        return QString();
    char text[MaxNumberLength];
    const char* end = formatNumber(text, value, numberFormat(options));
    return QString(QLatin1String(text, int(end - text)));
}

QString COMSvgWrite::writeLength(double px, const WriteOptions& options, LengthSyntax syntax)
{
    if (!std::isfinite(px))
        return QString();
    char text[MaxNumberLength + 2];
    char* end = formatNumber(text, px, numberFormat(options));
    // CSS Values 3: a zero length alone may go without its unit. A number
    // written as zero is "0" or "-0" (also when it rounded to zero).
    const bool zero = end[-1] == '0' && (end - text == 1 || (end - text == 2 && text[0] == '-'));
    if (syntax == LengthSyntax::Css && !zero) {
        *end++ = 'p';
        *end++ = 'x';
    }
    return QString(QLatin1String(text, int(end - text)));
}

namespace {

template <typename Values>
QString writeList(const Values& values, int count, const COMSvgWrite::WriteOptions& options)
{
    const NumberFormat format = numberFormat(options);
    TextBuffer buffer;
    buffer.text.reserve(std::size_t(count) * 6);
    Number n;
    for (int i = 0; i < count; ++i) {
        const double value = values(i);
        if (!std::isfinite(value))
            return QString();
        n.set(value, format);
        buffer.number(n);
    }
    // An empty list is a valid, empty text, never the null refusal.
    return count == 0 ? QString(QLatin1String("")) : buffer.toString();
}

} // namespace

QString COMSvgWrite::writeNumberList(const QVector<double>& numbers, const WriteOptions& options)
{
    return writeList([&](int i) { return numbers.at(i); }, int(numbers.size()), options);
}

QString COMSvgWrite::writePoints(const QPolygonF& points, const WriteOptions& options)
{
    return writeList(
        [&](int i) {
            const QPointF& point = points.at(i / 2);
            return i % 2 == 0 ? point.x() : point.y();
        },
        int(points.size()) * 2, options);
}

QString COMSvgWrite::writeViewBox(const QRectF& box, const WriteOptions& options)
{
    if (box.width() < 0 || box.height() < 0)
        return QString();
    const double values[4] = {box.x(), box.y(), box.width(), box.height()};
    return writeList([&](int i) { return values[i]; }, 4, options);
}

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// An 8-bit channel from QColor's 16-bit one, as a reader of 8-bit text keeps it.
int channel8(quint16 value)
{
    return (int(value) * 255 + 32767) / 65535;
}

// Whether every channel is a doubled hex digit (0x11 * d), as `#rgb` writes it.
bool shortHex(const int* channels, int count)
{
    for (int i = 0; i < count; ++i)
        if (channels[i] % 17 != 0)
            return false;
    return true;
}

void appendHex(std::string* text, const int* channels, int count)
{
    *text += '#';
    const bool halves = shortHex(channels, count);
    for (int i = 0; i < count; ++i) {
        if (halves) {
            *text += HexDigits[channels[i] / 17];
        } else {
            *text += HexDigits[channels[i] >> 4];
            *text += HexDigits[channels[i] & 15];
        }
    }
}

// The fewest decimal places whose number reads back (as readColor reads an
// alpha: QColor::setAlphaF) to the 16-bit alpha; five always do, since
// 1e-5 / 2 is below half a step of 1/65535.
std::string alphaText(quint16 alpha16)
{
    const double alpha = alpha16 / 65535.0;
    Number n;
    for (int places = 1;; ++places) {
        n.set(alpha, {COMSvgWrite::WriteOptions::Precision::DecimalPlaces, places});
        QColor probe(Qt::black);
        probe.setAlphaF(n.value);
        if (probe.rgba64().alpha() == alpha16 || places >= 6)
            return std::string(n.text, std::size_t(n.length));
    }
}

} // namespace

QString COMSvgWrite::writeColor(const QColor& color, const WriteOptions& options)
{
    if (!color.isValid())
        return QString();
    // toRgb() is a copy for an RGB colour and converts HSV, CMYK and HSL ones.
    const QRgba64 rgba = color.toRgb().rgba64();
    const int channels[4] = {channel8(rgba.red()), channel8(rgba.green()), channel8(rgba.blue()),
                             channel8(rgba.alpha())};
    std::string text;
    const bool hexAlpha = options.alphaSyntax() == WriteOptions::AlphaSyntax::Hex;
    const bool opaque = hexAlpha ? channels[3] == 255 : rgba.alpha() == 65535;
    if (!opaque) {
        if (hexAlpha) {
            appendHex(&text, channels, 4);
        } else {
            text = "rgb(";
            for (int i = 0; i < 3; ++i) {
                char digits[12]; // writeInteger's longest, as the compiler cannot bound the channel
                text.append(digits, writeInteger(digits, channels[i]));
                text += i < 2 ? ' ' : '/';
            }
            text += alphaText(rgba.alpha());
            text += ')';
            // CSS Color 3: transparent is rgba(0, 0, 0, 0).
            if (rgba.alpha() == 0 && channels[0] == 0 && channels[1] == 0 && channels[2] == 0)
                text = "transparent";
        }
        return QString(QLatin1String(text.data(), int(text.size())));
    }
    appendHex(&text, channels, 3);
    // A named colour where it is shorter; the shortest of equal colours
    // (gray before grey, aqua before cyan).
    const unsigned rgb =
        unsigned(channels[0]) << 16 | unsigned(channels[1]) << 8 | unsigned(channels[2]);
    const char* best = nullptr;
    std::size_t bestLength = text.size();
    for (const COMSvgRead::Internal::NamedColor& named : COMSvgRead::Internal::NamedColors) {
        if (named.rgb != rgb)
            continue;
        const std::size_t length = std::strlen(named.name);
        if (length < bestLength) {
            best = named.name;
            bestLength = length;
        }
    }
    if (best)
        return QString(QLatin1String(best));
    return QString(QLatin1String(text.data(), int(text.size())));
}
