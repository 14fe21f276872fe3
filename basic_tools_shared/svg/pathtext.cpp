// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "pathtext_p.h"
#include "vocabulary_p.h"

#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/common/comstringconversions_p.h>

#include <QString>

namespace {

bool IsAsciiBlank(char16_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// RealToStr's text, without a QString of its own for every number.
void AppendNumber(QString* text, double value)
{
    using COMStringConversions::Internal::FormatTwoDecimals;
    using COMStringConversions::Internal::TwoDecimalsCapacity;
    QChar buffer[TwoDecimalsCapacity];
    QChar* const end = buffer + TwoDecimalsCapacity;
    if (const QChar* begin = FormatTwoDecimals(value, end))
        text->append(begin, int(end - begin));
    else
        *text += COMStringConversions::RealToStr(value);
}

} // namespace

// Trimming ASCII blanks only is enough: QString::toDouble ignores leading and
// trailing whitespace (QChar::isSpace, which holds for these), so a trimmed
// plain decimal has the value of the whole text; any other blank leaves a
// text that ScanNumber refuses, and toDouble reads it.
double COMSvgQt::Internal::ReadNumber(QStringView text)
{
    const QChar* begin = text.data();
    const QChar* end = begin + text.size();
    while (begin < end && IsAsciiBlank(begin->unicode()))
        ++begin;
    while (end > begin && IsAsciiBlank(end[-1].unicode()))
        --end;
    double value = 0;
    const QChar* const stop = ScanNumber(begin, end, &value);
    if (!stop || stop != end)
        return text.toDouble();
    return value;
}

bool COMSvgQt::Internal::IsNumber(QStringView run)
{
    qsizetype i = 0;
    const qsizetype size = run.size();
    if (i < size && run[i] == QLatin1Char('-'))
        ++i;
    qsizetype digits = 0;
    for (; i < size && IsPatternDigit(run[i]); ++i)
        ++digits;
    if (i < size && run[i] == QLatin1Char('.')) {
        for (++i; i < size && IsPatternDigit(run[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (i < size && (run[i] == QLatin1Char('e') || run[i] == QLatin1Char('E'))) {
        ++i;
        if (i < size && run[i] == QLatin1Char('-'))
            ++i;
        const qsizetype exponentStart = i;
        while (i < size && IsPatternDigit(run[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == size;
}

QPointF COMSvgQt::Internal::ReadPoint(QStringView text)
{
    const QChar separator = Internal::PointSeparator.at(0);
    const qsizetype first = text.indexOf(separator);
    if (first < 0)
        return QPointF(ReadNumber(text), 0.0);
    QStringView rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(separator);
    if (second >= 0)
        rest = rest.left(second);
    return QPointF(ReadNumber(text.left(first)), ReadNumber(rest));
}

void COMSvgQt::Internal::AppendPoint(QString* text, QPointF point)
{
    AppendNumber(text, point.x());
    *text += Internal::PointSeparator;
    AppendNumber(text, point.y());
}
