// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgtext_p.h"

#include <algorithm>
#include <cmath>

using namespace COMSvgRead::Internal;

namespace {

// Curves are cut into lines of at most a quarter unit, at most MaxPerCurve of
// them, and at most MaxSegments lines in all: a path of many curves takes
// fewer per curve, never more memory.
constexpr int MaxPerCurve = 64;
constexpr int MaxSegments = 1 << 18;

// The Bernstein form of the cubic. At t = 1 every term but the last is zero, so the last piece of
// a curve ends exactly on p3.
QPointF cubicAt(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3,
                double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

} // namespace

// Works in two passes: flattens each subpath to points, then turns neighbouring points into
// segments that carry their start distance and accumulated turn. The lookups below rely on those
// starts being in ascending order.
TextPathGeometry::TextPathGeometry(const QPainterPath& path, bool reversed)
{
    int curves = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        curves += path.elementAt(i).type == QPainterPath::CurveToElement;
    // Up to 4096 curves get the full 64 pieces each; 10000 curves get 262144 / 10000 = 26.
    const int perCurve = curves > 0 ? std::clamp(MaxSegments / curves, 1, MaxPerCurve) : 1;
    std::vector<std::vector<QPointF>> subpaths;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo() || subpaths.empty())
            subpaths.emplace_back();
        std::vector<QPointF>& points = subpaths.back();
        // Qt stores a cubic as three elements, the first control point here and then the second
        // and the end point, so the loop skips two more.
        if (element.type == QPainterPath::CurveToElement && !points.empty() &&
            i + 2 < path.elementCount()) {
            const QPointF p0 = points.back();
            const QPointF p1 = element;
            const QPointF p2 = path.elementAt(i + 1);
            const QPointF p3 = path.elementAt(i + 2);
            i += 2;
            const double hull = distance(p0, p1) + distance(p1, p2) + distance(p2, p3);
            // The control polygon is never shorter than its curve, so four pieces per unit of it
            // suffice until perCurve caps them: a hull of 10 gives 40. The cut at 1e6 keeps a huge
            // hull within int's range.
            const int pieces = std::clamp(int(std::ceil(std::min(hull * 4, 1e6))), 1, perCurve);
            for (int k = 1; k <= pieces; ++k)
                points.push_back(cubicAt(p0, p1, p2, p3, double(k) / pieces));
        } else {
            points.push_back(element);
        }
    }
    // Both the subpaths and the points in them are turned round, so the walk starts at the last
    // point of the last subpath.
    if (reversed) {
        std::reverse(subpaths.begin(), subpaths.end());
        for (std::vector<QPointF>& points : subpaths)
            std::reverse(points.begin(), points.end());
    }
    // SVG 2, textPath: a move within the path adds nothing to the distance
    // along it.
    for (const std::vector<QPointF>& points : subpaths) {
        for (size_t i = 1; i < points.size(); ++i) {
            const QPointF step = points[i] - points[i - 1];
            const double length = std::hypot(step.x(), step.y());
            // Coinciding points have no direction and would divide by zero; the negated test also
            // skips NaN.
            if (!(length > 0) || !std::isfinite(length))
                continue;
            const QPointF direction = step / length;
            double turn = 0;
            if (!m_segments.empty()) {
                const QPointF last = m_segments.back().direction;
                // The cross and dot products give the signed angle from the last direction: from
                // (1, 0) to (0, 1) it is +pi/2. Summing instead of taking the absolute angle lets
                // a full loop count as 2 pi.
                turn = m_segments.back().turn +
                       std::atan2(last.x() * direction.y() - last.y() * direction.x(),
                                  last.x() * direction.x() + last.y() * direction.y());
            }
            m_segments.push_back({points[i - 1], direction, m_length, turn});
            m_length += length;
        }
    }
}

bool TextPathGeometry::place(double distance, QPointF* point, double* angle) const
{
    // The negated comparison rejects NaN too.
    if (m_segments.empty() || !(distance >= 0) || distance > m_length)
        return false;
    // The last segment that starts at or before the distance.
    auto found =
        std::upper_bound(m_segments.cbegin(), m_segments.cend(), distance,
                         [](double d, const Segment& segment) { return d < segment.start; });
    // With starts 0, 10 and 25, a distance of 10 takes the second segment: a corner belongs to the
    // segment leaving it.
    const Segment& segment = *(found == m_segments.cbegin() ? found : found - 1);
    *point = segment.from + segment.direction * (distance - segment.start);
    *angle = std::atan2(segment.direction.y(), segment.direction.x()) * 180 / M_PI;
    return true;
}

QPointF TextPathGeometry::warp(double distance, double across) const
{
    if (m_segments.empty())
        return QPointF();
    auto found =
        std::upper_bound(m_segments.cbegin(), m_segments.cend(), distance,
                         [](double d, const Segment& segment) { return d < segment.start; });
    // A distance below zero takes the first segment and one past the end the last, each extended
    // straight.
    const Segment& segment = *(found == m_segments.cbegin() ? found : found - 1);
    const QPointF right(-segment.direction.y(), segment.direction.x());
    return segment.from + segment.direction * (distance - segment.start) + right * across;
}

double TextPathGeometry::turning(double distance) const
{
    if (m_segments.empty())
        return 0;
    auto found =
        std::upper_bound(m_segments.cbegin(), m_segments.cend(), distance,
                         [](double d, const Segment& segment) { return d < segment.start; });
    // Constant within a segment; before the start it is the first segment's 0.
    return (found == m_segments.cbegin() ? found : found - 1)->turn;
}
