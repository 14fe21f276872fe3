#include "svgwritedocument.h"

#include "../document/svgdocument.h"
#include "../document/svgdocument_p.h"
#include "../read/svgreadpresentation.h"
#include "../read/svgreadstyle.h"

#include <QBuffer>
#include <QHash>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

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
// The id of a defs element until it has its own: no number, colour or path
// data holds an @.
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

class Writer
{
public:
    explicit Writer(const DocumentWriteOptions& options)
        : m_options(options), m_values(options.valueOptions())
    {}

    QByteArray write(const Document& document);

private:
    // The body is written first into its own buffer, gathering the defs that
    // go before it.
    void node(const DocumentNode& n, QXmlStreamWriter& out);
    void group(const DocumentNode& n, QXmlStreamWriter& out);
    void shape(const DocumentNode& n, const QPainterPath& path, QXmlStreamWriter& out,
               const QString& id);
    void textRun(const DocumentNode& run, QXmlStreamWriter& out);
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
    QString m_defs;
    int m_nextId = 0;
    QSet<QString> m_ids; // the node ids written
};

void Writer::collectIds(const DocumentNode& n)
{
    if (!n.id().isEmpty())
        m_ids.insert(n.id());
    for (const DocumentNode& child : n.children())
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
    text.replace(Placeholder, id);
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
        out.writeAttribute(QStringLiteral("cx"), number(r->center().x(), n));
        out.writeAttribute(QStringLiteral("cy"), number(r->center().y(), n));
        out.writeAttribute(QStringLiteral("r"), number(r->centerRadius(), n));
        if (r->focalPoint() != r->center()) {
            out.writeAttribute(QStringLiteral("fx"), number(r->focalPoint().x(), n));
            out.writeAttribute(QStringLiteral("fy"), number(r->focalPoint().y(), n));
        }
        if (r->focalRadius() > 0)
            out.writeAttribute(QStringLiteral("fr"), number(r->focalRadius(), n));
    }
    if (!brush.transform().isIdentity())
        out.writeAttribute(QStringLiteral("gradientTransform"), transform(brush.transform(), n));
    if (g->spread() == QGradient::ReflectSpread)
        out.writeAttribute(QStringLiteral("spreadMethod"), QStringLiteral("reflect"));
    else if (g->spread() == QGradient::RepeatSpread)
        out.writeAttribute(QStringLiteral("spreadMethod"), QStringLiteral("repeat"));
    for (const QGradientStop& stop : g->stops()) {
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
            out.writeAttribute(QStringLiteral("stop-opacity"), number(stop.second.alphaF(), n));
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
        for (const qreal dash : pen.dashPattern())
            style->dashArray.lengths << dash * unit;
        style->dashOffset = pen.dashOffset() * unit;
    }
    style->strokeOpacity = n.strokeOpacity();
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
    const std::optional<QXmlStreamAttributes> attributes =
        writeStyle(style, COMSvgRead::ComputedStyle(), m_values);
    if (!attributes)
        refuse(n, QStringLiteral("a fill or stroke that SVG cannot express"));
    out.writeEmptyElement(QStringLiteral("path"));
    if (!id.isEmpty())
        out.writeAttribute(QStringLiteral("id"), id);
    out.writeAttribute(QStringLiteral("d"), pathData(path, n));
    out.writeAttributes(*attributes);
    if (pen.style() != Qt::NoPen && pen.isCosmetic())
        out.writeAttribute(QStringLiteral("vector-effect"), QStringLiteral("non-scaling-stroke"));
    if (n.paintOrder() == DocumentNode::PaintOrder::StrokeFill)
        out.writeAttribute(QStringLiteral("paint-order"), QStringLiteral("stroke"));
}

void Writer::textRun(const DocumentNode& run, QXmlStreamWriter& out)
{
    COMSvgRead::ComputedStyle style;
    style.fill = paint(run.brush(), run);
    style.fillOpacity = run.fillOpacity();
    stroke(run, &style);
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
    const std::optional<QXmlStreamAttributes> attributes =
        writeStyle(style, COMSvgRead::ComputedStyle(), m_values);
    if (!attributes)
        refuse(run, QStringLiteral("a text style that SVG cannot express"));
    out.writeStartElement(QStringLiteral("text"));
    const QString text = run.text();
    // Spaces at the ends or in a row are part of the run's placement.
    if (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')) ||
        text.contains(QLatin1String("  ")))
        out.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    if (run.position().x() != 0)
        out.writeAttribute(QStringLiteral("x"), number(run.position().x(), run));
    if (run.position().y() != 0)
        out.writeAttribute(QStringLiteral("y"), number(run.position().y(), run));
    out.writeAttributes(*attributes);
    // One rotation holds for every character of a one-valued list.
    if (run.rotation() != 0)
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
    out.writeCharacters(text);
    out.writeEndElement();
}

void Writer::group(const DocumentNode& n, QXmlStreamWriter& out)
{
    if (!n.clipReference().isEmpty() || !n.maskReference().isEmpty())
        refuse(n, QStringLiteral("a clip path or mask held only as a reference"),
               DocumentWriteResult::Status::UnresolvedReference);
    // Not written yet: refused rather than left out, so nothing is lost silently.
    if (!n.clipPathNode().isNull() || !n.maskNode().isNull())
        refuse(n, QStringLiteral("a clip path or mask"), DocumentWriteResult::Status::Unsupported);
    const QString id = m_options.keepsIds() ? n.id() : QString();
    const bool carries = !n.transform().isIdentity() || n.opacity() < 1 ||
                         n.blendMode() != DocumentNode::BlendMode::Normal || n.isolated() ||
                         !id.isEmpty();
    const QVector<DocumentNode> children = n.children();
    if (carries) {
        out.writeStartElement(QStringLiteral("g"));
        if (!id.isEmpty())
            out.writeAttribute(QStringLiteral("id"), id);
        if (!n.transform().isIdentity())
            out.writeAttribute(QStringLiteral("transform"), transform(n.transform(), n));
        if (n.opacity() < 1)
            out.writeAttribute(QStringLiteral("opacity"), number(n.opacity(), n));
        QString css;
        if (n.blendMode() != DocumentNode::BlendMode::Normal)
            css += QStringLiteral("mix-blend-mode:") + QLatin1String(blendName(n.blendMode()));
        if (n.isolated())
            css += QLatin1String(css.isEmpty() ? "" : ";") + QStringLiteral("isolation:isolate");
        // Neither is a presentation attribute.
        if (!css.isEmpty())
            out.writeAttribute(QStringLiteral("style"), css);
    }
    if (n.hasClip()) {
        // The tree's clips are viewports: a nested svg whose view box is its
        // own rectangle clips there and places its children where they are.
        const QPainterPath clipPath = n.clipPath();
        const QRectF box = clipPath.boundingRect();
        QPainterPath rectangle;
        rectangle.addRect(box);
        bool same = rectangle.elementCount() == clipPath.elementCount();
        for (int i = 0; same && i < rectangle.elementCount(); ++i)
            same = QPointF(rectangle.elementAt(i)) == QPointF(clipPath.elementAt(i));
        if (!same)
            refuse(n, QStringLiteral("a clip that is not a rectangle"));
        // The reader makes the right and bottom edges as x + width: the
        // width is the one that gives this edge back, where one does.
        const auto span = [](double from, double to) {
            double width = to - from;
            for (int step = 0; step < 4 && from + width != to; ++step)
                width = std::nextafter(width, from + width < to ? HUGE_VAL : -HUGE_VAL);
            return width;
        };
        const QRectF placed(box.x(), box.y(), span(box.left(), box.right()),
                            span(box.top(), box.bottom()));
        out.writeStartElement(QStringLiteral("svg"));
        if (placed.x() != 0)
            out.writeAttribute(QStringLiteral("x"), number(placed.x(), n));
        if (placed.y() != 0)
            out.writeAttribute(QStringLiteral("y"), number(placed.y(), n));
        out.writeAttribute(QStringLiteral("width"), number(placed.width(), n));
        out.writeAttribute(QStringLiteral("height"), number(placed.height(), n));
        const QString viewBox = writeViewBox(placed, m_values);
        if (viewBox.isNull())
            refuse(n, QStringLiteral("a clip that is not finite"));
        out.writeAttribute(QStringLiteral("viewBox"), viewBox);
    }
    for (const DocumentNode& child : children)
        node(child, out);
    if (n.hasClip())
        out.writeEndElement();
    if (carries)
        out.writeEndElement();
}

void Writer::node(const DocumentNode& n, QXmlStreamWriter& out)
{
    switch (n.kind()) {
    case NodeKind::Group:
        group(n, out);
        break;
    case NodeKind::Path:
        if (!n.path().isEmpty())
            shape(n, n.path(), out, m_options.keepsIds() ? n.id() : QString());
        break;
    case NodeKind::Text:
        for (const DocumentNode& run : n.children()) {
            if (m_options.textForm() == DocumentWriteOptions::TextForm::Outlines) {
                const QPainterPath outline = run.outline();
                if (!outline.isEmpty())
                    shape(run, outline, out, QString());
            } else if (!run.text().isEmpty()) {
                textRun(run, out);
            }
        }
        break;
    case NodeKind::Image:
        refuse(n, QStringLiteral("an image"), DocumentWriteResult::Status::Unsupported);
        break;
    default:
        break;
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
    QString body;
    {
        QXmlStreamWriter out(&body);
        if (keepBox) {
            for (const DocumentNode& child : root.children())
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
