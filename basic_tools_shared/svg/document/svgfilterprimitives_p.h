// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the pixel work of the filter
// primitives beyond the drop-shadow set, on premultiplied ARGB32 buffers.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERPRIMITIVES_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERPRIMITIVES_P_H

#include <QColor>
#include <QImage>
#include <QRect>
#include <QVector>

namespace COMSvgRead {
namespace Internal {

// The largest order of a convolution matrix on either side: its cost per
// pixel is the order's product.
constexpr int MaxConvolveOrder = 16;

// feComponentTransfer over unpremultiplied values, in place; `values` as
// DocumentNode::FilterPrimitive::ComponentTransfer lays them out.
void componentTransfer(QImage* image, const QVector<double>& values);

// feMorphology, in place: each channel's minimum (erode) or maximum (dilate)
// over the (2·rx + 1) × (2·ry + 1) window, pixels outside the buffer taken
// as transparent. Its cost does not grow with the radii.
void morphology(QImage* image, bool dilate, int radiusX, int radiusY);

// feConvolveMatrix of `in` into `out` (of the same size); `values` as
// DocumentNode::FilterPrimitive::ConvolveMatrix lays them out, already
// checked (orders within MaxConvolveOrder, the kernel complete, the divisor
// not 0). `in` is changed.
void convolve(QImage* in, QImage* out, const QVector<double>& values);

// feTile: `tile` of `in` repeated over all of `out`, with a copy at its own
// place.
void tile(const QImage& in, const QRect& tile, QImage* out);

// feDisplacementMap: `map` (in2, premultiplied) is replaced by `in` moved
// by scale·(C − 0.5) device pixels along each axis, C the selected channel
// (0 red to 3 alpha) of the map's unpremultiplied colour.
void displace(const QImage& in, QImage* map, double scaleX, double scaleY, int xChannel,
              int yChannel);

// Replaces each pixel by `color` (premultiplied) times its alpha: the
// coloured shadow of the alpha channel.
void tint(QImage* image, const QColor& color);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERPRIMITIVES_P_H
