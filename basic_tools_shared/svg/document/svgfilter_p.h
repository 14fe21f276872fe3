// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: filter effects, read from the parsed
// tree into Filter nodes and run over a group's layer by the painter.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTER_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTER_P_H

#include "svgxmltree_p.h"

#include <basic_tools_shared/svg/document/svgdocument.h>

#include <QColor>
#include <QPainter>
#include <QRect>

#include <functional>

namespace COMSvgRead {
namespace Internal {

// What the resolution stage lends the filter reader.
struct FilterReading
{
    const XmlTree* tree = nullptr;
    // The text of a property that wins on the element (an important
    // declaration, else the last declaration, else the attribute), a null
    // string when none is given.
    std::function<QString(int element, const char* property)> declared;
    // The element's computed `color`, for currentColor.
    std::function<QColor(int element)> currentColor;
    // The element's computed font-size, for em in its lengths.
    std::function<double(int element)> fontSize;
    // Whether one more node may be made.
    std::function<bool(int line)> admit;
    // The <filter> element of the id, -1 for none (for href).
    std::function<int(const QString& id)> filterById;
    // What an feImage paints into its subregion (in the filtered content's
    // user space): the image its href names placed by its
    // preserveAspectRatio, or the element it names as `use` would paint it
    // in `elementSpace`; none when the reference is refused.
    std::function<QVector<DocumentNode>(int element, const QRectF& subregion,
                                        const QTransform& elementSpace)>
        image;
};

// What the painter lends a run of a filter.
struct FilterPainting
{
    // Paints the nodes into a new layer covering `bounds` of the device.
    std::function<QImage(const QVector<DocumentNode>& nodes, const QTransform& world,
                         const QRect& bounds)>
        paint;
    // The device's pixels of `bounds` as they are before the group paints
    // (its backdrop), or a null image when they cannot be read.
    std::function<QImage(const QRect& bounds)> backdrop;
};

// Whether the element is read as part of a filter (its supported primitives,
// feMergeNode and the transfer functions): the loader then neither paints it
// nor warns of it.
bool isReadByFilter(const QString& name);

// One entry of the `filter` property's list: a filter element's id, or a
// filter function's name and its arguments.
struct FilterItem
{
    QString url;
    QString function;
    QStringList arguments;
};

// The entries of a `filter` value (Filter Effects 1, 12: urls and filter
// functions in any order, each applied to the result of the one before);
// empty for none and for an invalid value.
QVector<FilterItem> readFilterList(const QString& value);
// The same; *valid tells whether the value reads (none does), false for an
// unknown function or text that is no list.
QVector<FilterItem> readFilterList(const QString& value, bool* valid);

// How a reference to a filter turns out.
enum class FilterUse {
    Applied,     // *out is the filter
    Ignored,     // the element is painted as if it had none
    NotRendered, // the element is not painted
};

// Makes the filter `element` for content whose bounding box (in its user
// space) is `box`, in a viewport of the given size; `line` is the referring
// element's, for warnings.
FilterUse makeFilter(const FilterReading& reading, int element, const QRectF& box,
                     const QSizeF& viewport, int line, DocumentNode* out);

// Makes the filter that a filter function stands for, in the element's
// colour space (its color-interpolation-filters) and with its currentColor,
// for content whose bounding box is `box`; its region is the box grown by
// `*spread` (how far the functions before it carry a pixel) and its own
// reach, which it adds to `*spread`. Ignored for invalid arguments,
// NotRendered when the node limit is reached.
FilterUse makeFunctionFilter(const FilterReading& reading, int element, const FilterItem& item,
                             const QRectF& box, double* spread, int line, DocumentNode* out);

// The device rectangle that a filter's layer covers so that what shows in
// `visible` is right: the region's device bounds, cut to `visible` grown by
// how far the primitives carry a pixel.
QRect filterLayerBounds(const DocumentNode& filter, const QTransform& world, const QRect& visible);

// Runs the filter over `layer`, the group painted at the device pixels of
// `bounds` (world maps the group's children's user space to the device),
// leaving the result there. `reserve` takes room for a buffer of that many
// pixels (false when the limits refuse it), `release` gives it back. False
// when a buffer did not fit: the group is then not painted.
bool runFilter(const DocumentNode& filter, const QTransform& world, const QRect& bounds,
               QImage* layer, const std::function<bool(qint64)>& reserve,
               const std::function<void(qint64)>& release,
               const FilterPainting& painting = FilterPainting());

// The dump's names.
QString filterPrimitiveName(DocumentNode::FilterPrimitive primitive);
// The composition mode of a separable blend mode (Compositing 1, 10.1);
// source-over for normal and the non-separable ones (blendNonSeparable()).
QPainter::CompositionMode blendComposition(DocumentNode::BlendMode mode);
QString compositeOperatorName(DocumentNode::CompositeOperator op);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTER_P_H
