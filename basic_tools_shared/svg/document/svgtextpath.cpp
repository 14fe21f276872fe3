// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgtext_p.h"

#include <algorithm>
#include <cmath>

using namespace COMSvgRead::Internal;

namespace {

// Curves are flattened at this many times the user scale, so a flat piece
// strays from the curve by well under a hundredth of a user unit.
constexpr double FlatteningScale = 64;

} // namespace

TextPathGeometry::TextPathGeometry(const QPainterPath& path, bool reversed)
{
    const QTransform up = QTransform::fromScale(FlatteningScale, FlatteningScale);
    const QTransform down = QTransform::fromScale(1 / FlatteningScale, 1 / FlatteningScale);
    QList<QPolygonF> polygons = path.toSubpathPolygons(up);
    if (reversed) {
        std::reverse(polygons.begin(), polygons.end());
        for (QPolygonF& polygon : polygons)
            std::reverse(polygon.begin(), polygon.end());
    }
    // SVG 2, textPath: a move within the path adds nothing to the distance
    // along it.
    for (const QPolygonF& polygon : std::as_const(polygons)) {
        const QPolygonF points = down.map(polygon);
        for (int i = 1; i < points.size(); ++i) {
            const QPointF step = points[i] - points[i - 1];
            const double length = std::hypot(step.x(), step.y());
            if (!(length > 0))
                continue;
            m_segments.push_back({points[i - 1], step / length, m_length});
            m_length += length;
        }
    }
}

bool TextPathGeometry::place(double distance, QPointF* point, double* angle) const
{
    if (m_segments.empty() || !(distance >= 0) || distance > m_length)
        return false;
    // The last segment that starts at or before the distance.
    auto found =
        std::upper_bound(m_segments.cbegin(), m_segments.cend(), distance,
                         [](double d, const Segment& segment) { return d < segment.start; });
    const Segment& segment = *(found == m_segments.cbegin() ? found : found - 1);
    *point = segment.from + segment.direction * (distance - segment.start);
    *angle = std::atan2(segment.direction.y(), segment.direction.x()) * 180 / M_PI;
    return true;
}
