// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_SCENE_H
#define SVG_ROUNDTRIP_SCENE_H

#include "document.h"

#include <QImage>
#include <QStringList>

namespace SvgRoundtrip {

// The canvas of a document read as SVG 2 and CSS define it: "width" and
// "height" as lengths at 96 px per inch (the view box size where they are
// absent or in percent, else 300 x 150), the view box placed by
// "preserveAspectRatio". A canvas larger than 8192 pixels a side, or smaller
// than one, is refused.
Canvas ConformantCanvas(const QDomElement& root);

// Paints the document as SVG 2 and CSS define it, through the library's
// conformant readers, antialiased, onto a transparent ARGB image of the
// canvas size: shapes and text; groups, nested "svg" viewports with their
// view boxes, "use" of any element or "symbol" (cycles refused), "switch";
// "display", "visibility" and "opacity" (a group painted through a layer);
// solid colours and linear and radial gradients; a <style> element's rules
// of compound selectors. Elements of other kinds are left out, with one
// warning per kind and its count added to *warnings.
QImage PaintDocument(const QDomDocument& document, const Canvas& canvas, QStringList* warnings);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_SCENE_H
