// Not part of the library's interface: point text, read from a part of a text
// and appended to one, for the point and path conversions in svg/. Never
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

} // namespace Internal
} // namespace COMSvgQt

#endif // BASIC_TOOLS_SHARED_SVG_PATHTEXT_P_H
