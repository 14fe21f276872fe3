// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGDOCUMENT_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGDOCUMENT_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSharedDataPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QUrl>
#include <QVector>

/**
 * @file
 * A whole SVG document read into one tree of Qt objects: loading options, the
 * limits on what a document may cost, the loaded document and its nodes.
 *
 * Loading reads the XML, then resolves it: `use` and `symbol` are
 * instantiated, `<style>` sheets and the cascade applied, lengths and
 * percentages resolved against their viewport, `switch` decided, and
 * elements that `display: none` or `visibility` hide are dropped. What is
 * left is a tree of four kinds of node (groups, paths, text and its runs,
 * images) in user units, ready to paint (see svgpainter.h), with the clip
 * paths, masks and filters that groups refer to made for each use.
 *
 * @code
 * const COMSvgRead::Document document = COMSvgRead::Document::fromFile("drawing.svg");
 * if (document.status() != COMSvgRead::Document::Status::Ok)
 *     qWarning() << document.errorString() << "at line" << document.errorLine();
 * std::function<void(const COMSvgRead::DocumentNode&)> walk;
 * walk = [&walk](const COMSvgRead::DocumentNode& node) {
 *     if (node.kind() == COMSvgRead::DocumentNode::Kind::Path)
 *         qDebug() << node.id() << node.path().boundingRect();
 *     for (const COMSvgRead::DocumentNode& child : node.children())
 *         walk(child);
 * };
 * walk(document.root());
 * @endcode
 *
 * A loaded Document and its nodes never change: they may be read and painted
 * from many threads at once. Loading a document with text needs a
 * QGuiApplication (fonts are measured as the text is laid out).
 * @ingroup svgdocument
 */

namespace COMSvgRead {

class DocumentLimitsData;
class DocumentOptionsData;
class DocumentWarningData;
class DocumentNodeData;
class DocumentData;

/**
 * The most a document may cost to load and paint, each limit counted in the
 * work it bounds and checked wherever that work is done. A document that
 * passes a limit of its structure (elements, nesting, attributes, entity
 * expansion) is refused; one that passes a limit of work is loaded up to it,
 * the rest left out with a warning (Document::warnings()).
 * @since 1.1
 * @ingroup svgdocument
 */
class BASIC_TOOLS_SHARED_EXPORT DocumentLimits
{
public:
    /** What a limit bounds; each has a default (defaultLimit()). @since 1.1 */
    enum class Limit {
        /** Elements in the document; more are refused (default 1,000,000). */
        Elements,
        /** Elements nested inside each other, in the file and in the tree
         * that `use` makes; deeper files are refused, deeper instances left
         * out (default 1,000). */
        NestingDepth,
        /** Attributes of one element; more are refused (default 1,024). */
        AttributesPerElement,
        /** Nodes of the loaded tree in all (default 250,000; a node with
         * its painting takes some 1 KB). */
        Nodes,
        /** Work of the `use` instances: each node made counts one, plus its
         * path elements, its style declarations and its characters
         * (default 8 Mi). */
        UseWork,
        /** Characters of `<style>` sheets read in all (default 4 Mi). */
        StyleSheetCharacters,
        /** Work of applying the sheets: each selector tried counts its
         * simple selectors, each rule that matches its declarations'
         * characters (default 8 Mi). */
        StyleSheetWork,
        /** Stops of one gradient; later ones are left out (default 1,024). */
        GradientStops,
        /** Characters of text laid out in all (default 200,000). */
        TextCharacters,
        /** Bytes of one image, read (a file or a `data:` URI's decoded bytes)
         * and decoded (4 a pixel); a larger image is left out (default 64 Mi). */
        ImageBytes,
        /** Pixels of the painter's layers alive at once, pattern tiles
         * among them (default 64 Mi). */
        LayerPixels,
        /** Pixels of the painter's layers made in all, pattern tiles among
         * them (default 1 Gi). */
        LayerPixelsInAll,
        /** The most that entity references and DTD attribute defaults may
         * add to a document, in characters; the bound is the least of this,
         * and 16 times the document's length plus 1 Mi (default 64 Mi). */
        EntityExpansion,
        /** SVG documents inside SVG documents through `<image>`, each inside
         * the last; deeper ones are left out (default 4). @since 1.1 */
        ImageNesting,
    };

    /** All limits at their defaults. @since 1.1 */
    DocumentLimits();
    /** A copy (shared until one of them changes). @since 1.1 */
    DocumentLimits(const DocumentLimits& other);
    /** Takes over the other's limits. @since 1.1 */
    DocumentLimits(DocumentLimits&& other) noexcept;
    /** Frees the limits. @since 1.1 */
    ~DocumentLimits();
    /** Copies the other's limits. @since 1.1 */
    DocumentLimits& operator=(const DocumentLimits& other);
    /** Takes over the other's limits. @since 1.1 */
    DocumentLimits& operator=(DocumentLimits&& other) noexcept;

    /** The limit's value. @since 1.1 */
    qint64 limit(Limit which) const;
    /** Sets the limit; a negative value is taken as 0. @since 1.1 */
    void setLimit(Limit which, qint64 value);
    /** The limit's default value. @since 1.1 */
    static qint64 defaultLimit(Limit which);

private:
    QSharedDataPointer<DocumentLimitsData> d;
};

/**
 * How a document is loaded. @since 1.1
 * @ingroup svgdocument
 */
class BASIC_TOOLS_SHARED_EXPORT DocumentOptions
{
public:
    /** The defaults: the languages of QLocale::system() (else "en"), no font
     * folders, the host's default font family, 96 dpi, no resource folder,
     * the default limits. @since 1.1 */
    DocumentOptions();
    /** A copy (shared until one of them changes). @since 1.1 */
    DocumentOptions(const DocumentOptions& other);
    /** Takes over the other's options. @since 1.1 */
    DocumentOptions(DocumentOptions&& other) noexcept;
    /** Frees the options. @since 1.1 */
    ~DocumentOptions();
    /** Copies the other's options. @since 1.1 */
    DocumentOptions& operator=(const DocumentOptions& other);
    /** Takes over the other's options. @since 1.1 */
    DocumentOptions& operator=(DocumentOptions&& other) noexcept;

    /** Language tags that `systemLanguage` is matched with ("en", "de-CH"):
     * a tag matches its own and its sub-tags ("en" matches "en-US"). @since 1.1 */
    QStringList languages() const;
    /** Sets the languages. @since 1.1 */
    void setLanguages(const QStringList& languages);
    /** Folders whose font files are added to the application's fonts before
     * the document's text is laid out. @since 1.1 */
    QStringList fontFolders() const;
    /** Sets the font folders. @since 1.1 */
    void setFontFolders(const QStringList& folders);
    /** The family for text that names none; empty: the host's default. @since 1.1 */
    QString defaultFontFamily() const;
    /** Sets the default family. @since 1.1 */
    void setDefaultFontFamily(const QString& family);
    /** Pixels per inch, for in, cm, mm, pt and pc in the document element's
     * size; user units stay CSS px. @since 1.1 */
    double dpi() const;
    /** Sets the dpi; a value that is not positive is taken as 96. @since 1.1 */
    void setDpi(double dpi);
    /** The folder that images may be read from (and below it), as may
     * the documents whose elements a `use` names (since 1.3); empty: no
     * file is ever opened. `data:` URIs are always read. @since 1.1 */
    QString resourceFolder() const;
    /** Sets the resource folder. @since 1.1 */
    void setResourceFolder(const QString& folder);
    /** The limits the load and the painting keep to. @since 1.1 */
    DocumentLimits limits() const;
    /** Sets the limits. @since 1.1 */
    void setLimits(const DocumentLimits& limits);

private:
    QSharedDataPointer<DocumentOptionsData> d;
};

/**
 * What a load left out or could not read, one per kind and subject, with
 * the number of times it happened. @since 1.1
 * @ingroup svgdocument
 */
class BASIC_TOOLS_SHARED_EXPORT DocumentWarning
{
public:
    /** The sort of warning. @since 1.1 */
    enum class Kind {
        UnsupportedElement, ///< an SVG element that the tree does not hold
        UseCycle,           ///< a `use` that would contain itself, refused
        LimitReached,       ///< a limit of work cut the document there
        /** a value that does not read, ignored; from 1.3 also a `filter`
         * list that does not read (an unknown function), which leaves the
         * element unfiltered */
        InvalidValue,
        /** a file that the options do not allow to be opened, or a
         * reference that is not read (a scheme other than `data:` and
         * files), refused. @since 1.1 */
        RefusedFile,
    };

    /** An empty warning. @since 1.1 */
    DocumentWarning();
    /** A warning of the kind, its message and the line it was first seen at. @since 1.1 */
    DocumentWarning(Kind kind, const QString& message, int firstLine, int count = 1);
    /** A copy. @since 1.1 */
    DocumentWarning(const DocumentWarning& other);
    /** Takes over the other. @since 1.1 */
    DocumentWarning(DocumentWarning&& other) noexcept;
    /** Frees it. @since 1.1 */
    ~DocumentWarning();
    /** Copies the other. @since 1.1 */
    DocumentWarning& operator=(const DocumentWarning& other);
    /** Takes over the other. @since 1.1 */
    DocumentWarning& operator=(DocumentWarning&& other) noexcept;

    /** The sort of warning. @since 1.1 */
    Kind kind() const;
    /** One line of English, without the count: "unsupported element <feTurbulence>". @since 1.1 */
    QString message() const;
    /** The line of the first occurrence (1-based), 0 when none applies. @since 1.1 */
    int firstLine() const;
    /** How often it happened. @since 1.1 */
    int count() const;
    /** The message with the count and line, as a program prints it. @since 1.1 */
    QString toString() const;

private:
    QSharedDataPointer<DocumentWarningData> d;
};

/**
 * One node of a loaded document's tree: a handle, cheap to copy, that stays
 * valid as long as any copy of it or of its Document lives. Every accessor
 * answers for every kind; what does not apply to a kind gives its empty
 * value. @since 1.1
 * @ingroup svgdocument
 */
class BASIC_TOOLS_SHARED_EXPORT DocumentNode
{
public:
    /** What the node is. @since 1.1 */
    enum class Kind {
        Null,    ///< no node (a default-constructed handle)
        Group,   ///< a container: transform, opacity, clip, blend mode, children
        Path,    ///< a shape: outline, fill, stroke
        Text,    ///< a text element: its runs are its children
        TextRun, ///< a run of text in one style, placed
        Image,   ///< a raster image: image()
        /** a clip path (clipPathNode()): the union of its children's
         * outlines, each filled by its own fill rule (the clip-rule) */
        ClipPath,
        /** a mask (maskNode()): its children painted inside clipPath() */
        Mask,
        /** a pattern (fillPattern(), strokePattern()): its children painted
         * into one tile, patternTile(), that repeats over the plane.
         * @since 1.1 */
        Pattern,
        /** a filter (filterNode()): its children, of kind FilterPrimitive,
         * run in order over the group's painted content inside
         * filterRegion(). @since 1.1 */
        Filter,
        /** one primitive of a filter: filterPrimitive() tells which.
         * @since 1.1 */
        FilterPrimitive,
    };
    /** How a mask's painted content becomes coverage (CSS Masking 1,
     * mask-type). @since 1.1 */
    enum class MaskType {
        Luminance, ///< the luminance of the colour times its alpha
        Alpha,     ///< the alpha alone
    };
    /** Which of fill and stroke is painted first (SVG 2, paint-order);
     * markers are groups in a group with the path, after it unless
     * paint-order puts them first or between the two paints, which then
     * split the path into two nodes. @since 1.1 */
    enum class PaintOrder {
        FillStroke, ///< the fill, then the stroke (the initial order)
        StrokeFill, ///< the stroke, then the fill
    };
    /** How a group is blended with what lies below it (Compositing 1). @since 1.1 */
    enum class BlendMode {
        Normal,     ///< source over
        Multiply,   ///< multiply
        Screen,     ///< screen
        Overlay,    ///< overlay
        Darken,     ///< darken
        Lighten,    ///< lighten
        ColorDodge, ///< color-dodge
        ColorBurn,  ///< color-burn
        HardLight,  ///< hard-light
        SoftLight,  ///< soft-light
        Difference, ///< difference
        Exclusion,  ///< exclusion
        Hue,        ///< hue
        Saturation, ///< saturation
        Color,      ///< color
        Luminosity, ///< luminosity
    };
    /** Which filter primitive a node of kind FilterPrimitive is (Filter
     * Effects 1, 15). @since 1.1 */
    enum class FilterPrimitive {
        GaussianBlur, ///< feGaussianBlur: filterValues() are the deviations x, y
        Offset,       ///< feOffset: filterValues() are dx, dy
        Flood,        ///< feFlood: brush() holds the colour, flood-opacity applied
        /** feColorMatrix: filterValues() are the 20 numbers of the matrix
         * (saturate, hueRotate and luminanceToAlpha made into one), rows of
         * five over unpremultiplied values from 0 to 1 */
        ColorMatrix,
        /** feComposite: compositeOperator(); filterValues() are k1 to k4 */
        Composite,
        Merge, ///< feMerge: its feMergeNode inputs, the first at the bottom
        Blend, ///< feBlend: blendMode(); the first input over the second
        /** feTurbulence: no input; filterValues() are baseFrequency x and y,
         * numOctaves, seed, 1 for fractalNoise (0 for turbulence) and 1 for
         * stitchTiles, then, for primitiveUnits objectBoundingBox, the
         * box's x, y, width and height, whose unit square the noise is
         * evaluated in. @since 1.2 */
        Turbulence,
        /** feDiffuseLighting: brush() holds lighting-color; filterValues()
         * are surfaceScale, diffuseConstant, 1, kernelUnitLength x and y (0
         * when not given), then the light: 0 for none, 1 for feDistantLight
         * (then azimuth, elevation), 2 for fePointLight (then x, y, z), 3 for
         * feSpotLight (then x, y, z, pointsAtX, pointsAtY, pointsAtZ,
         * specularExponent, limitingConeAngle, which is 180 when not
         * given); positions in the user units of filterRegion(). @since 1.2 */
        DiffuseLighting,
        /** feSpecularLighting: as DiffuseLighting, with specularConstant and
         * specularExponent in place of diffuseConstant and 1. @since 1.2 */
        SpecularLighting,
        /** feComponentTransfer: filterValues() are, for red, green, blue
         * and alpha in turn, the function's type (0 identity, 1 table,
         * 2 discrete, 3 linear, 4 gamma), the count n of its numbers, then
         * those n numbers (the tableValues; slope and intercept; amplitude,
         * exponent and offset), over unpremultiplied values from 0 to 1.
         * @since 1.2 */
        ComponentTransfer,
        /** feMorphology: filterValues() are the operator (0 erode,
         * 1 dilate) and the radii x, y; a radius not above 0 passes the
         * input through. @since 1.2 */
        Morphology,
        /** feConvolveMatrix: filterValues() are orderX, orderY, divisor,
         * bias, targetX, targetY, the edge mode (0 duplicate, 1 wrap,
         * 2 none), preserveAlpha (0 or 1), the orderX·orderY numbers of
         * the kernel by rows, then kernelUnitLength along x and y (0 for a
         * device pixel); an order of 0 (for an invalid matrix, or one above
         * 16 on a side) passes the input through. @since 1.2 */
        ConvolveMatrix,
        /** feTile: its input's subregion repeated over its own. @since 1.2 */
        Tile,
        /** feImage: children() painted in the user space of the filtered
         * group's children, the image placed in the subregion by its
         * preserveAspectRatio, or the referenced element as `use` paints
         * it. @since 1.2 */
        Image,
        /** feDropShadow: brush() holds the colour (flood-opacity applied);
         * filterValues() are dx, dy and the deviations x, y. @since 1.2 */
        DropShadow,
        /** feDisplacementMap: filterValues() are the scale along x and
         * along y, then the channels of the second input that move along
         * x and y (0 red, 1 green, 2 blue, 3 alpha). @since 1.2 */
        DisplacementMap,
    };
    /** How feComposite combines its two inputs (Filter Effects 1, 15.12).
     * @since 1.1 */
    enum class CompositeOperator {
        Over,      ///< the first over the second
        In,        ///< the first where the second is
        Out,       ///< the first where the second is not
        Atop,      ///< the first over the second, where the second is
        Xor,       ///< each where the other is not
        Arithmetic ///< k1·i1·i2 + k2·i1 + k3·i2 + k4 on premultiplied values
    };
    /** What a filter primitive's input (filterInputs()) is when it is no
     * earlier primitive's result. @since 1.1 */
    enum FilterSource {
        SourceGraphic = -1, ///< the group's painted content
        SourceAlpha = -2,   ///< its alpha channel, black
        /** transparent black (the loader gave it for BackgroundImage,
         * BackgroundAlpha, FillPaint and StrokePaint before 1.3) */
        NoSource = -3,
        /** what is painted under the filter region in the group's layer
         * (Filter Effects 1, 15.7.3: the backdrop of the current isolation
         * group), transparent black where the painter cannot read it
         * @since 1.3 */
        BackgroundImage = -4,
        /** the alpha channel of BackgroundImage, black @since 1.3 */
        BackgroundAlpha = -5,
        /** the filter's brush() over the whole region: the filtered
         * element's fill @since 1.3 */
        FillPaint = -6,
        /** the brush of the filter's pen(): the filtered element's stroke
         * @since 1.3 */
        StrokePaint = -7,
    };
    /** Where a text chunk's anchor point lies (SVG 2, text-anchor). @since 1.1 */
    enum class TextAnchor {
        Start,  ///< the chunk starts at its point
        Middle, ///< the chunk is centred on its point
        End,    ///< the chunk ends at its point
    };

    /** A null node. @since 1.1 */
    DocumentNode();
    /** Another handle to the same node. @since 1.1 */
    DocumentNode(const DocumentNode& other);
    /** Takes over the other handle. @since 1.1 */
    DocumentNode(DocumentNode&& other) noexcept;
    /** Drops the handle. @since 1.1 */
    ~DocumentNode();
    /** Another handle to the other's node. @since 1.1 */
    DocumentNode& operator=(const DocumentNode& other);
    /** Takes over the other handle. @since 1.1 */
    DocumentNode& operator=(DocumentNode&& other) noexcept;

    /** What the node is. @since 1.1 */
    Kind kind() const;
    /** Whether this is no node. @since 1.1 */
    bool isNull() const { return kind() == Kind::Null; }
    /** The `id` of the element it came from, empty when none. @since 1.1 */
    QString id() const;
    /** The line of the element it came from (1-based; 0 for a node that
     * stands for no element). @since 1.1 */
    int line() const;
    /** The children, in painting order (groups and text). @since 1.1 */
    QVector<DocumentNode> children() const;

    /** Group: from its children's user space to its parent's; ClipPath and
     * Mask: from their children's to the user space of what they clip or
     * mask (clipPathUnits and maskContentUnits applied); Pattern: from the
     * space of its tile to the user space of the shape it paints
     * (patternTransform). @since 1.1 */
    QTransform transform() const;
    /** Group: its opacity, 0 to 1 (1 for other kinds). @since 1.1 */
    double opacity() const;
    /** Group: whether it is clipped by a rectangle (a nested viewport);
     * Mask: always, by the mask's region. @since 1.1 */
    bool hasClip() const;
    /** Group: the clip, in its children's user space, when hasClip(); Mask:
     * its region, in the user space of the group it masks. @since 1.1 */
    QPainterPath clipPath() const;
    /** Group: the id its `clip-path` named; empty when none. @since 1.1 */
    QString clipReference() const;
    /** Group: the id its `mask` named; empty when none. @since 1.1 */
    QString maskReference() const;
    /** Group, ClipPath and its children: the clip path (of kind ClipPath)
     * that the content is clipped by, in the same user space as clipPath();
     * its transform() places its children there. A null node when none.
     * @since 1.1 */
    DocumentNode clipPathNode() const;
    /** Group and Mask: the mask (of kind Mask) that the content is masked by;
     * its transform() places its children in the group's children's user
     * space. A null node when none. @since 1.1 */
    DocumentNode maskNode() const;
    /** Mask: how its content becomes coverage. @since 1.1 */
    MaskType maskType() const;
    /** Group: its mix-blend-mode; FilterPrimitive: a blend's mode. @since 1.1 */
    BlendMode blendMode() const;
    /** Group: whether `isolation: isolate` is set. @since 1.1 */
    bool isolated() const;

    /** Group: the filter (of kind Filter) that its painted content goes
     * through before its clip path, mask and opacity apply; a null node
     * when none. @since 1.1 */
    DocumentNode filterNode() const;
    /** Filter: its region, in the user space of the group's children
     * (filterUnits applied); FilterPrimitive: its subregion there
     * (primitiveUnits applied, defaults taken, cut to the filter's
     * region). Nothing outside it is painted. @since 1.1 */
    QRectF filterRegion() const;
    /** FilterPrimitive: which primitive it is. @since 1.1 */
    FilterPrimitive filterPrimitive() const;
    /** FilterPrimitive: its inputs, each the index of an earlier primitive
     * among the filter's children, whose result it takes, or a
     * FilterSource; `in` and `in2` in that order, or a merge's nodes.
     * @since 1.1 */
    QVector<int> filterInputs() const;
    /** FilterPrimitive: its `result` name, empty when none. @since 1.1 */
    QString filterResult() const;
    /** FilterPrimitive: its numbers, as FilterPrimitive says for each kind,
     * lengths in the user units of filterRegion(). @since 1.1 */
    QVector<double> filterValues() const;
    /** FilterPrimitive: a composite's operator. @since 1.1 */
    CompositeOperator compositeOperator() const;
    /** FilterPrimitive: whether it works on linear RGB values
     * (color-interpolation-filters other than sRGB) rather than sRGB
     * ones. @since 1.1 */
    bool filtersInLinearRgb() const;

    /** Path: the outline in its user units, with its fill rule. @since 1.1 */
    QPainterPath path() const;
    /** Path and TextRun: the fill at full opacity (Qt::NoBrush for none); a
     * gradient's brush carries its placement as its transform. Filter
     * (from 1.3): the filtered element's fill, which FillPaint reads, and
     * pen(), fillOpacity(), strokeOpacity(), fillPattern() and
     * strokePattern() likewise; set only when a primitive reads FillPaint
     * or StrokePaint. @since 1.1 */
    QBrush brush() const;
    /** Path and TextRun: fill-opacity, 0 to 1, applied when painting. @since 1.1 */
    double fillOpacity() const;
    /** Path and TextRun: the stroke at full opacity (Qt::NoPen for none),
     * its dashes in Qt's units of the pen width, cosmetic for
     * `vector-effect: non-scaling-stroke`. @since 1.1 */
    QPen pen() const;
    /** Path and TextRun: stroke-opacity, 0 to 1, applied when painting. @since 1.1 */
    double strokeOpacity() const;
    /** Path and TextRun: which of fill and stroke comes first. @since 1.1 */
    PaintOrder paintOrder() const;
    /** Path and TextRun: the pattern (of kind Pattern) the fill paints
     * with, made for this shape's bounding box; brush() is then
     * Qt::NoBrush. A null node when the fill is no pattern. @since 1.1 */
    DocumentNode fillPattern() const;
    /** Path and TextRun: the pattern the stroke paints with; pen() then
     * carries the stroke's geometry and a brush of Qt::NoBrush. A null node
     * when the stroke is no pattern. @since 1.1 */
    DocumentNode strokePattern() const;
    /** Pattern: the tile, in the space that transform() maps to the
     * shape's user space (patternUnits applied); copies of it lie side by
     * side without gaps. @since 1.1 */
    QRectF patternTile() const;
    /** Pattern: from its children's user space to the space of its tile
     * (the view box and preserveAspectRatio, or patternContentUnits, and
     * the tile's origin applied); what falls outside the tile is not
     * painted. @since 1.1 */
    QTransform contentTransform() const;

    /** TextRun: its characters, white space collapsed. Since 1.2 a run
     * whose direction Qt's guess from its first strong character would get
     * wrong starts with a left-to-right or right-to-left mark (U+200E,
     * U+200F), and a run under `unicode-bidi: bidi-override` with an
     * override (U+202D, U+202E), so that it is laid out in the direction
     * SVG 2, 11.7 gives it. Since 1.3 a chunk whose runs mix directions is
     * reordered as one paragraph, its runs in visual order, each in the
     * direction its characters took there: an rtl one starts with U+200F,
     * and ends with it after a neutral character; and the collapsible
     * spaces that end a chunk are dropped. @since 1.1 */
    QString text() const;
    /** TextRun: its font, the size in pixels of user units; its letter and
     * word spacing (absolute, in user units), decoration lines and small
     * caps are the run's own. @since 1.1 */
    QFont font() const;
    /** TextRun: the start of its base line, in user units, the chunk's
     * anchor, baseline-shift and dominant-baseline applied. @since 1.1 */
    QPointF position() const;
    /** TextRun: the anchor of the chunk it belongs to. @since 1.1 */
    TextAnchor anchor() const;
    /** TextRun: the glyph outlines at their place, in user units, made on
     * each call; the font's underline, overline and strike-out lines
     * included. @since 1.1 */
    QPainterPath outline() const;
    /** TextRun: the rotation of its glyphs about position(), in degrees
     * clockwise (SVG 2, rotate); 0 for other kinds. @since 1.1 */
    double rotation() const;

    /** Image: the decoded image (QImage::Format_ARGB32_Premultiplied), one
     * pixel a user unit from (0, 0): the group above it places it.
     * @since 1.1 */
    QImage image() const;
    /** Image: whether it is scaled smoothly (image-rendering other than
     * `pixelated`, `crisp-edges` and `optimizeSpeed`). @since 1.1 */
    bool smoothImage() const;

private:
    friend class DocumentData;
    friend class DocumentNodeData;
    explicit DocumentNode(const QExplicitlySharedDataPointer<DocumentNodeData>& data);
    QExplicitlySharedDataPointer<DocumentNodeData> d;
};

/**
 * A loaded SVG document: its status, warnings, size and tree. Cheap to copy
 * (implicitly shared) and never changed after loading. @since 1.1
 * @ingroup svgdocument
 */
class BASIC_TOOLS_SHARED_EXPORT Document
{
public:
    /** How the load went. @since 1.1 */
    enum class Status {
        Ok,            ///< loaded; warnings() tells what was left out
        Empty,         ///< a default-constructed document: nothing loaded
        FileError,     ///< the file could not be read
        NotXml,        ///< the text is not well-formed XML (errorLine() tells where)
        NotSvg,        ///< the document element is not SVG's `svg`
        LimitExceeded, ///< a limit of the document's structure was passed
        OutOfMemory,   ///< the load ran out of memory and was given up
    };

    /** An empty document (Status::Empty). @since 1.1 */
    Document();
    /** Another handle to the same document. @since 1.1 */
    Document(const Document& other);
    /** Takes over the other handle. @since 1.1 */
    Document(Document&& other) noexcept;
    /** Drops the handle. @since 1.1 */
    ~Document();
    /** Another handle to the other's document. @since 1.1 */
    Document& operator=(const Document& other);
    /** Takes over the other handle. @since 1.1 */
    Document& operator=(Document&& other) noexcept;

    /**
     * Loads a document from its bytes (any encoding XML allows that starts
     * ASCII-compatible, or UTF-16 with a byte-order mark). @p base is the
     * document's own URL, against which relative references resolve;
     * internal DTD entities are expanded within the bound of
     * DocumentLimits::Limit::EntityExpansion, external ones never fetched.
     * `fromData("<svg xmlns='http://www.w3.org/2000/svg' width='10'
     * height='10'/>")` gives a document of 10 x 10 px with an empty root.
     * @since 1.1
     */
    static Document fromData(const QByteArray& data, const QUrl& base = QUrl(),
                             const DocumentOptions& options = DocumentOptions());
    /** Loads the file (at most 64 MiB) as fromData() with its URL. @since 1.1 */
    static Document fromFile(const QString& path,
                             const DocumentOptions& options = DocumentOptions());

    /** How the load went. @since 1.1 */
    Status status() const;
    /** Why the load failed, one line of English; empty when it did not. @since 1.1 */
    QString errorString() const;
    /** The line the failure was found at (1-based), 0 when none applies. @since 1.1 */
    int errorLine() const;
    /** What was left out, in the order first seen. @since 1.1 */
    QVector<DocumentWarning> warnings() const;
    /** The intrinsic size in px: `width` and `height` (the view box's size
     * where they are absent or in percent, else 300 x 150). Empty when the
     * load failed. @since 1.1 */
    QSizeF size() const;
    /** The document element's view box; a null rectangle when it has none. @since 1.1 */
    QRectF viewBox() const;
    /** The root group, whose transform places the view box in the
     * rectangle (0, 0) to size(); a null node when the load failed. @since 1.1 */
    DocumentNode root() const;
    /** The tree as text, one node a line, children indented by two spaces:
     * `path id=a d="M0 0 L10 0 L10 10 Z" fill=#ff0000 stroke=none`. Meant
     * for people and tests; its form may change between versions. @since 1.1 */
    QString dump() const;

private:
    friend class DocumentData;
    QSharedDataPointer<DocumentData> d;
};

} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGDOCUMENT_H
