#ifndef SVG_ROUNDTRIP_PAINTSERVERS_H
#define SVG_ROUNDTRIP_PAINTSERVERS_H

#include "style.h"

#include <QBrush>
#include <QDomElement>
#include <QHash>
#include <QRectF>

#include <optional>

namespace SvgRoundtrip {

// The elements of a document by their "id"; the first one wins, as in
// browsers.
using ElementsById = QHash<QString, QDomElement>;
ElementsById IndexIds(const QDomDocument& document);

// The element a "href" or "xlink:href" names by a fragment ("#id"), or a
// null element.
QDomElement Referenced(const QDomElement& element, const ElementsById& ids);

// Linear and radial gradients as QBrush: stops with stop-color and
// stop-opacity, gradientUnits, gradientTransform, spreadMethod, and the
// attributes and stops a gradient takes through "href" from another.
class PaintServers
{
public:
    PaintServers(const ElementsById& ids, const StyleSheet& sheet);

    // The brush of the paint server with the id for a shape of the bounding
    // box (in its user space), its colours multiplied by opacity; nullopt
    // when there is no such server (the paint's fallback then counts). A
    // gradient without stops, or in bounding-box units on a box without
    // area, paints nothing: a brush of no style.
    std::optional<QBrush> brush(const QString& id, double opacity, const QRectF& boundingBox,
                                const Viewport& viewport) const;

private:
    std::optional<QBrush> gradient(const QDomElement& element, double opacity,
                                   const QRectF& boundingBox, const Viewport& viewport) const;

    const ElementsById& m_ids;
    const StyleSheet& m_sheet;
};

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_PAINTSERVERS_H
