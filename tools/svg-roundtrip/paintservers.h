// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_PAINTSERVERS_H
#define SVG_ROUNDTRIP_PAINTSERVERS_H

#include "style.h"

#include <QBrush>
#include <QDomElement>
#include <QHash>
#include <QRectF>
#include <QTransform>

#include <optional>

namespace SvgRoundtrip {

// The elements of a document by their "id"; the first one wins, as in
// browsers.
using ElementsById = QHash<QString, QDomElement>;
ElementsById IndexIds(const QDomDocument& document);

// The element a "href" or "xlink:href" names by a fragment ("#id"), or a
// null element.
QDomElement Referenced(const QDomElement& element, const ElementsById& ids);

// Linear and radial gradients as QBrush (not to be shared between threads): stops with stop-color
// and stop-opacity, gradientUnits, gradientTransform, spreadMethod, and the attributes and stops a
// gradient takes through "href" from another.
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
    // A gradient as made for an opacity and a viewport: its brush (none
    // without stops) and the transform that places it, to which a bounding
    // box adds its own map in bounding-box units.
    struct Gradient
    {
        std::optional<QBrush> brush;
        bool boundingBoxUnits = true;
        QTransform transform;
    };
    Gradient gradient(const QDomElement& element, double opacity, const Viewport& viewport) const;

    const ElementsById& m_ids;
    const StyleSheet& m_sheet;
    mutable QHash<QString, Gradient> m_made;
};

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_PAINTSERVERS_H
