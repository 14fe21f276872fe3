// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgwritedocument.h"

#include "../document/svgdocument.h"
#include "../document/svgdocument_p.h"
#include "../document/svgfilter_p.h"
#include "../document/svgpainter.h"
#include "../read/svgreadgeometry.h"
#include "../read/svgreadpresentation.h"
#include "../read/svgreadstyle.h"
#include "svgwritepng_p.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

using COMSvgRead::Document;
using COMSvgRead::DocumentNode;
using NodeKind = COMSvgRead::DocumentNode::Kind;

namespace COMSvgWrite {

class DocumentWriteOptionsData : public QSharedData
{
public:
    WriteOptions values;
    DocumentWriteOptions::TextForm textForm = DocumentWriteOptions::TextForm::Text;
    bool keepIds = false;
    DocumentWriteOptions::Profile profile = DocumentWriteOptions::Profile::Plain;
    double rasterScale = 2;
    COMSvgRead::DocumentLimits rasterLimits;
};

class DocumentWriteResultData : public QSharedData
{
public:
    DocumentWriteResult::Status status = DocumentWriteResult::Status::Ok;
    QString message;
    int line = 0;

    static void set(DocumentWriteResult* result, DocumentWriteResult::Status status,
                    const QString& message, int line)
    {
        if (!result)
            return;
        result->d->status = status;
        result->d->message = message;
        result->d->line = line;
    }
};

} // namespace COMSvgWrite

using namespace COMSvgWrite;

DocumentWriteOptions::DocumentWriteOptions() : d(new DocumentWriteOptionsData) {}
DocumentWriteOptions::DocumentWriteOptions(const DocumentWriteOptions& other) = default;
DocumentWriteOptions::DocumentWriteOptions(DocumentWriteOptions&& other) noexcept = default;
DocumentWriteOptions& DocumentWriteOptions::operator=(const DocumentWriteOptions& other) = default;
DocumentWriteOptions&
DocumentWriteOptions::operator=(DocumentWriteOptions&& other) noexcept = default;
DocumentWriteOptions::~DocumentWriteOptions() = default;

WriteOptions DocumentWriteOptions::valueOptions() const
{
    return d->values;
}

void DocumentWriteOptions::setValueOptions(const WriteOptions& options)
{
    d->values = options;
}

DocumentWriteOptions::TextForm DocumentWriteOptions::textForm() const
{
    return d->textForm;
}

void DocumentWriteOptions::setTextForm(TextForm form)
{
    d->textForm = form;
}

bool DocumentWriteOptions::keepsIds() const
{
    return d->keepIds;
}

void DocumentWriteOptions::setKeepIds(bool keep)
{
    d->keepIds = keep;
}

DocumentWriteOptions::Profile DocumentWriteOptions::profile() const
{
    return d->profile;
}

void DocumentWriteOptions::setProfile(Profile profile)
{
    d->profile = profile;
}

double DocumentWriteOptions::rasterScale() const
{
    return d->rasterScale;
}

void DocumentWriteOptions::setRasterScale(double scale)
{
    d->rasterScale = std::isfinite(scale) ? qBound(1.0, scale, 16.0) : 1.0;
}

COMSvgRead::DocumentLimits DocumentWriteOptions::rasterLimits() const
{
    return d->rasterLimits;
}

void DocumentWriteOptions::setRasterLimits(const COMSvgRead::DocumentLimits& limits)
{
    d->rasterLimits = limits;
}

DocumentWriteResult::DocumentWriteResult() : d(new DocumentWriteResultData) {}
DocumentWriteResult::DocumentWriteResult(const DocumentWriteResult& other) = default;
DocumentWriteResult::DocumentWriteResult(DocumentWriteResult&& other) noexcept = default;
DocumentWriteResult& DocumentWriteResult::operator=(const DocumentWriteResult& other) = default;
DocumentWriteResult& DocumentWriteResult::operator=(DocumentWriteResult&& other) noexcept = default;
DocumentWriteResult::~DocumentWriteResult() = default;

DocumentWriteResult::Status DocumentWriteResult::status() const
{
    return d->status;
}

QString DocumentWriteResult::errorString() const
{
    return d->message;
}

int DocumentWriteResult::line() const
{
    return d->line;
}

namespace {

const QString SvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString XlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");
// The id of a defs element until it has its own. It is the element's first
// attribute: text inside a mask may hold the same characters later on.
const QString Placeholder = QStringLiteral("@id@");

// Why a node cannot be written; thrown out of the walk, which writes into a
// buffer that is then dropped.
struct Refusal
{
    DocumentWriteResult::Status status;
    QString message;
    int line;
};

const char* blendName(DocumentNode::BlendMode mode)
{
    using B = DocumentNode::BlendMode;
    switch (mode) {
    case B::Normal:
        return "normal";
    case B::Multiply:
        return "multiply";
    case B::Screen:
        return "screen";
    case B::Overlay:
        return "overlay";
    case B::Darken:
        return "darken";
    case B::Lighten:
        return "lighten";
    case B::ColorDodge:
        return "color-dodge";
    case B::ColorBurn:
        return "color-burn";
    case B::HardLight:
        return "hard-light";
    case B::SoftLight:
        return "soft-light";
    case B::Difference:
        return "difference";
    case B::Exclusion:
        return "exclusion";
    case B::Hue:
        return "hue";
    case B::Saturation:
        return "saturation";
    case B::Color:
        return "color";
    case B::Luminosity:
        return "luminosity";
    }
    return "normal";
}

// The CSS weight that makeFont() turns into the font's Qt weight, a multiple
// of 100 where one gives it.
int cssWeight(const QFont& font)
{
    const int qt = int(font.weight());
    for (int w = 100; w <= 900; w += 100)
        if (COMSvgRead::cssWeightToQt(w) == qt)
            return w;
    for (int w = 1; w <= 1000; ++w)
        if (COMSvgRead::cssWeightToQt(w) == qt)
            return w;
    return 400;
}

// The reader makes the right and bottom edges of a rectangle as x + width:
// the width is the one that gives this edge back, where one does.
double span(double from, double to)
{
    double width = to - from;
    for (int step = 0; step < 4 && from + width != to; ++step)
        width = std::nextafter(width, from + width < to ? HUGE_VAL : -HUGE_VAL);
    return width;
}

// The rectangle that @p path outlines as QPainterPath::addRect() makes one,
// its far edges within a rounding of x + width where no width gives them
// back exactly; none for another shape.
std::optional<QRectF> rectangleOf(const QPainterPath& path)
{
    if (path.elementCount() != 5 || !path.elementAt(0).isMoveTo())
        return std::nullopt;
    QPointF p[5];
    for (int i = 0; i < 5; ++i) {
        p[i] = path.elementAt(i);
        if (i > 0 && !path.elementAt(i).isLineTo())
            return std::nullopt;
    }
    // Either way round from the first corner, back to it.
    const bool across = p[1].y() == p[0].y() && p[2].x() == p[1].x() && p[3].y() == p[2].y() &&
                        p[3].x() == p[0].x();
    const bool down = p[1].x() == p[0].x() && p[2].y() == p[1].y() && p[3].x() == p[2].x() &&
                      p[3].y() == p[0].y();
    if (!(across || down) || p[4] != p[0])
        return std::nullopt;
    const double left = std::min(p[0].x(), p[2].x());
    const double right = std::max(p[0].x(), p[2].x());
    const double top = std::min(p[0].y(), p[2].y());
    const double bottom = std::max(p[0].y(), p[2].y());
    return QRectF(left, top, span(left, right), span(top, bottom));
}

class Writer
{
public:
    explicit Writer(const DocumentWriteOptions& options)
        : m_options(options), m_values(options.valueOptions()),
          m_qt(options.profile() == DocumentWriteOptions::Profile::QtSvg)
    {
        // QtSvg reads no `style`-only property.
        if (m_qt)
            m_values.setStyleSyntax(WriteOptions::StyleSyntax::PresentationAttributes);
    }

    QByteArray write(const Document& document);

private:
    // The body is written first into its own buffer, gathering the defs that
    // go before it.
    void node(const DocumentNode& n, QXmlStreamWriter& out);
    void group(const DocumentNode& n, QXmlStreamWriter& out);
    QString pattern(const DocumentNode& pattern);
    QString filter(const DocumentNode& filter, const DocumentNode& group);
    void floodColor(const DocumentNode& p, QXmlStreamWriter& out);
    void lighting(const DocumentNode& p, QXmlStreamWriter& out);
    void transferFunctions(const DocumentNode& p, QXmlStreamWriter& out);
    void convolveMatrix(const DocumentNode& p, QXmlStreamWriter& out);
    void filterImage(const DocumentNode& p, QXmlStreamWriter& out);
    void paintServers(const DocumentNode& n, COMSvgRead::ComputedStyle* style);
    std::optional<std::pair<QXmlStreamAttributes, QXmlStreamAttributes>>
    filterPaint(const DocumentNode& filter);
    void shape(const DocumentNode& n, const QPainterPath& path, QXmlStreamWriter& out,
               const QString& id);
    void textRun(const DocumentNode& run, QXmlStreamWriter& out,
                 const QXmlStreamAttributes& extra = {});
    void runStyle(const DocumentNode& run, QXmlStreamWriter& out);
    int anchoredChunk(const QVector<DocumentNode>& runs, int first, QXmlStreamWriter& out);
    void image(const DocumentNode& n, QXmlStreamWriter& out);
    void picture(const QImage& picture, const QTransform& place, const DocumentNode& n,
                 QXmlStreamWriter& out);
    // The QtSvg profile.
    void qtGroup(const DocumentNode& n, QXmlStreamWriter& out);
    void qtShape(const DocumentNode& n, const QPainterPath& path, QXmlStreamWriter& out);
    void raster(const DocumentNode& n, QXmlStreamWriter& out);
    QString clipPath(const DocumentNode& clip, const QTransform& into);
    QString clipOutline(const QPainterPath& outline, const DocumentNode& n);
    void clipContent(const DocumentNode& n, const QTransform& world, const DocumentNode& clip,
                     const QTransform& sinceClip, QXmlStreamWriter& out);
    QString mask(const DocumentNode& mask);
    QString keptId(const DocumentNode& n);
    void stroke(const DocumentNode& n, COMSvgRead::ComputedStyle* style);
    void collectIds(const DocumentNode& n);
    COMSvgRead::Paint paint(const QBrush& brush, const DocumentNode& n);
    QString gradient(const QBrush& brush, const DocumentNode& n);
    QString shared(QHash<QString, QString>* ids, const QString& element, const char* prefix);

    QString number(double v, const DocumentNode& n) const
    {
        const QString text = writeNumber(v, m_values);
        if (text.isNull())
            refuse(n, QStringLiteral("a number that is not finite"));
        return text;
    }
    // The shortest opacity that QColor::setAlphaF() turns into the colour's
    // own 16-bit alpha: the tree holds a colour's opacity so.
    QString alpha(const QColor& color, const DocumentNode& n) const
    {
        for (int digits = 1; digits < 6; ++digits) {
            const double scale = std::pow(10.0, digits);
            const double v = std::round(color.alphaF() * scale) / scale;
            QColor back = color;
            back.setAlphaF(v);
            if (back.rgba64().alpha() == color.rgba64().alpha())
                return number(v, n);
        }
        return number(color.alphaF(), n);
    }
    QString transform(const QTransform& t, const DocumentNode& n) const
    {
        const QString text = writeTransform(t, m_values);
        if (text.isNull())
            refuse(n, t.isAffine() ? QStringLiteral("a transform that is not finite")
                                   : QStringLiteral("a perspective transform"));
        return text;
    }
    QString pathData(const QPainterPath& path, const DocumentNode& n) const
    {
        const QString text = writePathData(path, m_values);
        if (text.isNull())
            refuse(n, QStringLiteral("a path coordinate that is not finite or too large"));
        return text;
    }
    [[noreturn]] static void
    refuse(const DocumentNode& n, const QString& what,
           DocumentWriteResult::Status status = DocumentWriteResult::Status::Unexpressible)
    {
        throw Refusal{status, what, n.line()};
    }

    DocumentWriteOptions m_options;
    WriteOptions m_values;
    // The text of each defs element (with a placeholder id) to its id.
    QHash<QString, QString> m_gradients;
    QHash<QString, QString> m_clips;
    QHash<QString, QString> m_masks;
    QHash<QString, QString> m_patterns;
    QHash<QString, QString> m_filters;
    QHash<QString, QString> m_images; // the content of feImage
    QString m_defs;
    int m_nextId = 0;
    QSet<QString> m_ids;     // the node ids of the tree, which generated ones avoid
    QSet<QString> m_written; // the node ids written
    // Inside a mask, which is written once for all the groups it masks.
    int m_inDefs = 0;
    bool m_xlink = false;
    // The QtSvg profile: from the current user space to the pixels of the
    // document at its own size, and the clip flattened so far, in the
    // current user space.
    bool m_qt = false;
    QTransform m_world;
    std::optional<QPainterPath> m_clip;
    QSizeF m_size;
};

bool fills(const DocumentNode& n)
{
    return n.brush().style() != Qt::NoBrush || !n.fillPattern().isNull();
}

bool strokes(const DocumentNode& n)
{
    return n.pen().style() != Qt::NoPen &&
           (n.pen().brush().style() != Qt::NoBrush || !n.strokePattern().isNull());
}

// How many paints the node lays on each other, up to two: QtSvg gives a
// group's opacity to each of them, which is the group's layer only for one.
int paints(const DocumentNode& n)
{
    switch (n.kind()) {
    case NodeKind::Path:
        return int(fills(n)) + int(strokes(n));
    case NodeKind::Image:
        return 1;
    case NodeKind::Text:
    case NodeKind::Group: {
        int count = 0;
        const auto childrenList = n.children();
        for (const DocumentNode& child : childrenList) {
            count += child.kind() == NodeKind::TextRun ? int(fills(child)) + int(strokes(child))
                                                       : paints(child);
            if (count > 1)
                return count;
        }
        return count;
    }
    default:
        return 0;
    }
}

// A copy of a shape's node with another outline and paints.
DocumentNode variant(const DocumentNode& n, const QPainterPath& path, const QBrush& brush,
                     double opacity, const DocumentNode& pattern)
{
    auto* data = new COMSvgRead::DocumentNodeData(*COMSvgRead::DocumentNodeData::of(n));
    data->kind = NodeKind::Path;
    data->path = path;
    data->brush = brush;
    data->fillOpacity = opacity;
    data->fillPattern = pattern;
    data->pen = QPen(Qt::NoPen);
    data->strokePattern = DocumentNode();
    data->paintOrder = DocumentNode::PaintOrder::FillStroke;
    return COMSvgRead::DocumentNodeData::wrap(data);
}

// A paint that QtSvg reads otherwise: a radial gradient's focal radius
// (SVG 2's fr) is not read.
bool unreadPaint(const QBrush& brush)
{
    return brush.style() == Qt::RadialGradientPattern &&
           static_cast<const QRadialGradient*>(brush.gradient())->focalRadius() > 0;
}

bool unreadPaints(const DocumentNode& n)
{
    return unreadPaint(n.brush()) || (n.pen().style() != Qt::NoPen && unreadPaint(n.pen().brush()));
}

// A turned run of more than one character (sideways in vertical text)
// turns as a whole, where `rotate` would turn each glyph about its own
// place.
bool turnsWhole(const DocumentNode& run)
{
    int characters = 0;
    const QString text = run.text();
    for (int i = 0; i < text.size(); ++i) {
        const ushort code = text.at(i).unicode();
        const bool mark = code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E);
        characters += !mark && !text.at(i).isLowSurrogate();
    }
    return characters > 1;
}

// A run bent along a path, or upright glyphs with their lines in vertical
// text, have no text form: the outline stands for them.
bool stretched(const DocumentNode& run)
{
    return !COMSvgRead::DocumentNodeData::of(run)->warped.isEmpty();
}

// A text run that QtSvg lays out as the tree does: at its start, one
// rotation for all, no spacing, decoration or small caps.
bool plainRun(const DocumentNode& run)
{
    if (stretched(run))
        return false;
    const QFont font = run.font();
    return !unreadPaints(run) && run.rotation() == 0 && font.letterSpacing() == 0 &&
           font.wordSpacing() == 0 && !font.underline() && !font.overline() && !font.strikeOut() &&
           font.capitalization() != QFont::SmallCaps && run.fillPattern().isNull() &&
           run.strokePattern().isNull() && !run.pen().isCosmetic();
}

// A node's id once: the instances of a `use` share their element's.
QString Writer::keptId(const DocumentNode& n)
{
    if (!m_options.keepsIds() || m_inDefs > 0 || n.id().isEmpty() || m_written.contains(n.id()))
        return QString();
    m_written.insert(n.id());
    return n.id();
}

void Writer::collectIds(const DocumentNode& n)
{
    if (!n.id().isEmpty())
        m_ids.insert(n.id());
    const auto childrenList = n.children();
    for (const DocumentNode& child : childrenList)
        collectIds(child);
}

QString Writer::shared(QHash<QString, QString>* ids, const QString& element, const char* prefix)
{
    const auto found = ids->constFind(element);
    if (found != ids->constEnd())
        return found.value();
    QString id;
    do {
        id = QLatin1String(prefix) + QString::number(m_nextId++, 36);
    } while (m_ids.contains(id));
    ids->insert(element, id);
    QString text = element;
    text.replace(text.indexOf(Placeholder), Placeholder.size(), id);
    m_defs += text;
    return id;
}

QString Writer::gradient(const QBrush& brush, const DocumentNode& n)
{
    const QGradient* g = brush.gradient();
    QString element;
    QXmlStreamWriter out(&element);
    const bool linear = g->type() == QGradient::LinearGradient;
    out.writeStartElement(linear ? QStringLiteral("linearGradient")
                                 : QStringLiteral("radialGradient"));
    out.writeAttribute(QStringLiteral("id"), Placeholder);
    out.writeAttribute(QStringLiteral("gradientUnits"), QStringLiteral("userSpaceOnUse"));
    // QSvgRenderer draws a radial gradient of small coordinates under a large
    // gradientTransform (bounding-box units, as the tree holds them) with a
    // band out of place: for it the transform's scale goes into the
    // coordinates, p·s·(S(1/s)·T) = p·T.
    QTransform placement = brush.transform();
    double scale = 1;
    if (m_qt && !linear) {
        const double s = std::sqrt(std::abs(placement.determinant()));
        if (std::isfinite(s) && s > 0 && std::isfinite(1 / s)) {
            scale = s;
            placement = QTransform::fromScale(1 / s, 1 / s) * placement;
        }
    }
    if (linear) {
        const auto* l = static_cast<const QLinearGradient*>(g);
        const std::pair<const char*, double> values[] = {{"x1", l->start().x()},
                                                         {"y1", l->start().y()},
                                                         {"x2", l->finalStop().x()},
                                                         {"y2", l->finalStop().y()}};
        for (const auto& [name, v] : values)
            out.writeAttribute(QLatin1String(name), number(v, n));
    } else {
        const auto* r = static_cast<const QRadialGradient*>(g);
        out.writeAttribute(QStringLiteral("cx"), number(r->center().x() * scale, n));
        out.writeAttribute(QStringLiteral("cy"), number(r->center().y() * scale, n));
        out.writeAttribute(QStringLiteral("r"), number(r->centerRadius() * scale, n));
        if (r->focalPoint() != r->center()) {
            out.writeAttribute(QStringLiteral("fx"), number(r->focalPoint().x() * scale, n));
            out.writeAttribute(QStringLiteral("fy"), number(r->focalPoint().y() * scale, n));
        }
        if (r->focalRadius() > 0)
            out.writeAttribute(QStringLiteral("fr"), number(r->focalRadius() * scale, n));
    }
    if (!placement.isIdentity())
        out.writeAttribute(QStringLiteral("gradientTransform"), transform(placement, n));
    if (g->spread() == QGradient::ReflectSpread)
        out.writeAttribute(QStringLiteral("spreadMethod"), QStringLiteral("reflect"));
    else if (g->spread() == QGradient::RepeatSpread)
        out.writeAttribute(QStringLiteral("spreadMethod"), QStringLiteral("repeat"));
    const auto stopsList = g->stops();
    for (const QGradientStop& stop : stopsList) {
        out.writeEmptyElement(QStringLiteral("stop"));
        if (stop.first != 0)
            out.writeAttribute(QStringLiteral("offset"), number(stop.first, n));
        QColor opaque = stop.second;
        opaque.setAlpha(255);
        const QString color = writeColor(opaque, m_values);
        if (color.isNull())
            refuse(n, QStringLiteral("an invalid gradient stop colour"));
        if (color != QLatin1String("#000"))
            out.writeAttribute(QStringLiteral("stop-color"), color);
        if (stop.second.alpha() != 255)
            out.writeAttribute(QStringLiteral("stop-opacity"), alpha(stop.second, n));
    }
    out.writeEndElement();
    return shared(&m_gradients, element, "g");
}

COMSvgRead::Paint Writer::paint(const QBrush& brush, const DocumentNode& n)
{
    switch (brush.style()) {
    case Qt::NoBrush:
        return COMSvgRead::Paint::none();
    case Qt::SolidPattern:
        return COMSvgRead::Paint::fromColor(brush.color());
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern: {
        if (brush.gradient()->coordinateMode() != QGradient::LogicalMode)
            refuse(n, QStringLiteral("a gradient in other units than the user space"));
        COMSvgRead::Paint p;
        p.kind = COMSvgRead::Paint::Kind::Url;
        p.url = gradient(brush, n);
        return p;
    }
    default:
        refuse(n, QStringLiteral("a brush of a kind SVG has no paint for"));
    }
}

void Writer::stroke(const DocumentNode& n, COMSvgRead::ComputedStyle* style)
{
    const QPen pen = n.pen();
    if (pen.style() == Qt::NoPen)
        return;
    style->stroke = paint(pen.brush(), n);
    const double width = pen.widthF();
    style->strokeWidth = width;
    style->lineCap = pen.capStyle();
    style->lineJoin = pen.joinStyle();
    style->miterLimit = pen.miterLimit();
    if (pen.style() != Qt::SolidLine) {
        // SVG's dashes are px; Qt's are multiples of max(width, 1), the unit
        // of its dash stroker.
        const double unit = std::max(width, 1.0);
        style->dashArray.none = false;
        const auto dashPatternList = pen.dashPattern();
        for (const qreal dash : dashPatternList)
            style->dashArray.lengths << dash * unit;
        style->dashOffset = pen.dashOffset() * unit;
    }
    style->strokeOpacity = n.strokeOpacity();
}

// A fill or stroke that paints with a pattern: the tree's brush is then
// Qt::NoBrush, and the pattern (made for this shape) is the paint.
void Writer::paintServers(const DocumentNode& n, COMSvgRead::ComputedStyle* style)
{
    const auto url = [this](const DocumentNode& p) {
        COMSvgRead::Paint paint;
        paint.kind = COMSvgRead::Paint::Kind::Url;
        paint.url = pattern(p);
        return paint;
    };
    if (!n.fillPattern().isNull())
        style->fill = url(n.fillPattern());
    if (!n.strokePattern().isNull() && n.pen().style() != Qt::NoPen)
        style->stroke = url(n.strokePattern());
}

// A pattern in the user space of the shape it paints: its tile there, with
// the tree's transform as patternTransform; the content's own placement
// (view box or box units, and the tile's origin) on a group inside.
QString Writer::pattern(const DocumentNode& pattern)
{
    const QRectF tile = pattern.patternTile();
    QString element;
    QXmlStreamWriter out(&element);
    out.writeStartElement(QStringLiteral("pattern"));
    out.writeAttribute(QStringLiteral("id"), Placeholder);
    out.writeAttribute(QStringLiteral("patternUnits"), QStringLiteral("userSpaceOnUse"));
    if (tile.x() != 0)
        out.writeAttribute(QStringLiteral("x"), number(tile.x(), pattern));
    if (tile.y() != 0)
        out.writeAttribute(QStringLiteral("y"), number(tile.y(), pattern));
    out.writeAttribute(QStringLiteral("width"), number(tile.width(), pattern));
    out.writeAttribute(QStringLiteral("height"), number(tile.height(), pattern));
    if (!pattern.transform().isIdentity())
        out.writeAttribute(QStringLiteral("patternTransform"),
                           transform(pattern.transform(), pattern));
    // Without a view box the content's origin is the tile's (SVG 1.1,
    // 13.3): the group undoes that where the tree holds another placement.
    const QTransform origin = QTransform::fromTranslate(tile.x(), tile.y());
    const QTransform content = pattern.contentTransform();
    const bool placed = content != origin;
    if (placed) {
        out.writeStartElement(QStringLiteral("g"));
        out.writeAttribute(
            QStringLiteral("transform"),
            transform(content * QTransform::fromTranslate(-tile.x(), -tile.y()), pattern));
    }
    ++m_inDefs;
    const auto childrenList = pattern.children();
    for (const DocumentNode& child : childrenList)
        node(child, out);
    --m_inDefs;
    if (placed)
        out.writeEndElement();
    out.writeEndElement();
    return shared(&m_patterns, element, "p");
}

// QRectF's operator== is fuzzy in Qt 5.
bool sameRect(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// A filter as the tree holds it: its region and each primitive's subregion
// in the user space of the group's children (filterUnits and
// primitiveUnits userSpaceOnUse), each input named by a result where it is
// not the previous one.
QString Writer::filter(const DocumentNode& filter, const DocumentNode& group)
{
    using P = DocumentNode::FilterPrimitive;
    const QVector<DocumentNode> primitives = filter.children();
    for (const DocumentNode& primitive : primitives) {
        if (primitive.kind() != NodeKind::FilterPrimitive)
            refuse(primitive, QStringLiteral("a node of a kind a filter cannot hold"),
                   DocumentWriteResult::Status::Unsupported);
    }
    // The results read out of order take a name.
    QSet<int> named;
    for (int i = 0; i < primitives.size(); ++i) {
        const QVector<int> inputs = primitives[i].filterInputs();
        for (int k = 0; k < inputs.size(); ++k) {
            const int in = inputs[k];
            if (in >= i)
                refuse(primitives[i], QStringLiteral("a filter input that is no earlier result"),
                       DocumentWriteResult::Status::Unsupported);
            const bool implied = k == 0 && primitives[i].filterPrimitive() != P::Merge &&
                                 in == (i == 0 ? int(DocumentNode::SourceGraphic) : i - 1);
            if (in >= 0 && !implied)
                named.insert(in);
        }
    }
    const auto sourceName = [](int in) {
        switch (in) {
        case DocumentNode::SourceGraphic:
            return QStringLiteral("SourceGraphic");
        case DocumentNode::SourceAlpha:
            return QStringLiteral("SourceAlpha");
        case DocumentNode::BackgroundAlpha:
            return QStringLiteral("BackgroundAlpha");
        case DocumentNode::FillPaint:
            return QStringLiteral("FillPaint");
        case DocumentNode::StrokePaint:
            return QStringLiteral("StrokePaint");
        default:
            // Transparent black here, as the tree holds it.
            return QStringLiteral("BackgroundImage");
        }
    };
    const auto inputName = [&](int in) {
        return in >= 0 ? QStringLiteral("r") + QString::number(in) : sourceName(in);
    };
    const QRectF region = filter.filterRegion();
    // Filter Effects 1, 9.4: the default subregion is the union of the
    // inputs' subregions, or the region when an input is no primitive (and
    // for feTile, whose input is what it repeats).
    const auto defaultSubregion = [&](int i) {
        const DocumentNode& p = primitives[i];
        const QVector<int> inputs = p.filterInputs();
        QRectF fallback;
        bool own = inputs.isEmpty() || p.filterPrimitive() == P::Tile;
        for (const int in : inputs) {
            if (in < 0) {
                own = true;
                break;
            }
            const QRectF other = primitives[in].filterRegion();
            fallback = fallback.isNull() ? other : fallback.united(other);
        }
        return own || fallback.isNull() ? region : fallback;
    };
    const bool allSrgb = std::none_of(primitives.cbegin(), primitives.cend(),
                                      [](const DocumentNode& p) { return p.filtersInLinearRgb(); });

    // Noise in bounding-box units is evaluated in the box's unit square,
    // which no user-space noise reproduces: such a filter is written with
    // primitiveUnits objectBoundingBox when the written group gives the
    // reader the same box and nothing else in the filter is scaled by it.
    const auto boxNoise = [](const DocumentNode& p) {
        return p.filterPrimitive() == P::Turbulence && p.filterValues().size() == 10;
    };
    const auto noise = std::find_if(primitives.cbegin(), primitives.cend(), boxNoise);
    const bool boxUnits = noise != primitives.cend();
    if (boxUnits) {
        const QVector<double> values = noise->filterValues();
        const QRectF box(values[6], values[7], values[8], values[9]);
        QRectF taken;
        bool any = false;
        // The box the reader takes for the written group, which leaves a
        // shape that paints nothing out of it.
        COMSvgRead::Internal::addBoundingBox(
            group.children(), QTransform(), &taken, &any,
            [](const DocumentNode& node) { return fills(node) || strokes(node); });
        if (!any || !sameRect(taken, box))
            refuse(*noise,
                   QStringLiteral("noise in bounding-box units of a box the written "
                                  "group does not give"),
                   DocumentWriteResult::Status::Unsupported);
        for (int i = 0; i < primitives.size(); ++i) {
            const DocumentNode& p = primitives[i];
            bool unscaled = false;
            switch (p.filterPrimitive()) {
            case P::Turbulence:
                unscaled = boxNoise(p) && p.filterValues().mid(6) == values.mid(6);
                break;
            case P::Flood:
            case P::ColorMatrix:
            case P::Composite:
            case P::Merge:
            case P::Blend:
            case P::ComponentTransfer:
                unscaled = true;
                break;
            default:
                break;
            }
            // Only a subregion left to its default is not scaled either.
            if (!unscaled || !sameRect(p.filterRegion(), defaultSubregion(i)))
                refuse(p,
                       QStringLiteral("noise in bounding-box units with a primitive or "
                                      "subregion that the box would scale"),
                       DocumentWriteResult::Status::Unsupported);
        }
    }

    QString element;
    QXmlStreamWriter out(&element);
    out.writeStartElement(QStringLiteral("filter"));
    out.writeAttribute(QStringLiteral("id"), Placeholder);
    out.writeAttribute(QStringLiteral("filterUnits"), QStringLiteral("userSpaceOnUse"));
    if (boxUnits)
        out.writeAttribute(QStringLiteral("primitiveUnits"), QStringLiteral("objectBoundingBox"));
    const std::pair<const char*, double> edges[] = {{"x", region.x()},
                                                    {"y", region.y()},
                                                    {"width", region.width()},
                                                    {"height", region.height()}};
    for (const auto& [name, v] : edges)
        out.writeAttribute(QLatin1String(name), number(v, filter));
    // The initial value is linearRGB.
    if (allSrgb)
        out.writeAttribute(QStringLiteral("color-interpolation-filters"), QStringLiteral("sRGB"));
    for (int i = 0; i < primitives.size(); ++i) {
        const DocumentNode& p = primitives[i];
        const QVector<int> inputs = p.filterInputs();
        const QVector<double> values = p.filterValues();
        out.writeStartElement(COMSvgRead::Internal::filterPrimitiveName(p.filterPrimitive()));
        const QRectF fallback = defaultSubregion(i);
        const QRectF sub = p.filterRegion();
        const std::tuple<const char*, double, double> parts[] = {
            {"x", sub.x(), fallback.x()},
            {"y", sub.y(), fallback.y()},
            {"width", sub.width(), fallback.width()},
            {"height", sub.height(), fallback.height()}};
        for (const auto& [name, v, implied] : parts) {
            if (v != implied)
                out.writeAttribute(QLatin1String(name), number(v, p));
        }
        if (named.contains(i))
            out.writeAttribute(QStringLiteral("result"), inputName(i));
        if (!allSrgb && !p.filtersInLinearRgb())
            out.writeAttribute(QStringLiteral("color-interpolation-filters"),
                               QStringLiteral("sRGB"));
        const auto writeInputs = [&] {
            for (int k = 0; k < inputs.size() && k < 2; ++k) {
                const int in = inputs[k];
                if (k == 0 && in == (i == 0 ? int(DocumentNode::SourceGraphic) : i - 1))
                    continue;
                out.writeAttribute(QLatin1String(k == 0 ? "in" : "in2"), inputName(in));
            }
        };
        const auto pair = [&](const char* x, const char* y) {
            if (values.value(0) != 0)
                out.writeAttribute(QLatin1String(x), number(values.value(0), p));
            if (values.value(1) != 0)
                out.writeAttribute(QLatin1String(y), number(values.value(1), p));
        };
        switch (p.filterPrimitive()) {
        case P::GaussianBlur:
            writeInputs();
            out.writeAttribute(QStringLiteral("stdDeviation"),
                               values.value(0) == values.value(1)
                                   ? number(values.value(0), p)
                                   : number(values.value(0), p) + QLatin1Char(' ') +
                                         number(values.value(1), p));
            break;
        case P::Offset:
            writeInputs();
            pair("dx", "dy");
            break;
        case P::Flood:
            floodColor(p, out);
            break;
        case P::ColorMatrix: {
            writeInputs();
            if (values.size() != 20)
                refuse(p, QStringLiteral("a colour matrix of other than 20 numbers"),
                       DocumentWriteResult::Status::Unsupported);
            const QString text = writeNumberList(values, m_values);
            if (text.isNull())
                refuse(p, QStringLiteral("a number that is not finite"));
            out.writeAttribute(QStringLiteral("values"), text);
            break;
        }
        case P::Composite: {
            writeInputs();
            const auto op = p.compositeOperator();
            if (op != DocumentNode::CompositeOperator::Over)
                out.writeAttribute(QStringLiteral("operator"),
                                   COMSvgRead::Internal::compositeOperatorName(op));
            if (op == DocumentNode::CompositeOperator::Arithmetic) {
                const char* const names[] = {"k1", "k2", "k3", "k4"};
                for (int k = 0; k < 4; ++k) {
                    if (values.value(k) != 0)
                        out.writeAttribute(QLatin1String(names[k]), number(values.value(k), p));
                }
            }
            break;
        }
        case P::Merge:
            for (const int in : inputs) {
                out.writeEmptyElement(QStringLiteral("feMergeNode"));
                out.writeAttribute(QStringLiteral("in"), inputName(in));
            }
            break;
        case P::Blend:
            writeInputs();
            if (p.blendMode() != DocumentNode::BlendMode::Normal)
                out.writeAttribute(QStringLiteral("mode"), QLatin1String(blendName(p.blendMode())));
            break;
        case P::Turbulence: {
            // The box's numbers are the reader's, as checked above.
            if (values.size() != (boxUnits ? 10 : 6))
                refuse(p, QStringLiteral("noise in bounding-box units beside noise in user space"),
                       DocumentWriteResult::Status::Unsupported);
            if (values[0] != 0 || values[1] != 0)
                out.writeAttribute(QStringLiteral("baseFrequency"), values[0] == values[1]
                                                                        ? number(values[0], p)
                                                                        : number(values[0], p) +
                                                                              QLatin1Char(' ') +
                                                                              number(values[1], p));
            if (values[2] != 1)
                out.writeAttribute(QStringLiteral("numOctaves"), number(values[2], p));
            if (values[3] != 0)
                out.writeAttribute(QStringLiteral("seed"), number(values[3], p));
            if (values[4] != 0)
                out.writeAttribute(QStringLiteral("type"), QStringLiteral("fractalNoise"));
            if (values[5] != 0)
                out.writeAttribute(QStringLiteral("stitchTiles"), QStringLiteral("stitch"));
            break;
        }
        case P::DiffuseLighting:
        case P::SpecularLighting:
            writeInputs();
            lighting(p, out);
            break;
        case P::ComponentTransfer:
            writeInputs();
            transferFunctions(p, out);
            break;
        case P::Morphology:
            writeInputs();
            if (values.size() != 3)
                refuse(p, QStringLiteral("a morphology of other than 3 numbers"),
                       DocumentWriteResult::Status::Unsupported);
            if (values[0] != 0)
                out.writeAttribute(QStringLiteral("operator"), QStringLiteral("dilate"));
            if (values[1] != 0 || values[2] != 0)
                out.writeAttribute(QStringLiteral("radius"), values[1] == values[2]
                                                                 ? number(values[1], p)
                                                                 : number(values[1], p) +
                                                                       QLatin1Char(' ') +
                                                                       number(values[2], p));
            break;
        case P::ConvolveMatrix:
            writeInputs();
            convolveMatrix(p, out);
            break;
        case P::Tile:
            writeInputs();
            break;
        case P::Image:
            filterImage(p, out);
            break;
        case P::DropShadow: {
            writeInputs();
            if (values.size() != 4)
                refuse(p, QStringLiteral("a drop shadow of other than 4 numbers"),
                       DocumentWriteResult::Status::Unsupported);
            // Filter Effects 1, 9.12: each defaults to 2.
            if (values[0] != 2)
                out.writeAttribute(QStringLiteral("dx"), number(values[0], p));
            if (values[1] != 2)
                out.writeAttribute(QStringLiteral("dy"), number(values[1], p));
            if (values[2] != 2 || values[3] != 2)
                out.writeAttribute(QStringLiteral("stdDeviation"), values[2] == values[3]
                                                                       ? number(values[2], p)
                                                                       : number(values[2], p) +
                                                                             QLatin1Char(' ') +
                                                                             number(values[3], p));
            floodColor(p, out);
            break;
        }
        case P::DisplacementMap: {
            writeInputs();
            if (values.size() != 4)
                refuse(p, QStringLiteral("a displacement map of other than 4 numbers"),
                       DocumentWriteResult::Status::Unsupported);
            // One scale gives both: two differ only in bounding-box units
            // of a box that is no square.
            if (values[0] != values[1])
                refuse(p, QStringLiteral("a displacement map scaled otherwise along x and y"),
                       DocumentWriteResult::Status::Unsupported);
            if (values[0] != 0)
                out.writeAttribute(QStringLiteral("scale"), number(values[0], p));
            static const char* const Channels[] = {"R", "G", "B", "A"};
            const std::pair<const char*, double> selectors[] = {{"xChannelSelector", values[2]},
                                                                {"yChannelSelector", values[3]}};
            for (const auto& [name, v] : selectors) {
                if (!(v >= 0 && v <= 3 && v == std::floor(v)))
                    refuse(p, QStringLiteral("a displacement channel that is none of R, G, B, A"),
                           DocumentWriteResult::Status::Unsupported);
                if (v != 3)
                    out.writeAttribute(QLatin1String(name), QLatin1String(Channels[int(v)]));
            }
            break;
        }
        }
        out.writeEndElement();
    }
    out.writeEndElement();
    return shared(&m_filters, element, "f");
}

// A flood's or a shadow's colour, flood-opacity applied.
void Writer::floodColor(const DocumentNode& p, QXmlStreamWriter& out)
{
    const QColor color = p.brush().color();
    QColor opaque = color;
    opaque.setAlpha(255);
    const QString text = writeColor(opaque, m_values);
    if (text.isNull())
        refuse(p, QStringLiteral("an invalid flood colour"));
    if (text != QLatin1String("#000"))
        out.writeAttribute(QStringLiteral("flood-color"), text);
    if (color.alpha() != 255)
        out.writeAttribute(QStringLiteral("flood-opacity"), alpha(color, p));
}

// The tree holds the light's positions in the user space of the filter's
// region, which primitiveUnits userSpaceOnUse reads unscaled (a unit box,
// whose normalised diagonal is 1).
void Writer::lighting(const DocumentNode& p, QXmlStreamWriter& out)
{
    const bool specular = p.filterPrimitive() == DocumentNode::FilterPrimitive::SpecularLighting;
    const QVector<double> values = p.filterValues();
    const int light = values.size() > 5 ? int(values[5]) : -1;
    static const int Counts[] = {6, 8, 9, 14};
    if (light < 0 || light > 3 || values[5] != light || values.size() != Counts[light])
        refuse(p, QStringLiteral("lighting of an unknown layout"),
               DocumentWriteResult::Status::Unsupported);
    if (values[0] != 1)
        out.writeAttribute(QStringLiteral("surfaceScale"), number(values[0], p));
    if (values[1] != 1)
        out.writeAttribute(QLatin1String(specular ? "specularConstant" : "diffuseConstant"),
                           number(values[1], p));
    if (specular && values[2] != 1)
        out.writeAttribute(QStringLiteral("specularExponent"), number(values[2], p));
    if (!specular && values[2] != 1)
        refuse(p, QStringLiteral("a diffuse lighting with an exponent"),
               DocumentWriteResult::Status::Unsupported);
    // Not above 0 is read as not given.
    if (values[3] > 0 && values[4] > 0)
        out.writeAttribute(QStringLiteral("kernelUnitLength"),
                           values[3] == values[4]
                               ? number(values[3], p)
                               : number(values[3], p) + QLatin1Char(' ') + number(values[4], p));
    else if (values[3] != 0 || values[4] != 0)
        refuse(p, QStringLiteral("a lighting kernel unit of one axis"),
               DocumentWriteResult::Status::Unsupported);
    const QColor color = p.brush().color();
    // The colour's alpha goes through 8 bits: QColor holds 16.
    if (p.brush().style() != Qt::SolidPattern || color.rgba64().alpha() % 257 != 0)
        refuse(p, QStringLiteral("a lighting colour of no 8-bit opacity"),
               DocumentWriteResult::Status::Unsupported);
    const QString text = writeColor(color, m_values);
    if (text.isNull())
        refuse(p, QStringLiteral("an invalid lighting colour"));
    if (color != QColor(Qt::white))
        out.writeAttribute(QStringLiteral("lighting-color"), text);
    const auto attributes = [&](std::initializer_list<const char*> names, int from,
                                std::initializer_list<double> implied) {
        auto fallback = implied.begin();
        for (const char* name : names) {
            const double v = values[from++];
            if (v != *fallback++)
                out.writeAttribute(QLatin1String(name), number(v, p));
        }
    };
    switch (light) {
    case 1:
        out.writeEmptyElement(QStringLiteral("feDistantLight"));
        attributes({"azimuth", "elevation"}, 6, {0, 0});
        break;
    case 2:
        out.writeEmptyElement(QStringLiteral("fePointLight"));
        attributes({"x", "y", "z"}, 6, {0, 0, 0});
        break;
    case 3:
        out.writeEmptyElement(QStringLiteral("feSpotLight"));
        attributes({"x", "y", "z", "pointsAtX", "pointsAtY", "pointsAtZ", "specularExponent",
                    "limitingConeAngle"},
                   6, {0, 0, 0, 0, 0, 0, 1, 180});
        break;
    default:
        break;
    }
}

// Each channel's function, in the order the tree holds them; the identity
// is the default.
void Writer::transferFunctions(const DocumentNode& p, QXmlStreamWriter& out)
{
    const QVector<double> values = p.filterValues();
    static const char* const Names[] = {"feFuncR", "feFuncG", "feFuncB", "feFuncA"};
    static const char* const Types[] = {"identity", "table", "discrete", "linear", "gamma"};
    const auto unsupported = [&p] {
        refuse(p, QStringLiteral("transfer functions of an unknown layout"),
               DocumentWriteResult::Status::Unsupported);
    };
    int at = 0;
    for (const char* name : Names) {
        if (at + 2 > values.size())
            unsupported();
        const double type = values[at];
        const double count = values[at + 1];
        at += 2;
        if (!(type >= 0 && type <= 4 && type == std::floor(type)) || !(count >= 0) ||
            count > values.size() - at)
            unsupported();
        const int n = int(count);
        const QVector<double> numbers = values.mid(at, n);
        at += n;
        const int kind = int(type);
        // An empty table is read as the identity, and the other types have
        // a fixed count.
        if ((kind == 0 && n != 0) || ((kind == 1 || kind == 2) && n == 0) ||
            (kind == 3 && n != 2) || (kind == 4 && n != 3))
            unsupported();
        if (kind == 0)
            continue;
        out.writeEmptyElement(QLatin1String(name));
        out.writeAttribute(QStringLiteral("type"), QLatin1String(Types[kind]));
        if (kind <= 2) {
            const QString text = writeNumberList(numbers, m_values);
            if (text.isNull())
                refuse(p, QStringLiteral("a number that is not finite"));
            out.writeAttribute(QStringLiteral("tableValues"), text);
            continue;
        }
        const char* const linear[] = {"slope", "intercept"};
        const char* const gamma[] = {"amplitude", "exponent", "offset"};
        const double linearDefaults[] = {1, 0};
        const double gammaDefaults[] = {1, 1, 0};
        for (int i = 0; i < n; ++i) {
            const double fallback = kind == 3 ? linearDefaults[i] : gammaDefaults[i];
            if (numbers[i] != fallback)
                out.writeAttribute(QLatin1String(kind == 3 ? linear[i] : gamma[i]),
                                   number(numbers[i], p));
        }
    }
    if (at != values.size())
        unsupported();
}

void Writer::convolveMatrix(const DocumentNode& p, QXmlStreamWriter& out)
{
    const QVector<double> values = p.filterValues();
    const auto unsupported = [&p] {
        refuse(p, QStringLiteral("a convolution of an unknown layout"),
               DocumentWriteResult::Status::Unsupported);
    };
    if (values.size() < 8)
        unsupported();
    // An order of 0 passes the input through: an order the reader takes so.
    if (values[0] == 0 || values[1] == 0) {
        if (values != QVector<double>{0, 0, 1, 0, 0, 0, 0, 0})
            unsupported();
        out.writeAttribute(QStringLiteral("order"), QStringLiteral("0"));
        return;
    }
    const auto integer = [](double v, double low, double high) {
        return v >= low && v <= high && v == std::floor(v);
    };
    if (!integer(values[0], 1, 16) || !integer(values[1], 1, 16))
        unsupported();
    const int orderX = int(values[0]);
    const int orderY = int(values[1]);
    if (values.size() != 8 + orderX * orderY + 2 || !integer(values[4], 0, orderX - 1) ||
        !integer(values[5], 0, orderY - 1) || !integer(values[6], 0, 2) ||
        !integer(values[7], 0, 1) || values[2] == 0)
        unsupported();
    const QVector<double> kernel = values.mid(8, orderX * orderY);
    if (orderX != 3 || orderY != 3)
        out.writeAttribute(QStringLiteral("order"), orderX == orderY ? QString::number(orderX)
                                                                     : QString::number(orderX) +
                                                                           QLatin1Char(' ') +
                                                                           QString::number(orderY));
    const QString text = writeNumberList(kernel, m_values);
    if (text.isNull())
        refuse(p, QStringLiteral("a number that is not finite"));
    out.writeAttribute(QStringLiteral("kernelMatrix"), text);
    // The default divisor is the kernel's sum, or 1 for a sum of 0, summed
    // as the reader sums it.
    double sum = std::accumulate(kernel.begin(), kernel.end(), 0.0);
    if (sum == 0)
        sum = 1;
    if (values[2] != sum)
        out.writeAttribute(QStringLiteral("divisor"), number(values[2], p));
    if (values[3] != 0)
        out.writeAttribute(QStringLiteral("bias"), number(values[3], p));
    if (int(values[4]) != orderX / 2)
        out.writeAttribute(QStringLiteral("targetX"), QString::number(int(values[4])));
    if (int(values[5]) != orderY / 2)
        out.writeAttribute(QStringLiteral("targetY"), QString::number(int(values[5])));
    if (values[6] == 1)
        out.writeAttribute(QStringLiteral("edgeMode"), QStringLiteral("wrap"));
    else if (values[6] == 2)
        out.writeAttribute(QStringLiteral("edgeMode"), QStringLiteral("none"));
    if (values[7] != 0)
        out.writeAttribute(QStringLiteral("preserveAlpha"), QStringLiteral("true"));
    const double unitX = values[8 + orderX * orderY];
    const double unitY = values[9 + orderX * orderY];
    if (unitX > 0 && unitY > 0)
        out.writeAttribute(QStringLiteral("kernelUnitLength"),
                           unitX == unitY ? number(unitX, p)
                                          : number(unitX, p) + QLatin1Char(' ') + number(unitY, p));
    else if (unitX != 0 || unitY != 0)
        unsupported();
}

// What an feImage paints: a picture alone, placed in the subregion as one
// preserveAspectRatio places it, as a data: PNG; anything else as a group
// in the defs that it refers to, painted as `use` paints it (in the user
// space of the filtered content, which is the writer's primitive space).
void Writer::filterImage(const DocumentNode& p, QXmlStreamWriter& out)
{
    const QVector<DocumentNode> children = p.children();
    if (children.isEmpty())
        return;
    const DocumentNode& only = children.first();
    const QVector<DocumentNode> inner = only.children();
    if (children.size() == 1 && only.kind() == NodeKind::Group && inner.size() == 1 &&
        inner.first().kind() == NodeKind::Image && inner.first().smoothImage() &&
        only.opacity() >= 1 && !only.hasClip() && only.clipPathNode().isNull() &&
        only.maskNode().isNull() && only.filterNode().isNull() &&
        only.blendMode() == DocumentNode::BlendMode::Normal && !only.isolated() &&
        !inner.first().image().isNull()) {
        const QImage pixels = inner.first().image();
        const QRectF box(QPointF(0, 0), QSizeF(pixels.size()));
        static const char* const Aligns[] = {"xMidYMid", "xMinYMin", "xMidYMin",
                                             "xMaxYMin", "xMinYMid", "xMaxYMid",
                                             "xMinYMax", "xMidYMax", "xMaxYMax"};
        QStringList candidates{QStringLiteral("xMidYMid meet"), QStringLiteral("none")};
        for (const char* align : Aligns) {
            candidates << QLatin1String(align) + QStringLiteral(" meet");
            candidates << QLatin1String(align) + QStringLiteral(" slice");
        }
        for (const QString& aspect : qAsConst(candidates)) {
            const std::optional<QTransform> place =
                COMSvgRead::readPreserveAspectRatio(aspect, box, p.filterRegion());
            if (!place || *place != only.transform())
                continue;
            QString element;
            QXmlStreamWriter image(&element);
            ++m_inDefs;
            picture(pixels, QTransform(), inner.first(), image);
            --m_inDefs;
            // The PNG as picture() encodes it: the reference of that element.
            const int start = element.indexOf(QLatin1String("data:image/png;base64,"));
            const QString href =
                element.mid(start, element.indexOf(QLatin1Char('"'), start) - start);
            if (aspect != QLatin1String("xMidYMid meet"))
                out.writeAttribute(QStringLiteral("preserveAspectRatio"), aspect);
            out.writeAttribute(QStringLiteral("xlink:href"), href);
            return;
        }
    }
    QString element;
    QXmlStreamWriter content(&element);
    content.writeStartElement(QStringLiteral("g"));
    content.writeAttribute(QStringLiteral("id"), Placeholder);
    ++m_inDefs;
    for (const DocumentNode& child : children)
        node(child, content);
    --m_inDefs;
    content.writeEndElement();
    m_xlink = true;
    out.writeAttribute(QStringLiteral("xlink:href"),
                       QLatin1Char('#') + shared(&m_images, element, "i"));
}

void Writer::shape(const DocumentNode& n, const QPainterPath& path, QXmlStreamWriter& out,
                   const QString& id)
{
    COMSvgRead::ComputedStyle style;
    style.fill = paint(n.brush(), n);
    style.fillOpacity = n.fillOpacity();
    style.fillRule = path.fillRule();
    const QPen pen = n.pen();
    stroke(n, &style);
    paintServers(n, &style);
    const std::optional<QXmlStreamAttributes> attributes =
        writeStyle(style, COMSvgRead::ComputedStyle(), m_values);
    if (!attributes)
        refuse(n, QStringLiteral("a fill or stroke that SVG cannot express"));
    out.writeEmptyElement(QStringLiteral("path"));
    if (!id.isEmpty())
        out.writeAttribute(QStringLiteral("id"), id);
    out.writeAttribute(QStringLiteral("d"), pathData(path, n));
    // shape-rendering is inherited; the tree has it on each shape. QtSvg
    // (5.15, 6.4) does not read it and paints antialiased either way.
    if (COMSvgRead::DocumentNodeData::of(n)->antialiased) {
        out.writeAttributes(*attributes);
    } else if (m_values.styleSyntax() == WriteOptions::StyleSyntax::StyleAttribute) {
        QXmlStreamAttributes merged;
        QString css = QStringLiteral("shape-rendering:crispEdges");
        for (const QXmlStreamAttribute& a : *attributes) {
            if (a.qualifiedName() == QLatin1String("style"))
                css = a.value().toString() + QLatin1Char(';') + css;
            else
                merged.append(a);
        }
        merged.append(QStringLiteral("style"), css);
        out.writeAttributes(merged);
    } else {
        out.writeAttributes(*attributes);
        out.writeAttribute(QStringLiteral("shape-rendering"), QStringLiteral("crispEdges"));
    }
    if (pen.style() != Qt::NoPen && pen.isCosmetic())
        out.writeAttribute(QStringLiteral("vector-effect"), QStringLiteral("non-scaling-stroke"));
    if (n.paintOrder() == DocumentNode::PaintOrder::StrokeFill)
        out.writeAttribute(QStringLiteral("paint-order"), QStringLiteral("stroke"));
}

// Spaces at the ends or in a row are part of a run's placement.
static bool spacesKept(const QString& text)
{
    return text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')) ||
           text.contains(QLatin1String("  "));
}

void Writer::textRun(const DocumentNode& run, QXmlStreamWriter& out,
                     const QXmlStreamAttributes& extra)
{
    out.writeStartElement(QStringLiteral("text"));
    const QString text = run.text();
    if (spacesKept(text))
        out.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    if (run.position().x() != 0)
        out.writeAttribute(QStringLiteral("x"), number(run.position().x(), run));
    if (run.position().y() != 0)
        out.writeAttribute(QStringLiteral("y"), number(run.position().y(), run));
    if (run.rotation() != 0 && turnsWhole(run))
        out.writeAttribute(QStringLiteral("transform"),
                           QStringLiteral("rotate(%1 %2 %3)")
                               .arg(number(run.rotation(), run), number(run.position().x(), run),
                                    number(run.position().y(), run)));
    runStyle(run, out);
    out.writeAttributes(extra);
    out.writeCharacters(text);
    out.writeEndElement();
}

// SVG 2, 11.8.4: a chunk centred or ended on its point is written as one
// text at that point, its runs following on, so that a reader laying it out
// with other font metrics still places it by its anchor. Returns the index
// after the chunk's last run, or first where the run is not in such a chunk.
int Writer::anchoredChunk(const QVector<DocumentNode>& runs, int first, QXmlStreamWriter& out)
{
    const DocumentNode& head = runs.at(first);
    const COMSvgRead::DocumentNodeData* data = COMSvgRead::DocumentNodeData::of(head);
    if (data->chunk < 0 || head.anchor() == DocumentNode::TextAnchor::Start)
        return first;
    int end = first + 1;
    bool preserve = spacesKept(head.text());
    while (end < runs.size() && runs.at(end).kind() == NodeKind::TextRun &&
           COMSvgRead::DocumentNodeData::of(runs.at(end))->chunk == data->chunk) {
        preserve = preserve || spacesKept(runs.at(end).text());
        ++end;
    }
    out.writeStartElement(QStringLiteral("text"));
    if (preserve)
        out.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    if (data->anchorPoint != 0)
        out.writeAttribute(QStringLiteral("x"), number(data->anchorPoint, head));
    if (head.position().y() != 0)
        out.writeAttribute(QStringLiteral("y"), number(head.position().y(), head));
    out.writeAttribute(QStringLiteral("text-anchor"),
                       head.anchor() == DocumentNode::TextAnchor::Middle ? QStringLiteral("middle")
                                                                         : QStringLiteral("end"));
    for (int i = first; i < end; ++i) {
        const DocumentNode& run = runs.at(i);
        if (run.text().isEmpty())
            continue;
        out.writeStartElement(QStringLiteral("tspan"));
        if (i > first) {
            const double dx = COMSvgRead::DocumentNodeData::of(run)->chunkDx;
            const double dy = run.position().y() - runs.at(i - 1).position().y();
            if (dx != 0)
                out.writeAttribute(QStringLiteral("dx"), number(dx, run));
            if (dy != 0)
                out.writeAttribute(QStringLiteral("dy"), number(dy, run));
        }
        runStyle(run, out);
        out.writeCharacters(run.text());
        out.writeEndElement();
    }
    out.writeEndElement();
    return end;
}

void Writer::runStyle(const DocumentNode& run, QXmlStreamWriter& out)
{
    COMSvgRead::ComputedStyle style;
    style.fill = paint(run.brush(), run);
    style.fillOpacity = run.fillOpacity();
    stroke(run, &style);
    paintServers(run, &style);
    const QFont font = run.font();
    QStringList families = font.families();
    if (families.isEmpty() && !font.family().isEmpty())
        families << font.family();
    // An empty list is the host's default family, as the tree holds it.
    style.fontFamilies = families;
    // The QFont holds the size in whole pixels; the node keeps the exact one.
    style.fontSize = COMSvgRead::DocumentNodeData::of(run)->fontPixelSize;
    style.fontWeight = cssWeight(font);
    style.fontStyle = font.style();
    // The initial size, medium, is each reader's own: 16 px here, 12 px in
    // rsvg-convert and QtSvg. It is written always, whatever it is.
    COMSvgRead::ComputedStyle initial;
    initial.fontSize = -1;
    const std::optional<QXmlStreamAttributes> attributes = writeStyle(style, initial, m_values);
    if (!attributes)
        refuse(run, QStringLiteral("a text style that SVG cannot express"));
    out.writeAttributes(*attributes);
    // One rotation holds for every character of a one-valued list; a run
    // of more characters turns as a whole, by textRun's transform.
    if (run.rotation() != 0 && !turnsWhole(run))
        out.writeAttribute(QStringLiteral("rotate"), number(run.rotation(), run));
    if (font.letterSpacing() != 0)
        out.writeAttribute(QStringLiteral("letter-spacing"), number(font.letterSpacing(), run));
    if (font.wordSpacing() != 0)
        out.writeAttribute(QStringLiteral("word-spacing"), number(font.wordSpacing(), run));
    QStringList lines;
    if (font.underline())
        lines << QStringLiteral("underline");
    if (font.overline())
        lines << QStringLiteral("overline");
    if (font.strikeOut())
        lines << QStringLiteral("line-through");
    if (!lines.isEmpty())
        out.writeAttribute(QStringLiteral("text-decoration"), lines.join(QLatin1Char(' ')));
    if (font.capitalization() == QFont::SmallCaps)
        out.writeAttribute(QStringLiteral("font-variant"), QStringLiteral("small-caps"));
}

QString Writer::clipOutline(const QPainterPath& outline, const DocumentNode& n)
{
    QString element;
    QXmlStreamWriter out(&element);
    out.writeStartElement(QStringLiteral("clipPath"));
    out.writeAttribute(QStringLiteral("id"), Placeholder);
    out.writeEmptyElement(QStringLiteral("path"));
    out.writeAttribute(QStringLiteral("d"), pathData(outline, n));
    if (outline.fillRule() == Qt::OddEvenFill)
        out.writeAttribute(QStringLiteral("clip-rule"), QStringLiteral("evenodd"));
    out.writeEndElement();
    return shared(&m_clips, element, "c");
}

// A clip path as a `clipPath` in the user space of what refers to it, whose
// own user space is `into` away from the one the tree holds it in.
QString Writer::clipPath(const DocumentNode& clip, const QTransform& into)
{
    // The clip path's own clip path is in the same user space as it is
    // (CSS Masking 1, 6.1), not inside its transform.
    const DocumentNode outer = clip.clipPathNode();
    const QString outerId = outer.isNull() ? QString() : clipPath(outer, into);
    QString element;
    QXmlStreamWriter out(&element);
    out.writeStartElement(QStringLiteral("clipPath"));
    out.writeAttribute(QStringLiteral("id"), Placeholder);
    // The units are the user space (the initial clipPathUnits): the tree's
    // transform holds the bounding box's.
    const QTransform place = clip.transform() * into;
    if (!place.isIdentity())
        out.writeAttribute(QStringLiteral("transform"), transform(place, clip));
    if (!outerId.isEmpty())
        out.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(outerId));
    const auto childrenList = clip.children();
    for (const DocumentNode& child : childrenList)
        clipContent(child, QTransform(), DocumentNode(), QTransform(), out);
    out.writeEndElement();
    return shared(&m_clips, element, "c");
}

// A clip path holds shapes and text only (CSS Masking 1, 6.1): the groups
// of the tree go into their children, each of which takes the transform and
// clip path of the groups above it. Only the outline counts, with the
// clip-rule.
void Writer::clipContent(const DocumentNode& n, const QTransform& world, const DocumentNode& clip,
                         const QTransform& sinceClip, QXmlStreamWriter& out)
{
    QXmlStreamAttributes extra;
    const auto place = [&] {
        if (!world.isIdentity())
            extra.append(QStringLiteral("transform"), transform(world, n));
        if (!clip.isNull()) {
            // The group's clip path was in its children's user space, which
            // the transforms below it have moved.
            bool invertible = false;
            const QTransform back = sinceClip.inverted(&invertible);
            if (!invertible)
                refuse(n, QStringLiteral("a clip path under a transform that cannot be inverted"));
            extra.append(QStringLiteral("clip-path"),
                         QStringLiteral("url(#%1)").arg(clipPath(clip, back)));
        }
    };
    switch (n.kind()) {
    case NodeKind::Path: {
        const QPainterPath path = n.path();
        if (path.isEmpty())
            return;
        place();
        out.writeEmptyElement(QStringLiteral("path"));
        out.writeAttribute(QStringLiteral("d"), pathData(path, n));
        if (path.fillRule() == Qt::OddEvenFill)
            out.writeAttribute(QStringLiteral("clip-rule"), QStringLiteral("evenodd"));
        out.writeAttributes(extra);
        return;
    }
    case NodeKind::Text: {
        place();
        const auto childrenList = n.children();
        for (const DocumentNode& run : childrenList) {
            if (run.kind() != NodeKind::TextRun)
                refuse(run, QStringLiteral("a node of a kind the writer does not know"),
                       DocumentWriteResult::Status::Unsupported);
            if (m_options.textForm() == DocumentWriteOptions::TextForm::Outlines ||
                stretched(run)) {
                const QPainterPath outline = run.outline();
                if (outline.isEmpty())
                    continue;
                out.writeEmptyElement(QStringLiteral("path"));
                out.writeAttribute(QStringLiteral("d"), pathData(outline, run));
                if (outline.fillRule() == Qt::OddEvenFill)
                    out.writeAttribute(QStringLiteral("clip-rule"), QStringLiteral("evenodd"));
                out.writeAttributes(extra);
            } else if (!run.text().isEmpty()) {
                textRun(run, out, extra);
            }
        }
        return;
    }
    case NodeKind::Group: {
        // Opacity, blending and masks do not count in a clip path; a
        // second clip path or a viewport has no element there to go on.
        const DocumentNode inner = n.clipPathNode();
        if (n.hasClip() || (!inner.isNull() && !clip.isNull()))
            refuse(n, QStringLiteral("a clip path's content clipped twice"),
                   DocumentWriteResult::Status::Unsupported);
        const QTransform innerWorld = n.transform() * world;
        const auto childrenList = n.children();
        for (const DocumentNode& child : childrenList) {
            if (inner.isNull())
                clipContent(child, innerWorld, clip,
                            clip.isNull() ? QTransform() : n.transform() * sinceClip, out);
            else
                clipContent(child, innerWorld, inner, QTransform(), out);
        }
        return;
    }
    default:
        refuse(n, QStringLiteral("a node of a kind a clip path cannot hold"),
               DocumentWriteResult::Status::Unsupported);
    }
}

QString Writer::mask(const DocumentNode& mask)
{
    const DocumentNode inner = mask.maskNode();
    const QString innerId = inner.isNull() ? QString() : this->mask(inner);
    // QPainterPath leaves out a rectangle that is not finite.
    if (mask.clipPath().isEmpty())
        refuse(mask, QStringLiteral("a mask region that is not finite"));
    const std::optional<QRectF> region = rectangleOf(mask.clipPath());
    if (!region)
        refuse(mask, QStringLiteral("a mask region that is not a rectangle"),
               DocumentWriteResult::Status::Unsupported);
    QString element;
    QXmlStreamWriter out(&element);
    out.writeStartElement(QStringLiteral("mask"));
    out.writeAttribute(QStringLiteral("id"), Placeholder);
    // The region is in the user space of what the mask masks; the content's
    // units are the user space (the initial maskContentUnits), the tree's
    // transform holding the bounding box's.
    out.writeAttribute(QStringLiteral("maskUnits"), QStringLiteral("userSpaceOnUse"));
    const std::pair<const char*, double> edges[] = {{"x", region->x()},
                                                    {"y", region->y()},
                                                    {"width", region->width()},
                                                    {"height", region->height()}};
    for (const auto& [name, v] : edges)
        out.writeAttribute(QLatin1String(name), number(v, mask));
    if (mask.maskType() == DocumentNode::MaskType::Alpha)
        out.writeAttribute(QStringLiteral("mask-type"), QStringLiteral("alpha"));
    if (!innerId.isEmpty())
        out.writeAttribute(QStringLiteral("mask"), QStringLiteral("url(#%1)").arg(innerId));
    // A mask has no transform of its own.
    const bool placed = !mask.transform().isIdentity();
    if (placed) {
        out.writeStartElement(QStringLiteral("g"));
        out.writeAttribute(QStringLiteral("transform"), transform(mask.transform(), mask));
    }
    ++m_inDefs;
    const auto childrenList = mask.children();
    for (const DocumentNode& child : childrenList)
        node(child, out);
    --m_inDefs;
    if (placed)
        out.writeEndElement();
    out.writeEndElement();
    return shared(&m_masks, element, "m");
}

void Writer::image(const DocumentNode& n, QXmlStreamWriter& out)
{
    if (m_qt && m_clip) {
        raster(n, out);
        return;
    }
    picture(n.image(), QTransform(), n, out);
}

void Writer::picture(const QImage& picture, const QTransform& place, const DocumentNode& n,
                     QXmlStreamWriter& out)
{
    if (picture.isNull())
        return;
    // The image is sized in user units: it is written without a resolution.
    const QByteArray png = COMSvgWrite::Internal::encodePng(picture);
    if (png.isEmpty())
        refuse(n, QStringLiteral("an image that could not be encoded as PNG"),
               DocumentWriteResult::Status::Unsupported);
    out.writeEmptyElement(QStringLiteral("image"));
    const QString id = keptId(n);
    if (!id.isEmpty())
        out.writeAttribute(QStringLiteral("id"), id);
    if (!place.isIdentity())
        out.writeAttribute(QStringLiteral("transform"), transform(place, n));
    // The tree holds the image one pixel a user unit from (0, 0), placed by
    // the groups above it: at its own size any preserveAspectRatio places it
    // so, and none says so to a reader that sizes it otherwise.
    out.writeAttribute(QStringLiteral("width"), QString::number(picture.width()));
    out.writeAttribute(QStringLiteral("height"), QString::number(picture.height()));
    out.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
    // SVG 1.1's keyword, which CSS Images 3 keeps.
    if (!n.smoothImage() && n.kind() == NodeKind::Image)
        out.writeAttribute(QStringLiteral("image-rendering"), QStringLiteral("optimizeSpeed"));
    // xlink:href, which SVG 1.1 readers need and SVG 2 ones still read.
    m_xlink = true;
    out.writeAttribute(QStringLiteral("xlink:href"),
                       QStringLiteral("data:image/png;base64,") + QLatin1String(png.toBase64()));
}

// The QtSvg profile's last resort: the node painted by the library's
// painter, under the clip flattened so far, at rasterScale() pixels a px of
// the document, over the part of the document that it paints, and placed
// back into the current user space. Refused for a document too large to be
// painted so.
void Writer::raster(const DocumentNode& n, QXmlStreamWriter& out)
{
    constexpr double MaxSide = 4096;
    if (!(m_size.width() <= MaxSide && m_size.height() <= MaxSide))
        refuse(n,
               QStringLiteral("a node that QtSvg does not draw, in a document too large to "
                              "paint it into an image"),
               DocumentWriteResult::Status::Unsupported);
    // A degenerate user space, or a document without area, shows nothing.
    bool invertible = false;
    const QTransform back = m_world.inverted(&invertible);
    if (!invertible || !(m_size.width() >= 0.5 && m_size.height() >= 0.5))
        return;
    auto* outer = new COMSvgRead::DocumentNodeData;
    outer->kind = NodeKind::Group;
    outer->transform = m_world;
    if (m_clip) {
        outer->hasClip = true;
        outer->clip = *m_clip;
    }
    outer->children << n;
    auto* data = new COMSvgRead::DocumentData;
    data->status = Document::Status::Ok;
    data->size = m_size;
    data->root = COMSvgRead::DocumentNodeData::wrap(outer);
    const Document document = COMSvgRead::DocumentData::wrap(data);
    const COMSvgRead::DocumentLimits limits = m_options.rasterLimits();
    const auto cannotPaint = [&] {
        refuse(n,
               QStringLiteral("a node that QtSvg does not draw, which could not be painted "
                              "into an image"),
               DocumentWriteResult::Status::Unsupported);
    };
    // What it paints, found at the document's own pixels (its size
    // rounded, as renderDocument() takes it): the reach of a filter or a
    // mask is known only to the painter.
    const QImage found = COMSvgRead::renderDocument(document);
    if (found.isNull())
        cannotPaint();
    const QRect painted = COMSvgWrite::Internal::paintedRect(found);
    if (painted.isEmpty())
        return;
    // In px, a px wider on each side, within the document: at a finer
    // scale an antialiased edge reaches no farther than the pixel it
    // touched at this one.
    const double unitX = m_size.width() / found.width();
    const double unitY = m_size.height() / found.height();
    const QRectF region = QRectF(painted.x() * unitX - 1, painted.y() * unitY - 1,
                                 painted.width() * unitX + 2, painted.height() * unitY + 2) &
                          QRectF(QPointF(0, 0), m_size);
    const double allowed = double(limits.limit(COMSvgRead::DocumentLimits::Limit::LayerPixels));
    const auto pixelsAt = [&](double scale) {
        return std::ceil(region.width() * scale) * std::ceil(region.height() * scale);
    };
    double scale = m_options.rasterScale();
    while (scale > 1 && pixelsAt(scale) > allowed)
        scale = std::max(1.0, scale * 0.9);
    if (pixelsAt(scale) > allowed)
        refuse(n,
               QStringLiteral("a node that QtSvg does not draw, whose image would pass the "
                              "limit of layer pixels"),
               DocumentWriteResult::Status::Unsupported);
    const auto paintAt = [&](double at) {
        QImage image(int(std::ceil(region.width() * at)), int(std::ceil(region.height() * at)),
                     QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            cannotPaint();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(at, at);
        painter.translate(-region.x(), -region.y());
        if (!COMSvgRead::paintDocument(document, &painter, QRectF(QPointF(0, 0), m_size), limits))
            cannotPaint();
        painter.end();
        return image;
    };
    QImage pixels = paintAt(scale);
    QRect part = COMSvgWrite::Internal::paintedRect(pixels);
    // The painter's layers (a mask's two, a filter's results) passed the
    // limits at this scale and left the node out: at one pixel a px they
    // take fewer.
    if (part.isEmpty() && scale > 1) {
        scale = 1;
        pixels = paintAt(scale);
        part = COMSvgWrite::Internal::paintedRect(pixels);
    }
    if (part.isEmpty())
        refuse(n,
               QStringLiteral("a node that QtSvg does not draw, whose painting passes the "
                              "limits of layer pixels"),
               DocumentWriteResult::Status::Unsupported);
    // Drawn at the document's size, the finer image must give the
    // painter's own pixels there: antialiased edges that meet (two strokes
    // along one line) add up otherwise at each scale, and then the
    // document's pixels are written.
    if (scale > 1) {
        const QRect atSize = QRectF(region.x() / unitX, region.y() / unitY, region.width() / unitX,
                                    region.height() / unitY)
                                 .toAlignedRect() &
                             found.rect();
        const QImage down =
            pixels.scaled(atSize.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 differing = 0;
        for (int y = 0; y < atSize.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(down.constScanLine(y));
            const auto* b =
                reinterpret_cast<const QRgb*>(found.constScanLine(atSize.y() + y)) + atSize.x();
            for (int x = 0; x < atSize.width(); ++x) {
                const QRgb p = a[x];
                const QRgb q = b[x];
                differing +=
                    std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                              std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 40;
            }
        }
        if (differing * 200 > qint64(atSize.width()) * atSize.height()) {
            scale = 1;
            pixels = paintAt(scale);
            part = COMSvgWrite::Internal::paintedRect(pixels);
            if (part.isEmpty())
                return;
        }
    }
    picture(pixels.copy(part).convertToFormat(QImage::Format_ARGB32),
            QTransform::fromTranslate(part.x(), part.y()) *
                QTransform::fromScale(1 / scale, 1 / scale) *
                QTransform::fromTranslate(region.x(), region.y()) * back,
            n, out);
}

// The QtSvg profile's group: what QtSvg cannot layer is painted into an
// image; a clip, of a clip path or a viewport, goes down to the shapes.
void Writer::qtGroup(const DocumentNode& n, QXmlStreamWriter& out)
{
    const bool layered =
        !n.maskNode().isNull() || !n.filterNode().isNull() || (n.opacity() < 1 && paints(n) > 1) ||
        ((n.isolated() || n.opacity() < 1) && COMSvgRead::Internal::blendsInside(n));
    if (layered) {
        raster(n, out);
        return;
    }
    bool invertible = false;
    const QTransform into = n.transform().inverted(&invertible);
    if (!invertible)
        return;
    const std::optional<QPainterPath> savedClip = m_clip;
    const QTransform savedWorld = m_world;
    std::optional<QPainterPath> clip;
    if (m_clip)
        clip = into.map(*m_clip);
    const auto cut = [&](const QPainterPath& region) {
        clip = clip ? clip->intersected(region) : region;
    };
    if (!n.clipPathNode().isNull())
        cut(COMSvgRead::Internal::clipPathRegion(n.clipPathNode(), QTransform()));
    if (n.hasClip())
        cut(n.clipPath());
    m_clip = clip;
    m_world = n.transform() * m_world;
    const QString id = keptId(n);
    const bool carries = !n.transform().isIdentity() || n.opacity() < 1 || !id.isEmpty();
    if (carries) {
        out.writeStartElement(QStringLiteral("g"));
        if (!id.isEmpty())
            out.writeAttribute(QStringLiteral("id"), id);
        if (!n.transform().isIdentity())
            out.writeAttribute(QStringLiteral("transform"), transform(n.transform(), n));
        if (n.opacity() < 1)
            out.writeAttribute(QStringLiteral("opacity"), number(n.opacity(), n));
    }
    const auto childrenList = n.children();
    for (const DocumentNode& child : childrenList)
        node(child, out);
    if (carries)
        out.writeEndElement();
    m_clip = savedClip;
    m_world = savedWorld;
}

// The QtSvg profile's shape: a pattern painted into an image; a clip
// intersected with the fill and the stroke's outline; paint-order as two
// shapes.
void Writer::qtShape(const DocumentNode& shapeNode, const QPainterPath& path, QXmlStreamWriter& out)
{
    // A run is painted as its outline: a shape of its own.
    DocumentNode n = shapeNode;
    if (n.kind() == NodeKind::TextRun) {
        auto* data = new COMSvgRead::DocumentNodeData(*COMSvgRead::DocumentNodeData::of(n));
        data->kind = NodeKind::Path;
        data->path = path;
        n = COMSvgRead::DocumentNodeData::wrap(data);
    }
    if (!n.fillPattern().isNull() || !n.strokePattern().isNull() || unreadPaints(n) ||
        (m_clip && n.pen().style() != Qt::NoPen && n.pen().isCosmetic())) {
        raster(n, out);
        return;
    }
    if (!m_clip && n.paintOrder() == DocumentNode::PaintOrder::FillStroke) {
        shape(n, path, out, keptId(n));
        return;
    }
    const QPen pen = n.pen();
    QPainterPath fill = path;
    QPainterPath stroke;
    if (strokes(n)) {
        if (m_clip) {
            QPainterPathStroker stroker(pen);
            stroke = stroker.createStroke(path);
        }
    }
    if (m_clip) {
        fill = fills(n) ? fill.intersected(*m_clip) : QPainterPath();
        stroke = stroke.intersected(*m_clip);
    }
    const auto writeFill = [&] {
        if (fills(n) && !fill.isEmpty())
            shape(variant(n, fill, n.brush(), n.fillOpacity(), n.fillPattern()), fill, out,
                  QString());
    };
    const auto writeStroke = [&] {
        if (!strokes(n))
            return;
        if (m_clip) {
            if (!stroke.isEmpty())
                shape(variant(n, stroke, pen.brush(), n.strokeOpacity(), n.strokePattern()), stroke,
                      out, QString());
            return;
        }
        auto* data = new COMSvgRead::DocumentNodeData(*COMSvgRead::DocumentNodeData::of(n));
        data->brush = QBrush(Qt::NoBrush);
        data->fillPattern = DocumentNode();
        data->paintOrder = DocumentNode::PaintOrder::FillStroke;
        shape(COMSvgRead::DocumentNodeData::wrap(data), path, out, QString());
    };
    if (n.paintOrder() == DocumentNode::PaintOrder::StrokeFill) {
        writeStroke();
        writeFill();
    } else {
        writeFill();
        writeStroke();
    }
}

void Writer::group(const DocumentNode& n, QXmlStreamWriter& out)
{
    if (m_qt && m_inDefs == 0) {
        qtGroup(n, out);
        return;
    }
    const DocumentNode clipNode = n.clipPathNode();
    const DocumentNode maskNode = n.maskNode();
    // CSS Masking 1, 6.1: a clip-path that names no clipPath clips nothing,
    // as the tree paints it; a mask that names none would hide the group
    // (7.1), which the tree that holds the group does not say.
    if (maskNode.isNull() && !n.maskReference().isEmpty())
        refuse(n, QStringLiteral("a mask held only as a reference"),
               DocumentWriteResult::Status::UnresolvedReference);
    QString clipId = clipNode.isNull() ? QString() : clipPath(clipNode, QTransform());
    const QString maskId = maskNode.isNull() ? QString() : mask(maskNode);
    const DocumentNode filterNode = n.filterNode();
    const QString filterId = filterNode.isNull() ? QString() : filter(filterNode, n);
    // The tree's clips are viewports: a nested svg whose view box is its own
    // rectangle clips there and places its children where they are; another
    // outline is a clip path of its own, in the same user space.
    std::optional<QRectF> viewport;
    QString viewportClip;
    if (n.hasClip()) {
        viewport = rectangleOf(n.clipPath());
        if (!viewport)
            viewportClip = clipOutline(n.clipPath(), n);
    }
    if (clipId.isEmpty())
        std::swap(clipId, viewportClip);
    const QString id = keptId(n);
    const bool carries = !n.transform().isIdentity() || n.opacity() < 1 ||
                         n.blendMode() != DocumentNode::BlendMode::Normal || n.isolated() ||
                         !id.isEmpty() || !clipId.isEmpty() || !maskId.isEmpty() ||
                         !filterId.isEmpty();
    const QVector<DocumentNode> children = n.children();
    // The paint that FillPaint and StrokePaint read, on the filtered group,
    // and the initial style again on a group inside it for the children.
    std::optional<std::pair<QXmlStreamAttributes, QXmlStreamAttributes>> filterPaint;
    if (carries) {
        out.writeStartElement(QStringLiteral("g"));
        if (!id.isEmpty())
            out.writeAttribute(QStringLiteral("id"), id);
        if (!n.transform().isIdentity())
            out.writeAttribute(QStringLiteral("transform"), transform(n.transform(), n));
        if (n.opacity() < 1)
            out.writeAttribute(QStringLiteral("opacity"), number(n.opacity(), n));
        if (!clipId.isEmpty())
            out.writeAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(clipId));
        if (!maskId.isEmpty())
            out.writeAttribute(QStringLiteral("mask"), QStringLiteral("url(#%1)").arg(maskId));
        if (!filterId.isEmpty())
            out.writeAttribute(QStringLiteral("filter"), QStringLiteral("url(#%1)").arg(filterId));
        filterPaint = this->filterPaint(filterNode);
        if (filterPaint)
            out.writeAttributes(filterPaint->first);
        QString css;
        if (n.blendMode() != DocumentNode::BlendMode::Normal)
            css += QStringLiteral("mix-blend-mode:") + QLatin1String(blendName(n.blendMode()));
        if (n.isolated())
            css += QLatin1String(css.isEmpty() ? "" : ";") + QStringLiteral("isolation:isolate");
        // Neither is a presentation attribute.
        if (!css.isEmpty())
            out.writeAttribute(QStringLiteral("style"), css);
        if (filterPaint) {
            out.writeStartElement(QStringLiteral("g"));
            out.writeAttributes(filterPaint->second);
        }
    }
    if (!viewportClip.isEmpty()) {
        out.writeStartElement(QStringLiteral("g"));
        out.writeAttribute(QStringLiteral("clip-path"),
                           QStringLiteral("url(#%1)").arg(viewportClip));
    }
    if (viewport) {
        out.writeStartElement(QStringLiteral("svg"));
        if (viewport->x() != 0)
            out.writeAttribute(QStringLiteral("x"), number(viewport->x(), n));
        if (viewport->y() != 0)
            out.writeAttribute(QStringLiteral("y"), number(viewport->y(), n));
        out.writeAttribute(QStringLiteral("width"), number(viewport->width(), n));
        out.writeAttribute(QStringLiteral("height"), number(viewport->height(), n));
        const QString viewBox = writeViewBox(*viewport, m_values);
        if (viewBox.isNull())
            refuse(n, QStringLiteral("a clip that is not finite"));
        out.writeAttribute(QStringLiteral("viewBox"), viewBox);
    }
    for (const DocumentNode& child : children)
        node(child, out);
    if (viewport)
        out.writeEndElement();
    if (!viewportClip.isEmpty())
        out.writeEndElement();
    if (filterPaint)
        out.writeEndElement();
    if (carries)
        out.writeEndElement();
}

std::optional<std::pair<QXmlStreamAttributes, QXmlStreamAttributes>>
Writer::filterPaint(const DocumentNode& filter)
{
    if (filter.isNull())
        return std::nullopt;
    const QVector<DocumentNode> primitives = filter.children();
    const bool reads =
        std::any_of(primitives.cbegin(), primitives.cend(), [](const DocumentNode& p) {
            const QVector<int> inputs = p.filterInputs();
            return inputs.contains(DocumentNode::FillPaint) ||
                   inputs.contains(DocumentNode::StrokePaint);
        });
    if (!reads)
        return std::nullopt;
    COMSvgRead::ComputedStyle style;
    style.fill = paint(filter.brush(), filter);
    style.fillOpacity = filter.fillOpacity();
    stroke(filter, &style);
    paintServers(filter, &style);
    const std::optional<QXmlStreamAttributes> on =
        writeStyle(style, COMSvgRead::ComputedStyle(), m_values);
    const std::optional<QXmlStreamAttributes> off =
        writeStyle(COMSvgRead::ComputedStyle(), style, m_values);
    if (!on || !off) {
        refuse(filter, QStringLiteral("a fill or stroke that SVG cannot express"));
        return std::nullopt;
    }
    return std::make_pair(*on, *off);
}

void Writer::node(const DocumentNode& n, QXmlStreamWriter& out)
{
    switch (n.kind()) {
    case NodeKind::Group:
        group(n, out);
        break;
    case NodeKind::Path:
        if (!n.path().isEmpty()) {
            if (m_qt && m_inDefs == 0)
                qtShape(n, n.path(), out);
            else
                shape(n, n.path(), out, keptId(n));
        }
        break;
    case NodeKind::Text: {
        const auto childrenList = n.children();
        for (int i = 0; i < childrenList.size(); ++i) {
            const DocumentNode& run = childrenList.at(i);
            if (run.kind() != NodeKind::TextRun)
                refuse(run, QStringLiteral("a node of a kind the writer does not know"),
                       DocumentWriteResult::Status::Unsupported);
            if (m_qt && m_inDefs == 0 &&
                (m_clip || !plainRun(run) ||
                 m_options.textForm() == DocumentWriteOptions::TextForm::Outlines)) {
                const QPainterPath outline = run.outline();
                if (!outline.isEmpty())
                    qtShape(run, outline, out);
            } else if (m_options.textForm() == DocumentWriteOptions::TextForm::Outlines ||
                       stretched(run)) {
                const QPainterPath outline = run.outline();
                if (!outline.isEmpty())
                    shape(run, outline, out, QString());
            } else if (const int end = m_qt ? i : anchoredChunk(childrenList, i, out); end > i) {
                i = end - 1;
            } else if (!run.text().isEmpty()) {
                textRun(run, out);
            }
        }
        break;
    }
    case NodeKind::Image:
        image(n, out);
        break;
    default:
        // A kind the tree learnt after this writer: refused, never left out.
        refuse(n, QStringLiteral("a node of a kind the writer does not know"),
               DocumentWriteResult::Status::Unsupported);
    }
}

QByteArray Writer::write(const Document& document)
{
    const DocumentNode root = document.root();
    const QSizeF size = document.size();
    const QRectF box = document.viewBox();
    // The default placement of the view box (xMidYMid meet), as the root's
    // transform holds it when preserveAspectRatio kept its initial value.
    bool keepBox = false;
    if (!box.isNull() && box.width() > 0 && box.height() > 0) {
        const double scale = std::min(size.width() / box.width(), size.height() / box.height());
        const QTransform placed(scale, 0, 0, scale,
                                (size.width() - box.width() * scale) / 2 - box.x() * scale,
                                (size.height() - box.height() * scale) / 2 - box.y() * scale);
        const QTransform t = root.transform();
        const auto near = [](double a, double b) {
            return std::abs(a - b) <= 1e-9 * (1 + std::abs(a) + std::abs(b));
        };
        keepBox = t.type() <= QTransform::TxScale && near(t.m11(), placed.m11()) &&
                  near(t.m22(), placed.m22()) && near(t.dx(), placed.dx()) &&
                  near(t.dy(), placed.dy());
    }

    if (m_options.keepsIds())
        collectIds(root);
    m_size = size;
    if (keepBox)
        m_world = root.transform();
    QString body;
    {
        QXmlStreamWriter out(&body);
        if (m_qt && COMSvgRead::Internal::blendsInside(root)) {
            // Blending that no group isolates is with the whole canvas.
            if (keepBox) {
                auto* content =
                    new COMSvgRead::DocumentNodeData(*COMSvgRead::DocumentNodeData::of(root));
                content->transform = QTransform();
                raster(COMSvgRead::DocumentNodeData::wrap(content), out);
            } else {
                raster(root, out);
            }
        } else if (keepBox) {
            const auto childrenList = root.children();
            for (const DocumentNode& child : childrenList)
                node(child, out);
        } else {
            node(root, out);
        }
        // An empty element is closed only when something follows it.
        out.writeCharacters(QString());
    }

    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.writeStartElement(QStringLiteral("svg"));
    out.writeDefaultNamespace(SvgNamespace);
    if (m_xlink)
        out.writeNamespace(XlinkNamespace, QStringLiteral("xlink"));
    const DocumentNode sizeNode = root;
    out.writeAttribute(QStringLiteral("width"), number(size.width(), sizeNode));
    out.writeAttribute(QStringLiteral("height"), number(size.height(), sizeNode));
    if (keepBox) {
        const QString text = writeViewBox(box, m_values);
        if (text.isNull())
            refuse(sizeNode, QStringLiteral("a view box that is not finite"));
        out.writeAttribute(QStringLiteral("viewBox"), text);
    }
    out.writeCharacters(QString());
    QString inner;
    if (!m_defs.isEmpty())
        inner = QStringLiteral("<defs>") + m_defs + QStringLiteral("</defs>");
    inner += body;
    bytes += inner.toUtf8();
    bytes += "</svg>";
    return bytes;
}

} // namespace

QByteArray COMSvgWrite::writeDocument(const COMSvgRead::Document& document,
                                      const DocumentWriteOptions& options,
                                      DocumentWriteResult* result)
{
    if (document.status() != Document::Status::Ok) {
        DocumentWriteResultData::set(result, DocumentWriteResult::Status::NotLoaded,
                                     QStringLiteral("the document did not load"), 0);
        return QByteArray();
    }
    try {
        Writer writer(options);
        QByteArray bytes = writer.write(document);
        DocumentWriteResultData::set(result, DocumentWriteResult::Status::Ok, QString(), 0);
        return bytes;
    } catch (const Refusal& refusal) {
        DocumentWriteResultData::set(result, refusal.status, refusal.message, refusal.line);
        return QByteArray();
    }
}
