// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comsvgqt.h"
#include "pathtext_p.h"
#include "values_p.h"
#include "vocabulary_p.h"

#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/common/comstringconversions_p.h>

using namespace COMSvgQt::Internal;
using COMStringConversions::Internal::SixSignificantDigits;

namespace {

// The exact factor of the unit; not 90 / 25.4.
constexpr double MillimetreFactor = 3.543307;

bool IsDigitAt(const QChar* p, const QChar* end)
{
    return p < end && IsPatternDigit(*p);
}

// Whether a match of NumberPattern starts at p: a digit, or "." and a digit,
// after an optional "-".
bool NumberStartsAt(const QChar* p, const QChar* end)
{
    if (p->unicode() == '-')
        ++p;
    return IsDigitAt(p, end) || (p < end && p->unicode() == '.' && IsDigitAt(p + 1, end));
}

// The end of the longest match of NumberPattern at p, where one starts.
const QChar* NumberEnd(const QChar* p, const QChar* end)
{
    if (p->unicode() == '-')
        ++p;
    while (IsDigitAt(p, end))
        ++p;
    if (p < end && p->unicode() == '.') {
        ++p;
        while (IsDigitAt(p, end))
            ++p;
    }
    if (p < end && (p->unicode() == 'e' || p->unicode() == 'E')) {
        const QChar* exponent = p + 1;
        if (exponent < end && exponent->unicode() == '-')
            ++exponent;
        if (IsDigitAt(exponent, end)) {
            while (IsDigitAt(exponent, end))
                ++exponent;
            p = exponent;
        }
    }
    return p;
}

// The maximal runs of non-blanks of the text, as a split at \s+ without its
// empty parts gives them (both read a blank as IsPatternBlank does).
template <typename Visit>
void ForEachToken(QStringView text, Visit visit)
{
    const QChar* p = text.begin();
    const QChar* const end = text.end();
    while (p < end) {
        while (p < end && IsPatternBlank(*p))
            ++p;
        const QChar* const start = p;
        while (p < end && !IsPatternBlank(*p))
            ++p;
        if (p > start)
            visit(QStringView(start, p - start));
    }
}

} // namespace

// LengthRegExp searched in the text, (number)\s*(px|pc|pt|mm|cm|in)?, by a
// direct scan with the captures the search gives:
//  - The search finds the first index at which the pattern matches, and the
//    pattern matches wherever its number does, the rest being optional: the
//    first index where NumberStartsAt.
//  - The number there is the longest match of NumberPattern: "-" where it
//    stands, then digits, a point and digits, each run taken whole (a shorter
//    run is followed by a digit, which nothing in the pattern takes there),
//    then the exponent where one with digits follows. A greedy match and a
//    longest one both take it: the rest of the pattern cannot fail, and no
//    shorter number is followed by anything the rest takes (no unit begins
//    with a digit, ".", "e" or "E").
//  - The unit capture is the unit right after the blanks that follow, since no
//    unit begins with a blank; empty when none stands there.
//  - \d and \s are QChar::isDigit and QChar::isSpace (IsPatternDigit), and the
//    number reads as QString::toDouble of the capture (ReadNumber).
double COMSvgQt::GetWidth(const QString& length)
{
    const QChar* p = length.constData();
    const QChar* const end = p + length.size();
    while (p < end && !NumberStartsAt(p, end))
        ++p;
    if (p == end)
        return 0.0;
    const QChar* const numberEnd = NumberEnd(p, end);
    double value = ReadNumber(QStringView(p, numberEnd - p));
    p = numberEnd;
    while (p < end && IsPatternBlank(*p))
        ++p;
    const QStringView rest(p, end - p);
    if (rest.startsWith(UnitPc))
        value *= 15.0;
    else if (rest.startsWith(UnitPt))
        value *= PixelsPerPoint;
    else if (rest.startsWith(UnitMm))
        value *= MillimetreFactor;
    else if (rest.startsWith(UnitCm))
        value = value * MillimetreFactor * 10.0;
    else if (rest.startsWith(UnitIn))
        value *= 90.0;
    return value;
}

double COMSvgQt::GetWidthPt(const QString& length)
{
    // For a length in UnitPt the factor cancels out, so 12 points give 12 again.
    return GetWidth(length) / PixelsPerPoint;
}

QString COMSvgQt::GetPoint(const QPointF& point)
{
    QString text;
    Internal::AppendPoint(&text, point);
    return text;
}

QPointF COMSvgQt::GetPoint(const QString& point)
{
    return Internal::ReadPoint(point);
}

// The text split at WhitespaceRegExp, empty parts skipped: each token is a
// maximal run of non-blanks, read as GetPoint reads it.
QList<QPointF> COMSvgQt::GetPoints(const QString& points)
{
    QList<QPointF> result;
    ForEachToken(points, [&result](QStringView token) { result.append(ReadPoint(token)); });
    return result;
}

// FourNumbersRegExp's exact match on the trimmed text, written out. trimmed()
// takes off the blanks (QChar::isSpace) at both ends, which the split skips.
// The pattern's numbers hold no blank and its separators are blanks only, so
// it matches exactly when there are four maximal runs of non-blanks, each a
// whole match of NumberPattern (IsNumber); its captures are those runs.
QSizeF COMSvgQt::GetSize(const QString& box)
{
    QSizeF size;
    QStringView numbers[4];
    int count = 0;
    bool valid = true;
    ForEachToken(box, [&](QStringView token) {
        if (count < 4 && IsNumber(token))
            numbers[count] = token;
        else
            valid = false;
        ++count;
    });
    if (!valid || count != 4)
        return size;
    size.setWidth(numbers[2].toDouble() - numbers[0].toDouble());
    size.setHeight(numbers[3].toDouble() - numbers[1].toDouble());
    return size;
}

QString COMSvgQt::GetSize(const QSizeF& size)
{
    // With the origin at 0 0, the right and bottom edges equal the width and height, so the other
    // GetSize reads the same size back, to six significant digits.
    return QStringLiteral("0 0 ") + SixSignificantDigits(size.width()) + QLatin1Char(' ') +
           SixSignificantDigits(size.height());
}

QRectF COMSvgQt::GetEllipse(double centerX, double centerY, double radiusX, double radiusY)
{
    // Center (50, 40) with radii 20 and 10 gives the corners (30, 30) and (70, 50).
    QRectF rect;
    rect.setTopLeft(QPointF(centerX - radiusX, centerY - radiusY));
    rect.setBottomRight(QPointF(centerX + radiusX, centerY + radiusY));
    return rect;
}

// The inverse of the overload above. All four results are written unconditionally, so no pointer
// may be null.
void COMSvgQt::GetEllipse(const QRectF& rect, double* centerX, double* centerY, double* radiusX,
                          double* radiusY)
{
    *centerX = rect.center().x();
    *centerY = rect.center().y();
    *radiusX = rect.width() * 0.5;
    *radiusY = rect.height() * 0.5;
}
