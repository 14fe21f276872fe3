// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the data behind the document's
// public handles, and the resolution stage that makes them.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGDOCUMENT_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGDOCUMENT_P_H

#include "svgxmltree_p.h"

#include <basic_tools_shared/svg/document/svgdocument.h>

#include <QFont>
#include <QSharedData>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace COMSvgRead {

class DocumentLimitsData : public QSharedData
{
public:
    static constexpr int Count = int(DocumentLimits::Limit::ImageNesting) + 1;
    std::array<qint64, Count> values{};
};

class DocumentOptionsData : public QSharedData
{
public:
    QStringList languages;
    QStringList fontFolders;
    QString defaultFontFamily;
    double dpi = 96;
    QString resourceFolder;
    DocumentLimits limits;
};

class DocumentWarningData : public QSharedData
{
public:
    DocumentWarning::Kind kind = DocumentWarning::Kind::InvalidValue;
    QString message;
    int firstLine = 0;
    int count = 0;
};

// A text run's font, none held by other nodes: a default QFont is the GUI
// application's, which the platform's font database (fontconfig) is loaded
// for, and most documents have no text.
class NodeFont
{
public:
    NodeFont& operator=(const QFont& font)
    {
        m_font = font;
        return *this;
    }
    void setPixelSize(int size)
    {
        if (!m_font)
            m_font.emplace();
        m_font->setPixelSize(size);
    }
    QFont value() const { return m_font ? *m_font : QFont(); }

private:
    std::optional<QFont> m_font;
};

// A part that few nodes have, held apart so that the others carry no room for
// it (a node is made for every shape and group): absent, it reads as its
// defaults; a copy of the node copies it.
template <typename T>
class NodePart
{
public:
    NodePart() = default;
    ~NodePart() = default;
    NodePart(NodePart&&) noexcept = default;
    NodePart& operator=(NodePart&&) noexcept = default;
    NodePart(const NodePart& other) : m_part(other.m_part ? new T(*other.m_part) : nullptr) {}
    NodePart& operator=(const NodePart& other)
    {
        if (this != &other)
            m_part.reset(other.m_part ? new T(*other.m_part) : nullptr);
        return *this;
    }
    const T& get() const
    {
        static const T defaults;
        return m_part ? *m_part : defaults;
    }
    T& edit()
    {
        if (!m_part)
            m_part.reset(new T);
        return *m_part;
    }

private:
    std::unique_ptr<T> m_part;
};

struct PatternPart
{
    QRectF tile;
    QTransform contentTransform;
};

struct ImagePart
{
    QImage image;
    bool smooth = true;
};

class DocumentNodeData : public QSharedData
{
public:
    DocumentNode::Kind kind = DocumentNode::Kind::Group;
    QString id;
    int line = 0;
    QVector<DocumentNode> children;

    // Group
    QTransform transform;
    double opacity = 1;
    bool hasClip = false;
    QPainterPath clip;
    QString clipReference;
    QString maskReference;
    DocumentNode::BlendMode blendMode = DocumentNode::BlendMode::Normal;
    bool isolated = false;
    DocumentNode clipNode;
    DocumentNode maskNode;
    DocumentNode::MaskType maskType = DocumentNode::MaskType::Luminance;

    // Path and TextRun
    QPainterPath path;
    QBrush brush;
    double fillOpacity = 1;
    QPen pen = QPen(Qt::NoPen);
    double strokeOpacity = 1;
    DocumentNode::PaintOrder paintOrder = DocumentNode::PaintOrder::FillStroke;
    DocumentNode fillPattern;
    DocumentNode strokePattern;
    bool antialiased = true; // false for shape-rendering: crispEdges
    // The last elements of the path's open subpaths that end where they
    // start, which the stroke caps rather than joins.
    QVector<int> openEnds;

    // Pattern: the tile and the content's transform
    NodePart<PatternPart> pattern;

    // TextRun
    QString text;
    NodeFont font;
    double fontPixelSize = 16;
    QPointF position;
    DocumentNode::TextAnchor anchor = DocumentNode::TextAnchor::Start;
    // The chunk the run follows on in, for a writer to keep it anchored: its
    // index in the text, or -1 where a run of it is turned, hidden, on a path
    // or vertical. The chunk's anchor point, and the dx from where the
    // previous run of the chunk ended.
    int chunk = -1;
    double anchorPoint = 0;
    double chunkDx = 0;
    double rotation = 0;
    double letterSpacing = 0; // user units
    double wordSpacing = 0;
    // The decoration lines, in units of the outline font about the run's
    // position.
    QPainterPath decoration;
    // A run that has no text form (glyphs stretched along a text path, the
    // lines of upright glyphs in vertical text): its outline, decorations
    // included, in user units, which stands for the glyphs placed by
    // position.
    QPainterPath warped;

    // Group, Filter and FilterPrimitive
    DocumentNode filterNode;
    QRectF filterRegion;
    DocumentNode::FilterPrimitive filterPrimitive = DocumentNode::FilterPrimitive::Merge;
    QVector<int> filterInputs;
    QString filterResult;
    QVector<double> filterValues;
    DocumentNode::CompositeOperator compositeOperator = DocumentNode::CompositeOperator::Over;
    bool linearRgb = true;

    // Image
    NodePart<ImagePart> image;

    static DocumentNode wrap(DocumentNodeData* data)
    {
        return DocumentNode(QExplicitlySharedDataPointer<DocumentNodeData>(data));
    }
    static const DocumentNodeData* of(const DocumentNode& node) { return node.d.data(); }
};

class DocumentData : public QSharedData
{
public:
    Document::Status status = Document::Status::Empty;
    QString errorString;
    int errorLine = 0;
    QVector<DocumentWarning> warnings;
    QSizeF size;
    QRectF viewBox;
    DocumentNode root;

    static Document wrap(DocumentData* data)
    {
        Document document;
        document.d = QSharedDataPointer<DocumentData>(data);
        return document;
    }
};

namespace Internal {

// Glyph outlines are taken at this pixel size and scaled: a size in user
// units need not be a whole number of pixels.
constexpr int OutlinePixelSize = 100;

// Resolves the parsed tree into the document's status, size and nodes.
// `nesting` counts the documents this one is an <image> of.
void resolveDocument(const XmlTree& tree, const DocumentOptions& options, const QUrl& base,
                     DocumentData* document, int nesting = 0);

// A coordinate of a region (gradient, pattern, mask, filter): in box units a
// fraction or a percentage of the box, else a length whose percentage takes
// `reference`; `fallback` for an absent or invalid value.
double regionCoordinate(const QString& text, bool boxUnits, double reference, double fallback);
// The same with the em of the element that holds the value.
double regionCoordinate(const QString& text, bool boxUnits, double reference, double fallback,
                        double fontSize);

// The region of a clip path's children through `world`: each child's
// outline with its own fill rule, united (CSS Masking 1, 6.1), and cut by
// the children's and the clip path's own clip paths. The painter clips with
// it and the writer's QtSvg profile flattens clips into geometry with it.
QPainterPath clipPathRegion(const DocumentNode& clip, const QTransform& world);

// Whether a group below `group` blends with what lies under it in the
// group's layer: only a blending descendant that is not itself inside a
// layer sees the backdrop. The painter isolates with it; the writer's QtSvg
// profile, whose renderer blends nothing, paints such content as an image.
bool blendsInside(const DocumentNode& group, int depth = 0);

// Adds the bounding box of the nodes' outlines through `world` to `box`
// (SVG 2, object bounding box: fill geometry only); `any` tells whether
// `box` holds one yet. With `keep`, a path it refuses is left out.
void addBoundingBox(const QVector<DocumentNode>& nodes, const QTransform& world, QRectF* box,
                    bool* any, const std::function<bool(const DocumentNode&)>& keep = {});

// Loads a document as Document::fromData() does, `nesting` deep inside others.
Document loadDocument(const QByteArray& data, const QUrl& base, const DocumentOptions& options,
                      int nesting);

#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
// Whether the resolution takes its shortcuts (the default) or the general way
// for every element, for the tests that compare the two. Not to be changed
// while a document loads.
void setResolutionShortcutsForTest(bool on);
#endif

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGDOCUMENT_P_H
