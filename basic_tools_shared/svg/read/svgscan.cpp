// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgscan_p.h"

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using COMSvgRead::Internal::Char;
using COMSvgRead::Internal::isDigit;

using COMSvgRead::Internal::ExactPowersOfTen;
using COMSvgRead::Internal::FastPathExact;
// Clinger's fast path: a mantissa below 2^53 and a power of ten up to 10^22
// are both exact doubles, so one multiplication or division is the correctly
// rounded value of the text.
constexpr std::uint64_t MaxExactMantissa = std::uint64_t(1) << 53;

} // namespace

const Char* COMSvgRead::Internal::scanNumber(const Char* p, const Char* end, double* value)
{
    // One fast path for short numbers, inline in the path reader's loop and
    // called here by every other reader.
    return scanShortNumber(p, end, value);
}

const Char* COMSvgRead::Internal::scanGeneralNumber(const Char* p, const Char* end, double* value)
{
    const Char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) {
        negative = *q == '-';
        ++q;
    }
    // The value is mantissa * 10^(exponent - fractionDigits + dropped): the
    // first 19 significant digits are kept, the rest only counted.
    std::uint64_t mantissa = 0;
    std::int64_t significant = 0;
    std::int64_t dropped = 0;
    std::int64_t fractionDigits = 0;
    const auto takeDigit = [&](Char c) {
        if (significant == 0 && c == '0')
            return;
        if (significant < 19)
            mantissa = mantissa * 10 + std::uint64_t(c - '0');
        else
            ++dropped;
        ++significant;
    };
    const Char* digitsBegin = q;
    while (q < end && isDigit(*q))
        takeDigit(*q++);
    const bool integerDigits = q != digitsBegin;
    bool anyFraction = false;
    if (q < end && *q == '.') {
        const Char* f = q + 1;
        for (; f < end && isDigit(*f); ++f, ++fractionDigits)
            takeDigit(*f);
        anyFraction = f != q + 1;
        // "1." is a number; "." alone is not.
        if (integerDigits || anyFraction)
            q = f;
    }
    if (!integerDigits && !anyFraction)
        return nullptr;

    std::int64_t exponent = 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        const Char* e = q + 1;
        bool negativeExponent = false;
        if (e < end && (*e == '+' || *e == '-')) {
            negativeExponent = *e == '-';
            ++e;
        }
        // An "e" not followed by digits is not part of the number.
        if (e < end && isDigit(*e)) {
            for (; e < end && isDigit(*e); ++e) {
                if (exponent < 100000000)
                    exponent = exponent * 10 + (*e - '0');
            }
            if (negativeExponent)
                exponent = -exponent;
            q = e;
        }
    }

    const std::int64_t scale = exponent - fractionDigits + dropped;
    if (significant == 0) {
        *value = negative ? -0.0 : 0.0;
        return q;
    }
    if (FastPathExact && mantissa < MaxExactMantissa && dropped == 0 && scale >= -22 &&
        scale <= 22) {
        const double m = double(mantissa);
        const double v = scale < 0 ? m / ExactPowersOfTen[-scale] : m * ExactPowersOfTen[scale];
        *value = negative ? -v : v;
        return q;
    }

    // Every other form: a correctly rounded, locale-free conversion of the
    // scanned text (all ASCII), without its "+" which from_chars refuses.
    const Char* textBegin = p < end && *p == '+' ? p + 1 : p;
    std::string ascii;
    ascii.reserve(std::size_t(q - textBegin));
    for (const Char* c = textBegin; c < q; ++c)
        ascii.push_back(char(*c));
    double result = 0;
    const auto [ptr, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
    Q_UNUSED(ptr);
    if (error == std::errc::result_out_of_range) {
        // The value is about 10^(scale + kept digits - 1): below 1 it has
        // underflowed to zero, otherwise it overflows.
        const std::int64_t kept = significant < 19 ? significant : 19;
        if (scale + kept - 1 < 0) {
            *value = negative ? -0.0 : 0.0;
            return q;
        }
        return nullptr;
    }
    if (error != std::errc())
        return nullptr;
    *value = result;
    return q;
}

bool COMSvgRead::Internal::equalsAsciiLower(QStringView text, const char* lower)
{
    const Char* t = begin(text);
    const Char* e = end(text);
    for (; t < e; ++t, ++lower) {
        if (*lower == 0 || asciiLower(*t) != Char(static_cast<unsigned char>(*lower)))
            return false;
    }
    return *lower == 0;
}

const Char* COMSvgRead::Internal::scanLengthUnit(const Char* p, const Char* end, double number,
                                                 const LengthContext& context, double* px)
{
    if (p < end && *p == '%') {
        *px = number * context.reference / 100;
        return p + 1;
    }
    const Char* u = p;
    while (u < end && ((*u >= 'a' && *u <= 'z') || (*u >= 'A' && *u <= 'Z')))
        ++u;
    if (u == p) {
        *px = number;
        return p;
    }
    // "px", the unit written most, before the table (whose factor for it is 1).
    if (u - p == 2 && (p[0] | 0x20) == 'p' && (p[1] | 0x20) == 'x') {
        *px = number;
        return u;
    }
    // CSS Values 3, absolute and font-relative lengths, at 96 px per inch.
    struct Unit
    {
        const char* name;
        double px;
    };
    static constexpr Unit Units[] = {{"px", 1},         {"in", 96},        {"cm", 96 / 2.54},
                                     {"mm", 96 / 25.4}, {"q", 96 / 101.6}, {"pt", 4.0 / 3},
                                     {"pc", 16}};
    const QStringView unit(p, u - p);
    for (const Unit& known : Units) {
        if (equalsAsciiLower(unit, known.name)) {
            *px = number * known.px;
            return u;
        }
    }
    if (equalsAsciiLower(unit, "em")) {
        *px = number * context.fontSize;
        return u;
    }
    if (equalsAsciiLower(unit, "ex")) {
        *px = number * (context.exHeight > 0 ? context.exHeight : context.fontSize / 2);
        return u;
    }
    return nullptr;
}

std::optional<double> COMSvgRead::readNumber(QStringView text, ReadStatus* status)
{
    using namespace Internal;
    const Char* b = begin(text);
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    double value = 0;
    const Char* after = scanNumber(p, e, &value);
    if (!after) {
        setError(status, b, p);
        return std::nullopt;
    }
    const Char* rest = skipWsp(after, e);
    if (rest != e) {
        setError(status, b, after);
        return std::nullopt;
    }
    setOk(status);
    return value;
}

std::optional<double> COMSvgRead::readLength(QStringView text, const LengthContext& context,
                                             ReadStatus* status)
{
    using namespace Internal;
    const Char* b = begin(text);
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    double number = 0;
    const Char* after = scanNumber(p, e, &number);
    if (!after) {
        setError(status, b, p);
        return std::nullopt;
    }
    double px = 0;
    const Char* afterUnit = scanLengthUnit(after, e, number, context, &px);
    if (!afterUnit) {
        setError(status, b, after);
        return std::nullopt;
    }
    if (skipWsp(afterUnit, e) != e) {
        setError(status, b, afterUnit);
        return std::nullopt;
    }
    setOk(status);
    return px;
}
