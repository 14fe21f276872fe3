// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgcontextpaint_p.h"
#include "svgdocument_p.h"
#include "svgfilter_p.h"
#include "svgstylesheet_p.h"
#include "svgtext_p.h"

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadpath_p.h>
#include <basic_tools_shared/svg/read/svgreadstyle_p.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;
using Limit = DocumentLimits::Limit;
using Kind = DocumentNode::Kind;

namespace {

// Gradients that refer to gradients: a longer chain is cut there (a cycle
// is one).
constexpr int MaxGradientChain = 32;
// Gradients made for a (gradient, viewport) pair, kept at once; the cache
// starts again when it is full, so a document of many viewports costs time,
// never memory beyond this.
constexpr int MaxCachedGradients = 256;
// tspans inside tspans; deeper ones are left out.
constexpr int MaxTextDepth = 32;

#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
std::atomic<bool> shortcutsOn{true};
bool shortcuts()
{
    return shortcutsOn.load(std::memory_order_relaxed);
}
#else
constexpr bool shortcuts()
{
    return true;
}
#endif

// Qt 6 declares QString::clear() in its class and defines it inline below,
// which -fvisibility-inlines-hidden does not cover: where GCC keeps a copy
// out of line, the library would export it. An empty assignment is the same.
void clearText(QString* text)
{
    *text = QString();
}

enum class ElementKind {
    NotRendered, // defs, symbol outside use, gradients, style, descriptions
    Container,   // g, a
    Switch,
    Viewport, // svg, and symbol through use
    Use,
    Path,
    Rect,
    Circle,
    Ellipse,
    Line,
    Polyline,
    Polygon,
    Text,
    Image,
    Unsupported,
};

// The one vocabulary of the elements the loader knows.
ElementKind kindOf(const QString& name)
{
    static const QHash<QString, ElementKind> kinds{
        {QStringLiteral("g"), ElementKind::Container},
        {QStringLiteral("a"), ElementKind::Container},
        {QStringLiteral("switch"), ElementKind::Switch},
        {QStringLiteral("svg"), ElementKind::Viewport},
        {QStringLiteral("use"), ElementKind::Use},
        {QStringLiteral("path"), ElementKind::Path},
        {QStringLiteral("rect"), ElementKind::Rect},
        {QStringLiteral("circle"), ElementKind::Circle},
        {QStringLiteral("ellipse"), ElementKind::Ellipse},
        {QStringLiteral("line"), ElementKind::Line},
        {QStringLiteral("polyline"), ElementKind::Polyline},
        {QStringLiteral("polygon"), ElementKind::Polygon},
        {QStringLiteral("text"), ElementKind::Text},
        {QStringLiteral("image"), ElementKind::Image},
        // Made for each element that refers to them.
        {QStringLiteral("clipPath"), ElementKind::NotRendered},
        {QStringLiteral("mask"), ElementKind::NotRendered},
        {QStringLiteral("pattern"), ElementKind::NotRendered},
        {QStringLiteral("marker"), ElementKind::NotRendered},
        {QStringLiteral("filter"), ElementKind::NotRendered},
        {QStringLiteral("defs"), ElementKind::NotRendered},
        {QStringLiteral("symbol"), ElementKind::NotRendered},
        {QStringLiteral("linearGradient"), ElementKind::NotRendered},
        {QStringLiteral("radialGradient"), ElementKind::NotRendered},
        {QStringLiteral("stop"), ElementKind::NotRendered},
        {QStringLiteral("style"), ElementKind::NotRendered},
        {QStringLiteral("title"), ElementKind::NotRendered},
        {QStringLiteral("desc"), ElementKind::NotRendered},
        {QStringLiteral("metadata"), ElementKind::NotRendered},
        // Read as part of its text.
        {QStringLiteral("tspan"), ElementKind::NotRendered},
        {QStringLiteral("textPath"), ElementKind::NotRendered},
    };
    // The table first: filter primitives are named "fe...", as no name of
    // the table is, so a name found there is no primitive, and the
    // primitives' list is walked only for the rest.
    const auto found = kinds.constFind(name);
    if (found != kinds.constEnd())
        return found.value();
    return isReadByFilter(name) ? ElementKind::NotRendered : ElementKind::Unsupported;
}

// What percentages of lengths refer to: the nearest viewport's size.
struct Viewport
{
    double width = 100;
    double height = 100;
    // SVG 2, units: a length that is neither horizontal nor vertical takes
    // its percentage of sqrt((w² + h²) / 2).
    double diagonal() const { return std::sqrt((width * width + height * height) / 2); }
};

enum class Axis { Horizontal, Vertical, Other };

// The properties the library's ComputedStyle does not hold.
struct Extra
{
    // Inherited.
    bool visible = true;
    DocumentNode::TextAnchor anchor = DocumentNode::TextAnchor::Start;
    Qt::FillRule clipRule = Qt::WindingFill;
    DocumentNode::PaintOrder paintOrder = DocumentNode::PaintOrder::FillStroke;
    // Where paint-order puts the markers: 0 first, 1 between fill and
    // stroke, 2 last (the initial order).
    int markersPlace = 2;
    QString markerStart;
    QString markerMid;
    QString markerEnd;
    bool smoothImage = true;
    bool crispEdges = false;
    // Not inherited.
    bool displayed = true;
    bool nonScalingStroke = false;
    bool overflowVisible = false;
    QColor stopColor = Qt::black;
    double stopOpacity = 1;
    DocumentNode::BlendMode blendMode = DocumentNode::BlendMode::Normal;
    bool isolated = false;
    QString clipPath;
    QString mask;
    DocumentNode::MaskType maskType = DocumentNode::MaskType::Luminance;
    // The text properties, computed in svgtext.cpp.
    TextStyle text;
};

struct Style
{
    ComputedStyle computed;
    Extra extra;
};

enum ExtraProperty {
    Display,
    Visibility,
    TextAnchorProperty,
    Overflow,
    StopColor,
    StopOpacity,
    ClipRule,
    // Before the longhands, which then win over it.
    MarkerShorthand,
    MarkerStart,
    MarkerMid,
    MarkerEnd,
    PaintOrderProperty,
    MixBlendMode,
    Isolation,
    VectorEffect,
    ClipPathProperty,
    MaskProperty,
    MaskTypeProperty,
    ImageRendering,
    ShapeRendering,
    ExtraCount
};

const QHash<QString, ExtraProperty>& extraProperties()
{
    static const QHash<QString, ExtraProperty> names{
        {QStringLiteral("display"), Display},
        {QStringLiteral("visibility"), Visibility},
        {QStringLiteral("text-anchor"), TextAnchorProperty},
        {QStringLiteral("overflow"), Overflow},
        {QStringLiteral("stop-color"), StopColor},
        {QStringLiteral("stop-opacity"), StopOpacity},
        {QStringLiteral("clip-rule"), ClipRule},
        {QStringLiteral("marker"), MarkerShorthand},
        {QStringLiteral("marker-start"), MarkerStart},
        {QStringLiteral("marker-mid"), MarkerMid},
        {QStringLiteral("marker-end"), MarkerEnd},
        {QStringLiteral("paint-order"), PaintOrderProperty},
        {QStringLiteral("mix-blend-mode"), MixBlendMode},
        {QStringLiteral("isolation"), Isolation},
        {QStringLiteral("vector-effect"), VectorEffect},
        {QStringLiteral("clip-path"), ClipPathProperty},
        {QStringLiteral("mask"), MaskProperty},
        {QStringLiteral("mask-type"), MaskTypeProperty},
        {QStringLiteral("image-rendering"), ImageRendering},
        {QStringLiteral("shape-rendering"), ShapeRendering},
    };
    return names;
}

// The property of the name, or -1: the view is looked up without making a
// string of it (Qt 5's QHash takes only a QString).
int extraPropertyOf(QStringView name)
{
    // Every attribute and declaration of every element is looked up here:
    // the names by their length, so that a lookup compares the few names of
    // its length alone.
    using Entry = std::pair<QString, ExtraProperty>;
    static const std::vector<std::vector<Entry>> byLength = [] {
        std::vector<std::vector<Entry>> lengths;
        for (auto it = extraProperties().cbegin(); it != extraProperties().cend(); ++it) {
            const size_t length = size_t(it.key().size());
            if (lengths.size() <= length)
                lengths.resize(length + 1);
            lengths[length].emplace_back(it.key(), it.value());
        }
        return lengths;
    }();
    if (size_t(name.size()) >= byLength.size())
        return -1;
    for (const Entry& entry : byLength[size_t(name.size())]) {
        if (QStringView(entry.first) == name)
            return entry.second;
    }
    return -1;
}

bool isKeyword(QStringView value, const char* keyword)
{
    return value.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A url(#id) reference's id, or empty.
QString urlReference(QStringView value)
{
    const std::optional<Paint> paint = readPaint(value);
    return paint && paint->kind == Paint::Kind::Url ? paint->url : QString();
}

// Reads one extra property into *style; false for a value it does not take.
bool applyExtra(Extra* style, const Extra& parent, const ComputedStyle& computed,
                ExtraProperty property, QStringView value)
{
    if (isKeyword(value, "inherit")) {
        switch (property) {
        case Display:
            style->displayed = parent.displayed;
            break;
        case Visibility:
            style->visible = parent.visible;
            break;
        case TextAnchorProperty:
            style->anchor = parent.anchor;
            break;
        case Overflow:
            style->overflowVisible = parent.overflowVisible;
            break;
        case StopColor:
            style->stopColor = parent.stopColor;
            break;
        case StopOpacity:
            style->stopOpacity = parent.stopOpacity;
            break;
        case ClipRule:
            style->clipRule = parent.clipRule;
            break;
        case MarkerShorthand:
            style->markerStart = parent.markerStart;
            style->markerMid = parent.markerMid;
            style->markerEnd = parent.markerEnd;
            break;
        case MarkerStart:
            style->markerStart = parent.markerStart;
            break;
        case MarkerMid:
            style->markerMid = parent.markerMid;
            break;
        case MarkerEnd:
            style->markerEnd = parent.markerEnd;
            break;
        case PaintOrderProperty:
            style->paintOrder = parent.paintOrder;
            style->markersPlace = parent.markersPlace;
            break;
        case MixBlendMode:
            style->blendMode = parent.blendMode;
            break;
        case Isolation:
            style->isolated = parent.isolated;
            break;
        case VectorEffect:
            style->nonScalingStroke = parent.nonScalingStroke;
            break;
        case ClipPathProperty:
            style->clipPath = parent.clipPath;
            break;
        case MaskProperty:
            style->mask = parent.mask;
            break;
        case MaskTypeProperty:
            style->maskType = parent.maskType;
            break;
        case ImageRendering:
            style->smoothImage = parent.smoothImage;
            break;
        case ShapeRendering:
            style->crispEdges = parent.crispEdges;
            break;
        case ExtraCount:
            break;
        }
        return true;
    }
    switch (property) {
    case Display:
        // Every value but none displays the element here.
        style->displayed = !isKeyword(value, "none");
        return true;
    case Visibility:
        if (isKeyword(value, "visible") || isKeyword(value, "hidden") ||
            isKeyword(value, "collapse")) {
            style->visible = isKeyword(value, "visible");
            return true;
        }
        return false;
    case TextAnchorProperty:
        if (isKeyword(value, "start"))
            style->anchor = DocumentNode::TextAnchor::Start;
        else if (isKeyword(value, "middle"))
            style->anchor = DocumentNode::TextAnchor::Middle;
        else if (isKeyword(value, "end"))
            style->anchor = DocumentNode::TextAnchor::End;
        else
            return false;
        return true;
    case Overflow:
        if (isKeyword(value, "visible") || isKeyword(value, "auto"))
            style->overflowVisible = true;
        else if (isKeyword(value, "hidden") || isKeyword(value, "scroll") ||
                 isKeyword(value, "clip"))
            style->overflowVisible = false;
        else
            return false;
        return true;
    case StopColor:
        if (const auto color = readColor(value, computed.color)) {
            style->stopColor = *color;
            return true;
        }
        return false;
    case StopOpacity:
        if (const auto opacity = readOpacity(value)) {
            style->stopOpacity = *opacity;
            return true;
        }
        return false;
    case ClipRule:
        if (const auto rule = readFillRule(value)) {
            style->clipRule = *rule;
            return true;
        }
        return false;
    case MarkerShorthand: {
        const QString id = isKeyword(value, "none") ? QString() : urlReference(value);
        if (id.isEmpty() && !isKeyword(value, "none"))
            return false;
        style->markerStart = style->markerMid = style->markerEnd = id;
        return true;
    }
    case MarkerStart:
    case MarkerMid:
    case MarkerEnd: {
        QString* target = property == MarkerStart ? &style->markerStart
                          : property == MarkerMid ? &style->markerMid
                                                  : &style->markerEnd;
        if (isKeyword(value, "none")) {
            clearText(target);
            return true;
        }
        const QString id = urlReference(value);
        if (id.isEmpty())
            return false;
        *target = id;
        return true;
    }
    case PaintOrderProperty: {
        // SVG 2, paint-order: "normal", or the keywords in order; only the
        // place of stroke before fill matters without markers.
        if (isKeyword(value, "normal")) {
            style->paintOrder = DocumentNode::PaintOrder::FillStroke;
            style->markersPlace = 2;
            return true;
        }
        QStringList words =
            value.toString().simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.size() > 3 || words.removeDuplicates() > 0)
            return false;
        for (const QString& word : words) {
            if (word != QLatin1String("fill") && word != QLatin1String("stroke") &&
                word != QLatin1String("markers"))
                return false;
        }
        // An omitted keyword follows the given ones, in fill, stroke,
        // markers order.
        for (const char* word : {"fill", "stroke", "markers"}) {
            if (!words.contains(QLatin1String(word)))
                words << QLatin1String(word);
        }
        const bool strokeFirst =
            words.indexOf(QStringLiteral("stroke")) < words.indexOf(QStringLiteral("fill"));
        style->paintOrder = strokeFirst ? DocumentNode::PaintOrder::StrokeFill
                                        : DocumentNode::PaintOrder::FillStroke;
        style->markersPlace = int(words.indexOf(QStringLiteral("markers")));
        return true;
    }
    case MixBlendMode: {
        static const std::pair<const char*, DocumentNode::BlendMode> Modes[] = {
            {"normal", DocumentNode::BlendMode::Normal},
            {"multiply", DocumentNode::BlendMode::Multiply},
            {"screen", DocumentNode::BlendMode::Screen},
            {"overlay", DocumentNode::BlendMode::Overlay},
            {"darken", DocumentNode::BlendMode::Darken},
            {"lighten", DocumentNode::BlendMode::Lighten},
            {"color-dodge", DocumentNode::BlendMode::ColorDodge},
            {"color-burn", DocumentNode::BlendMode::ColorBurn},
            {"hard-light", DocumentNode::BlendMode::HardLight},
            {"soft-light", DocumentNode::BlendMode::SoftLight},
            {"difference", DocumentNode::BlendMode::Difference},
            {"exclusion", DocumentNode::BlendMode::Exclusion},
            {"hue", DocumentNode::BlendMode::Hue},
            {"saturation", DocumentNode::BlendMode::Saturation},
            {"color", DocumentNode::BlendMode::Color},
            {"luminosity", DocumentNode::BlendMode::Luminosity},
        };
        for (const auto& mode : Modes) {
            if (isKeyword(value, mode.first)) {
                style->blendMode = mode.second;
                return true;
            }
        }
        return false;
    }
    case Isolation:
        if (isKeyword(value, "auto") || isKeyword(value, "isolate")) {
            style->isolated = isKeyword(value, "isolate");
            return true;
        }
        return false;
    case VectorEffect:
        if (isKeyword(value, "none") || isKeyword(value, "non-scaling-stroke")) {
            style->nonScalingStroke = isKeyword(value, "non-scaling-stroke");
            return true;
        }
        return false;
    case ClipPathProperty:
    case MaskProperty: {
        QString* target = property == ClipPathProperty ? &style->clipPath : &style->mask;
        if (isKeyword(value, "none")) {
            clearText(target);
            return true;
        }
        const QString id = urlReference(value);
        if (id.isEmpty())
            return false;
        *target = id;
        return true;
    }
    case MaskTypeProperty:
        if (isKeyword(value, "luminance") || isKeyword(value, "alpha")) {
            style->maskType = isKeyword(value, "alpha") ? DocumentNode::MaskType::Alpha
                                                        : DocumentNode::MaskType::Luminance;
            return true;
        }
        return false;
    case ImageRendering:
        // CSS Images 3, image-rendering, with SVG 1.1's optimizeSpeed and
        // optimizeQuality.
        if (isKeyword(value, "pixelated") || isKeyword(value, "crisp-edges") ||
            isKeyword(value, "optimizeSpeed")) {
            style->smoothImage = false;
            return true;
        }
        if (isKeyword(value, "auto") || isKeyword(value, "smooth") ||
            isKeyword(value, "high-quality") || isKeyword(value, "optimizeQuality")) {
            style->smoothImage = true;
            return true;
        }
        return false;
    case ShapeRendering:
        // SVG 2, shape-rendering: crispEdges, and optimizeSpeed as it may,
        // turn antialiasing off.
        if (isKeyword(value, "crispEdges") || isKeyword(value, "optimizeSpeed")) {
            style->crispEdges = true;
            return true;
        }
        if (isKeyword(value, "auto") || isKeyword(value, "geometricPrecision")) {
            style->crispEdges = false;
            return true;
        }
        return false;
    case ExtraCount:
        break;
    }
    return false;
}

// What one element reads once, whatever the number of its instances.
struct ElementInfo
{
    bool read = false;
    // The sheets' matching declarations, then the style attribute's, as
    // views into the tree's text, `owned` and `kept` (which stay as they are
    // once read).
    QVector<DeclarationView> declarations;
    // The sheets' declarations, or all of them once a font shorthand is
    // expanded.
    QVector<StyleDeclaration> owned;
    QStringList kept;
    bool pathRead = false;
    QPainterPath path;
    // Its path's subpaths of zero length that draw, when read for them.
    bool zeroLengthRead = false;
    QVector<QPointF> zeroLength;
    QVector<int> openEnds;
};

struct Context
{
    Style style;
    Viewport viewport;
};
// resolveElement makes a child's context of its style and its parent's
// viewport alone: a member added here must be handed down there too.
static_assert(sizeof(Context) == sizeof(Style) + sizeof(Viewport),
              "resolveElement hands down only the viewport");

struct UseSize
{
    std::optional<double> width;
    std::optional<double> height;
};

// preserveAspectRatio: where the view box goes in the viewport; invalid
// text counts as the initial xMidYMid meet (SVG 2, 8.10).
QTransform viewBoxTransform(const QRectF& viewBox, const QString& preserveAspectRatio,
                            const QRectF& viewport)
{
    if (const std::optional<QTransform> map =
            readPreserveAspectRatio(preserveAspectRatio, viewBox, viewport))
        return *map;
    if (const std::optional<QTransform> map =
            readPreserveAspectRatio(u"xMidYMid meet", viewBox, viewport))
        return *map;
    // A view box without area: the caller paints nothing there.
    return QTransform(0, 0, 0, 0, viewport.x(), viewport.y());
}

// SVG 2, rect: the outline starts at (x + rx, y) and runs clockwise on the
// screen, which a dash pattern follows; QPainterPath::addRoundedRect starts
// on the left side.
QPainterPath roundedRect(const QRectF& r, double rx, double ry)
{
    const double w = 2 * rx;
    const double h = 2 * ry;
    QPainterPath path;
    path.moveTo(r.left() + rx, r.top());
    path.arcTo(r.right() - w, r.top(), w, h, 90, -90);
    path.arcTo(r.right() - w, r.bottom() - h, w, h, 0, -90);
    path.arcTo(r.left(), r.bottom() - h, w, h, 270, -90);
    path.arcTo(r.left(), r.top(), w, h, 180, -90);
    path.closeSubpath();
    return path;
}

double lengthText(QStringView text, Axis axis, const Viewport& viewport, const Style& style,
                  double fallback)
{
    if (text.isEmpty())
        return fallback;
    LengthContext context;
    context.fontSize = style.computed.fontSize;
    context.reference = axis == Axis::Horizontal ? viewport.width
                        : axis == Axis::Vertical ? viewport.height
                                                 : viewport.diagonal();
    return readLength(text, context).value_or(fallback);
}

double lengthAttribute(const XmlElement& element, const char* name, Axis axis,
                       const Viewport& viewport, const Style& style, double fallback = 0)
{
    return lengthText(element.attributeView(QLatin1String(name)), axis, viewport, style, fallback);
}

// SVG 2, 5.6: a use moves what it names by x and y; width and height size
// it only when it names a symbol or an svg.
struct UsePlacement
{
    QTransform translation;
    UseSize size;
    bool sized = false;
};

UsePlacement usePlacement(const XmlElement& use, const QString& targetName,
                          const Viewport& viewport, const Style& style)
{
    UsePlacement placement;
    placement.translation =
        QTransform::fromTranslate(lengthAttribute(use, "x", Axis::Horizontal, viewport, style),
                                  lengthAttribute(use, "y", Axis::Vertical, viewport, style));
    if (use.hasAttribute(QLatin1String("width")))
        placement.size.width = lengthAttribute(use, "width", Axis::Horizontal, viewport, style);
    if (use.hasAttribute(QLatin1String("height")))
        placement.size.height = lengthAttribute(use, "height", Axis::Vertical, viewport, style);
    placement.sized = targetName == QLatin1String("symbol") || targetName == QLatin1String("svg");
    return placement;
}

bool languageMatches(const QString& attribute, const QStringList& languages)
{
    const QStringList tags = attribute.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString tag : tags) {
        tag = tag.trimmed();
        for (const QString& language : languages) {
            // SVG 2, conditional processing: equal, or one a prefix of the
            // other ending at a "-".
            const auto prefixOf = [](const QString& prefix, const QString& whole) {
                return whole.startsWith(prefix, Qt::CaseInsensitive) &&
                       (whole.size() == prefix.size() || whole.at(prefix.size()) == '-');
            };
            if (!tag.isEmpty() && (prefixOf(language, tag) || prefixOf(tag, language)))
                return true;
        }
    }
    return false;
}

class Resolver
{
public:
    Resolver(const XmlTree& tree, const DocumentOptions& options, const QUrl& base, int nesting)
        : m_tree(tree), m_options(options), m_limits(options.limits()),
          m_infos(size_t(tree.elements.size())), m_base(base), m_nesting(nesting)
    {
        m_sheetWork = m_limits.limit(Limit::StyleSheetWork);
        m_textLeft = m_limits.limit(Limit::TextCharacters);
        m_useWorkLeft = m_limits.limit(Limit::UseWork);
        m_nodesLeft = m_limits.limit(Limit::Nodes);
        m_languages = options.languages();
        indexAndCount();
        // CSS Fonts 3, @font-face: its sources are read as images are.
        if (!m_sheet.fontFaces().isEmpty())
            m_fontFaces = loadFontFaces(m_sheet.fontFaces(), [this](const QString& url) {
                bool svg = false;
                QUrl file;
                std::optional<QByteArray> bytes =
                    imageBytes(url, m_tree.elements[0].line, &svg, &file, "@font-face source");
                return svg ? std::nullopt : bytes;
            });
    }

    void resolve(DocumentData* document)
    {
        const XmlElement& root = m_tree.elements[0];
        const std::optional<QRectF> viewBox = readViewBox(root.attribute(QLatin1String("viewBox")));
        const bool hasViewBox = viewBox && viewBox->width() > 0 && viewBox->height() > 0;
        const double dpi = m_options.dpi();
        const auto side = [&](const char* name, double fallback) {
            const QString text = root.attribute(QLatin1String(name)).trimmed();
            if (text.isEmpty() || text.endsWith(QLatin1Char('%')))
                return fallback;
            // Absolute units at the options' dpi: a length in px times dpi / 96.
            std::optional<double> length = readLength(text);
            if (!length || !(*length > 0))
                return fallback;
            const bool absolute = !text.back().isDigit() && !text.endsWith(QLatin1String("px")) &&
                                  !text.endsWith(QLatin1String("em")) &&
                                  !text.endsWith(QLatin1String("ex"));
            return absolute ? *length * dpi / 96 : *length;
        };
        const double width = side("width", hasViewBox ? viewBox->width() : 300);
        const double height = side("height", hasViewBox ? viewBox->height() : 150);
        document->size = QSizeF(width, height);
        document->viewBox = hasViewBox ? *viewBox : QRectF();

        Context context;
        context.viewport = {width, height};
        m_rootViewport =
            hasViewBox ? Viewport{viewBox->width(), viewBox->height()} : Viewport{width, height};
        m_rootPlace =
            hasViewBox
                ? viewBoxTransform(*viewBox, root.attribute(QLatin1String("preserveAspectRatio")),
                                   QRectF(0, 0, width, height))
                : QTransform();
        QVector<DocumentNode> out;
        resolveElement(0, context, &out, nullptr, true);
        if (out.isEmpty()) {
            auto* group = new DocumentNodeData;
            group->kind = Kind::Group;
            group->line = root.line;
            group->id = root.attribute(QLatin1String("id"));
            group->transform = m_rootPlace;
            out.append(DocumentNodeData::wrap(group));
        }
        document->root = out.first();
        document->warnings = warnings();
        document->status = Document::Status::Ok;
    }

private:
    struct Counted
    {
        QString subject;
        int count = 0;
        int firstLine = 0;
        DocumentWarning::Kind kind = DocumentWarning::Kind::InvalidValue;
    };

    // The text of the sheets that the sheet's @import rules name (data:
    // URIs and files the options allow, each within the image-bytes limit),
    // with theirs before them, at most MaxImportDepth deep; empty for none.
    QString withImports(const QString& css, int line, int depth)
    {
        constexpr int MaxImportDepth = 4;
        QString imported;
        if (depth >= MaxImportDepth)
            return imported;
        const QStringList urls = StyleSheet::imports(css);
        for (const QString& url : urls) {
            bool svg = false;
            QUrl at;
            const std::optional<QByteArray> bytes = imageBytes(url, line, &svg, &at, "style sheet");
            if (!bytes)
                continue;
            const QString text = QString::fromUtf8(*bytes);
            imported += withImports(text, line, depth + 1) + text + QLatin1Char('\n');
        }
        return imported;
    }

    void indexAndCount()
    {
        // Ids (the first wins, as in browsers), the style sheets, and the
        // elements of kinds the tree does not hold (not gone into).
        qint64 sheetCharacters = 0;
        bool sheetsCut = false;
        std::vector<int> pending{0};
        while (!pending.empty()) {
            const int index = pending.back();
            pending.pop_back();
            const XmlElement& element = m_tree.elements[index];
            const QString id = element.attribute(QLatin1String("id"));
            if (!id.isEmpty() && !m_ids.contains(id))
                m_ids.insert(id, index);
            const ElementKind kind = kindOf(element.name);
            if (kind == ElementKind::Unsupported) {
                Counted& counted = m_unsupported[element.name];
                if (counted.count++ == 0)
                    counted.firstLine = element.line;
                continue;
            }
            if (element.name == QLatin1String("style")) {
                const QString type = element.hasAttribute(QLatin1String("type"))
                                         ? element.attribute(QLatin1String("type")).trimmed()
                                         : QStringLiteral("text/css");
                // SVG 2: an empty type is CSS too.
                if (type.isEmpty() ||
                    type.compare(QLatin1String("text/css"), Qt::CaseInsensitive) == 0) {
                    QString css;
                    for (const XmlChild& child : element.children)
                        css += child.text;
                    css = withImports(css, element.line, 0) + css;
                    sheetCharacters += css.size();
                    if (sheetCharacters > m_limits.limit(Limit::StyleSheetCharacters)) {
                        if (!sheetsCut)
                            note(element.line,
                                 QStringLiteral("the style sheets have more than %1 characters; "
                                                "the rest of them is left out")
                                     .arg(m_limits.limit(Limit::StyleSheetCharacters)));
                        sheetsCut = true;
                    } else {
                        m_sheet.addRules(css);
                    }
                }
            }
            for (auto it = element.children.crbegin(); it != element.children.crend(); ++it) {
                if (it->element >= 0)
                    pending.push_back(it->element);
            }
        }
    }

    void note(int line, const QString& message)
    {
        for (const DocumentWarning& warning : std::as_const(m_notes)) {
            if (warning.message() == message)
                return;
        }
        m_notes.append(DocumentWarning(DocumentWarning::Kind::LimitReached, message, line));
    }

    QVector<DocumentWarning> warnings() const
    {
        QVector<DocumentWarning> list;
        std::vector<std::pair<QString, Counted>> kinds(m_unsupported.cbegin(),
                                                       m_unsupported.cend());
        std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
            return a.second.firstLine < b.second.firstLine;
        });
        for (const auto& kind : kinds)
            list.append(DocumentWarning(DocumentWarning::Kind::UnsupportedElement,
                                        QStringLiteral("unsupported element <%1>").arg(kind.first),
                                        kind.second.firstLine, kind.second.count));
        if (m_cycles.count > 0)
            list.append(DocumentWarning(
                DocumentWarning::Kind::UseCycle,
                QStringLiteral("<use> of %1 that would contain itself").arg(m_cycles.subject),
                m_cycles.firstLine, m_cycles.count));
        for (const Counted& counted : m_problems)
            list.append(
                DocumentWarning(counted.kind, counted.subject, counted.firstLine, counted.count));
        list += m_notes;
        // What the documents that uses name left out, at their own lines.
        for (const auto& external : m_externals) {
            if (external.second)
                list += external.second->resolver->warnings();
        }
        return list;
    }

    // A reference that is not followed, once per message with its count.
    void problem(DocumentWarning::Kind kind, int line, const QString& message)
    {
        for (Counted& counted : m_problems) {
            if (counted.subject == message) {
                ++counted.count;
                return;
            }
        }
        m_problems.append(Counted{message, 1, line, kind});
    }

    const ElementInfo& info(int index)
    {
        ElementInfo& info = m_infos[size_t(index)];
        if (info.read)
            return info;
        info.read = true;
        const XmlElement& element = m_tree.elements[index];
        if (m_sheetApplied && !m_sheet.isEmpty()) {
            if (!m_sheet.match(m_tree, index, &info.owned, &m_sheetWork)) {
                info.owned.clear();
                m_sheetApplied = false;
                note(element.line,
                     QStringLiteral("the style sheets take more than %1 units of work to apply; "
                                    "the rest of the document is read without them")
                         .arg(m_limits.limit(Limit::StyleSheetWork)));
            }
        }
        for (const StyleDeclaration& declaration : std::as_const(info.owned))
            info.declarations.append({declaration.name, declaration.value, declaration.important});
        // The style attribute's text lives as long as the tree: its
        // declarations are views into it, as readStyleDeclarations() would
        // read them, without a string per value.
        const QStringView style = element.attributeView(QLatin1String("style"));
        if (!style.isEmpty())
            readStyleDeclarationViews(style, &info.declarations, &info.kept);
        bool shorthand = false;
        for (const DeclarationView& declaration : std::as_const(info.declarations))
            shorthand = shorthand || declaration.name == QLatin1String("font");
        if (shorthand) {
            // Rare: the expansion makes new texts, so every declaration
            // becomes an owned string and the views are made anew.
            QVector<StyleDeclaration> all;
            all.reserve(info.declarations.size());
            for (const DeclarationView& declaration : std::as_const(info.declarations))
                all.append({declaration.name.toString(), declaration.value.toString(),
                            declaration.important});
            expandFontShorthand(&all);
            info.declarations.clear();
            info.owned = all;
            info.kept.clear();
            for (const StyleDeclaration& declaration : std::as_const(info.owned))
                info.declarations.append(
                    {declaration.name, declaration.value, declaration.important});
        }
        return info;
    }

    // The element's attributes as the cascade takes them, in one list that
    // each call fills anew (computeStyle, its only user, never runs inside
    // itself), rather than one list kept for each element.
    const QVector<QPair<QStringView, QStringView>>& attributeViews(int index)
    {
        m_attributeViews.clear();
        for (const XmlAttribute& attribute : m_tree.elements[index].attributes)
            m_attributeViews.append({QStringView(attribute.name), QStringView(attribute.value)});
        return m_attributeViews;
    }

    Style computeStyle(const Style& parent, int index, const Viewport& viewport)
    {
        const ElementInfo& element = info(index);
        const QVector<QPair<QStringView, QStringView>>& attributes = attributeViews(index);
        Style style;
        style.computed = computeStyleWithDeclarations(attributes, element.declarations,
                                                      parent.computed, viewport.diagonal());
        // The inherited extras start as the parent's.
        style.extra.visible = parent.extra.visible;
        style.extra.anchor = parent.extra.anchor;
        style.extra.clipRule = parent.extra.clipRule;
        style.extra.paintOrder = parent.extra.paintOrder;
        style.extra.markersPlace = parent.extra.markersPlace;
        style.extra.markerStart = parent.extra.markerStart;
        style.extra.markerMid = parent.extra.markerMid;
        style.extra.markerEnd = parent.extra.markerEnd;
        style.extra.smoothImage = parent.extra.smoothImage;
        style.extra.crispEdges = parent.extra.crispEdges;
        // Per property the winning text: an important declaration, else the
        // last normal one, else the attribute; one that does not read is
        // passed over for the next.
        struct Candidate
        {
            QStringView value;
            int property;
            int rank; // 0 attribute, 1 normal, 2 important
        };
        // All the element's candidates in one list of their order, on the
        // stack for the few an element has.
        QVarLengthArray<Candidate, 16> candidates;
        quint32 present = 0; // one bit per property with a candidate
        static_assert(ExtraCount <= 32, "one bit per property");
        for (const auto& attribute : attributes) {
            const int property = extraPropertyOf(attribute.first);
            // SVG 2, 11.6.1: the marker shorthand is no presentation
            // attribute; only a declaration sets it.
            if (property >= 0 && property != MarkerShorthand) {
                candidates.append({attribute.second, property, 0});
                present |= 1u << property;
            }
        }
        for (const DeclarationView& declaration : element.declarations) {
            const int property = extraPropertyOf(declaration.name);
            if (property >= 0) {
                candidates.append({declaration.value, property, declaration.important ? 2 : 1});
                present |= 1u << property;
            }
        }
        // Property by property in their order, the highest rank first and
        // within a rank the later candidate first.
        for (int property = 0; present && property < ExtraCount; ++property) {
            if (!(present & (1u << property)))
                continue;
            bool decided = false;
            for (int rank = 2; rank >= 0 && !decided; --rank) {
                for (int i = candidates.size(); i-- > 0 && !decided;) {
                    const Candidate& candidate = candidates[i];
                    if (candidate.property == property && candidate.rank == rank)
                        decided = applyExtra(&style.extra, parent.extra, style.computed,
                                             ExtraProperty(property), candidate.value.trimmed());
                }
            }
        }
        style.extra.text = computeTextStyle(parent.extra.text, attributes, element.declarations,
                                            style.computed.fontSize);
        return style;
    }

    // Whether one more node may be made (and, inside a use, its work done).
    bool admit(int line, qint64 work)
    {
        if (m_stopped)
            return false;
        if (--m_nodesLeft < 0) {
            note(line, QStringLiteral("the document makes more than %1 nodes; the rest is left out")
                           .arg(m_limits.limit(Limit::Nodes)));
            m_stopped = true;
            return false;
        }
        if (m_useDepth > 0) {
            m_useWorkLeft -= 1 + work;
            if (m_useWorkLeft < 0) {
                note(line, QStringLiteral("the document's <use> elements take more than %1 units "
                                          "of work; the rest is left out")
                               .arg(m_limits.limit(Limit::UseWork)));
                m_stopped = true;
                return false;
            }
        }
        return true;
    }

    // Replaces context-fill and context-stroke by the paint they name; a
    // paint server of a marked shape waits for setPaint, which places it.
    void applyContextPaint(Style* style) const
    {
        for (Paint* paint : {&style->computed.fill, &style->computed.stroke}) {
            if (m_contextPaint && keepsKeyword(*m_contextPaint, *paint))
                continue;
            if (paint->kind == Paint::Kind::ContextFill)
                *paint = m_contextPaint ? m_contextPaint->fill : Paint::none();
            else if (paint->kind == Paint::Kind::ContextStroke)
                *paint = m_contextPaint ? m_contextPaint->stroke : Paint::none();
            else
                continue;
            m_contextServersNamed += paint->kind == Paint::Kind::Url;
        }
    }

    // Makes the style's fill and stroke the context paint while it lives.
    class ContextPaintScope
    {
    public:
        // `box` and `viewport` of a marked shape, whose user space the
        // content's maps to by `toContext`; none for a use.
        ContextPaintScope(std::optional<ContextPaint>* slot, const Style* style,
                          const QRectF* box = nullptr, const Viewport* viewport = nullptr,
                          const QTransform& toContext = QTransform())
            : m_slot(slot), m_saved(*slot)
        {
            if (!style) {
                slot->reset();
                return;
            }
            ContextPaint made;
            if (m_saved && (keepsKeyword(*m_saved, style->computed.fill) ||
                            keepsKeyword(*m_saved, style->computed.stroke)))
                made = *m_saved; // a keyword kept for the outer context's place
            made.fill = m_saved ? namedPaint(*m_saved, style->computed.fill) : style->computed.fill;
            made.stroke =
                m_saved ? namedPaint(*m_saved, style->computed.stroke) : style->computed.stroke;
            if (box && viewport) {
                made.placed = true;
                made.box = *box;
                made.viewport = QSizeF(viewport->width, viewport->height);
                made.toContext = toContext;
            }
            slot->emplace(made);
        }
        ~ContextPaintScope() { *m_slot = m_saved; }
        ContextPaintScope(const ContextPaintScope&) = delete;
        ContextPaintScope& operator=(const ContextPaintScope&) = delete;

    private:
        std::optional<ContextPaint>* m_slot;
        std::optional<ContextPaint> m_saved;
    };

    static DocumentNodeData* newGroup(const XmlElement& element)
    {
        auto* group = new DocumentNodeData;
        group->kind = Kind::Group;
        group->id = element.attribute(QLatin1String("id"));
        group->line = element.line;
        return group;
    }

    // A group for the element's transform, opacity, blend mode, isolation,
    // clip and mask, or none when it needs none.
    static bool needsGroup(const Style& style)
    {
        return !style.computed.transform.isIdentity() || style.computed.opacity < 1 ||
               style.extra.blendMode != DocumentNode::BlendMode::Normal || style.extra.isolated ||
               !style.extra.clipPath.isEmpty() || !style.extra.mask.isEmpty();
    }

    static void setGroupStyle(DocumentNodeData* group, const Style& style)
    {
        group->transform = style.computed.transform;
        group->opacity = style.computed.opacity;
        group->blendMode = style.extra.blendMode;
        group->isolated = style.extra.isolated;
        group->clipReference = style.extra.clipPath;
        group->maskReference = style.extra.mask;
    }

    void resolveElement(int index, const Context& parent, QVector<DocumentNode>* out,
                        const UseSize* useSize = nullptr, bool root = false)
    {
        const XmlElement& element = m_tree.elements[index];
        ElementKind kind = kindOf(element.name);
        if (kind == ElementKind::NotRendered && useSize != nullptr &&
            element.name == QLatin1String("symbol"))
            kind = ElementKind::Viewport;
        if (kind == ElementKind::NotRendered || kind == ElementKind::Unsupported || m_stopped)
            return;
        // CSS Masking 1, 6.1: a clip path holds shapes, text and uses of them.
        if (m_inClip && kind != ElementKind::Use && kind != ElementKind::Text &&
            (kind < ElementKind::Path || kind > ElementKind::Polygon))
            return;
        if (m_depth >= m_limits.limit(Limit::NestingDepth)) {
            note(element.line, QStringLiteral("the document nests elements more than %1 deep "
                                              "through <use>; the rest is left out")
                                   .arg(m_limits.limit(Limit::NestingDepth)));
            return;
        }
        // Made from the element's style at once, not as a copy of the
        // parent's context whose style is then replaced.
        Context context{computeStyle(parent.style, index, parent.viewport), parent.viewport};
        applyContextPaint(&context.style);
        if (m_inClip) {
            // Only the geometry of a clip path's children counts.
            Extra& extra = context.style.extra;
            context.style.computed.opacity = 1;
            extra.blendMode = DocumentNode::BlendMode::Normal;
            extra.isolated = false;
            clearText(&extra.mask);
        }
        if (!context.style.extra.displayed || context.style.computed.opacity <= 0)
            return;
        const ElementInfo& read = m_infos[size_t(index)];
        if (!admit(element.line, read.declarations.size()))
            return;

        // Any filter text but none may filter: such a shape takes the
        // general way, which reads the list.
        const QString filterText = m_inClip ? QString() : declared(index, "filter").trimmed();
        const bool mayFilter = !filterText.isEmpty() && filterText != QLatin1String("none");
        const bool shape = kind >= ElementKind::Path && kind <= ElementKind::Polygon;
        if (shape && !mayFilter && context.style.extra.clipPath.isEmpty() &&
            context.style.extra.mask.isEmpty() && !needsGroup(context.style) && shortcuts()) {
            // What the general way below does for such a shape: its nodes,
            // made into `children`, are appended to `out` as they are. They
            // go there at once, without a list of their own.
            ++m_depth;
            resolveShape(index, kind, context, out);
            --m_depth;
            return;
        }
        ++m_depth;
        // The element's own transform is part of the user space that its
        // context paint maps from.
        const std::optional<ContextPaint> outerContext = m_contextPaint;
        if (m_contextPaint && m_contextPaint->placed)
            m_contextPaint->toContext =
                context.style.computed.transform * m_contextPaint->toContext;
        QVector<DocumentNode> children;
        switch (kind) {
        case ElementKind::Container: {
            // A child element makes one node here at most but for text, whose
            // runs may be more: room for one each at once.
            int elements = 0;
            for (const XmlChild& child : element.children)
                elements += child.element >= 0;
            children.reserve(elements);
            resolveChildren(index, context, &children);
            break;
        }
        case ElementKind::Switch:
            resolveSwitch(index, context, &children);
            break;
        case ElementKind::Viewport:
            resolveViewport(index, context, &children, useSize, root);
            break;
        case ElementKind::Use:
            resolveUse(index, context, &children);
            break;
        case ElementKind::Text:
            resolveText(index, context, &children);
            break;
        case ElementKind::Image:
            resolveImage(index, context, &children);
            break;
        default:
            resolveShape(index, kind, context, &children);
            break;
        }
        m_contextPaint = outerContext;
        --m_depth;

        // Filter Effects 1: a filter paints even for a group with no content
        // (a flood or an image over its region).
        bool filterValid = true;
        const QVector<FilterItem> filter =
            m_inClip || (children.isEmpty() && kind != ElementKind::Container)
                ? QVector<FilterItem>()
                : readFilterList(declared(index, "filter"), &filterValid);
        // Filter Effects 1, 12: a list that does not read (an unknown
        // function, say) makes the declaration invalid: the initial none.
        if (!filterValid)
            problem(DocumentWarning::Kind::InvalidValue, element.line,
                    QStringLiteral("filter value \"%1\" does not read; the element is not "
                                   "filtered")
                        .arg(declared(index, "filter").trimmed()));
        if (children.isEmpty() && filter.isEmpty())
            return;
        if (!context.style.computed.transform.isIdentity())
            applyTransformOrigin(index, children, parent.viewport,
                                 &context.style.computed.transform);
        const bool masked = !context.style.extra.clipPath.isEmpty() ||
                            !context.style.extra.mask.isEmpty() || !filter.isEmpty();
        if ((kind == ElementKind::Viewport || kind == ElementKind::Use) && !masked) {
            // Its own group (one) takes the element's style after its place.
            auto* group = const_cast<DocumentNodeData*>(DocumentNodeData::of(children.first()));
            const QTransform place = group->transform;
            setGroupStyle(group, context.style);
            group->transform = place * context.style.computed.transform;
            *out += children;
            return;
        }
        const bool container = kind == ElementKind::Container || kind == ElementKind::Switch;
        if (!container && !needsGroup(context.style) && filter.isEmpty()) {
            *out += children;
            return;
        }
        QTransform place;
        if (kind == ElementKind::Use) {
            // SVG 2, 5.6: the translation by x and y ends the use's own
            // transform, so its clip path, mask and filter regions are in
            // the user space that includes it.
            auto* inner = const_cast<DocumentNodeData*>(DocumentNodeData::of(children.first()));
            place = inner->transform;
            inner->transform = QTransform();
        }
        DocumentNodeData* group = newGroup(element);
        const DocumentNode handle = DocumentNodeData::wrap(group);
        setGroupStyle(group, context.style);
        group->transform = place * group->transform;
        group->children = children;
        if (masked && !applyMasking(group, context, element.line))
            return;
        if (!filter.isEmpty() && !applyFilter(group, context, index, filter, element.line))
            return;
        out->append(handle);
    }

    // CSS Transforms 1, transform-origin: the transform about the point it
    // gives, in its reference box (transform-box): the nearest viewport by
    // default, else the bounding box of the element's content.
    void applyTransformOrigin(int index, const QVector<DocumentNode>& content,
                              const Viewport& viewport, QTransform* transform)
    {
        const QString origin = declared(index, "transform-origin").simplified();
        if (origin.isEmpty())
            return;
        QRectF box(0, 0, viewport.width, viewport.height);
        const QString boxName = declared(index, "transform-box").trimmed();
        if (!boxName.isEmpty() && !isKeyword(boxName, "view-box")) {
            bool any = false;
            Internal::addBoundingBox(content, QTransform(), &box, &any);
            if (!any)
                return;
        }
        const QStringList words = origin.split(QLatin1Char(' '));
        if (words.size() > 3)
            return;
        // Each word as a share of the box along its axis, or a length.
        struct Value
        {
            int axis; // 0 either, 1 horizontal, 2 vertical
            double share;
            QString length;
        };
        std::vector<Value> values;
        for (int i = 0; i < std::min(int(words.size()), 2); ++i) {
            const QString& word = words[i];
            if (isKeyword(word, "left") || isKeyword(word, "right"))
                values.push_back({1, isKeyword(word, "left") ? 0.0 : 1.0, QString()});
            else if (isKeyword(word, "top") || isKeyword(word, "bottom"))
                values.push_back({2, isKeyword(word, "top") ? 0.0 : 1.0, QString()});
            else if (isKeyword(word, "center"))
                values.push_back({0, 0.5, QString()});
            else
                values.push_back({0, 0, word});
        }
        if (values.size() == 1)
            values.push_back({0, 0.5, QString()});
        // "top left" names the vertical first.
        if (values[0].axis == 2 || values[1].axis == 1)
            std::swap(values[0], values[1]);
        if (values[0].axis == 2 || values[1].axis == 1)
            return;
        const auto coordinate = [&](const Value& value, double start, double size, double* out) {
            if (value.length.isEmpty()) {
                *out = start + value.share * size;
                return true;
            }
            LengthContext lengths;
            lengths.fontSize = styleOf(index).computed.fontSize;
            lengths.reference = size;
            const std::optional<double> length = readLength(value.length, lengths);
            if (!length || !std::isfinite(start + *length))
                return false;
            *out = start + *length;
            return true;
        };
        double x = 0;
        double y = 0;
        if (!coordinate(values[0], box.x(), box.width(), &x) ||
            !coordinate(values[1], box.y(), box.height(), &y))
            return;
        *transform =
            QTransform::fromTranslate(-x, -y) * *transform * QTransform::fromTranslate(x, y);
    }

    // The text of the property that wins on the element, a null string when
    // none is given.
    QString declared(int index, const char* property)
    {
        const ElementInfo& element = info(index);
        const QLatin1String name(property);
        const DeclarationView* normal = nullptr;
        for (const DeclarationView& declaration : element.declarations) {
            if (declaration.name != name)
                continue;
            if (declaration.important)
                return declaration.value.toString();
            normal = &declaration;
        }
        if (normal)
            return normal->value.toString();
        return m_tree.elements[index].attribute(name);
    }

    // Gives the group its filters, the last of the list on the group itself
    // and each earlier one on a group inside it; false when it paints
    // nothing.
    bool applyFilter(DocumentNodeData* group, const Context& context, int element,
                     const QVector<FilterItem>& items, int line)
    {
        // Filter Effects 1, 5: a reference to no filter element leaves the
        // element unfiltered, and so does it in a list.
        for (const FilterItem& item : items) {
            if (!item.url.isEmpty() && referencedAs(item.url, "filter") < 0) {
                problem(DocumentWarning::Kind::InvalidValue, line,
                        QStringLiteral("filter refers to #%1, which is no <filter>; ignored")
                            .arg(item.url));
                return true;
            }
        }
        QRectF box;
        bool any = false;
        Internal::addBoundingBox(group->children, QTransform(), &box, &any);
        // An image's box is its viewport, not the picture placed in it.
        box = m_imageViewports.value(element, box);
        FilterReading reading;
        reading.tree = &m_tree;
        reading.declared = [this](int element, const char* property) {
            return declared(element, property);
        };
        reading.currentColor = [this](int element) { return styleOf(element).computed.color; };
        reading.fontSize = [this](int element) { return styleOf(element).computed.fontSize; };
        reading.admit = [this](int at) { return admit(at, 0); };
        reading.filterById = [this](const QString& id) { return referencedAs(id, "filter"); };
        reading.image = [this, &context](int at, const QRectF& subregion, const QTransform& space) {
            return filterImage(at, subregion, space, context);
        };
        QVector<DocumentNode> filters;
        double spread = 0;
        for (const FilterItem& item : items) {
            DocumentNode made;
            const FilterUse use =
                item.url.isEmpty()
                    ? makeFunctionFilter(reading, element, item, box, &spread, line, &made)
                    : makeFilter(reading, referencedAs(item.url, "filter"), box,
                                 QSizeF(context.viewport.width, context.viewport.height), line,
                                 &made);
            if (use == FilterUse::NotRendered)
                return false;
            // An invalid function makes the whole value invalid.
            if (use == FilterUse::Ignored && item.url.isEmpty()) {
                problem(DocumentWarning::Kind::InvalidValue, line,
                        QStringLiteral("filter function %1() has invalid arguments; the filter "
                                       "is ignored")
                            .arg(item.function));
                return true;
            }
            // FillPaint and StrokePaint read the element's paint from the
            // filter's own.
            const QVector<DocumentNode> primitives = made.children();
            if (std::any_of(primitives.cbegin(), primitives.cend(), [](const DocumentNode& p) {
                    const QVector<int> inputs = p.filterInputs();
                    return inputs.contains(DocumentNode::FillPaint) ||
                           inputs.contains(DocumentNode::StrokePaint);
                }))
                setPaint(const_cast<DocumentNodeData*>(DocumentNodeData::of(made)), context.style,
                         box, true, context.viewport);
            filters << made;
        }
        DocumentNodeData* target = group;
        for (int i = int(filters.size()) - 1; i >= 0; --i) {
            target->filterNode = filters[i];
            if (i == 0)
                break;
            if (!admit(line, 0))
                return false;
            auto* inner = new DocumentNodeData;
            inner->kind = Kind::Group;
            inner->line = line;
            inner->children = target->children;
            target->children = {DocumentNodeData::wrap(inner)};
            target = inner;
        }
        return true;
    }

    // Filter Effects 1, 9.15: what an feImage paints, in the user space of
    // the filtered content: an image as <image> places it in the subregion,
    // or an element as `use` paints it (in `space`, for primitiveUnits).
    QVector<DocumentNode> filterImage(int index, const QRectF& subregion, const QTransform& space,
                                      const Context& context)
    {
        const XmlElement& element = m_tree.elements[index];
        Context inner = context;
        inner.style = styleOf(index);
        auto* group = newGroup(element);
        const DocumentNode handle = DocumentNodeData::wrap(group);
        clearText(&group->id);
        const int target = referenced(element);
        if (target >= 0) {
            if (std::find(m_expanding.cbegin(), m_expanding.cend(), target) != m_expanding.cend())
                return {};
            group->transform = space;
            m_expanding.push_back(target);
            ++m_useDepth;
            resolveElement(target, inner, &group->children);
            --m_useDepth;
            m_expanding.pop_back();
            return {handle};
        }
        QSizeF intrinsic;
        const DocumentNode content = imageContent(element, inner, &intrinsic);
        if (content.isNull() || !(intrinsic.width() > 0 && intrinsic.height() > 0) ||
            subregion.isEmpty())
            return {};
        const QString aspect = element.attribute(QLatin1String("preserveAspectRatio"));
        group->transform = viewBoxTransform(QRectF(QPointF(0, 0), intrinsic), aspect, subregion);
        group->children.append(content);
        return {handle};
    }

    // Clip paths and masks.

    // The element's style from the document element down, for what it
    // inherits where it stands (clipPath and mask take no style from the
    // element that refers to them).
    const Style& styleOf(int index)
    {
        auto found = m_styles.find(index);
        if (found != m_styles.end())
            return found.value();
        const int parent = m_tree.elements[index].parent;
        const Style base = parent >= 0 ? styleOf(parent) : Style();
        return m_styles.insert(index, computeStyle(base, index, m_rootViewport)).value();
    }

    static QTransform boxTransform(const QRectF& box)
    {
        return QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
    }

    // The element of the id if it is of the kind, else -1.
    int referencedAs(const QString& id, const char* name) const
    {
        const int index = m_ids.value(id, -1);
        return index >= 0 && m_tree.elements[index].name == QLatin1String(name) ? index : -1;
    }

    bool onMaskingStack(int index, int line)
    {
        if (std::find(m_masking.cbegin(), m_masking.cend(), index) == m_masking.cend())
            return false;
        problem(DocumentWarning::Kind::InvalidValue, line,
                QStringLiteral("a clip path or mask that would contain itself; "
                               "what refers to it is not painted"));
        return true;
    }

    // Gives the group its clip path and mask; false when it paints nothing.
    bool applyMasking(DocumentNodeData* group, const Context& context, int line)
    {
        QRectF box;
        bool any = false;
        Internal::addBoundingBox(group->children, QTransform(), &box, &any);
        const Extra& extra = context.style.extra;
        if (!extra.clipPath.isEmpty()) {
            const int clip = referencedAs(extra.clipPath, "clipPath");
            // CSS Masking 1, 6.1: a reference to no clipPath element is as if
            // clip-path were not given.
            if (clip < 0)
                problem(DocumentWarning::Kind::InvalidValue, line,
                        QStringLiteral("clip-path refers to #%1, which is no <clipPath>; ignored")
                            .arg(extra.clipPath));
            else if (!makeClip(clip, box, context.viewport, line, &group->clipNode))
                return false;
        }
        if (!extra.mask.isEmpty()) {
            const int mask = referencedAs(extra.mask, "mask");
            // CSS Masking 1, 7.1: a reference to no mask element counts as
            // a transparent black mask.
            if (mask < 0) {
                problem(DocumentWarning::Kind::InvalidValue, line,
                        QStringLiteral("mask refers to #%1, which is no <mask>; what refers to "
                                       "it is not painted")
                            .arg(extra.mask));
                return false;
            }
            if (!makeMask(mask, box, context.viewport, line, &group->maskNode))
                return false;
        }
        return true;
    }

    bool makeClip(int index, const QRectF& box, const Viewport& viewport, int line,
                  DocumentNode* out)
    {
        if (onMaskingStack(index, line) || !admit(line, 0))
            return false;
        const XmlElement& element = m_tree.elements[index];
        const Style style = styleOf(index);
        QTransform transform = style.computed.transform;
        if (element.attribute(QLatin1String("clipPathUnits")).trimmed() ==
            QLatin1String("objectBoundingBox")) {
            // SVG 2 and CSS Masking 1: no box, nothing to clip to.
            if (!(box.width() > 0 && box.height() > 0))
                return false;
            transform = boxTransform(box) * transform;
        }
        auto* clip = new DocumentNodeData;
        const DocumentNode handle = DocumentNodeData::wrap(clip);
        clip->kind = Kind::ClipPath;
        clip->id = element.attribute(QLatin1String("id"));
        clip->line = element.line;
        clip->transform = transform;
        Context context;
        context.style = style;
        context.viewport = viewport;
        m_masking.push_back(index);
        const bool wasInClip = m_inClip;
        m_inClip = true;
        resolveChildren(index, context, &clip->children);
        m_inClip = wasInClip;
        bool ok = true;
        if (!style.extra.clipPath.isEmpty()) {
            // CSS Masking 1, 6.1: a clip-path on the clipPath cuts its region.
            const int outer = referencedAs(style.extra.clipPath, "clipPath");
            if (outer >= 0)
                ok = makeClip(outer, box, viewport, line, &clip->clipNode);
        }
        m_masking.pop_back();
        if (ok)
            *out = handle;
        return ok;
    }

    bool makeMask(int index, const QRectF& box, const Viewport& viewport, int line,
                  DocumentNode* out)
    {
        if (onMaskingStack(index, line) || !admit(line, 0))
            return false;
        const XmlElement& element = m_tree.elements[index];
        const Style style = styleOf(index);
        const bool hasBox = box.width() > 0 && box.height() > 0;
        // CSS Masking 1, 7.3: the region is -10%, -10%, 120%, 120% of the
        // box by default (maskUnits="objectBoundingBox").
        const bool boxUnits = element.attribute(QLatin1String("maskUnits")).trimmed() !=
                              QLatin1String("userSpaceOnUse");
        const bool boxContent = element.attribute(QLatin1String("maskContentUnits")).trimmed() ==
                                QLatin1String("objectBoundingBox");
        if ((boxUnits || boxContent) && !hasBox)
            return false;
        const auto at = [&](const char* name, double reference, double fallback) {
            return regionCoordinate(element.attribute(QLatin1String(name)), boxUnits, reference,
                                    boxUnits ? fallback : fallback * reference);
        };
        QRectF region(at("x", viewport.width, -0.1), at("y", viewport.height, -0.1),
                      at("width", viewport.width, 1.2), at("height", viewport.height, 1.2));
        if (!(region.width() > 0 && region.height() > 0))
            return false;
        if (boxUnits)
            region = boxTransform(box).mapRect(region);
        auto* mask = new DocumentNodeData;
        const DocumentNode handle = DocumentNodeData::wrap(mask);
        mask->kind = Kind::Mask;
        mask->id = element.attribute(QLatin1String("id"));
        mask->line = element.line;
        mask->hasClip = true;
        mask->clip.addRect(region);
        mask->transform = boxContent ? boxTransform(box) : QTransform();
        mask->maskType = style.extra.maskType;
        const ContextPaintScope paint(&m_contextPaint, nullptr);
        Context context;
        context.style = style;
        context.viewport = viewport;
        m_masking.push_back(index);
        const bool wasInClip = m_inClip;
        m_inClip = false;
        resolveChildren(index, context, &mask->children);
        m_inClip = wasInClip;
        bool ok = true;
        if (!style.extra.mask.isEmpty()) {
            const int inner = referencedAs(style.extra.mask, "mask");
            ok = inner >= 0 && makeMask(inner, box, viewport, line, &mask->maskNode);
        }
        m_masking.pop_back();
        if (ok)
            *out = handle;
        return ok;
    }

    void resolveChildren(int index, const Context& context, QVector<DocumentNode>* out)
    {
        for (const XmlChild& child : m_tree.elements[index].children) {
            if (m_stopped)
                return;
            if (child.element >= 0)
                resolveElement(child.element, context, out);
        }
    }

    // SVG 2, conditional processing: the first child whose conditions hold.
    // No extension is supported; a language list holds when it names one of
    // the options' languages.
    void resolveSwitch(int index, const Context& context, QVector<DocumentNode>* out)
    {
        for (const XmlChild& child : m_tree.elements[index].children) {
            if (child.element < 0)
                continue;
            const XmlElement& element = m_tree.elements[child.element];
            if (element.hasAttribute(QLatin1String("requiredExtensions")))
                continue;
            if (element.hasAttribute(QLatin1String("systemLanguage")) &&
                !languageMatches(element.attribute(QLatin1String("systemLanguage")), m_languages))
                continue;
            const ElementKind kind = kindOf(element.name);
            if (kind == ElementKind::NotRendered || kind == ElementKind::Unsupported)
                continue;
            resolveElement(child.element, context, out);
            return;
        }
    }

    void resolveViewport(int index, Context context, QVector<DocumentNode>* out,
                         const UseSize* useSize, bool root)
    {
        const XmlElement& element = m_tree.elements[index];
        QRectF viewport;
        if (root) {
            viewport = QRectF(0, 0, context.viewport.width, context.viewport.height);
        } else {
            const Viewport& outer = context.viewport;
            const Style& style = context.style;
            const bool symbol = element.name == QLatin1String("symbol");
            viewport.setX(symbol ? 0
                                 : lengthAttribute(element, "x", Axis::Horizontal, outer, style));
            viewport.setY(symbol ? 0 : lengthAttribute(element, "y", Axis::Vertical, outer, style));
            viewport.setWidth(
                lengthAttribute(element, "width", Axis::Horizontal, outer, style, outer.width));
            viewport.setHeight(
                lengthAttribute(element, "height", Axis::Vertical, outer, style, outer.height));
            if (useSize && useSize->width)
                viewport.setWidth(*useSize->width);
            if (useSize && useSize->height)
                viewport.setHeight(*useSize->height);
        }
        if (!(viewport.width() > 0 && viewport.height() > 0))
            return;
        const std::optional<QRectF> viewBox =
            readViewBox(element.attribute(QLatin1String("viewBox")));
        if (viewBox && !(viewBox->width() > 0 && viewBox->height() > 0))
            return;
        auto* group = newGroup(element);
        if (!root) {
            const QTransform place =
                viewBox ? viewBoxTransform(*viewBox,
                                           element.attribute(QLatin1String("preserveAspectRatio")),
                                           viewport)
                        : QTransform::fromTranslate(viewport.x(), viewport.y());
            group->transform = place;
            if (!context.style.extra.overflowVisible && place.isInvertible()) {
                QPainterPath rectangle;
                rectangle.addRect(viewport);
                group->hasClip = true;
                group->clip = place.inverted().map(rectangle);
            }
        } else {
            group->transform = m_rootPlace;
        }
        context.viewport = viewBox ? Viewport{viewBox->width(), viewBox->height()}
                                   : Viewport{viewport.width(), viewport.height()};
        resolveChildren(index, context, &group->children);
        out->append(DocumentNodeData::wrap(group));
    }

    int referenced(const XmlElement& element) const
    {
        // SVG 2: "href" beats "xlink:href".
        QString reference = element.attribute(QLatin1String("href"));
        if (reference.isEmpty())
            reference = element.attribute(QLatin1String("xlink:href"));
        reference = reference.trimmed();
        if (!reference.startsWith(QLatin1Char('#')))
            return -1;
        return m_ids.value(reference.mid(1), -1);
    }

    void resolveUse(int index, const Context& context, QVector<DocumentNode>* out)
    {
        const XmlElement& element = m_tree.elements[index];
        const int target = referenced(element);
        if (target < 0) {
            resolveExternalUse(index, context, out);
            return;
        }
        bool cycle =
            std::find(m_expanding.cbegin(), m_expanding.cend(), target) != m_expanding.cend();
        for (int up = index; !cycle && up >= 0; up = m_tree.elements[up].parent)
            cycle = up == target;
        if (cycle) {
            if (m_cycles.count++ == 0) {
                m_cycles.subject =
                    QLatin1Char('#') + m_tree.elements[target].attribute(QLatin1String("id"));
                m_cycles.firstLine = element.line;
            }
            return;
        }
        UsePlacement placement =
            usePlacement(element, m_tree.elements[target].name, context.viewport, context.style);
        auto* group = newGroup(element);
        group->transform = placement.translation;
        m_expanding.push_back(target);
        ++m_useDepth;
        // Only a use whose own fill or stroke is a server may be made twice.
        const bool servers = context.style.computed.fill.kind == Paint::Kind::Url ||
                             context.style.computed.stroke.kind == Paint::Kind::Url;
        const int namedBefore = m_contextServersNamed;
        QVector<Counted> problems;
        std::map<QString, Counted> unsupported;
        Counted cycles;
        if (servers) {
            problems = m_problems;
            unsupported = m_unsupported;
            cycles = m_cycles;
        }
        {
            const ContextPaintScope paint(&m_contextPaint, &context.style);
            resolveElement(target, context, &group->children,
                           placement.sized ? &placement.size : nullptr);
        }
        if (servers && m_contextServersNamed != namedBefore && !m_stopped) {
            // SVG 2, 13.3: a gradient or pattern that context-fill or
            // context-stroke names takes the use element's box and user
            // space, which the content gives: it is made again in them
            // (its work counted twice, its warnings once).
            QRectF box;
            bool any = false;
            Internal::addBoundingBox(group->children, QTransform(), &box, &any);
            group->children.clear();
            m_problems = problems;
            m_unsupported = unsupported;
            m_cycles = cycles;
            const ContextPaintScope paint(&m_contextPaint, &context.style, &box, &context.viewport);
            resolveElement(target, context, &group->children,
                           placement.sized ? &placement.size : nullptr);
        }
        --m_useDepth;
        m_expanding.pop_back();
        out->append(DocumentNodeData::wrap(group));
    }

    // SVG 2, 5.6: a use may name an element of another document. It is
    // read as an SVG image is (a file the options allow, within the image
    // limits and nesting), once for all the uses that name it, and its
    // element is resolved there with this use's style, the work counted in
    // this document's limits.
    void resolveExternalUse(int index, const Context& context, QVector<DocumentNode>* out)
    {
        const XmlElement& element = m_tree.elements[index];
        QString reference = element.attribute(QLatin1String("href"));
        if (reference.isEmpty())
            reference = element.attribute(QLatin1String("xlink:href"));
        reference = reference.trimmed();
        const int hash = reference.indexOf(QLatin1Char('#'));
        if (hash <= 0 || hash + 1 == reference.size() ||
            reference.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return;
        Resolver* inner = externalDocument(reference.left(hash), element.line);
        if (!inner)
            return;
        const int target = inner->m_ids.value(reference.mid(hash + 1), -1);
        if (target < 0)
            return;
        const UsePlacement placement = usePlacement(element, inner->m_tree.elements[target].name,
                                                    context.viewport, context.style);
        auto* group = newGroup(element);
        const DocumentNode handle = DocumentNodeData::wrap(group);
        group->transform = placement.translation;
        inner->m_nodesLeft = m_nodesLeft;
        inner->m_useWorkLeft = m_useWorkLeft;
        inner->m_textLeft = m_textLeft;
        inner->m_inClip = m_inClip;
        ++inner->m_useDepth;
        {
            const ContextPaintScope paint(&inner->m_contextPaint, &context.style);
            inner->resolveElement(target, context, &group->children,
                                  placement.sized ? &placement.size : nullptr);
        }
        --inner->m_useDepth;
        m_nodesLeft = inner->m_nodesLeft;
        m_useWorkLeft = inner->m_useWorkLeft;
        m_textLeft = inner->m_textLeft;
        m_stopped = m_stopped || inner->m_stopped;
        out->append(handle);
    }

    // The resolver of the document in the file, read the first time; null
    // when it is refused, does not read, or nests too deep.
    Resolver* externalDocument(const QString& file, int line)
    {
        auto found = m_externals.find(file);
        if (found != m_externals.end())
            return found->second ? found->second->resolver.get() : nullptr;
        std::unique_ptr<External>& slot = m_externals[file];
        if (m_nesting >= m_limits.limit(Limit::ImageNesting)) {
            note(line, QStringLiteral("documents nest more than %1 deep; the deeper ones are "
                                      "left out")
                           .arg(m_limits.limit(Limit::ImageNesting)));
            return nullptr;
        }
        bool svg = false;
        QUrl url;
        const std::optional<QByteArray> bytes = imageBytes(file, line, &svg, &url, "use");
        if (!bytes)
            return nullptr;
        auto external = std::make_unique<External>();
        external->tree = parseXml(*bytes, m_limits);
        if (external->tree.status != Document::Status::Ok) {
            problem(DocumentWarning::Kind::InvalidValue, line,
                    QStringLiteral("the document %1 does not read: %2")
                        .arg(file, external->tree.error));
            return nullptr;
        }
        external->resolver =
            std::make_unique<Resolver>(external->tree, m_options, url, m_nesting + 1);
        external->resolver->m_rootViewport = m_rootViewport;
        slot = std::move(external);
        return slot->resolver.get();
    }

    QPainterPath outline(int index, ElementKind kind, const Context& context)
    {
        const XmlElement& element = m_tree.elements[index];
        const Viewport& v = context.viewport;
        const Style& s = context.style;
        const auto length = [&](const char* name, Axis axis) {
            return lengthAttribute(element, name, axis, v, s);
        };
        QPainterPath path;
        switch (kind) {
        case ElementKind::Path: {
            ElementInfo& cached = m_infos[size_t(index)];
            // Only strokes need the subpaths of zero length and the open
            // ones that end where they start: the plain reader, a little
            // faster, serves the rest.
            const bool stroked = s.computed.stroke.kind != Paint::Kind::None;
            if (!cached.pathRead || (stroked && !cached.zeroLengthRead)) {
                cached.pathRead = true;
                cached.zeroLengthRead = stroked;
                const QStringView data = element.attributeView(QLatin1String("d"));
                cached.zeroLength.clear();
                cached.openEnds.clear();
                cached.path =
                    stroked ? Internal::readPathData(data, &cached.zeroLength, &cached.openEnds)
                            : readPathData(data);
                // The rule set on the kept path itself: QPainterPath::setFillRule
                // copies a shared path's elements when the rule changes, which
                // below would make every shape a copy of its kept path.
                cached.path.setFillRule(s.computed.fillRule);
            }
            path = cached.path;
            break;
        }
        case ElementKind::Rect: {
            const QRectF rect(length("x", Axis::Horizontal), length("y", Axis::Vertical),
                              length("width", Axis::Horizontal), length("height", Axis::Vertical));
            if (!(rect.width() > 0 && rect.height() > 0))
                return path;
            // SVG 2, rect: an absent or "auto" radius takes the other's value.
            double rx = lengthAttribute(element, "rx", Axis::Horizontal, v, s, -1);
            double ry = lengthAttribute(element, "ry", Axis::Vertical, v, s, -1);
            if (rx < 0)
                rx = ry;
            if (ry < 0)
                ry = rx;
            rx = std::min(std::max(rx, 0.0), rect.width() / 2);
            ry = std::min(std::max(ry, 0.0), rect.height() / 2);
            if (rx > 0 && ry > 0)
                path = roundedRect(rect, rx, ry);
            else
                path.addRect(rect);
            break;
        }
        case ElementKind::Circle: {
            const double r = length("r", Axis::Other);
            if (r > 0)
                path.addEllipse(
                    QPointF(length("cx", Axis::Horizontal), length("cy", Axis::Vertical)), r, r);
            break;
        }
        case ElementKind::Ellipse: {
            const double rx = length("rx", Axis::Horizontal);
            const double ry = length("ry", Axis::Vertical);
            if (rx > 0 && ry > 0)
                path.addEllipse(
                    QPointF(length("cx", Axis::Horizontal), length("cy", Axis::Vertical)), rx, ry);
            break;
        }
        case ElementKind::Line:
            path.moveTo(length("x1", Axis::Horizontal), length("y1", Axis::Vertical));
            path.lineTo(length("x2", Axis::Horizontal), length("y2", Axis::Vertical));
            break;
        case ElementKind::Polyline:
        case ElementKind::Polygon: {
            const QPolygonF points = readPoints(element.attributeView(QLatin1String("points")));
            if (points.isEmpty())
                return path;
            path.addPolygon(points);
            if (kind == ElementKind::Polygon)
                path.closeSubpath();
            break;
        }
        default:
            break;
        }
        path.setFillRule(s.computed.fillRule);
        return path;
    }

    // The fill and stroke of a shape or run whose bounding box is `box`.
    void setPaint(DocumentNodeData* node, const Style& style, const QRectF& box, bool fill,
                  const Viewport& viewport)
    {
        if (m_inClip) {
            // A clip path's children count by their geometry alone.
            node->brush = QBrush(Qt::black);
            node->pen = QPen(Qt::NoPen);
            return;
        }
        // Each resolver holds two pointers, which std::function keeps in
        // itself: a shape's two resolvers take no memory of their own.
        struct Place
        {
            const QRectF* box;
            const Viewport* viewport;
            DocumentNode* pattern;
            const QTransform* fromContext; // for a context paint's server
        };
        // SVG 2, 13.2: a context paint's server takes the marked shape's box
        // and user space.
        ComputedStyle opaque = style.computed;
        opaque.strokeOpacity = 1;
        QRectF contextBox;
        Viewport contextViewport;
        QTransform fromContext;
        bool fillFromContext = false;
        bool strokeFromContext = false;
        if (m_contextPaint && m_contextPaint->placed) {
            fillFromContext = keepsKeyword(*m_contextPaint, opaque.fill);
            strokeFromContext = keepsKeyword(*m_contextPaint, opaque.stroke);
            opaque.fill = namedPaint(*m_contextPaint, opaque.fill);
            opaque.stroke = namedPaint(*m_contextPaint, opaque.stroke);
            contextBox = m_contextPaint->box;
            contextViewport =
                Viewport{m_contextPaint->viewport.width(), m_contextPaint->viewport.height()};
            fromContext = m_contextPaint->toContext.inverted();
        }
        const Place fillPlace =
            fillFromContext ? Place{&contextBox, &contextViewport, &node->fillPattern, &fromContext}
                            : Place{&box, &viewport, &node->fillPattern, nullptr};
        const Place strokePlace =
            strokeFromContext
                ? Place{&contextBox, &contextViewport, &node->strokePattern, &fromContext}
                : Place{&box, &viewport, &node->strokePattern, nullptr};
        const auto resolverFor = [this](const Place* place) -> PaintServerResolver {
            return [this, place](const QString& id, double) {
                std::optional<QBrush> brush =
                    referencedAs(id, "pattern") >= 0
                        ? patternPaint(id, *place->box, *place->viewport, place->pattern)
                        : gradientBrush(id, *place->box, *place->viewport);
                if (place->fromContext && brush) {
                    if (!place->pattern->isNull()) {
                        auto* pattern =
                            const_cast<DocumentNodeData*>(DocumentNodeData::of(*place->pattern));
                        pattern->transform = pattern->transform * *place->fromContext;
                    } else {
                        brush->setTransform(brush->transform() * *place->fromContext);
                    }
                }
                return brush;
            };
        };
        node->brush = fill ? paintBrush(opaque.fill, 1, resolverFor(&fillPlace)) : QBrush();
        if (!node->fillPattern.isNull())
            node->brush = QBrush();
        node->fillOpacity = style.computed.fillOpacity;
        node->pen = opaque.pen(resolverFor(&strokePlace));
        if (node->pen.style() == Qt::NoPen)
            node->strokePattern = DocumentNode();
        else if (!node->strokePattern.isNull())
            node->pen.setBrush(QBrush());
        node->pen.setCosmetic(style.extra.nonScalingStroke);
        node->strokeOpacity = style.computed.strokeOpacity;
        node->paintOrder = style.extra.paintOrder;
    }

    static bool paints(const DocumentNodeData& node)
    {
        const bool fills = (node.brush.style() != Qt::NoBrush || !node.fillPattern.isNull()) &&
                           node.fillOpacity > 0;
        const bool strokes =
            node.pen.style() != Qt::NoPen &&
            (node.pen.brush().style() != Qt::NoBrush || !node.strokePattern.isNull()) &&
            node.strokeOpacity > 0;
        return fills || strokes;
    }

    // SVG 2, stroke-linecap: where a subpath of zero length draws, a round
    // cap paints a circle and a square cap a square along the x axis, each
    // as wide as the stroke; `path` is the shape's outline.
    QPainterPath zeroLengthCaps(int index, ElementKind kind, const QPainterPath& path,
                                const Context& context)
    {
        const ComputedStyle& style = context.style.computed;
        if (m_inClip || style.lineCap == Qt::FlatCap || !(style.strokeWidth > 0) ||
            style.stroke.kind == Paint::Kind::None)
            return QPainterPath();
        QVector<QPointF> points;
        if (kind == ElementKind::Path) {
            points = m_infos[size_t(index)].zeroLength;
        } else if (kind == ElementKind::Line && path.elementCount() == 1) {
            // QPainterPath drops a line to where it is.
            points.append(path.elementAt(0));
        } else if (kind == ElementKind::Polyline || kind == ElementKind::Polygon) {
            // QPainterPath::addPolygon keeps each point; one point alone is
            // a lone move.
            bool still = path.elementCount() >= 2;
            for (int i = 1; still && i < path.elementCount(); ++i)
                still = QPointF(path.elementAt(i)) == QPointF(path.elementAt(0));
            if (still)
                points.append(path.elementAt(0));
        }
        QPainterPath caps;
        const double half = style.strokeWidth / 2;
        for (const QPointF& point : std::as_const(points)) {
            if (style.lineCap == Qt::RoundCap)
                caps.addEllipse(point, half, half);
            else
                caps.addRect(QRectF(point.x() - half, point.y() - half, 2 * half, 2 * half));
        }
        return caps;
    }

    void resolveShape(int index, ElementKind kind, const Context& context,
                      QVector<DocumentNode>* out)
    {
        if (!context.style.extra.visible)
            return;
        QPainterPath path = outline(index, kind, context);
        const QPainterPath caps = zeroLengthCaps(index, kind, path, context);
        if (path.isEmpty() && caps.isEmpty())
            return;
        if (m_inClip)
            path.setFillRule(context.style.extra.clipRule);
        if (m_useDepth > 0) {
            m_useWorkLeft -= path.elementCount();
            if (m_useWorkLeft < 0) {
                admit(m_tree.elements[index].line, 0);
                return;
            }
        }
        const XmlElement& element = m_tree.elements[index];
        auto* node = new DocumentNodeData;
        const DocumentNode handle = DocumentNodeData::wrap(node);
        node->kind = Kind::Path;
        node->id = element.attribute(QLatin1String("id"));
        node->line = element.line;
        // The box serves only paint servers (objectBoundingBox units), as for
        // text runs: a curve's bounds cost a search for its extremes.
        const bool byUrl = context.style.computed.fill.kind == Paint::Kind::Url ||
                           context.style.computed.stroke.kind == Paint::Kind::Url;
        setPaint(node, context.style, byUrl ? path.boundingRect() : QRectF(),
                 kind != ElementKind::Line, context.viewport);
        node->path = path;
        if (kind == ElementKind::Path) {
            node->openEnds = m_infos[size_t(index)].openEnds;
        } else if (kind == ElementKind::Polyline && path.elementCount() > 2 &&
                   QPointF(path.elementAt(path.elementCount() - 1)) == QPointF(path.elementAt(0))) {
            node->openEnds = {path.elementCount() - 1};
        }
        node->antialiased = !context.style.extra.crispEdges;
        const bool painted = !path.isEmpty() && paints(*node);
        // The caps of zero-length subpaths: a shape filled with the stroke's
        // paint, painted with the stroke.
        DocumentNode dots;
        if (!caps.isEmpty() && node->pen.style() != Qt::NoPen) {
            auto* data = new DocumentNodeData(*node);
            dots = DocumentNodeData::wrap(data);
            data->path = caps;
            data->path.setFillRule(Qt::WindingFill);
            data->openEnds.clear();
            data->brush = node->pen.brush();
            data->fillPattern = node->strokePattern;
            data->fillOpacity = node->strokeOpacity;
            data->pen = QPen(Qt::NoPen);
            data->strokePattern = DocumentNode();
            if (!paints(*data))
                dots = DocumentNode();
        }
        const bool strokeFirst = node->paintOrder == DocumentNode::PaintOrder::StrokeFill;
        const Extra& extra = context.style.extra;
        const bool marked = !m_inClip && kind != ElementKind::Rect && kind != ElementKind::Circle &&
                            kind != ElementKind::Ellipse &&
                            (!extra.markerStart.isEmpty() || !extra.markerMid.isEmpty() ||
                             !extra.markerEnd.isEmpty());
        if (!marked) {
            if (!dots.isNull() && strokeFirst)
                out->append(dots);
            // Filter Effects 1: a filter paints even over content that
            // paints nothing (a flood, an image), within its box.
            if (painted || (!m_inClip && !readFilterList(declared(index, "filter")).isEmpty()))
                out->append(handle);
            if (!dots.isNull() && !strokeFirst)
                out->append(dots);
            return;
        }
        // SVG 2, 11.6: the markers are painted in a group with the shape,
        // where paint-order puts them (after the fill and the stroke
        // unless it says otherwise).
        auto* group = new DocumentNodeData;
        const DocumentNode groupHandle = DocumentNodeData::wrap(group);
        group->kind = Kind::Group;
        group->line = element.line;
        addMarkers(path, context, group);
        if (painted)
            placeShape(handle, extra.markersPlace, group);
        if (!dots.isNull()) {
            if (extra.markersPlace >= 2)
                group->children.insert(painted ? 1 : 0, dots);
            else
                group->children.append(dots);
        }
        if (!group->children.isEmpty())
            out->append(groupHandle);
    }

    // Puts the shape among its markers (the group's children so far) as
    // paint-order asks: before them, after them, or its first paint before
    // and its second after.
    static void placeShape(const DocumentNode& shape, int markersPlace, DocumentNodeData* group)
    {
        if (markersPlace >= 2) {
            group->children.prepend(shape);
            return;
        }
        if (markersPlace <= 0) {
            group->children.append(shape);
            return;
        }
        const DocumentNodeData& whole = *DocumentNodeData::of(shape);
        const bool strokeFirst = whole.paintOrder == DocumentNode::PaintOrder::StrokeFill;
        auto* first = new DocumentNodeData(whole);
        auto* second = new DocumentNodeData(whole);
        DocumentNodeData* fill = strokeFirst ? second : first;
        DocumentNodeData* stroke = strokeFirst ? first : second;
        fill->pen = QPen(Qt::NoPen);
        fill->strokePattern = DocumentNode();
        stroke->brush = QBrush();
        stroke->fillPattern = DocumentNode();
        const DocumentNode before = DocumentNodeData::wrap(first);
        const DocumentNode after = DocumentNodeData::wrap(second);
        if (paints(*first))
            group->children.prepend(before);
        if (paints(*second))
            group->children.append(after);
    }

    // Markers.

    // The vertices of a path with the directions in and out of each, in
    // degrees (SVG 2, 11.6.2 "path directionality").
    struct Vertex
    {
        QPointF point;
        double in = 0;
        double out = 0;
        bool start = false; // of a subpath
    };

    static std::vector<Vertex> vertices(const QPainterPath& path)
    {
        std::vector<Vertex> list;
        const auto angle = [](const QPointF& from, const QPointF& to) {
            return std::atan2(to.y() - from.y(), to.x() - from.x()) * 180 / M_PI;
        };
        QPointF current;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.type == QPainterPath::MoveToElement) {
                current = e;
                list.push_back({current, 0, 0, true});
                continue;
            }
            QPointF control = current;
            QPointF last = e;
            QPointF control2 = current;
            if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
                const QPointF first = e;
                control = first;
                control2 = path.elementAt(i + 1);
                last = path.elementAt(i + 2);
                i += 2;
                // A control point on its end point gives no direction: the
                // next point that differs does (SVG 2, 11.6.2).
                if (control == current)
                    control = control2;
                if (control == current)
                    control = last;
                if (control2 == last)
                    control2 = first;
                if (control2 == last)
                    control2 = current;
            } else {
                control = last;
                control2 = current;
            }
            const double outOfPrevious = angle(current, control);
            const double into = angle(control2 == current ? current : control2, last);
            if (!list.empty())
                list.back().out = outOfPrevious;
            if (!list.empty() && list.back().start)
                list.back().in = outOfPrevious;
            list.push_back({last, into, into, false});
            current = last;
        }
        return list;
    }

    void addMarkers(const QPainterPath& path, const Context& context, DocumentNodeData* group)
    {
        const std::vector<Vertex> list = vertices(path);
        if (list.empty())
            return;
        m_markedBox = path.boundingRect();
        const Extra& extra = context.style.extra;
        for (size_t i = 0; i < list.size(); ++i) {
            const bool first = i == 0;
            const bool last = i + 1 == list.size();
            const QString& id = first  ? extra.markerStart
                                : last ? extra.markerEnd
                                       : extra.markerMid;
            if (id.isEmpty())
                continue;
            const Vertex& v = list[i];
            // The bisector of the directions in and out.
            double bisector = v.in;
            const double turn = std::remainder(v.out - v.in, 360.0);
            if (!first && !last)
                bisector = v.in + turn / 2;
            else if (first)
                bisector = v.out;
            addMarker(id, v.point, bisector, first, context, group);
            if (m_stopped)
                return;
        }
    }

    // CSS Values 3, <angle>: degrees without a unit (SVG 2, orient).
    static std::optional<double> angleText(const QString& text)
    {
        static const std::pair<const char*, double> Units[] = {
            {"deg", 1}, {"grad", 0.9}, {"rad", 180 / M_PI}, {"turn", 360}};
        for (const auto& unit : Units) {
            if (text.endsWith(QLatin1String(unit.first), Qt::CaseInsensitive)) {
                const auto number = readNumber(QStringView(text).chopped(int(qstrlen(unit.first))));
                return number ? std::optional<double>(*number * unit.second) : std::nullopt;
            }
        }
        return readNumber(text);
    }

    void addMarker(const QString& id, const QPointF& at, double direction, bool start,
                   const Context& context, DocumentNodeData* group)
    {
        const int index = referencedAs(id, "marker");
        if (index < 0 || onMaskingStack(index, m_tree.elements[index].line))
            return;
        const XmlElement& element = m_tree.elements[index];
        if (!admit(element.line, 0))
            return;
        const Style style = styleOf(index);
        const Viewport& v = context.viewport;
        const double width = lengthAttribute(element, "markerWidth", Axis::Horizontal, v, style, 3);
        const double height = lengthAttribute(element, "markerHeight", Axis::Vertical, v, style, 3);
        if (!(width > 0 && height > 0))
            return;
        const QString orient = element.attribute(QLatin1String("orient")).trimmed();
        double angle = 0;
        if (orient == QLatin1String("auto"))
            angle = direction;
        else if (orient == QLatin1String("auto-start-reverse"))
            angle = start ? direction + 180 : direction;
        else if (const auto given = angleText(orient))
            angle = *given;
        QTransform place;
        place.translate(at.x(), at.y());
        place.rotate(angle);
        if (element.attribute(QLatin1String("markerUnits")).trimmed() !=
            QLatin1String("userSpaceOnUse")) {
            const double stroke = context.style.computed.strokeWidth;
            place.scale(stroke, stroke);
        }
        const std::optional<QRectF> viewBox =
            readViewBox(element.attribute(QLatin1String("viewBox")));
        if (viewBox && !(viewBox->width() > 0 && viewBox->height() > 0))
            return;
        const QRectF box = viewBox ? *viewBox : QRectF(0, 0, width, height);
        const QTransform fit =
            viewBox ? viewBoxTransform(*viewBox,
                                       element.attribute(QLatin1String("preserveAspectRatio")),
                                       QRectF(0, 0, width, height))
                    : QTransform();
        // refX and refY are in the view box's units and go to the origin.
        const QPointF ref =
            fit.map(QPointF(lengthAttribute(element, "refX", Axis::Horizontal, v, style),
                            lengthAttribute(element, "refY", Axis::Vertical, v, style)));
        auto* marker = newGroup(element);
        const DocumentNode handle = DocumentNodeData::wrap(marker);
        marker->transform = fit * QTransform::fromTranslate(-ref.x(), -ref.y()) * place;
        if (!style.extra.overflowVisible && fit.isInvertible()) {
            // The marker's viewport clips its content (overflow: hidden).
            QPainterPath rectangle;
            rectangle.addRect(QRectF(0, 0, width, height));
            marker->hasClip = true;
            marker->clip = fit.inverted().map(rectangle);
        }
        const ContextPaintScope paint(&m_contextPaint, &context.style, &m_markedBox,
                                      &context.viewport, marker->transform);
        Context inner;
        inner.style = style;
        applyContextPaint(&inner.style);
        inner.viewport = Viewport{box.width(), box.height()};
        m_masking.push_back(index);
        resolveChildren(index, inner, &marker->children);
        m_masking.pop_back();
        if (!marker->children.isEmpty())
            group->children.append(handle);
    }

    QFont outlineFont(const Style& style) const
    {
        QFont font;
        if (m_fontFaces.isEmpty()) {
            font = style.computed.font();
        } else {
            ComputedStyle faced = style.computed;
            for (QString& family : faced.fontFamilies)
                family = m_fontFaces.value(family.toLower(), family);
            font = faced.font();
        }
        if (style.computed.fontFamilies.isEmpty() && !m_options.defaultFontFamily().isEmpty())
            font.setFamily(m_options.defaultFontFamily());
        font.setPixelSize(OutlinePixelSize);
        return font;
    }

    // Hands the text of the element and its tspans to the layout, with the
    // style of each span.
    void collectText(int index, const Context& context, TextLayout* layout,
                     std::vector<Style>* styles, int depth,
                     std::optional<TextPathSpan> onPath = std::nullopt)
    {
        const XmlElement& element = m_tree.elements[index];
        const Style& style = context.style;
        TextLayout::SpanStyle span;
        span.font = outlineFont(style);
        span.fontSize = style.computed.fontSize;
        span.text = style.extra.text;
        span.anchor = style.extra.anchor;
        span.visible = style.extra.visible;
        layout->beginSpan(element, span, context.viewport.width, context.viewport.height,
                          std::move(onPath));
        styles->push_back(style);
        for (const XmlChild& child : element.children) {
            if (m_stopped || m_textLeft < 0)
                break;
            if (child.element < 0) {
                if (m_useDepth > 0)
                    m_useWorkLeft -= child.text.size();
                if (!layout->addText(child.text))
                    note(element.line,
                         QStringLiteral("the document's text is longer than %1 characters; the "
                                        "rest is left out")
                             .arg(m_limits.limit(Limit::TextCharacters)));
                continue;
            }
            const XmlElement& tspan = m_tree.elements[child.element];
            const bool textPath = tspan.name == QLatin1String("textPath");
            if ((tspan.name != QLatin1String("tspan") && !textPath) || depth >= MaxTextDepth)
                continue;
            Context inner = context;
            inner.style = computeStyle(style, child.element, context.viewport);
            applyContextPaint(&inner.style);
            if (!admit(tspan.line, m_infos[size_t(child.element)].declarations.size()))
                break;
            std::optional<TextPathSpan> path;
            if (textPath) {
                path = textPathSpan(child.element, inner);
                // SVG 2, textPath: a textPath without a path renders nothing.
                if (!path)
                    continue;
            }
            if (inner.style.extra.displayed)
                collectText(child.element, inner, layout, styles, depth + 1, std::move(path));
        }
        layout->endSpan();
    }

    // The path of a textPath element: its own `path` attribute (SVG 2),
    // else the shape its href names, in the text's user space.
    std::optional<TextPathSpan> textPathSpan(int index, const Context& context)
    {
        const XmlElement& element = m_tree.elements[index];
        const bool right = isKeyword(element.attribute(QLatin1String("side")).trimmed(), "right");
        TextPathSpan span;
        span.stretch = isKeyword(element.attribute(QLatin1String("method")).trimmed(), "stretch");
        span.autoSpacing = isKeyword(element.attribute(QLatin1String("spacing")).trimmed(), "auto");
        double pathLength = 0;
        if (element.hasAttribute(QLatin1String("path"))) {
            const QPainterPath path = readPathData(element.attribute(QLatin1String("path")));
            if (path.isEmpty())
                return std::nullopt;
            span.geometry = QSharedPointer<const TextPathGeometry>::create(path, right);
        } else {
            const int target = referenced(element);
            const ElementKind kind =
                target >= 0 ? kindOf(m_tree.elements[target].name) : ElementKind::Unsupported;
            if (kind < ElementKind::Path || kind > ElementKind::Polygon)
                return std::nullopt;
            pathLength = readNumber(m_tree.elements[target].attribute(QLatin1String("pathLength")))
                             .value_or(0);
            // Made once for each shape, side and viewport, however many
            // texts are laid along it.
            auto& made = m_textPaths[std::make_tuple(target, right, context.viewport.width,
                                                     context.viewport.height)];
            if (!made) {
                Context shape = context;
                shape.style = styleOf(target);
                made = QSharedPointer<const TextPathGeometry>::create(
                    shape.style.computed.transform.map(outline(target, kind, shape)), right);
            }
            span.geometry = made;
        }
        if (!(span.geometry->length() > 0))
            return std::nullopt;
        const double length = span.geometry->length();
        const QString offset = element.attribute(QLatin1String("startOffset")).trimmed();
        if (offset.endsWith(QLatin1Char('%'))) {
            span.startOffset =
                readNumber(QStringView(offset).chopped(1)).value_or(0) / 100 * length;
        } else {
            span.startOffset = lengthText(offset, Axis::Other, context.viewport, context.style, 0);
            // SVG 2, pathLength: the author's length of the path scales
            // distances along it.
            if (pathLength > 0)
                span.startOffset *= length / pathLength;
        }
        return span;
    }

    void resolveText(int index, const Context& context, QVector<DocumentNode>* out)
    {
        TextLayout layout(&m_textLeft);
        std::vector<Style> styles;
        collectText(index, context, &layout, &styles, 0);
        const XmlElement& element = m_tree.elements[index];
        auto* text = new DocumentNodeData;
        const DocumentNode handle = DocumentNodeData::wrap(text);
        text->kind = Kind::Text;
        text->id = element.attribute(QLatin1String("id"));
        text->line = element.line;
        for (TextLayout::Run& run : layout.layout()) {
            auto* node = const_cast<DocumentNodeData*>(DocumentNodeData::of(run.node));
            const Style& style = styles[size_t(run.span)];
            QRectF box;
            if (style.computed.fill.kind == Paint::Kind::Url ||
                style.computed.stroke.kind == Paint::Kind::Url)
                box = run.node.outline().boundingRect();
            setPaint(node, style, box, true, context.viewport);
            if (paints(*node))
                text->children.append(run.node);
        }
        if (!text->children.isEmpty())
            out->append(handle);
    }

    // Images.

    // The canonical path of a file the options let images be read from
    // (symbolic links and ".." resolved before the check), else empty with
    // a warning. Relative references resolve against the document's URL,
    // or the resource folder when it has none.
    QString allowedFile(const QString& reference, int line, const char* what = "image")
    {
        const QString folder = m_options.resourceFolder();
        const QString root = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        const QUrl relative(reference);
        const QUrl base = m_base.isValid() && !m_base.isEmpty()
                              ? m_base
                              : QUrl::fromLocalFile(root + QLatin1Char('/'));
        const QUrl url = base.resolved(relative);
        const auto refuse = [&](const QString& why) {
            problem(DocumentWarning::Kind::RefusedFile, line,
                    QStringLiteral("%1 %2 refused: %3").arg(QLatin1String(what), reference, why));
            return QString();
        };
        if (!url.isLocalFile())
            return refuse(QStringLiteral("only data: URIs and files are read"));
        if (root.isEmpty())
            return refuse(QStringLiteral("no resource folder is allowed"));
        const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return refuse(QStringLiteral("no such file"));
        if (!file.startsWith(prefix))
            return refuse(QStringLiteral("it lies outside the resource folder"));
        return file;
    }

    // The bytes an image reference names, within the image-bytes limit;
    // `svg` tells whether they are an SVG document.
    std::optional<QByteArray> imageBytes(const QString& reference, int line, bool* svg, QUrl* url,
                                         const char* what = "image")
    {
        const qint64 limit = m_limits.limit(Limit::ImageBytes);
        const auto tooLarge = [&] {
            note(line, QStringLiteral("an %1 has more than %2 bytes; it is left out")
                           .arg(QLatin1String(what))
                           .arg(limit));
            return std::nullopt;
        };
        if (reference.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
            // RFC 2397: data:[<media type>][;base64],<data>
            const int comma = reference.indexOf(QLatin1Char(','));
            if (comma < 0)
                return std::nullopt;
            const QString header = reference.mid(5, comma - 5).trimmed();
            const bool base64 = header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
            *svg = header.startsWith(QLatin1String("image/svg+xml"), Qt::CaseInsensitive);
            // Base64 gives three bytes for four characters: the limit is
            // checked before anything is decoded.
            const qint64 encoded = reference.size() - comma - 1;
            if ((base64 ? encoded / 4 * 3 : encoded) > limit)
                return tooLarge();
            const QByteArray text = reference.mid(comma + 1).toUtf8();
            QByteArray bytes = base64 ? QByteArray::fromBase64(QByteArray(text).replace(' ', ""))
                                      : QByteArray::fromPercentEncoding(text);
            if (bytes.size() > limit)
                return tooLarge();
            return bytes;
        }
        const QString file = allowedFile(reference, line, what);
        if (file.isEmpty())
            return std::nullopt;
        QFile device(file);
        if (device.size() > limit)
            return tooLarge();
        if (!device.open(QIODevice::ReadOnly))
            return std::nullopt;
        QByteArray bytes = device.read(limit + 1);
        if (bytes.size() > limit)
            return tooLarge();
        *svg = file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
        *url = QUrl::fromLocalFile(file);
        return bytes;
    }

    // Decodes a raster image within the image-bytes limit: the size is read
    // ahead of the pixels, so no larger image is ever allocated (Qt 6's own
    // allocation limit of QImageReader is process-wide, and Qt 5 has none).
    std::optional<QImage> decode(QByteArray bytes, int line)
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // Qt's SVG image plug-in renders with its own reader, which opens
        // the files an image names past the resource folder: SVG told by
        // content is read by the caller as SVG, compressed SVG not at all.
        const QByteArray format = reader.format();
        if (format == "svg" || format == "svgz") {
            problem(DocumentWarning::Kind::RefusedFile, line,
                    QStringLiteral("a compressed SVG image is not read"));
            return std::nullopt;
        }
        const QSize size = reader.size();
        const qint64 limit = m_limits.limit(Limit::ImageBytes);
        if (!size.isValid() || size.isEmpty())
            return std::nullopt;
        if (qint64(size.width()) * size.height() * 4 > limit) {
            note(line,
                 QStringLiteral("an image has more than %1 bytes; it is left out").arg(limit));
            return std::nullopt;
        }
        QImage image = reader.read();
        if (image.isNull() || image.size() != size)
            return std::nullopt;
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // The content of the image that the element's href names (a raster
    // image or a nested document's root), a null node when there is none
    // or it is refused; `intrinsic` is its size.
    DocumentNode imageContent(const XmlElement& element, const Context& context, QSizeF* intrinsic)
    {
        QString reference = element.attribute(QLatin1String("href"));
        if (reference.isEmpty())
            reference = element.attribute(QLatin1String("xlink:href"));
        reference = reference.trimmed();
        if (reference.isEmpty())
            return DocumentNode();
        bool svg = false;
        QUrl url;
        const std::optional<QByteArray> bytes = imageBytes(reference, element.line, &svg, &url);
        if (!bytes)
            return DocumentNode();
        // An SVG image is told by its type, from a file by its name, or by
        // its content as Qt's image readers tell it.
        if (!svg) {
            const QByteArray start = bytes->left(256).trimmed();
            QByteArray content = *bytes;
            QBuffer buffer(&content);
            buffer.open(QIODevice::ReadOnly);
            svg = start.startsWith("<?xml") || start.startsWith("<svg") ||
                  QImageReader::imageFormat(&buffer) == "svg";
        }
        DocumentNode content;
        if (svg) {
            if (m_nesting >= m_limits.limit(Limit::ImageNesting)) {
                note(element.line, QStringLiteral("SVG images nest more than %1 deep; the "
                                                  "deeper ones are left out")
                                       .arg(m_limits.limit(Limit::ImageNesting)));
                return DocumentNode();
            }
            const Document inner = loadDocument(*bytes, url, m_options, m_nesting + 1);
            // What the image left out is told with the document's warnings.
            const QVector<DocumentWarning> innerWarnings = inner.warnings();
            for (const DocumentWarning& warning : innerWarnings)
                problem(warning.kind(), element.line, warning.message());
            if (inner.status() != Document::Status::Ok)
                return DocumentNode();
            *intrinsic = inner.size();
            content = inner.root();
        } else {
            const std::optional<QImage> image = decode(*bytes, element.line);
            if (!image)
                return DocumentNode();
            auto* node = new DocumentNodeData;
            content = DocumentNodeData::wrap(node);
            node->kind = Kind::Image;
            node->id = element.attribute(QLatin1String("id"));
            node->line = element.line;
            ImagePart& part = node->image.edit();
            part.image = *image;
            part.smooth = context.style.extra.smoothImage;
            *intrinsic = image->size();
        }
        return content;
    }

    void resolveImage(int index, const Context& context, QVector<DocumentNode>* out)
    {
        if (!context.style.extra.visible)
            return;
        const XmlElement& element = m_tree.elements[index];
        QSizeF intrinsic;
        const DocumentNode content = imageContent(element, context, &intrinsic);
        if (content.isNull() || !(intrinsic.width() > 0 && intrinsic.height() > 0))
            return;
        // SVG 2, image: an absent or auto size is the image's own, one side
        // given keeps its proportions.
        const Viewport& v = context.viewport;
        const Style& s = context.style;
        const auto side = [&](const char* name, Axis axis) -> std::optional<double> {
            const QString text = element.attribute(QLatin1String(name)).trimmed();
            if (text.isEmpty() || isKeyword(text, "auto"))
                return std::nullopt;
            return lengthText(text, axis, v, s, 0);
        };
        std::optional<double> width = side("width", Axis::Horizontal);
        std::optional<double> height = side("height", Axis::Vertical);
        if (!width && !height) {
            width = intrinsic.width();
            height = intrinsic.height();
        } else if (!width) {
            width = *height * intrinsic.width() / intrinsic.height();
        } else if (!height) {
            height = *width * intrinsic.height() / intrinsic.width();
        }
        const QRectF viewport(lengthAttribute(element, "x", Axis::Horizontal, v, s),
                              lengthAttribute(element, "y", Axis::Vertical, v, s), *width, *height);
        if (!(viewport.width() > 0 && viewport.height() > 0))
            return;
        const QString aspect = element.attribute(QLatin1String("preserveAspectRatio"));
        m_imageViewports.insert(index, viewport);
        auto* group = newGroup(element);
        const DocumentNode handle = DocumentNodeData::wrap(group);
        clearText(&group->id);
        group->transform = viewBoxTransform(QRectF(QPointF(0, 0), intrinsic), aspect, viewport);
        // The image's viewport clips what a slice puts outside it.
        if (aspect.contains(QLatin1String("slice")) && group->transform.isInvertible()) {
            QPainterPath rectangle;
            rectangle.addRect(viewport);
            group->hasClip = true;
            group->clip = group->transform.inverted().map(rectangle);
        }
        group->children.append(content);
        out->append(handle);
    }

    // Patterns.

    // The pattern and the patterns its href leads to, a cycle or a longer
    // chain than gradients may have cut.
    std::vector<int> patternChain(int pattern) const
    {
        std::vector<int> chain{pattern};
        while (int(chain.size()) < MaxGradientChain) {
            const int next = referenced(m_tree.elements[chain.back()]);
            if (next < 0 || m_tree.elements[next].name != QLatin1String("pattern") ||
                std::find(chain.cbegin(), chain.cend(), next) != chain.cend())
                break;
            chain.push_back(next);
        }
        return chain;
    }

    // The paint of the pattern with the id for a shape whose box is `box`:
    // a placeholder brush with the pattern made into *out, Qt::NoBrush for a
    // pattern without content (transparent), nullopt (the fallback) for a
    // tile without area or box units on a box without area. A tile without
    // area is no valid paint server: the W3C suite's pservers-pattern-03-f
    // asks for the fallback there.
    std::optional<QBrush> patternPaint(const QString& id, const QRectF& box,
                                       const Viewport& viewport, DocumentNode* out)
    {
        const int index = referencedAs(id, "pattern");
        const XmlElement& element = m_tree.elements[index];
        const int line = element.line;
        const std::vector<int> links = patternChain(index);
        const auto attribute = [&](const char* name) {
            for (int link : links) {
                const XmlElement& e = m_tree.elements[link];
                if (e.hasAttribute(QLatin1String(name)))
                    return e.attribute(QLatin1String(name));
            }
            return QString();
        };
        const bool boxUnits =
            attribute("patternUnits").trimmed() != QLatin1String("userSpaceOnUse");
        const bool boxContent =
            attribute("patternContentUnits").trimmed() == QLatin1String("objectBoundingBox");
        const std::optional<QRectF> viewBox = readViewBox(attribute("viewBox"));
        const bool hasBox = box.width() > 0 && box.height() > 0;
        if ((boxUnits || (boxContent && !viewBox)) && !hasBox)
            return std::nullopt;
        const auto at = [&](const char* name, double reference) {
            return regionCoordinate(attribute(name), boxUnits, reference, 0);
        };
        QRectF tile(at("x", viewport.width), at("y", viewport.height), at("width", viewport.width),
                    at("height", viewport.height));
        if (boxUnits)
            tile = boxTransform(box).mapRect(tile);
        if (!(tile.width() > 0 && tile.height() > 0) || (viewBox && viewBox->isEmpty()))
            return std::nullopt;
        // The first pattern of the chain with element children gives them.
        int content = -1;
        for (int link : links) {
            const auto& children = m_tree.elements[link].children;
            if (std::any_of(children.cbegin(), children.cend(),
                            [](const XmlChild& child) { return child.element >= 0; })) {
                content = link;
                break;
            }
        }
        if (content < 0)
            return QBrush(Qt::NoBrush);
        if (std::find(m_patterns.cbegin(), m_patterns.cend(), content) != m_patterns.cend()) {
            problem(DocumentWarning::Kind::InvalidValue, line,
                    QStringLiteral("a pattern that would contain itself; it paints nothing "
                                   "there"));
            return QBrush(Qt::NoBrush);
        }
        if (!admit(line, 0))
            return QBrush(Qt::NoBrush);
        auto* pattern = new DocumentNodeData;
        const DocumentNode handle = DocumentNodeData::wrap(pattern);
        pattern->kind = Kind::Pattern;
        pattern->id = element.attribute(QLatin1String("id"));
        pattern->line = line;
        pattern->transform = readTransformList(attribute("patternTransform"));
        PatternPart& part = pattern->pattern.edit();
        part.tile = tile;
        // The content's origin is the tile's (SVG 1.1, 13.3).
        part.contentTransform =
            viewBox      ? viewBoxTransform(*viewBox, attribute("preserveAspectRatio"), tile)
            : boxContent ? QTransform(box.width(), 0, 0, box.height(), tile.x(), tile.y())
                         : QTransform::fromTranslate(tile.x(), tile.y());
        Context context;
        context.style = styleOf(content);
        context.viewport = viewBox ? Viewport{viewBox->width(), viewBox->height()} : viewport;
        const ContextPaintScope paint(&m_contextPaint, nullptr);
        m_patterns.push_back(content);
        const bool wasInClip = m_inClip;
        m_inClip = false;
        resolveChildren(content, context, &pattern->children);
        m_inClip = wasInClip;
        m_patterns.pop_back();
        if (pattern->children.isEmpty())
            return QBrush(Qt::NoBrush);
        *out = handle;
        return QBrush(Qt::black);
    }

    // Gradients.
    struct Gradient
    {
        std::optional<QBrush> brush; // none without stops
        bool boundingBoxUnits = true;
        QTransform transform;
    };

    static bool isGradient(const XmlElement& element)
    {
        return element.name == QLatin1String("linearGradient") ||
               element.name == QLatin1String("radialGradient");
    }

    std::vector<int> chain(int gradient) const
    {
        std::vector<int> chain{gradient};
        while (int(chain.size()) < MaxGradientChain) {
            const int next = referenced(m_tree.elements[chain.back()]);
            if (next < 0 || !isGradient(m_tree.elements[next]) ||
                std::find(chain.cbegin(), chain.cend(), next) != chain.cend())
                break;
            chain.push_back(next);
        }
        return chain;
    }

    // The attribute from the first gradient of the chain that sets it;
    // `only` limits it to gradients of one type (their own attributes).
    QString inherited(const std::vector<int>& chain, const char* name,
                      const QString& fallback = QString(), const char* only = nullptr) const
    {
        for (int index : chain) {
            const XmlElement& element = m_tree.elements[index];
            if (only && element.name != QLatin1String(only))
                continue;
            if (element.hasAttribute(QLatin1String(name)))
                return element.attribute(QLatin1String(name));
        }
        return fallback;
    }

    QGradientStops stops(const std::vector<int>& chain)
    {
        const qint64 maxStops = m_limits.limit(Limit::GradientStops);
        // SVG 1.1, gradients: the stops of the first gradient in the chain
        // that has any.
        for (int gradient : chain) {
            // Stops inherit (stop-color: inherit, currentColor) from where
            // the gradient stands in the document, not from the shape.
            const Style gradientStyle = styleOf(gradient);
            std::vector<std::pair<double, QColor>> list;
            for (const XmlChild& child : m_tree.elements[gradient].children) {
                if (child.element < 0 ||
                    m_tree.elements[child.element].name != QLatin1String("stop"))
                    continue;
                if (qint64(list.size()) >= maxStops) {
                    note(m_tree.elements[child.element].line,
                         QStringLiteral("a gradient has more than %1 stops; the rest are left out")
                             .arg(maxStops));
                    break;
                }
                const Style style = computeStyle(gradientStyle, child.element, Viewport());
                double offset = regionCoordinate(
                    m_tree.elements[child.element].attribute(QLatin1String("offset")), true, 1, 0);
                // Offsets are clamped to [0, 1] and never go back.
                offset = std::clamp(offset, list.empty() ? 0.0 : list.back().first, 1.0);
                QColor color = style.extra.stopColor;
                color.setAlphaF(color.alphaF() * style.extra.stopOpacity);
                list.emplace_back(offset, color);
            }
            if (list.empty())
                continue;
            // QGradient puts a stop at the offset of an earlier one before
            // it; equal offsets (a sharp edge) are drawn apart by a hair so
            // that the later colour stays after the earlier.
            constexpr double Hair = 1e-6;
            for (size_t i = 1; i < list.size(); ++i) {
                if (list[i].first <= list[i - 1].first)
                    list[i].first = list[i - 1].first + Hair;
            }
            for (size_t i = list.size(); i-- > 0;) {
                const double limit = i + 1 < list.size() ? list[i + 1].first - Hair : 1.0;
                list[i].first = std::min(list[i].first, limit);
            }
            QGradientStops result;
            result.reserve(int(list.size()));
            for (const auto& stop : list)
                result.append({std::clamp(stop.first, 0.0, 1.0), stop.second});
            return result;
        }
        return QGradientStops();
    }

    Gradient makeGradient(int element, const Viewport& viewport)
    {
        Gradient made;
        const std::vector<int> links = chain(element);
        const QGradientStops list = stops(links);
        if (list.isEmpty())
            return made;
        made.boundingBoxUnits =
            inherited(links, "gradientUnits", QStringLiteral("objectBoundingBox")).trimmed() !=
            QLatin1String("userSpaceOnUse");
        made.transform = readTransformList(inherited(links, "gradientTransform"));
        made.brush = QBrush(list.first().second);
        if (list.size() == 1)
            return made;
        const bool box = made.boundingBoxUnits;
        const bool linear = m_tree.elements[element].name == QLatin1String("linearGradient");
        const char* own = linear ? "linearGradient" : "radialGradient";
        const auto at = [&](const char* name, double reference, double fallback) {
            return regionCoordinate(inherited(links, name, QString(), own), box, reference,
                                    fallback);
        };
        std::unique_ptr<QGradient> gradient;
        if (linear) {
            const double x1 = at("x1", viewport.width, 0);
            const double y1 = at("y1", viewport.height, 0);
            const double x2 = at("x2", viewport.width, box ? 1 : viewport.width);
            const double y2 = at("y2", viewport.height, 0);
            gradient = std::make_unique<QLinearGradient>(x1, y1, x2, y2);
        } else {
            // 50% by default, of the box or of the viewport.
            const double cx = at("cx", viewport.width, box ? 0.5 : viewport.width / 2);
            const double cy = at("cy", viewport.height, box ? 0.5 : viewport.height / 2);
            const double r = at("r", viewport.diagonal(), box ? 0.5 : viewport.diagonal() / 2);
            if (!(r > 0)) {
                made.brush = QBrush(list.last().second);
                return made;
            }
            const double fx = at("fx", viewport.width, cx);
            const double fy = at("fy", viewport.height, cy);
            const double fr = std::max(at("fr", viewport.diagonal(), 0), 0.0);
            // SVG 2, 14.4.3: a focal circle outside the end circle is not
            // moved onto it (as SVG 1.1 did): the two make a cone, and
            // outside it the gradient paints nothing. QRadialGradient with a
            // focal radius is that two-circle gradient.
            gradient = std::make_unique<QRadialGradient>(QPointF(cx, cy), r, QPointF(fx, fy), fr);
        }
        gradient->setStops(list);
        // Each channel on its own, as rsvg-convert and browsers blend the
        // stops: a transparent stop keeps its colour (QGradient's default
        // blends premultiplied).
        gradient->setInterpolationMode(QGradient::ComponentInterpolation);
        const QString spread = inherited(links, "spreadMethod").trimmed();
        gradient->setSpread(spread == QLatin1String("reflect")  ? QGradient::ReflectSpread
                            : spread == QLatin1String("repeat") ? QGradient::RepeatSpread
                                                                : QGradient::PadSpread);
        gradient->setCoordinateMode(QGradient::LogicalMode);
        made.brush = QBrush(*gradient);
        return made;
    }

    // The brush of the gradient with the id for a box, at full opacity:
    // opacity is the painter's, so that one gradient serves every opacity
    // it is used with. nullopt (the paint's fallback then counts) for no
    // such gradient and for a bounding box without area in its units.
    std::optional<QBrush> gradientBrush(const QString& id, const QRectF& box,
                                        const Viewport& viewport)
    {
        const int element = m_ids.value(id, -1);
        if (element < 0 || !isGradient(m_tree.elements[element]))
            return std::nullopt;
        // Keyed by the viewport's exact bits, as the 17 digits were.
        GradientKey key{element, 0, 0};
        std::memcpy(&key.width, &viewport.width, sizeof key.width);
        std::memcpy(&key.height, &viewport.height, sizeof key.height);
        auto cached = m_gradients.find(key);
        if (cached == m_gradients.end()) {
            if (m_gradients.size() >= size_t(MaxCachedGradients))
                m_gradients.clear();
            cached = m_gradients.emplace(key, makeGradient(element, viewport)).first;
        }
        const Gradient& made = cached->second;
        if (!made.brush)
            return QBrush(Qt::NoBrush);
        // SVG 2, object bounding box units: a box without width or height
        // takes the fallback.
        if (made.boundingBoxUnits && !(box.width() > 0 && box.height() > 0))
            return std::nullopt;
        QBrush brush = *made.brush;
        brush.setTransform(made.boundingBoxUnits
                               ? made.transform *
                                     QTransform(box.width(), 0, 0, box.height(), box.x(), box.y())
                               : made.transform);
        return brush;
    }

    const XmlTree& m_tree;
    const DocumentOptions& m_options;
    const DocumentLimits m_limits;
    QStringList m_languages;
    std::vector<ElementInfo> m_infos;
    QVector<QPair<QStringView, QStringView>> m_attributeViews;
    QHash<QString, int> m_ids;
    StyleSheet m_sheet;
    qint64 m_sheetWork = 0;
    bool m_sheetApplied = true;
    std::map<QString, Counted> m_unsupported;
    Counted m_cycles;
    QVector<DocumentWarning> m_notes;
    std::vector<int> m_expanding;
    int m_useDepth = 0;
    // SVG 2, 13.2: the fill and stroke of the element whose marker or use
    // content is being made, for context-fill and context-stroke; none
    // elsewhere.
    std::optional<ContextPaint> m_contextPaint;
    QRectF m_markedBox; // the bounding box of the shape whose markers are made
    // How many times a context keyword named a gradient or pattern.
    mutable int m_contextServersNamed = 0;
    int m_depth = 0;
    qint64 m_nodesLeft = 0;
    qint64 m_useWorkLeft = 0;
    qint64 m_textLeft = 0;
    bool m_stopped = false;
    QTransform m_rootPlace;
    struct GradientKey
    {
        int element;
        quint64 width;
        quint64 height;
        bool operator<(const GradientKey& o) const
        {
            return std::tie(element, width, height) < std::tie(o.element, o.width, o.height);
        }
    };
    std::map<GradientKey, Gradient> m_gradients;
    QUrl m_base;
    int m_nesting = 0;
    Viewport m_rootViewport;
    QHash<int, Style> m_styles;
    // The documents that uses name elements of, by file; null for one
    // refused.
    struct External
    {
        XmlTree tree;
        std::unique_ptr<Resolver> resolver;
    };
    std::map<QString, std::unique_ptr<External>> m_externals;
    // The viewport of each <image> resolved, its bounding box (SVG 2, 8.10).
    QHash<int, QRectF> m_imageViewports;
    // The clipPath and mask elements being made, innermost last.
    std::vector<int> m_masking;
    bool m_inClip = false;
    // The pattern elements whose content is being made, innermost last.
    std::vector<int> m_patterns;
    QVector<Counted> m_problems;
    // The families of the document's @font-face rules (lower case), each
    // with the family Qt knows its font by.
    QHash<QString, QString> m_fontFaces;
    std::map<std::tuple<int, bool, double, double>, QSharedPointer<const TextPathGeometry>>
        m_textPaths;
};

} // namespace

#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
void COMSvgRead::Internal::setResolutionShortcutsForTest(bool on)
{
    shortcutsOn.store(on, std::memory_order_relaxed);
}
#endif

void COMSvgRead::Internal::resolveDocument(const XmlTree& tree, const DocumentOptions& options,
                                           const QUrl& base, DocumentData* document, int nesting)
{
    loadFontFolders(options.fontFolders());
    Resolver resolver(tree, options, base, nesting);
    resolver.resolve(document);
}

double COMSvgRead::Internal::regionCoordinate(const QString& text, bool boxUnits, double reference,
                                              double fallback)
{
    return regionCoordinate(text, boxUnits, reference, fallback, LengthContext().fontSize);
}

double COMSvgRead::Internal::regionCoordinate(const QString& text, bool boxUnits, double reference,
                                              double fallback, double fontSize)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    if (boxUnits) {
        if (trimmed.endsWith(QLatin1Char('%'))) {
            const auto number = readNumber(QStringView(trimmed).chopped(1));
            return number ? *number / 100 : fallback;
        }
        return readNumber(trimmed).value_or(fallback);
    }
    LengthContext context;
    context.reference = reference;
    context.fontSize = fontSize;
    return readLength(trimmed, context).value_or(fallback);
}

void COMSvgRead::Internal::addBoundingBox(const QVector<DocumentNode>& nodes,
                                          const QTransform& world, QRectF* box, bool* any,
                                          const std::function<bool(const DocumentNode&)>& keep)
{
    for (const DocumentNode& node : nodes) {
        QRectF part;
        switch (node.kind()) {
        case Kind::Group:
            addBoundingBox(node.children(), node.transform() * world, box, any, keep);
            continue;
        case Kind::Path:
            if (keep && !keep(node))
                continue;
            part = world.map(node.path()).boundingRect();
            break;
        case Kind::Text: {
            const QVector<DocumentNode> runs = node.children();
            for (const DocumentNode& run : runs) {
                QRectF glyphs = world.map(run.outline()).boundingRect();
                part = part.isNull() ? glyphs : part.united(glyphs);
            }
            break;
        }
        case Kind::Image:
            part = world.mapRect(QRectF(QPointF(0, 0), QSizeF(node.image().size())));
            break;
        default:
            continue;
        }
        if (!*any) {
            *box = part;
            *any = true;
            continue;
        }
        const double left = std::min(box->left(), part.left());
        const double top = std::min(box->top(), part.top());
        const double right = std::max(box->right(), part.right());
        const double bottom = std::max(box->bottom(), part.bottom());
        *box = QRectF(left, top, right - left, bottom - top);
    }
}
