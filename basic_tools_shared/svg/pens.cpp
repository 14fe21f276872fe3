// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "attributelookup_p.h"
#include "comsvgqt.h"
#include "pathtext_p.h"
#include "values_p.h"
#include "vocabulary_p.h"

#include <basic_tools_shared/common/comstringconversions.h>

#include <QPen>
#include <QVector>

using namespace COMSvgQt::Internal;
using COMStringConversions::IntToStr;
using COMStringConversions::RealToStr;

namespace {

// Converts a pen to and from the stroke attributes of SVG. For reading, both overloads that take
// attributes wrap them in a lookup and hand it to ReadPen, which passes the cap, join and dash
// texts on to the public setters and sets the rest itself. For writing, the overload that takes a
// pen builds a new attribute list with the help of the small text functions. Empty text links the
// two directions: a writer with no word for a style gives it, and ReadPen then leaves that
// property of the pen alone.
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

// Joins the dash lengths with ListSeparator, the character GetDashArray splits at. An empty
// pattern, which QPen reports for a solid line, gives empty text.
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
    // The enumerators index both names and values, so their order must match the list of names
    // below; Count sizes both arrays.
    enum { Color, Opacity, DashArray, DashOffset, Width, Cap, Join, MiterLimit, Count };
    static const QString* const names[Count] = {
        &Stroke,      &StrokeOpacity, &StrokeDashArray, &StrokeDashOffset,
        &StrokeWidth, &StrokeLineCap, &StrokeLineJoin,  &StrokeMiterLimit};
    QString values[Count];
    attributes.values(names, values, Count);

    // Always replaced: an absent "stroke" gives the invalid colour.
    QColor color = GetColor(values[Color]);
    // Comes after the colour is read because that replaces the whole colour, alpha included. The
    // qualifier is needed: the local enumerator Opacity hides the function of that name.
    if (!values[Opacity].isEmpty())
        color.setAlphaF(Internal::Opacity(values[Opacity]));
    pen->setColor(color);

    // Numbers read with ReadNumber, which gives StrToReal's value bit for bit.
    if (!values[DashArray].isEmpty())
        GetDashArray(pen, values[DashArray]);
    // QPen turns to the custom dash style when its offset changes, even if no dash array was
    // given.
    if (!values[DashOffset].isEmpty())
        pen->setDashOffset(ReadNumber(values[DashOffset]));
    if (!values[Width].isEmpty())
        pen->setWidthF(GetWidth(values[Width]));
    if (!values[Cap].isEmpty())
        GetLineCap(pen, values[Cap]);
    if (!values[Join].isEmpty())
        GetLineJoin(pen, values[Join]);
    if (!values[MiterLimit].isEmpty())
        pen->setMiterLimit(ReadNumber(values[MiterLimit]));
}

void COMSvgQt::GetLineCap(QPen* pen, const QString& cap)
{
    if (!pen)
        return;
    // A word that the table lacks leaves the pen's cap style as it was.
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
    // QPen measures its dashes. The pieces of the split at every separator,
    // empty ones kept, each read as StrToReal reads it (ReadNumber), without
    // a string of its own.
    const QChar separator = ListSeparator.at(0);
    const QStringView text(dashArray);
    QVector<qreal> pattern;
    pattern.reserve(int(text.count(separator)) + 1);
    // Each pass appends before it tests for the end, so n separators give n + 1 numbers. With
    // three characters and a separator at index 1, the passes read mid(0, 1) and mid(2, 1). An
    // empty piece, as after a trailing separator, reads as 0.
    for (qsizetype start = 0;;) {
        const qsizetype stop = text.indexOf(separator, start);
        pattern.append(ReadNumber(text.mid(start, (stop < 0 ? text.size() : stop) - start)));
        if (stop < 0)
            break;
        start = stop + 1;
    }
    pen->setDashPattern(pattern);
}

// Every attribute is appended whatever its value, so a solid pen still gets a dash array entry,
// with empty text.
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
