// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "attributelookup_p.h"
#include "comsvgqt.h"
#include "pathtext_p.h"
#include "values_p.h"
#include "vocabulary_p.h"

#include <basic_tools_shared/common/comstringconversions.h>

#include <QBrush>
#include <QColor>

using namespace COMSvgQt::Internal;
using COMStringConversions::RealToStr;

namespace {

// An rgb() component truncated toward zero. Every value outside (-1, 256) is
// out of QColor's range whatever its size; -1 says so without casting a double
// that int cannot hold (1e300, inf).
int TruncatedComponent(double value)
{
    if (value > -1.0 && value < 256.0)
        return int(value);
    return -1;
}

// RgbRegExp's exact match on the trimmed text, written out: "rgb", blanks,
// "(", three numbers with separators between them, ")". A number ends where
// the number characters end, since what may follow it (a blank, "," or ")")
// is none of them; so every text has one reading, and it gives the captures
// the pattern gives. QRegExp's \d is exactly QChar::isDigit and its \s exactly
// QChar::isSpace, for every UTF-16 code unit (TestColorForms::everyCharacter
// tries each one in each place), so the scan tests characters with those.
// Fills the three components and returns true on a match.
bool MatchRgb(QStringView text, int* components)
{
    if (!text.startsWith(Rgb))
        return false;
    const QChar* p = text.data() + Rgb.size();
    const QChar* const end = text.data() + text.size();
    while (p < end && IsPatternBlank(*p))
        ++p;
    if (p == end || *p != QLatin1Char('('))
        return false;
    ++p;
    for (int n = 0; n < 3; ++n) {
        if (n > 0 && !(p = SeparatorEnd(p, end)))
            return false;
        const QChar* const numberEnd = NumberRunEnd(p, end);
        const QStringView number(p, numberEnd - p);
        if (!IsNumber(number))
            return false;
        components[n] = TruncatedComponent(ReadNumber(number));
        p = numberEnd;
    }
    return p + 1 == end && *p == QLatin1Char(')');
}

} // namespace

double COMSvgQt::Internal::Opacity(const QString& text)
{
    // ReadNumber: StrToReal's value, bit for bit.
    const double opacity = ReadNumber(text);
    return qIsNaN(opacity) ? 0.0 : opacity;
}

QColor COMSvgQt::GetColor(const QString& color)
{
    if (color == None)
        return QColor(Qt::transparent);
    // The trimmed text without a copy: QString::trimmed drops what
    // QChar::isSpace calls blank. RgbRegExp can only match a trimmed text
    // that starts with "rgb"; other texts go straight to QColor.
    const QChar* begin = color.constData();
    const QChar* end = begin + color.size();
    while (begin < end && begin->isSpace())
        ++begin;
    if (begin < end && *begin == Rgb.at(0)) {
        while (end > begin && end[-1].isSpace())
            --end;
        int components[3] = {0, 0, 0};
        if (MatchRgb(QStringView(begin, end - begin), components)) {
            QColor result;
            result.setRgb(components[0], components[1], components[2], 255);
            return result;
        }
    }
    return QColor(color);
}

QString COMSvgQt::GetColor(const QColor& color)
{
    return color.name();
}

COMSvgQt::Attributes COMSvgQt::GetBrush(const QBrush& brush)
{
    Attributes attributes;
    if (brush.style() == Qt::NoBrush) {
        attributes.append(Fill, None);
        return attributes;
    }
    attributes.append(Fill, GetColor(brush.color()));
    attributes.append(FillOpacity, RealToStr(brush.color().alphaF()));
    return attributes;
}

void COMSvgQt::GetBrush(QBrush* brush, const Attributes& attributes)
{
    Internal::ReadBrush(brush, Internal::AttributeLookup(attributes));
}

void COMSvgQt::GetBrush(QBrush* brush, const QXmlStreamAttributes& attributes)
{
    Internal::ReadBrush(brush, Internal::AttributeLookup(attributes));
}

void COMSvgQt::Internal::ReadBrush(QBrush* brush, const AttributeLookup& attributes)
{
    if (!brush)
        return;
    const QString fill = attributes.value(Fill);
    if (!fill.isEmpty()) {
        brush->setColor(GetColor(fill));
        brush->setStyle(Qt::SolidPattern);
    }
    QColor color = brush->color();
    const QString opacity = attributes.value(FillOpacity);
    if (!opacity.isEmpty())
        color.setAlphaF(Opacity(opacity));
    brush->setColor(color);
}
