// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_LIBRARY_H
#define SVG_ROUNDTRIP_LIBRARY_H

#include "cli.h"
#include "document.h"

#include <basic_tools_shared/svg/document/svgdocument.h>

#include <QImage>
#include <QStringList>

namespace SvgRoundtrip {

// What the commands hand to the library's loader (DocumentOptions).
struct LoadOptions
{
    QStringList fontFolders;
    QStringList languages; // empty: the library's default (the system's)
    // The folder that images may be read from; empty: the document's own
    // folder, as Qt's renderer and rsvg-convert are confined here.
    QString resources;
};

// The options of the library's reading (--font-dir, --language,
// --resources), for the commands that load documents through it.
extern const QList<Option> LoadOptionList;
// Their values; a folder that does not exist is a Failure.
LoadOptions LoadOptionsOf(const Arguments& parsed);

COMSvgRead::DocumentOptions DocumentOptionsFor(const LoadOptions& options, const QString& path);

// The library's reading of the file's bytes, or a Failure with its reason:
// "'a.svg' nests elements more than 1000 deep", "'a.svg' is refused: ...".
COMSvgRead::Document LoadLibraryDocument(const QByteArray& bytes, const QString& path,
                                         const LoadOptions& options);
// The reason a document did not load, as one line naming the file.
QString RefusalOf(const COMSvgRead::Document& document, const QString& path);
// What the load left out, one line each.
QStringList WarningsOf(const COMSvgRead::Document& document);

// The canvas of the document at its own size in whole pixels (see
// CanvasPixels), its size stretched onto the whole image.
Canvas LibraryCanvas(const COMSvgRead::Document& document);
// The canvas of the given pixels with the document's size fitted into it,
// aspect ratio kept and centred.
Canvas FittedLibraryCanvas(const COMSvgRead::Document& document, const QSize& pixels);

// The library's painting of the document onto a transparent image of the
// canvas; a Failure when memory runs out.
QImage PaintLibrary(const COMSvgRead::Document& document, const Canvas& canvas,
                    const QString& path);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_LIBRARY_H
