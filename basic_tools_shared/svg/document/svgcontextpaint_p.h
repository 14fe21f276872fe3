// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the paint that context-fill and
// context-stroke name, with the user space and box its paint servers take.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGCONTEXTPAINT_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGCONTEXTPAINT_P_H

#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace COMSvgRead {
namespace Internal {

// SVG 2, 13.2: the context element's fill and stroke. A gradient or pattern
// among them is drawn in that element's user space and bounding box, not
// in those of the content that names it: `placed` says the box, viewport and
// toContext are known (a marked shape), and toContext maps the user space
// of the content being made to the context element's.
struct ContextPaint
{
    Paint fill;
    Paint stroke;
    bool placed = false;
    QRectF box;
    QSizeF viewport;
    QTransform toContext;
};

// Whether a context paint keeps its keyword until the shape's paint is made,
// where its paint server takes the context's place.
inline bool keepsKeyword(const ContextPaint& context, const Paint& paint)
{
    using Kind = Paint::Kind;
    if (!context.placed || (paint.kind != Kind::ContextFill && paint.kind != Kind::ContextStroke))
        return false;
    const Paint& named = paint.kind == Kind::ContextFill ? context.fill : context.stroke;
    return named.kind == Kind::Url;
}

// The paint that a context keyword names; `paint` itself otherwise.
inline const Paint& namedPaint(const ContextPaint& context, const Paint& paint)
{
    using Kind = Paint::Kind;
    if (paint.kind == Kind::ContextFill)
        return context.fill;
    if (paint.kind == Kind::ContextStroke)
        return context.stroke;
    return paint;
}

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGCONTEXTPAINT_P_H
