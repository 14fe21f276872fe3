/*
 * Turns the text of SVG geometry attributes into Qt's geometry types, through the library's
 * readers; the view box alone is split and checked here, number by number.
 */
#include "geometry.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgread.h>

QPainterPath SvgRoundtrip::ReadPath(const QString& pathData)
{
    return COMSvgQt::GetPath(pathData);
}

QTransform SvgRoundtrip::ReadTransform(const QString& transformList)
{
    QTransform transform;
    // A blank list is the identity and does not reach the library.
    if (transformList.trimmed().isEmpty())
        return transform;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlAttributes attributes;
    QT_WARNING_POP
    attributes.append("transform", QString(), QString(), transformList);
    // GetTransform takes a set of attributes, so the list goes in as the only one.
    COMSvgQt::GetTransform(&transform, attributes);
    return transform;
}

QPolygonF SvgRoundtrip::ReadPointList(const QString& points)
{
    return QPolygonF(QVector<QPointF>::fromList(COMSvgQt::GetPoints(points)));
}

std::optional<QRectF> SvgRoundtrip::ReadViewBox(const QString& viewBox)
{
    QString spaced = viewBox;
    spaced.replace(',', ' ');
    // Commas are spaces by now and empty parts are dropped, so "0, 0, 10 20" gives four.
    const QStringList parts = spaced.split(' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        const auto number = COMSvgRead::readNumber(parts[i]);
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
    }
    // A width or height of zero passes.
    if (numbers[2] < 0 || numbers[3] < 0)
        return std::nullopt;
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}
