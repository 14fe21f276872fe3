// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: point text, read from a part of a text
// and appended to one, for the point and path conversions in svg/, and the
// direct scans of the vocabulary's number and separator patterns. Never
// installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_PATHTEXT_P_H
#define BASIC_TOOLS_SHARED_SVG_PATHTEXT_P_H

#include <QPointF>
#include <QStringView>

#include <cfloat>
#include <cstdint>
#include <limits>

class QString;

namespace COMSvgQt {
namespace Internal {

// The value QString::toDouble gives for the text, bit for bit (0 for text that
// is no number), without building a QString for the plain decimal forms.
double ReadNumber(QStringView text);

// Exact powers of ten: every one of them is a double.
constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Up to 15 digits the digits form an integer below 2^53, and dividing it by an
// exact power of ten is one correctly rounded operation: the value that
// toDouble's correctly rounding conversion gives too. Not so where doubles are
// computed in wider registers; there toDouble reads every number.
constexpr int MaxFastDigits =
    FLT_EVAL_METHOD == 0 && std::numeric_limits<double>::is_iec559 ? 15 : 0;

// The plain decimal form that ReadNumber converts without toDouble ("-"?
// digits, then "." and digits, 15 digits at most) at the start of [p, end):
// sets *value and returns the character after it, or returns nullptr when the
// text starts with any other form. Inline: the path reader calls it for every
// number of its dialect.
inline const QChar* ScanNumber(const QChar* p, const QChar* end, double* value)
{
    const auto isDigit = [](char16_t c) { return c >= '0' && c <= '9'; };
    const bool negative = p < end && p->unicode() == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int digitCount = 0;
    int fractionDigits = 0;
    for (; p < end && isDigit(p->unicode()); ++p, ++digitCount)
        digits = digits * 10 + (p->unicode() - '0');
    if (digitCount == 0)
        return nullptr;
    if (p < end && p->unicode() == '.') {
        for (++p; p < end && isDigit(p->unicode()); ++p, ++digitCount, ++fractionDigits)
            digits = digits * 10 + (p->unicode() - '0');
    }
    // More digits may have wrapped around; the count still says so.
    if (digitCount > MaxFastDigits)
        return nullptr;
    const double magnitude = double(digits) / PowersOfTen[fractionDigits];
    *value = negative ? -magnitude : magnitude;
    return p;
}

// The point GetPoint(const QString&) reads: x and y from the texts before the
// first and the second ",", y = 0 when there is no ",".
QPointF ReadPoint(QStringView text);

// Appends "x,y" with two decimals each, the text of GetPoint(const QPointF&).
void AppendPoint(QString* text, QPointF point);

// QRegExp's \d and \s take one UTF-16 code unit and are exactly QChar::isDigit
// and QChar::isSpace of it, on Qt 5 and on Qt 6 alike.
inline bool IsPatternDigit(QChar c)
{
    return c.isDigit();
}

inline bool IsPatternBlank(QChar c)
{
    return c.isSpace();
}

// The characters a match of NumberPattern can hold (\d, "-", ".", "e", "E").
// None of them is a blank, a comma or a parenthesis, so a number of the
// patterns, which is always followed by one of those or by nothing, is always
// a whole run of these characters.
inline bool IsNumberCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return IsPatternDigit(c) || u == '-' || u == '.' || u == 'e' || u == 'E';
}

// The end of the run of number characters that starts at p.
inline const QChar* NumberRunEnd(const QChar* p, const QChar* end)
{
    while (p < end && IsNumberCharacter(*p))
        ++p;
    return p;
}

// Whether the whole run matches NumberPattern:
// -?(?:\d+\.\d*|\d*\.\d+|\d+)(?:[eE]-?\d+)?
bool IsNumber(QStringView run);

// SeparatorPattern (?:\s+,?\s*|,\s*) at p, as a whole run of blanks and
// commas, which it always is before a number: the end of the run when it is a
// separator (not empty, at most one comma), nullptr otherwise.
inline const QChar* SeparatorEnd(const QChar* p, const QChar* end)
{
    const QChar* const start = p;
    int commas = 0;
    for (; p < end; ++p) {
        if (p->unicode() == ',')
            ++commas;
        else if (!IsPatternBlank(*p))
            break;
    }
    return p > start && commas <= 1 ? p : nullptr;
}

} // namespace Internal
} // namespace COMSvgQt

#endif // BASIC_TOOLS_SHARED_SVG_PATHTEXT_P_H
