// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: the length, brush, pen and font readers written as plain
// Qt calls, the references that the library's direct scans are compared with
// in tests and benchmarks: the vocabulary's length pattern searched in the
// text, every attribute looked up by name, every number read with toDouble.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALPENFONT_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALPENFONT_H

#include "literalcolor.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

// Turns SVG attribute values into changes on a QBrush, QPen or QFont that the caller owns.
// literalBrush, literalPen and literalFont look up one attribute after another and mostly skip
// empty text, so the target keeps what it had; the stroke colour is the exception. Lengths go
// through literalWidth, which gives 0 when its pattern is not found, and opacities through
// literalOpacity. A null target returns before any lookup.
inline double literalWidth(const QString& text)
{
    using namespace COMSvgQt::Internal;
    QRegExp& length = ThreadCopy<LengthRegExp>();
    if (length.indexIn(text, 0, QRegExp::CaretAtZero) == -1)
        return 0.0;
    // Both captures belong to the search just made, so they are read before the pattern is used
    // again. A unit not listed below leaves the number unscaled; a 2 with UnitCm becomes 2 *
    // 3.543307 * 10 = 70.86614.
    double value = length.cap(1).toDouble();
    const QString unit = length.cap(2);
    if (unit == UnitPc)
        value *= 15.0;
    else if (unit == UnitPt)
        value *= 1.25;
    else if (unit == UnitMm)
        value *= 3.543307;
    else if (unit == UnitCm)
        value = value * 3.543307 * 10.0;
    else if (unit == UnitIn)
        value *= 90.0;
    return value;
}

// The library reads a NaN opacity as 0: QColor converts NaN unchecked.
inline double literalOpacity(const QString& text)
{
    const double value = text.toDouble();
    return qIsNaN(value) ? 0.0 : value;
}

inline void literalBrush(QBrush* brush, const QXmlAttributes& attributes)
{
    using namespace COMSvgQt::Internal;
    if (!brush)
        return;
    const QString fill = attributes.value(Fill);
    if (!fill.isEmpty()) {
        brush->setColor(literalColor(fill));
        // A default QBrush has no pattern and paints nothing, so a colour alone would not show.
        brush->setStyle(Qt::SolidPattern);
    }
    // Taken after the fill is applied, so the opacity changes the new fill's alpha, or that of the
    // brush's earlier colour when there is no fill.
    QColor color = brush->color();
    const QString opacity = attributes.value(FillOpacity);
    if (!opacity.isEmpty())
        color.setAlphaF(literalOpacity(opacity));
    brush->setColor(color);
}

inline void literalPen(QPen* pen, const QXmlAttributes& attributes)
{
    using namespace COMSvgQt::Internal;
    if (!pen)
        return;
    // Read without an empty check, so the pen's earlier colour is replaced even when there is no
    // stroke attribute.
    QColor color = literalColor(attributes.value(Stroke));
    const QString opacity = attributes.value(StrokeOpacity);
    if (!opacity.isEmpty())
        color.setAlphaF(literalOpacity(opacity));
    pen->setColor(color);
    const QString dashArray = attributes.value(StrokeDashArray);
    if (!dashArray.isEmpty()) {
        QVector<qreal> pattern;
        // Empty pieces stay in as 0, which keeps later entries in their on or off places: 5,
        // empty, 3 gives 5, 0, 3.
        for (const QString& piece : dashArray.split(ListSeparator, Qt::KeepEmptyParts))
            pattern.append(piece.toDouble());
        pen->setDashPattern(pattern);
    }
    const QString dashOffset = attributes.value(StrokeDashOffset);
    if (!dashOffset.isEmpty())
        pen->setDashOffset(dashOffset.toDouble());
    const QString width = attributes.value(StrokeWidth);
    if (!width.isEmpty())
        pen->setWidthF(literalWidth(width));
    // A value that is none of the three leaves the pen's cap as it was; the join below works
    // alike.
    const QString cap = attributes.value(StrokeLineCap);
    if (cap == Square)
        pen->setCapStyle(Qt::SquareCap);
    else if (cap == Round)
        pen->setCapStyle(Qt::RoundCap);
    else if (cap == Butt)
        pen->setCapStyle(Qt::FlatCap);
    const QString join = attributes.value(StrokeLineJoin);
    if (join == Bevel)
        pen->setJoinStyle(Qt::BevelJoin);
    else if (join == Round)
        pen->setJoinStyle(Qt::RoundJoin);
    else if (join == Miter)
        pen->setJoinStyle(Qt::MiterJoin);
    const QString miterLimit = attributes.value(StrokeMiterLimit);
    if (!miterLimit.isEmpty())
        pen->setMiterLimit(miterLimit.toDouble());
}

inline void literalFont(QFont* font, const QXmlAttributes& attributes)
{
    using namespace COMSvgQt::Internal;
    if (!font)
        return;
    const QString family = attributes.value(FontFamily);
    if (!family.isEmpty())
        font->setFamily(family);
    const QString size = attributes.value(FontSize);
    // Undoes the point factor of literalWidth: 12 with UnitPt becomes 15, then 12 points again,
    // and a plain 15 is 12 points too.
    if (!size.isEmpty())
        font->setPointSizeF(literalWidth(size) / 1.25);
    // Lighter and Bolder pick fixed weights, whatever the font had before; other text, numbers
    // included, changes nothing.
    const QString weight = attributes.value(FontWeight);
    if (weight == Normal)
        font->setWeight(QFont::Normal);
    else if (weight == Bold)
        font->setWeight(QFont::Bold);
    else if (weight == Lighter)
        font->setWeight(QFont::Light);
    else if (weight == Bolder)
        font->setWeight(QFont::Black);
    const QString style = attributes.value(FontStyle);
    if (style == Normal)
        font->setStyle(QFont::StyleNormal);
    else if (style == Italic)
        font->setStyle(QFont::StyleItalic);
    else if (style == Oblique)
        font->setStyle(QFont::StyleOblique);
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALPENFONT_H
