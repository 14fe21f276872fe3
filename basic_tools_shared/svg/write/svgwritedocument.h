// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEDOCUMENT_H
#define BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEDOCUMENT_H

#include <basic_tools_shared/basic_tools_shared_export.h>
#include <basic_tools_shared/svg/write/svgwrite.h>

#include <QByteArray>
#include <QSharedDataPointer>
#include <QString>

namespace COMSvgRead {
class Document;
class DocumentLimits;
} // namespace COMSvgRead

/**
 * @file
 * The writing of a whole loaded document back as plain SVG text.
 */

namespace COMSvgWrite {

class DocumentWriteOptionsData;
class DocumentWriteResultData;

/**
 * How writeDocument() writes: the options of the values (precision, colours,
 * attributes or `style`), text as text or as outlines, and whether the ids of
 * the tree's nodes are kept. Implicitly shared; a default-constructed one
 * writes values at their shortest round trip, text as text, and no node id
 * (nothing in a resolved tree refers to one).
 * @since 1.1
 */
class BASIC_TOOLS_SHARED_EXPORT DocumentWriteOptions
{
public:
    /** How the runs of a text are written. */
    enum class TextForm {
        /** As `text` elements, one per run, placed where the run starts. */
        Text,
        /** As the runs' outlines (DocumentNode::outline()), as paths. */
        Outlines,
    };

    /** Which readers the written file is for. @since 1.2 */
    enum class Profile {
        /** Any SVG 1.1 or SVG 2 reader: the tree as it is. */
        Plain,
        /**
         * QSvgRenderer of QtSvg 5.15 and Qt 6.4, which draws no clip path,
         * mask, pattern, filter, blend mode or nested viewport, applies a
         * group's opacity to each shape in it, and reads no `style`-only
         * property nor `paint-order`. Written: attributes only; clip paths
         * and viewports flattened into the geometry of what they clip
         * (QPainterPath::intersected(), strokes as their outlines); as an
         * `image` of its pixels painted by this library's painter at
         * rasterScale() times the document's own pixels where that draws the
         * same at the document's size (since 1.3; at its own size before),
         * over the part of the document that it paints,
         * placed by the groups above it: a group whose
         * opacity falls on more than one paint, a masked or filtered group,
         * the layer that a blend mode blends in (the whole drawing where no
         * group isolates it), a shape painted with a pattern or with a
         * radial gradient's focal radius (which QtSvg does not read), and
         * what is clipped that is no path; paint-order as two shapes; text
         * runs with rotation, spacing, decoration or small caps as
         * outlines; a radial gradient's scale in its coordinates. A
         * document more than 4096 px a side that needs such an image is
         * refused (DocumentWriteResult::Status::Unsupported).
         */
        QtSvg,
    };

    /** Shortest round trip, text as text, no node ids. */
    DocumentWriteOptions();
    /** A copy, sharing the data until one of them changes. */
    DocumentWriteOptions(const DocumentWriteOptions& other);
    /** Takes other's data. */
    DocumentWriteOptions(DocumentWriteOptions&& other) noexcept;
    /** Becomes a copy of other. */
    DocumentWriteOptions& operator=(const DocumentWriteOptions& other);
    /** Takes other's data. */
    DocumentWriteOptions& operator=(DocumentWriteOptions&& other) noexcept;
    /** Releases the data when it is the last one sharing it. */
    ~DocumentWriteOptions();

    /** How every number, colour and presentation is written. */
    WriteOptions valueOptions() const;
    /** Sets how every number, colour and presentation is written. */
    void setValueOptions(const WriteOptions& options);

    /** How text is written (Text by default). */
    TextForm textForm() const;
    /** Sets how text is written. */
    void setTextForm(TextForm form);

    /** Whether the tree's node ids are written (false by default): each id
     * once, on the first node that has it (the instances of a `use` share
     * their element's), none inside a mask, which is written once for all
     * that it masks. */
    bool keepsIds() const;
    /** Sets whether the tree's node ids are written. */
    void setKeepIds(bool keep);

    /** Which readers the file is for (Plain by default). @since 1.2 */
    Profile profile() const;
    /** Sets which readers the file is for. @since 1.2 */
    void setProfile(Profile profile);

    /**
     * How many pixels a px of the document Profile::QtSvg paints what it
     * writes as an image at (2 by default), so that the file stays sharp
     * drawn at up to that many times its size. Lowered for an image whose
     * pixels would pass rasterLimits()' LayerPixels. An image whose finer
     * pixels, averaged back to the document's, differ from the painter's
     * own there (in more than one pixel of 200 by more than 40 of 255:
     * antialiased edges that meet along one line add up otherwise at each
     * scale) is painted at one pixel a px.
     * @since 1.3
     */
    double rasterScale() const;
    /** Sets the scale of the QtSvg profile's images; taken as 1 below 1 or
     * when not finite, as 16 above 16. @since 1.3 */
    void setRasterScale(double scale);
    /**
     * The limits that the painting of the QtSvg profile's images keeps to
     * (the defaults of COMSvgRead::DocumentLimits unless set): each image
     * has at most LayerPixels pixels, and the painter's layers keep to them
     * as paintDocument() does, the image painted at one pixel a px where
     * they pass them at rasterScale(). A node whose image or layers pass
     * them at one pixel a px refuses the document
     * (DocumentWriteResult::Status::Unsupported).
     * @since 1.3
     */
    COMSvgRead::DocumentLimits rasterLimits() const;
    /** Sets the limits of the QtSvg profile's painting. @since 1.3 */
    void setRasterLimits(const COMSvgRead::DocumentLimits& limits);

private:
    QSharedDataPointer<DocumentWriteOptionsData> d;
};

/**
 * How writeDocument() went: Ok, or why it wrote nothing, with the line of
 * the node in the loaded file where that applies. Implicitly shared.
 * @since 1.1
 */
class BASIC_TOOLS_SHARED_EXPORT DocumentWriteResult
{
public:
    /** Why a document was written or not. */
    enum class Status {
        Ok,                  ///< written
        NotLoaded,           ///< the document did not load (Document::status())
        Unexpressible,       ///< a value SVG has no text for (NaN, a perspective transform)
        UnresolvedReference, ///< a mask that the tree holds only as a reference
        /** a node of a kind the writer does not know, or one it has no
         * element for (a clip path's content clipped twice), refused rather
         * than left out @since 1.1 */
        Unsupported,
    };

    /** Ok, no message, no line. */
    DocumentWriteResult();
    /** A copy, sharing the data until one of them changes. */
    DocumentWriteResult(const DocumentWriteResult& other);
    /** Takes other's data. */
    DocumentWriteResult(DocumentWriteResult&& other) noexcept;
    /** Becomes a copy of other. */
    DocumentWriteResult& operator=(const DocumentWriteResult& other);
    /** Takes other's data. */
    DocumentWriteResult& operator=(DocumentWriteResult&& other) noexcept;
    /** Releases the data when it is the last one sharing it. */
    ~DocumentWriteResult();

    /** How the write went. */
    Status status() const;
    /** Whether the document was written. */
    bool isOk() const { return status() == Status::Ok; }
    /** What could not be written, one line of English; empty when Ok. */
    QString errorString() const;
    /** The line of the node that could not be written, 0 when none applies. */
    int line() const;

private:
    friend class DocumentWriteResultData;
    QSharedDataPointer<DocumentWriteResultData> d;
};

/**
 * The loaded @p document as one SVG 1.1 and SVG 2 document in UTF-8 that
 * COMSvgRead::Document reads back to the same drawing: no style sheet, no
 * `use`, no inheritance, every length in px.
 *
 * - A group is written only where it carries something: a transform, an
 *   opacity, a clip path, a mask, a blend mode or isolation; the children of
 *   any other one go into its parent.
 * - A path carries its fill and stroke as writeStyle() writes them against
 *   the initial style, its fill rule, paint order and `vector-effect` for a
 *   cosmetic pen.
 * - A viewport's clip is a nested `svg` whose view box is its own
 *   rectangle, or a `clipPath` of its outline where that is no rectangle.
 * - A clip path is a `clipPath` in the user space of what it clips, with
 *   the tree's transform as its `transform`, each child's outline with its
 *   `clip-rule`, the transforms and clip paths of the groups in it on the
 *   shapes and text below them, and its own clip path as `clip-path`.
 * - A mask is a `mask` whose region (`maskUnits` userSpaceOnUse) and
 *   content are in the user space of what it masks, with its `mask-type`
 *   and its own mask as `mask`.
 * - An image is an `image` at its pixel size, placed by the groups above
 *   it, its pixels a PNG in a `data:` URI, with `image-rendering` where it is
 *   not smoothed.
 * - A pattern is a `pattern` in the user space of the shape it paints
 *   (patternUnits userSpaceOnUse): its tile, the tree's transform as
 *   `patternTransform`, and the content's placement (its view box or box
 *   units) on a group inside. @since 1.2
 * - A filter is a `filter` on the group, its region and each primitive's
 *   subregion in the user space of the group's children (filterUnits
 *   userSpaceOnUse), each input named by a `result` where it is not the
 *   previous result, `color-interpolation-filters` where it is sRGB.
 *   @since 1.2
 * - A clip-path that names no clipPath clips nothing (CSS Masking 1, 6.1),
 *   as the tree paints it: the group is written unclipped. @since 1.2
 * - Gradients, patterns, filters, clip paths and masks go in one `defs` at
 *   the start, each written once however many nodes use it, with ids that
 *   no kept node id takes.
 * - Text is written by the options' TextForm: each run as a `text` element
 *   at its start, with its font, fill and stroke, or as its outline.
 * - The root is an `svg` of the document's size; the document's view box is
 *   kept where the root's placement is the default one (`xMidYMid meet`).
 *
 * The options' Profile::QtSvg writes the same drawing in what QSvgRenderer
 * draws right (see Profile).
 *
 * Refused (an empty QByteArray, with the reason in @p result when it is not
 * null) for a document that did not load, a value that SVG cannot express
 * (a NaN coordinate, a perspective transform), a mask that the tree holds
 * only as a reference, and a node the writer does not know: what is
 * written is never invalid SVG and never a different drawing.
 *
 * A document of one red 10 x 10 square gives
 * `<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><path
 * d="M0 0H10V10H0z" fill="red"/></svg>`.
 * @since 1.1
 */
BASIC_TOOLS_SHARED_EXPORT QByteArray writeDocument(const COMSvgRead::Document& document,
                                                   const DocumentWriteOptions& options = {},
                                                   DocumentWriteResult* result = nullptr);

} // namespace COMSvgWrite

#endif // BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEDOCUMENT_H
