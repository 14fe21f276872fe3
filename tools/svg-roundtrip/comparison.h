// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_COMPARISON_H
#define SVG_ROUNDTRIP_COMPARISON_H

#include <QImage>

namespace SvgRoundtrip {

// How far a channel of two premultiplied pixels may be apart, out of 255, for
// the pixels to count as equal: antialiased edges of two renderers differ by
// less.
constexpr int PixelTolerance = 40;

struct PixelDifference
{
    qint64 differing = 0;
    qint64 total = 0;

    double percent() const { return total > 0 ? 100.0 * differing / total : 0.0; }
};

// Counts the pixels at which a channel (alpha or a premultiplied colour)
// differs by more than the tolerance. Images of different sizes differ at
// every pixel of the larger extent.
PixelDifference ComparePixels(const QImage& first, const QImage& second, int tolerance);

// The two images over white, side by side, and a third panel that shows the
// first faintly with the differing pixels in red.
QImage SideBySide(const QImage& first, const QImage& second, int tolerance);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_COMPARISON_H
