// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// svgpp (header-only, on Boost) as the oracle of path data, transform lists
// and points, and the geometric comparison of two readings. For the
// differential test, the corpus program and the benchmarks; not part of the library.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_SVGPPORACLE_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_SVGPPORACLE_H

#include <QByteArray>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QString>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <boost/range/iterator_range.hpp>
#include <cmath>
#include <optional>
#include <svgpp/parser/list_of_points.hpp>
#include <svgpp/parser/path_data.hpp>
#include <svgpp/parser/transform_list.hpp>
#include <svgpp/policy/path.hpp>
#include <svgpp/policy/transform.hpp>
#include <svgpp/utility/arc_endpoint_to_center.hpp>

namespace SvgppOracle {

// svgpp hands over absolute moves, lines, cubics (quadratics and the S/T
// shorthands converted) and arcs. Arcs go through svgpp's own conversion
// centre parameterisation (arc_endpoint_to_center), drawn as the ellipse
// itself; svgpp's adapter skips SVG 1.1
// F.6.2 and the absolute values of F.6.6 step 1 (it loops forever on a zero
// radius or an arc to its start point), so the oracle applies those first.
struct PathPolicy
{
    static const bool absolute_coordinates_only = true;
    static const bool no_ortho_line_to = true;
    static const bool no_quadratic_bezier_shorthand = true;
    static const bool no_cubic_bezier_shorthand = true;
    static const bool quadratic_bezier_as_cubic = true;
    static const bool arc_as_cubic_bezier = false;
};

struct PathContext
{
    QPainterPath path;
    double x = 0, y = 0, startX = 0, startY = 0;

    using Absolute = svgpp::tag::coordinate::absolute;
    void path_move_to(double nx, double ny, Absolute)
    {
        path.moveTo(nx, ny);
        x = startX = nx;
        y = startY = ny;
    }
    void path_line_to(double nx, double ny, Absolute)
    {
        path.lineTo(nx, ny);
        x = nx;
        y = ny;
    }
    void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double nx, double ny,
                              Absolute)
    {
        path.cubicTo(x1, y1, x2, y2, nx, ny);
        x = nx;
        y = ny;
    }
    void path_quadratic_bezier_to(double x1, double y1, double nx, double ny, Absolute)
    {
        path.quadTo(x1, y1, nx, ny);
        x = nx;
        y = ny;
    }
    void path_elliptical_arc_to(double rx, double ry, double angle, bool large, bool sweep,
                                double nx, double ny, Absolute)
    {
        if (nx == x && ny == y)
            return;
        if (rx == 0 || ry == 0) {
            path_line_to(nx, ny, Absolute());
            return;
        }
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        // svgpp's centre parameterisation, then the ellipse itself in 256
        // steps (off the ellipse by 8e-5 of the radius at most).
        const double phi = angle * boost::math::constants::degree<double>();
        double cx, cy, theta1, theta2;
        svgpp::arc_endpoint_to_center(x, y, nx, ny, rx, ry, phi, large, sweep, cx, cy, theta1,
                                      theta2);
        if (sweep && theta2 < theta1)
            theta2 += boost::math::constants::two_pi<double>();
        else if (!sweep && theta2 > theta1)
            theta2 -= boost::math::constants::two_pi<double>();
        const double c = std::cos(phi), s = std::sin(phi);
        constexpr int Steps = 256;
        for (int k = 1; k < Steps; ++k) {
            const double t = theta1 + (theta2 - theta1) * k / Steps;
            const double ux = rx * std::cos(t), uy = ry * std::sin(t);
            path.lineTo(cx + c * ux - s * uy, cy + s * ux + c * uy);
        }
        path.lineTo(nx, ny);
        x = nx;
        y = ny;
    }
    void path_close_subpath()
    {
        path.closeSubpath();
        x = startX;
        y = startY;
    }
    void path_exit() {}
};

// Runs one of svgpp's value parsers: whether it read the text (its default
// error policy throws).
template <typename Parse>
bool parsed(const Parse& parse)
{
    try {
        return parse();
    } catch (...) {
        return false;
    }
}

// The path svgpp reads, or nullopt when it reports an error (then *partial,
// if given, holds what it had read).
inline std::optional<QPainterPath> path(const QByteArray& text, QPainterPath* partial = nullptr)
{
    PathContext context;
    const bool ok = parsed([&] {
        return svgpp::value_parser<svgpp::tag::type::path_data, svgpp::path_policy<PathPolicy>>::
            parse(svgpp::tag::attribute::d(), context,
                  boost::make_iterator_range(text.constData(), text.constData() + text.size()),
                  svgpp::tag::source::attribute());
    });
    if (partial)
        *partial = context.path;
    if (!ok)
        return std::nullopt;
    return context.path;
}

struct TransformContext
{
    QTransform transform;
    void transform_matrix(const boost::array<double, 6>& m)
    {
        transform = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
};

inline std::optional<QTransform> transform(const QByteArray& text)
{
    TransformContext context;
    const bool ok = parsed([&] {
        return svgpp::value_parser<svgpp::tag::type::transform_list,
                                   svgpp::transform_policy<svgpp::policy::transform::matrix>>::
            parse(svgpp::tag::attribute::transform(), context,
                  boost::make_iterator_range(text.constData(), text.constData() + text.size()),
                  svgpp::tag::source::attribute());
    });
    if (!ok)
        return std::nullopt;
    return context.transform;
}

struct PointsContext
{
    QPolygonF points;
    template <class Range>
    void set(svgpp::tag::attribute::points, const Range& range)
    {
        for (const auto& pair : range)
            points.append(QPointF(pair.first, pair.second));
    }
};

inline std::optional<QPolygonF> points(const QByteArray& text)
{
    PointsContext context;
    const bool ok = parsed([&] {
        return svgpp::value_parser<svgpp::tag::attribute::points>::parse(
            svgpp::tag::attribute::points(), context,
            boost::make_iterator_range(text.constData(), text.constData() + text.size()),
            svgpp::tag::source::attribute());
    });
    if (!ok)
        return std::nullopt;
    return context.points;
}

// The same values in the forms svgpp's grammars read, where SVG 2 allows
// more (SVG 2, basic data types): a number ending in its dot ("12." is
// "12.0"), and numbers that touch because the next cannot continue the last
// ("1-2", ".5.5"), which svgpp's transform and list grammars refuse.
inline QByteArray svgppForm(const QByteArray& text)
{
    static const QRegularExpression trailingDot(QStringLiteral("(\\d)\\.(?![\\d])"));
    static const QRegularExpression touchingSign(QStringLiteral("(?<=[\\d.])([-+])"));
    static const QRegularExpression touchingDot(QStringLiteral("(\\.\\d+)(?=\\.)"));
    QString form = QString::fromUtf8(text);
    form.replace(trailingDot, QStringLiteral("\\1.0"));
    form.replace(touchingSign, QStringLiteral(" \\1"));
    form.replace(touchingDot, QStringLiteral("\\1 "));
    return form.toUtf8();
}

// ---------------------------------------------------------------------------
// Comparison.

inline bool close(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * (1 + std::max(std::fabs(a), std::fabs(b)));
}

// Decimal conversions may differ in the last bit (svgpp's parser does not
// round correctly); the arithmetic of relative commands adds a few more.
constexpr double NumberTolerance = 1e-9;

inline bool sameTransform(const QTransform& a, const QTransform& b)
{
    return close(a.m11(), b.m11(), NumberTolerance) && close(a.m12(), b.m12(), NumberTolerance) &&
           close(a.m21(), b.m21(), NumberTolerance) && close(a.m22(), b.m22(), NumberTolerance) &&
           close(a.dx(), b.dx(), NumberTolerance) && close(a.dy(), b.dy(), NumberTolerance);
}

inline bool samePoints(const QPolygonF& a, const QPolygonF& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!close(a[i].x(), b[i].x(), NumberTolerance) ||
            !close(a[i].y(), b[i].y(), NumberTolerance))
            return false;
    }
    return true;
}

// Each subpath as points along it: the ends of lines, `perCubic` points of
// each cubic.
inline QVector<QPolygonF> sampled(const QPainterPath& path, int perCubic)
{
    QVector<QPolygonF> subpaths;
    QPointF current;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A lone move where the next subpath starts draws nothing: Qt
            // leaves one after "m x y z" followed by a drawing command.
            if (!subpaths.isEmpty() && subpaths.last().size() == 1 &&
                subpaths.last().first() == QPointF(e))
                subpaths.removeLast();
            subpaths.append(QPolygonF());
            subpaths.last().append(e);
            current = e;
        } else if (e.isLineTo()) {
            subpaths.last().append(e);
            current = e;
        } else {
            const QPointF p0 = current, p1 = e, p2 = path.elementAt(i + 1),
                          p3 = path.elementAt(i + 2);
            for (int k = 1; k <= perCubic; ++k) {
                const double t = double(k) / perCubic, u = 1 - t;
                subpaths.last().append(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 +
                                       t * t * t * p3);
            }
            current = p3;
            i += 2;
        }
    }
    return subpaths;
}

inline double distanceToPolyline(const QPointF& p, const QPolygonF& line)
{
    if (line.size() == 1)
        return std::hypot(p.x() - line[0].x(), p.y() - line[0].y());
    double best = INFINITY;
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], d = line[i] - a;
        const double length2 = d.x() * d.x() + d.y() * d.y();
        double t = length2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x() - a.x() - t * d.x(), p.y() - a.y() - t * d.y()));
    }
    return best;
}

// Whether two paths draw the same: the same elements within the number
// tolerance, or else (arcs cut into cubics differently) the same subpaths
// with every sample of each within `1e-3` of the path's size from the
// other's samples. *why says how they differ.
inline bool samePath(const QPainterPath& a, const QPainterPath& b, QString* why = nullptr)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (a.elementCount() == b.elementCount()) {
        bool same = true;
        for (int i = 0; same && i < a.elementCount(); ++i) {
            const QPainterPath::Element &p = a.elementAt(i), &q = b.elementAt(i);
            same = p.type == q.type && close(p.x, q.x, NumberTolerance) &&
                   close(p.y, q.y, NumberTolerance);
        }
        if (same)
            return true;
    }
    const QVector<QPolygonF> sa = sampled(a, 8), sb = sampled(b, 32);
    const QVector<QPolygonF> da = sampled(a, 32), db = sampled(b, 8);
    if (sa.size() != sb.size())
        return fail(QString("%1 subpaths against %2").arg(sa.size()).arg(sb.size()));
    const QRectF box = a.boundingRect().united(b.boundingRect());
    const double tolerance = 1e-3 * (1 + std::max(box.width(), box.height()));
    for (int s = 0; s < sa.size(); ++s) {
        if (qint64(sa[s].size()) * sb[s].size() > 50'000'000)
            return fail("subpath too large to compare by samples");
        for (const QPointF& p : sa[s]) {
            if (distanceToPolyline(p, sb[s]) > tolerance)
                return fail(QString("subpath %1: (%2, %3) is off the other path")
                                .arg(s)
                                .arg(p.x())
                                .arg(p.y()));
        }
        for (const QPointF& p : db[s]) {
            if (distanceToPolyline(p, da[s]) > tolerance)
                return fail(QString("subpath %1: (%2, %3) of the other is off this path")
                                .arg(s)
                                .arg(p.x())
                                .arg(p.y()));
        }
    }
    return true;
}

} // namespace SvgppOracle

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_SVGPPORACLE_H
