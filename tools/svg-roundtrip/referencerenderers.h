// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_REFERENCERENDERERS_H
#define SVG_ROUNDTRIP_REFERENCERENDERERS_H

#include "document.h"

#include <QImage>

namespace SvgRoundtrip {

// The renderers a painting is compared with.
enum class Reference {
    Qt,   // Qt's own SVG module
    Rsvg, // the rsvg-convert program (Debian's librsvg2-bin)
};

// Paints the file with rsvg-convert onto an image of the canvas size. The
// program reads the file itself, so references resolve as it resolves them
// (inside the file's folder); a document read from standard input ("-") is
// given to it as its bytes. Throws a Failure that says what to install when
// the program is missing, and one with its message when it fails.
QImage RenderWithRsvg(const QString& path, const QByteArray& bytes, const Canvas& canvas);

// The reference's painting of the file (its bytes) on the canvas; Qt's
// renderer follows references only inside the file's folder.
QImage RenderReference(Reference reference, const QString& path, const QByteArray& bytes,
                       const Canvas& canvas);

// Qt's renderer's painting of the file, references confined as above
// (ConfineReferences).
QImage RenderConfinedWithQt(const QString& path, const QByteArray& bytes, const Canvas& canvas);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_REFERENCERENDERERS_H
