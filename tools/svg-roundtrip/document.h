// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_DOCUMENT_H
#define SVG_ROUNDTRIP_DOCUMENT_H

#include "cli.h"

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

// Parses the bytes, which must hold XML with an "svg" document element; the
// path only names the file in messages. Documents that pass the library's
// bounds for Qt's readers (basic_tools_shared/svg/xmlbounds_p.h: what
// entities and attribute defaults add, attributes per element) or nest more
// than 1000 deep are refused, before Qt's DOM reads them.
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
    // For the library's painting: where the document's own size lands.
    QRectF documentTarget;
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
