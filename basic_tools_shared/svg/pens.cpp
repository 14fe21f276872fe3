#include "attributelookup_p.h"
#include "comsvgqt.h"
#include "values_p.h"
#include "vocabulary_p.h"

#include <basic_tools_shared/common/comstringconversions.h>

#include <QPen>
#include <QVector>

using namespace COMSvgQt::Internal;
using COMStringConversions::IntToStr;
using COMStringConversions::RealToStr;
using COMStringConversions::StrToReal;

namespace {

const Keyword<Qt::PenCapStyle> Caps[] = {
    {Square, Qt::SquareCap},
    {Round, Qt::RoundCap},
    {Butt, Qt::FlatCap},
};

// "miter" reads as Qt::MiterJoin; Qt::SvgMiterJoin is written as "miter" too.
const Keyword<Qt::PenJoinStyle> Joins[] = {
    {Bevel, Qt::BevelJoin},
    {Round, Qt::RoundJoin},
    {Miter, Qt::MiterJoin},
};

QString CapName(Qt::PenCapStyle style)
{
    switch (style) {
    case Qt::SquareCap:
        return Square;
    case Qt::RoundCap:
        return Round;
    case Qt::FlatCap:
        return Butt;
    default:
        return QString();
    }
}

QString JoinName(Qt::PenJoinStyle style)
{
    switch (style) {
    case Qt::BevelJoin:
        return Bevel;
    case Qt::RoundJoin:
        return Round;
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin:
        return Miter;
    default:
        return QString();
    }
}

QString DashArrayText(const QVector<qreal>& pattern)
{
    QString text;
    for (int i = 0; i < pattern.size(); ++i) {
        if (i > 0)
            text += ListSeparator;
        text += RealToStr(pattern.at(i));
    }
    return text;
}

} // namespace

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
void COMSvgQt::GetPen(QPen* pen, const QXmlAttributes& attributes)
{
    Internal::ReadPen(pen, Internal::AttributeLookup(attributes));
}
#endif

void COMSvgQt::GetPen(QPen* pen, const Attributes& attributes)
{
    Internal::ReadPen(pen, Internal::AttributeLookup(attributes));
}

void COMSvgQt::GetPen(QPen* pen, const QXmlStreamAttributes& attributes)
{
    Internal::ReadPen(pen, Internal::AttributeLookup(attributes));
}

void COMSvgQt::Internal::ReadPen(QPen* pen, const AttributeLookup& attributes)
{
    if (!pen)
        return;
    // Always replaced: an absent "stroke" gives the invalid colour.
    QColor color = GetColor(attributes.value(Stroke));
    const QString opacity = attributes.value(StrokeOpacity);
    if (!opacity.isEmpty())
        color.setAlphaF(Opacity(opacity));
    pen->setColor(color);

    const QString dashArray = attributes.value(StrokeDashArray);
    if (!dashArray.isEmpty())
        GetDashArray(pen, dashArray);
    const QString dashOffset = attributes.value(StrokeDashOffset);
    if (!dashOffset.isEmpty())
        pen->setDashOffset(StrToReal(dashOffset));
    const QString width = attributes.value(StrokeWidth);
    if (!width.isEmpty())
        pen->setWidthF(GetWidth(width));
    const QString cap = attributes.value(StrokeLineCap);
    if (!cap.isEmpty())
        GetLineCap(pen, cap);
    const QString join = attributes.value(StrokeLineJoin);
    if (!join.isEmpty())
        GetLineJoin(pen, join);
    const QString miterLimit = attributes.value(StrokeMiterLimit);
    if (!miterLimit.isEmpty())
        pen->setMiterLimit(StrToReal(miterLimit));
}

void COMSvgQt::GetLineCap(QPen* pen, const QString& cap)
{
    if (!pen)
        return;
    if (const auto style = FindKeyword(Caps, cap))
        pen->setCapStyle(*style);
}

void COMSvgQt::GetLineJoin(QPen* pen, const QString& join)
{
    if (!pen)
        return;
    if (const auto style = FindKeyword(Joins, join))
        pen->setJoinStyle(*style);
}

void COMSvgQt::GetDashArray(QPen* pen, const QString& dashArray)
{
    if (!pen)
        return;
    // Taken over unscaled: the numbers become multiples of the pen width, as
    // QPen measures its dashes.
    const QStringList pieces =
        dashArray.split(ListSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    QVector<qreal> pattern;
    pattern.reserve(pieces.size());
    for (const QString& piece : pieces)
        pattern.append(StrToReal(piece));
    pen->setDashPattern(pattern);
}

COMSvgQt::Attributes COMSvgQt::GetPen(const QPen& pen)
{
    const QColor color = pen.color();
    Attributes attributes;
    attributes.append(Stroke, GetColor(color));
    attributes.append(StrokeOpacity, RealToStr(color.alphaF()));
    attributes.append(StrokeWidth, IntToStr(pen.width()));
    attributes.append(StrokeDashArray, DashArrayText(pen.dashPattern()));
    attributes.append(StrokeDashOffset, RealToStr(pen.dashOffset()));
    attributes.append(StrokeLineCap, CapName(pen.capStyle()));
    attributes.append(StrokeLineJoin, JoinName(pen.joinStyle()));
    attributes.append(StrokeMiterLimit, RealToStr(pen.miterLimit()));
    return attributes;
}
