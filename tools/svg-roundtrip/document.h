// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_DOCUMENT_H
#define SVG_ROUNDTRIP_DOCUMENT_H

#include <QBrush>
#include <QDomDocument>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <QTransform>
#include <QXmlAttributes>

#include <functional>

namespace SvgRoundtrip {

// What stops a command: its message is printed as one line, and the program
// exits with status 2.
struct Failure
{
    QString message;
};

// One line on standard error, after the program name.
void Warn(const QString& message);

// The most a document may have; larger files, and devices such as /dev/zero
// that give more, are refused before more than this is read.
constexpr qint64 MaximumDocumentSize = qint64(64) << 20;

// The whole file, at most MaximumDocumentSize bytes.
QByteArray ReadFile(const QString& path);
// A regular file (or a new one) is replaced through a temporary file, so a
// failed write leaves no partial output. Anything else that exists is written
// in place and never replaced: a device such as /dev/null or /dev/stdout, a
// pipe, and the target of a symbolic link (a link to nothing is refused).
void WriteFile(const QString& path, const QByteArray& bytes);
// The format follows the file suffix (PNG without one); written as above.
void SaveImage(const QImage& image, const QString& path);

// Parses the bytes, which must hold XML with an "svg" document element; the
// path only names the file in messages. Documents whose entities expand too
// far are refused (see CheckEntityExpansion).
QDomDocument ParseDocument(const QByteArray& bytes, const QString& path);
QDomDocument LoadDocument(const QString& path);

// The image a document paints on: its size in pixels from "width" and
// "height" (the "viewBox" size where they are absent or in percent, else 300 x
// 150), and the map from the user space onto it, which fits the "viewBox" into
// the image keeping its aspect ratio and centred.
struct Canvas
{
    QSize size;
    QTransform viewTransform;
    // Where the view box lands on the image (the whole image without one).
    QRectF viewTarget;
};
Canvas CanvasOf(const QDomElement& root);
// The whole pixels of a canvas of the size in user units; a Failure when a
// side is below one pixel or above the largest the program allocates.
QSize CanvasPixels(double width, double height);

// The kinds of element the program draws or walks through.
enum class ElementKind {
    Group, // "svg" (the document element) and "g"
    Path,
    Rect,
    Circle,
    Ellipse,
    Line,
    Polyline,
    Polygon,
    Text,
};

struct ElementVisit
{
    QDomElement element;
    ElementKind kind;
    // The element's own attributes.
    QXmlAttributes own;
    // The pen, brush, font and fill rule that the library reads from the
    // presentation attributes in force for the element: the initial SVG
    // values, overridden down the tree by each ancestor's and the element's
    // own. A colour that does not read (a paint server such as url(#g), for
    // which the library has no reading) paints nothing: the pen gets a
    // transparent colour and the brush no fill.
    QPen pen;
    QBrush brush;
    QFont font;
    Qt::FillRule fillRule;
    // From the element's user space to the canvas.
    QTransform world;
};

// Visits the document element and its descendants in document order (parents
// before children). Each presentation attribute is read once, where it is
// set, and its reading passed down. Elements that draw nothing ("title",
// "desc", "defs", "metadata") are passed over silently, others that the
// program does not know with one warning per kind (with their count and the
// first one's line) at the end; the children of either are not visited.
void Walk(const QDomDocument& document, const Canvas& canvas,
          const std::function<void(const ElementVisit&)>& visit);

// The names of the stroke and fill attributes, as the library's writers give them.
const QStringList& StrokeAttributeNames();
const QStringList& FillAttributeNames();

// The outline of a shape element in its user space; empty for a group.
QPainterPath OutlineOf(const ElementVisit& visit);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_DOCUMENT_H
