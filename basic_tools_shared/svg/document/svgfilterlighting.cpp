// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgfilterlighting_p.h"

#include <algorithm>
#include <cmath>

using namespace COMSvgRead::Internal;

namespace {

using Vector = std::array<double, 3>;

Vector normalized(const Vector& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0))
        return {0, 0, 0};
    return {v[0] / length, v[1] / length, v[2] / length};
}

double dot(const Vector& a, const Vector& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// How far in cosine from a spot light's cone a pixel may lie for its edge
// to be antialiased there: more than a pixel's change for any light that
// is not nearly on the surface.
constexpr double ConeEdgeBand = 0.05;

double radians(double degrees)
{
    return degrees * M_PI / 180;
}

// The alpha of the surface, 0 to 1, read between pixels by bilinear
// interpolation (a kernelUnitLength that is not one pixel), the point kept
// inside `area`.
class Surface
{
public:
    Surface(const QImage& image, const QRect& area) : m_image(image), m_area(area) {}

    double at(int x, int y) const
    {
        return qAlpha(reinterpret_cast<const QRgb*>(m_image.constScanLine(y))[x]) / 255.0;
    }

    double between(double x, double y) const
    {
        x = std::clamp(x, double(m_area.left()), double(m_area.right()));
        y = std::clamp(y, double(m_area.top()), double(m_area.bottom()));
        const int x0 = int(std::floor(x));
        const int y0 = int(std::floor(y));
        const int x1 = std::min(x0 + 1, m_area.right());
        const int y1 = std::min(y0 + 1, m_area.bottom());
        const double fx = x - x0;
        const double fy = y - y0;
        if (fx == 0 && fy == 0)
            return at(x0, y0);
        return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x1, y0)) +
               fy * ((1 - fx) * at(x0, y1) + fx * at(x1, y1));
    }

private:
    const QImage& m_image;
    QRect m_area;
};

// Filter Effects 1, feDiffuseLighting: the Sobel normal. Each of the
// tables' twelve cases is one kernel: along x the difference of the
// columns right and left of the pixel (or of the pixel's own column at an
// edge), the rows weighted 1, 2, 1 (or 2, 1 at an edge), times
// 2 / (the columns' distance · the weights' sum): 1/4 inside, 1/3 and
// 1/2 on the edges, 2/3 at the corners; likewise along y.
Vector surfaceNormal(const Surface& surface, const QRect& area, int x, int y, QPointF step,
                     double surfaceScale)
{
    const double sx = step.x();
    const double sy = step.y();
    const bool left = x - sx >= area.left() - 1e-9;
    const bool right = x + sx <= area.right() + 1e-9;
    const bool up = y - sy >= area.top() - 1e-9;
    const bool down = y + sy <= area.bottom() + 1e-9;
    const auto a = [&](int i, int j) { return surface.between(x + i * sx, y + j * sy); };
    double nx = 0;
    if (left || right) {
        const int from = left ? -1 : 0;
        const int to = right ? 1 : 0;
        double sum = 0;
        double weights = 0;
        for (int j = up ? -1 : 0; j <= (down ? 1 : 0); ++j) {
            const double w = j == 0 ? 2 : 1;
            sum += w * (a(to, j) - a(from, j));
            weights += w;
        }
        nx = -surfaceScale * 2 / ((to - from) * weights) * sum;
    }
    double ny = 0;
    if (up || down) {
        const int from = up ? -1 : 0;
        const int to = down ? 1 : 0;
        double sum = 0;
        double weights = 0;
        for (int i = left ? -1 : 0; i <= (right ? 1 : 0); ++i) {
            const double w = i == 0 ? 2 : 1;
            sum += w * (a(i, to) - a(i, from));
            weights += w;
        }
        ny = -surfaceScale * 2 / ((to - from) * weights) * sum;
    }
    return normalized({nx, ny, 1});
}

} // namespace

void COMSvgRead::Internal::paintLighting(QImage* result, const QImage& input, const QRect& area,
                                         const Lighting& lighting)
{
    const QRect inside = area & input.rect() & result->rect();
    if (inside.isEmpty())
        return;
    const Surface surface(input, inside);
    const Light& light = lighting.light;
    const Vector color{lighting.color.redF(), lighting.color.greenF(), lighting.color.blueF()};
    const Vector distant{std::cos(radians(light.azimuth)) * std::cos(radians(light.elevation)),
                         std::sin(radians(light.azimuth)) * std::cos(radians(light.elevation)),
                         std::sin(radians(light.elevation))};
    const Vector spotAxis =
        normalized({light.pointsAt[0] - light.position[0], light.pointsAt[1] - light.position[1],
                    light.pointsAt[2] - light.position[2]});
    const double cone = std::cos(radians(std::min(std::abs(light.limitingConeAngle), 180.0)));
    const double exponent = std::clamp(lighting.specularExponent, 1.0, 128.0);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result->scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (light.kind == Light::Kind::None) {
                out[x] = 0;
                continue;
            }
            const Vector n =
                surfaceNormal(surface, inside, x, y, lighting.step, lighting.surfaceScale);
            Vector l = distant;
            Vector lit = color;
            if (light.kind != Light::Kind::Distant) {
                const double z = lighting.surfaceScale * surface.at(x, y);
                l = normalized(
                    {light.position[0] - x, light.position[1] - y, light.position[2] - z});
            }
            if (light.kind == Light::Kind::Spot) {
                // Filter Effects 1, feSpotLight: Lr = Lc · pow(-L·S,
                // specularExponent) inside the cone, none outside it; the
                // cone's edge antialiased, as the standard asks, over
                // about one pixel: the share of the pixel inside is
                // 1/2 + (-L·S - cos cone) / |gradient of -L·S|, the
                // gradient taken to the next pixels.
                const double towards = -dot(l, spotAxis);
                double factor = towards > 0 ? std::pow(towards, light.spotExponent) : 0.0;
                if (factor > 0 && light.limitingConeAngle < 180 &&
                    std::abs(towards - cone) < ConeEdgeBand) {
                    const double z = lighting.surfaceScale * surface.at(x, y);
                    const auto towardsAt = [&](double px, double py) {
                        return -dot(normalized({light.position[0] - px, light.position[1] - py,
                                                light.position[2] - z}),
                                    spotAxis);
                    };
                    const double gradient =
                        std::hypot(towardsAt(x + 1, y) - towards, towardsAt(x, y + 1) - towards);
                    const double inside =
                        gradient > 0 ? std::clamp(0.5 + (towards - cone) / gradient, 0.0, 1.0)
                                     : (towards >= cone ? 1.0 : 0.0);
                    factor *= inside;
                } else if (towards < cone) {
                    factor = 0;
                }
                for (double& c : lit)
                    c *= factor;
            }
            double factor = 0;
            if (lighting.specular) {
                const Vector h = normalized({l[0], l[1], l[2] + 1});
                const double nh = dot(n, h);
                factor = nh > 0 ? lighting.constant * std::pow(nh, exponent) : 0.0;
            } else {
                factor = lighting.constant * std::max(0.0, dot(n, l));
            }
            std::array<int, 3> channel{};
            for (size_t c = 0; c < 3; ++c) {
                const double v = factor * lit[c];
                channel[c] = std::isnan(v) ? 0 : int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            }
            // A specular result's alpha is its largest channel, which makes
            // the channels a premultiplied colour as they are.
            const int alpha =
                lighting.specular ? std::max({channel[0], channel[1], channel[2]}) : 255;
            out[x] = qRgba(channel[0], channel[1], channel[2], alpha);
        }
    }
}
