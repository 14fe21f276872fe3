// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_RENDER_H
#define SVG_ROUNDTRIP_RENDER_H

#include "document.h"

#include <QImage>

namespace SvgRoundtrip {

// Paints the document through the library's readers, antialiased, onto a
// transparent ARGB image of the canvas size.
QImage RenderDocument(const QDomDocument& document, const Canvas& canvas);

// Paints the same document with Qt's own SVG renderer onto an image of the
// same canvas, its view box on the same target rectangle.
QImage RenderWithQt(const QByteArray& bytes, const Canvas& canvas, const QString& path);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_RENDER_H
