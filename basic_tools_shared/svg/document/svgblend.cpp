// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgblend_p.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;
using Mode = DocumentNode::BlendMode;

namespace {

using Color = std::array<double, 3>;

// Compositing 1, 10.2 (non-separable blend modes): Lum, ClipColor, SetLum,
// Sat and SetSat.
double lum(const Color& c)
{
    // The weights add up to 1, so a grey (v, v, v) has the luminosity v, and adding d to each
    // component raises the result by exactly d. setLum depends on that.
    return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
}

// Pulls components outside 0 to 1 toward the luminosity l by one common factor, which keeps l as
// it was. (1.2, 0.5, 0.5) has l = 0.71 and x = 1.2, so the factor is 0.29 / 0.49 and the result is
// about (1, 0.586, 0.586), again of luminosity 0.71.
Color clipColor(const Color& in)
{
    Color c = in;
    const double l = lum(c);
    const double n = std::min({c[0], c[1], c[2]});
    const double x = std::max({c[0], c[1], c[2]});
    // l - n and x - l are zero only when all three equal l, which then
    // needs no clipping.
    if (n < 0 && l - n > 0) {
        for (double& v : c)
            v = l + (v - l) * l / (l - n);
    }
    if (x > 1 && x - l > 0) {
        for (double& v : c)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

// Shifts every component by the same amount, which keeps their differences; clipColor then shrinks
// those differences where the shift has left the range 0 to 1.
Color setLum(const Color& in, double l)
{
    Color c = in;
    const double d = l - lum(c);
    for (double& v : c)
        v += d;
    return clipColor(c);
}

double sat(const Color& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

Color setSat(const Color& in, double s)
{
    Color c = in;
    // The indices of the largest, middle and smallest component.
    std::array<size_t, 3> order{0, 1, 2};
    std::sort(order.begin(), order.end(), [&c](size_t a, size_t b) { return c[a] > c[b]; });
    double& max = c[order[0]];
    double& mid = c[order[1]];
    double& min = c[order[2]];
    if (max > min) {
        // The references point into c, so mid has to be worked out while max and min still hold
        // their old values.
        mid = (mid - min) * s / (max - min);
        max = s;
    } else {
        // A grey has no spread to stretch: it becomes black, and the division by zero is avoided.
        mid = max = 0;
    }
    min = 0;
    return c;
}

Color blend(Mode mode, const Color& cb, const Color& cs)
{
    switch (mode) {
    case Mode::Hue:
        return setLum(setSat(cs, sat(cb)), lum(cb));
    case Mode::Saturation:
        return setLum(setSat(cb, sat(cs)), lum(cb));
    case Mode::Color:
        return setLum(cs, lum(cb));
    case Mode::Luminosity:
        return setLum(cb, lum(cs));
    default:
        break;
    }
    return cs;
}

} // namespace

bool COMSvgRead::Internal::isNonSeparable(DocumentNode::BlendMode mode)
{
    return mode == Mode::Hue || mode == Mode::Saturation || mode == Mode::Color ||
           mode == Mode::Luminosity;
}

void COMSvgRead::Internal::blendNonSeparable(QImage* backdrop, const QImage& source,
                                             DocumentNode::BlendMode mode)
{
    if (!isNonSeparable(mode))
        return;
    const int width = std::min(backdrop->width(), source.width());
    const int height = std::min(backdrop->height(), source.height());
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(backdrop->scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb s = in[x];
            const int as = qAlpha(s);
            // A transparent source pixel changes nothing. Skipping it also keeps alphaO above 0
            // below.
            if (as == 0)
                continue;
            const QRgb b = out[x];
            const double alphaS = as / 255.0;
            const double alphaB = qAlpha(b) / 255.0;
            const auto straight = [](QRgb p, double alpha) {
                if (alpha <= 0)
                    return Color{0, 0, 0};
                return Color{qRed(p) / 255.0 / alpha, qGreen(p) / 255.0 / alpha,
                             qBlue(p) / 255.0 / alpha};
            };
            const Color cs = straight(s, alphaS);
            const Color cb = straight(b, alphaB);
            const Color mixed = blend(mode, cb, cs);
            // Compositing 1, 10: Cs' = (1 - ab)·Cs + ab·B(Cb, Cs), then
            // source-over; premultiplied, co = as·Cs' + ab·Cb·(1 - as).
            const double alphaO = alphaS + alphaB * (1 - alphaS);
            std::array<int, 3> channel{};
            for (size_t c = 0; c < 3; ++c) {
                const double blended = (1 - alphaB) * cs[c] + alphaB * mixed[c];
                const double co = alphaS * blended + alphaB * cb[c] * (1 - alphaS);
                // In premultiplied pixels no channel may exceed the alpha. Clamping to alphaO
                // before both are rounded the same way keeps that true when rounding errors push
                // co slightly over.
                channel[c] = int(std::lround(std::clamp(co, 0.0, alphaO) * 255));
            }
            out[x] = qRgba(channel[0], channel[1], channel[2], int(std::lround(alphaO * 255)));
        }
    }
}
