// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_COMPARISON_H
#define SVG_ROUNDTRIP_COMPARISON_H

#include <QImage>
#include <QString>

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

// The captions over the three panels of LabelledSideBySide.
struct PanelCaptions
{
    QString first;
    QString second;
    QString difference;
};

// The height of the caption strip over the panels, in pixels.
constexpr int CaptionHeight = 24;
// The scales of LabelledSideBySide, and how tall a panel is made by default.
constexpr int MaximumScale = 16;
constexpr int MinimumPanelHeight = 256;
// A scaled panel larger than this a side is refused.
constexpr int MaximumPanelSide = 8192;

// SideBySide with each pixel a square of scale x scale pixels, under a strip
// with a caption over each panel (elided to the panel's width).
QImage LabelledSideBySide(const QImage& first, const QImage& second, int tolerance, int scale,
                          const PanelCaptions& captions);

// The least whole scale that makes a panel of the size at least
// MinimumPanelHeight pixels tall, at most MaximumScale and keeping the panel
// within MaximumPanelSide; 1 for a panel that is tall enough already.
int DefaultScale(const QSize& size);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_COMPARISON_H
