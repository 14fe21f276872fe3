// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the blend modes that QPainter lacks.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGBLEND_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGBLEND_P_H

#include <basic_tools_shared/svg/document/svgdocument.h>

#include <QImage>

namespace COMSvgRead {
namespace Internal {

// Whether the mode is one of Compositing 1's non-separable ones (hue,
// saturation, color, luminosity), which QPainter has no composition mode
// for.
bool isNonSeparable(DocumentNode::BlendMode mode);

// Blends `source` into `backdrop` with a non-separable mode and composites
// it source-over (Compositing 1, 10 and 10.2): both premultiplied
// ARGB32, the source's pixel (x, y) over the backdrop's (x, y); pixels
// outside either image are left alone. Any other mode leaves the backdrop
// unchanged.
void blendNonSeparable(QImage* backdrop, const QImage& source, DocumentNode::BlendMode mode);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGBLEND_P_H
