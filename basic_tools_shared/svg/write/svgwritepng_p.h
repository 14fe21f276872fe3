// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the PNG encoder of the writers'
// embedded images. Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEPNG_P_H
#define BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEPNG_P_H

#include <QByteArray>
#include <QRect>

class QImage;

namespace COMSvgWrite::Internal {

// The image as a PNG of 8 bits a channel, RGBA where it has an alpha
// channel, RGB otherwise, without ancillary chunks; each row filtered by
// the least sum of residuals among None, Sub and Up, deflated at zlib's
// `level` (1 fastest, 9 smallest; 6 is zlib's default). Empty for a null
// image, one of more than 1 GiB of rows, or when memory runs out.
QByteArray encodePng(const QImage& image, int level = 6);

// The smallest rectangle of the image that holds every pixel that is not
// fully transparent, grown by one transparent pixel on each side where the
// image has one (so that a renderer sampling past an edge of the part finds
// the transparency it found in the whole); empty when every pixel is
// transparent, the whole image for one without an alpha channel.
QRect paintedRect(const QImage& image);

} // namespace COMSvgWrite::Internal

#endif // BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEPNG_P_H
