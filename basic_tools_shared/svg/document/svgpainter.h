// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGPAINTER_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGPAINTER_H

#include <basic_tools_shared/basic_tools_shared_export.h>
#include <basic_tools_shared/svg/document/svgdocument.h>

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

/**
 * @file
 * Painting a loaded Document (svgdocument.h) with QPainter.
 * @ingroup svgdocument
 */

namespace COMSvgRead {

/**
 * Paints the document onto @p painter, its intrinsic size (Document::size())
 * stretched onto @p target in the painter's current coordinates, and
 * clipped to it. Paths are filled and stroked antialiased in their paint
 * order; text is painted as its glyph outlines; images are drawn smoothly
 * unless they ask otherwise; nested viewports and clip paths clip their
 * content through the painter's clip path, without a layer. A group is
 * composed in an off-screen layer, bounded to the device pixels its clip
 * and mask region leave, only where it must be: an opacity below 1 where
 * its children could overlap (a group of one path that paints only a fill
 * or only a stroke takes the opacity as it paints), a mask (the mask's
 * content takes a second layer), a blend mode, and isolation around a
 * blending descendant. Blend modes are QPainter's composition modes; hue,
 * saturation, color and luminosity are computed from the layer and the
 * backdrop (Compositing 1) where the painter's device is a premultiplied
 * QImage of device pixel ratio 1 and the painter has no window or viewport
 * set (as in renderDocument()), and painted as normal elsewhere. A
 * pattern's tile
 * is painted at the device's scale of the shape it fills or strokes (so
 * that no tile pixel is magnified) and repeated as a texture brush. A
 * filter runs over the group's layer, which then covers the filter region's
 * device pixels (less what cannot reach the visible part), before its clip
 * path, mask and opacity: feGaussianBlur (three box blurs from a deviation
 * of 2 device pixels on, the exact kernel below it, edgeMode none), feOffset
 * (in whole device pixels), feFlood, feColorMatrix, feComposite, feMerge,
 * feBlend (all sixteen modes), feTurbulence (Filter Effects 1's reference
 * noise at each device pixel's corner mapped back to user space, at most
 * 24 octaves) and feDiffuseLighting and feSpecularLighting (surface normals
 * over device pixels, light positions mapped to the device), on
 * premultiplied 8-bit buffers, in linear RGB
 * unless color-interpolation-filters asks for sRGB; deviations are measured
 * along the device axes, exact for scales and quarter turns. Each result
 * is a layer of the region's size, given back once no later primitive
 * reads it. Layers
 * and tiles are bounded by DocumentLimits::Limit::LayerPixels (alive at
 * once) and LayerPixelsInAll (in all): past them a group's opacity is
 * multiplied into what it paints, a masked or filtered group is not
 * painted, and a fill
 * or stroke whose tile does not fit is not painted. The painter's state is
 * restored afterwards. Returns false, having painted nothing or
 * part, for a document that did not load or when memory runs out. @p
 * limits bound the layers (the defaults when not given).
 * @since 1.1
 * @ingroup svgdocument
 */
BASIC_TOOLS_SHARED_EXPORT bool paintDocument(const Document& document, QPainter* painter,
                                             const QRectF& target,
                                             const DocumentLimits& limits = DocumentLimits());

/**
 * The document painted onto a transparent image of @p size
 * (QImage::Format_ARGB32_Premultiplied), as paintDocument() paints it onto
 * the whole image. An empty @p size takes the document's size rounded to
 * whole pixels (at least one). A null image for a document that did not
 * load, a size above 16384 pixels a side, or when memory runs out.
 * @since 1.1
 * @ingroup svgdocument
 */
BASIC_TOOLS_SHARED_EXPORT QImage renderDocument(const Document& document,
                                                const QSize& size = QSize());

} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGPAINTER_H
