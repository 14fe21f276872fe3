// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "library.h"

#include <basic_tools_shared/svg/document/svgpainter.h>

#include <QFileInfo>
#include <QPainter>
#include <QUrl>

// Turns the command line's loading options into those of the COMSvgRead library, loads a document
// from bytes already read and paints it into an image. LoadOptionsOf checks the folders once,
// DocumentOptionsFor completes them for one file, and LoadLibraryDocument returns a document only
// when its status is Ok, otherwise throwing the line that RefusalOf builds. A canvas is then made
// from the loaded document, and PaintLibrary paints into its documentTarget, while viewTarget
// serves Qt's renderer. No state is kept here between calls: document and canvas are handed from
// one function to the next.
const QList<SvgRoundtrip::Option> SvgRoundtrip::LoadOptionList{
    {"font-dir", "A folder of fonts for the document's text (repeatable).", "DIR"},
    {"language", "A language for systemLanguage (repeatable; default: the system's).", "LANG"},
    {"resources", "The folder that images may be read from (default: the document's own folder).",
     "DIR"}};

SvgRoundtrip::LoadOptions SvgRoundtrip::LoadOptionsOf(const Arguments& parsed)
{
    LoadOptions options;
    options.fontFolders = parsed.values.value("font-dir");
    options.languages = parsed.values.value("language");
    options.resources = parsed.options.value("resources");
    // An absent --resources gives an empty string, which DocumentOptionsFor later takes as the
    // document's own folder. Without the test for empty, every command run without that option
    // would be refused.
    for (const QString& folder : options.fontFolders + QStringList{options.resources}) {
        if (!folder.isEmpty() && !QFileInfo(folder).isDir())
            throw Failure{QString("the folder '%1' does not exist").arg(folder)};
    }
    return options;
}

COMSvgRead::DocumentOptions SvgRoundtrip::DocumentOptionsFor(const LoadOptions& options,
                                                             const QString& path)
{
    COMSvgRead::DocumentOptions document;
    document.setFontFolders(options.fontFolders);
    // Set only when languages were given: an empty list here would replace the library's default.
    if (!options.languages.isEmpty())
        document.setLanguages(options.languages);
    // For "art/a.svg" this is the absolute path of "art"; for "-" it is the current folder.
    document.setResourceFolder(options.resources.isEmpty()
                                   ? QFileInfo(path).absolutePath()
                                   : QFileInfo(options.resources).absoluteFilePath());
    return document;
}

QString SvgRoundtrip::RefusalOf(const COMSvgRead::Document& document, const QString& path)
{
    // "it nests elements" becomes "'a.svg' nests elements": mid(3) drops "it ". Path and reason go
    // in with one arg() call, so a "%2" within the path is not filled in.
    const QString reason = document.errorString();
    // The library's reasons name the document "it": "it nests elements ...".
    QString line = reason.startsWith("it ") ? QString("'%1' %2").arg(path, reason.mid(3))
                                            : QString("'%1' is refused: %2").arg(path, reason);
    // A reason of XML names its line and column itself.
    if (document.errorLine() > 0 && document.status() != COMSvgRead::Document::Status::NotXml)
        line += QString(" (line %1)").arg(document.errorLine());
    return line;
}

COMSvgRead::Document SvgRoundtrip::LoadLibraryDocument(const QByteArray& bytes, const QString& path,
                                                       const LoadOptions& options)
{
    const COMSvgRead::Document document = COMSvgRead::Document::fromData(
        bytes, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()),
        DocumentOptionsFor(options, path));
    if (document.status() != COMSvgRead::Document::Status::Ok)
        throw Failure{RefusalOf(document, path)};
    return document;
}

QStringList SvgRoundtrip::WarningsOf(const COMSvgRead::Document& document)
{
    QStringList lines;
    for (const COMSvgRead::DocumentWarning& warning : document.warnings())
        lines << warning.toString();
    return lines;
}

namespace {

// Where the view box lands on the image, for Qt's renderer, which places it
// on a rectangle: the root group places it in the document's size.
QRectF ViewTarget(const COMSvgRead::Document& document, const QRectF& placed)
{
    const QSizeF size = document.size();
    if (!document.viewBox().isValid())
        return placed;
    // The scale comes before the shift. For a document of 100 x 50 placed as 200 x 100 at (0, 50),
    // the point (10, 10) goes to (20, 20) and then to (20, 70).
    const QTransform onto =
        QTransform::fromScale(placed.width() / size.width(), placed.height() / size.height()) *
        QTransform::fromTranslate(placed.left(), placed.top());
    // The root's transform brings the view box into the document's size first; only then does the
    // placing on the image apply.
    return (document.root().transform() * onto).mapRect(document.viewBox());
}

} // namespace

SvgRoundtrip::Canvas SvgRoundtrip::LibraryCanvas(const COMSvgRead::Document& document)
{
    Canvas canvas;
    canvas.size = CanvasPixels(document.size().width(), document.size().height());
    // The target is made from the whole pixels, not from the document's own size, so the painting
    // reaches the image's edges where the size was fractional.
    canvas.documentTarget = QRectF(QPointF(0, 0), QSizeF(canvas.size));
    canvas.viewTarget = ViewTarget(document, canvas.documentTarget);
    return canvas;
}

SvgRoundtrip::Canvas SvgRoundtrip::FittedLibraryCanvas(const COMSvgRead::Document& document,
                                                       const QSize& pixels)
{
    Canvas canvas;
    // CanvasPixels also checks a size asked for by the user, so a side of 0 is a Failure here.
    canvas.size = CanvasPixels(pixels.width(), pixels.height());
    const QSizeF fitted = document.size().scaled(QSizeF(canvas.size), Qt::KeepAspectRatio);
    // What the fitting leaves over is split evenly: 100 x 50 in 200 x 200 becomes 200 x 100 with
    // 50 pixels above and below.
    canvas.documentTarget = QRectF(QPointF((canvas.size.width() - fitted.width()) / 2,
                                           (canvas.size.height() - fitted.height()) / 2),
                                   fitted);
    canvas.viewTarget = ViewTarget(document, canvas.documentTarget);
    return canvas;
}

QImage SvgRoundtrip::PaintLibrary(const COMSvgRead::Document& document, const Canvas& canvas,
                                  const QString& path)
{
    QImage image(canvas.size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Failure{QString("cannot paint '%1': out of memory").arg(path)};
    // A new QImage has undefined pixels, which would show wherever the document paints nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (!COMSvgRead::paintDocument(document, &painter, canvas.documentTarget))
        throw Failure{QString("cannot paint '%1': out of memory").arg(path)};
    return image;
}
