#ifndef SVG_ROUNDTRIP_GEOMETRY_H
#define SVG_ROUNDTRIP_GEOMETRY_H

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <optional>

namespace SvgRoundtrip {

// The geometry attributes of a document as the conformant readers take them:
// path data up to its first error, a transform list (the identity when it
// holds an error), the pairs of a point list, a view box (nullopt when
// invalid).
QPainterPath ReadPath(const QString& pathData);
QTransform ReadTransform(const QString& transformList);
QPolygonF ReadPointList(const QString& points);
std::optional<QRectF> ReadViewBox(const QString& viewBox);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_GEOMETRY_H
