// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "attributelookup_p.h"
#include "comsvgqt.h"
#include "values_p.h"
#include "vocabulary_p.h"

#include <basic_tools_shared/common/comstringconversions_p.h>

#include <QFont>

using namespace COMSvgQt::Internal;
using COMStringConversions::Internal::SixSignificantDigits;

namespace {

// Fixed weights: "lighter" and "bolder" are not taken relative to the font.
const Keyword<QFont::Weight> Weights[] = {
    {Normal, QFont::Normal},
    {Bold, QFont::Bold},
    {Lighter, QFont::Light},
    {Bolder, QFont::Black},
};

const Keyword<QFont::Style> Styles[] = {
    {Normal, QFont::StyleNormal},
    {Italic, QFont::StyleItalic},
    {Oblique, QFont::StyleOblique},
};

void SetWeight(QFont* font, const QString& text)
{
    // A text that matches no keyword leaves the font's weight as it was.
    if (const auto weight = FindKeyword(Weights, text))
        font->setWeight(*weight);
}

void SetStyle(QFont* font, const QString& text)
{
    if (const auto style = FindKeyword(Styles, text))
        font->setStyle(*style);
}

} // namespace

void COMSvgQt::GetFont(QFont* font, const Attributes& attributes)
{
    Internal::ReadFont(font, Internal::AttributeLookup(attributes));
}

void COMSvgQt::GetFont(QFont* font, const QXmlStreamAttributes& attributes)
{
    Internal::ReadFont(font, Internal::AttributeLookup(attributes));
}

// Changes only what the attributes give: an absent or empty one leaves that property alone, so the
// caller's font supplies the defaults. Both GetFont overloads end here.
void COMSvgQt::Internal::ReadFont(QFont* font, const AttributeLookup& attributes)
{
    if (!font)
        return;
    const QString family = attributes.value(FontFamily);
    if (!family.isEmpty())
        font->setFamily(family);
    // Any unit is brought to points: "12pt" is multiplied by PixelsPerPoint in GetWidth and
    // divided by it again, giving 12. A text without a number gives 0.
    const QString size = attributes.value(FontSize);
    // QFont keeps its size when given one that is not above 0.
    if (!size.isEmpty())
        font->setPointSizeF(GetWidthPt(size));
    const QString weight = attributes.value(FontWeight);
    if (!weight.isEmpty())
        SetWeight(font, weight);
    const QString style = attributes.value(FontStyle);
    if (!style.isEmpty())
        SetStyle(font, style);
}

void COMSvgQt::GetFontStyle(const QString& style, QFont* font)
{
    if (!font || style.isEmpty())
        return;
    SetStyle(font, style);
}

QString COMSvgQt::GetFontSize(const QFont& font)
{
    // QFont holds its size either in points or in pixels, and pixelSize() is -1 in the first case.
    // A pixel size is converted with the factor GetWidthPt uses.
    const double points =
        font.pixelSize() == -1 ? font.pointSizeF() : font.pixelSize() / PixelsPerPoint;
    // The unit is written out so that GetWidthPt reads the text back as points, to six significant
    // digits.
    return SixSignificantDigits(points) + UnitPt;
}
