// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgpaintdevice.h"

#include "svgwrite_p.h"
#include "svgwritepath_p.h"
#include "svgwritepng_p.h"

#include <QBuffer>
#include <QFile>
#include <QGradient>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

using namespace COMSvgWrite::Internal;

namespace COMSvgWrite {

namespace Internal {
// Turns QPainter drawing into an SVG document. QPainter hands its state and shapes to one engine,
// which converts each shape to an element with ready-made attribute text and gathers neighbours
// under the same clip into a run. Flushing a run appends it to a body buffer, grouped by transform
// and presentation, while gradients and clip paths collect in a separate definitions buffer.
// Nothing reaches the output until painting ends, because the definitions precede the body and are
// complete only then. The device object holds the settings, warnings and status, which the engine
// reads and updates through a shared private record.
class SvgPaintEngine;
}

// State shared by the public device and its engine. The setters write it, and the engine reads it
// while painting and reports back through status and warnings. The record owns the engine, and the
// engine keeps a plain pointer back to the record, so neither outlives the other.
class SvgPaintDevicePrivate
{
public:
    // Not owned. Either this or fileName names the target: each setter clears the other, so the
    // last call wins, and with neither set begin() refuses to start.
    QIODevice* device = nullptr;
    QString fileName;
    QSizeF size;
    QRectF viewBox;
    QString title;
    QString description;
    // Dots per inch. It converts point sizes to pixels for text and pixels to millimetres in
    // metric(), where it is a divisor, so setResolution() keeps it at 1 or more.
    int resolution = 96;
    WriteOptions options;
    SvgPaintDevice::TextMode textMode = SvgPaintDevice::TextMode::Text;
    SvgPaintDevice::Status status = SvgPaintDevice::Status::NotStarted;
    QStringList warnings;
    std::unique_ptr<Internal::SvgPaintEngine> engine;

    // Falls back to the view box when either dimension of the size is zero or negative. The engine
    // uses the result for width and height and for the visible area that clips are tested against,
    // and metric() reports it to QPainter.
    QSizeF documentSize() const { return size.isEmpty() ? viewBox.size() : size; }
};

namespace Internal {

namespace {

constexpr int PngLevel = 2;

// Escapes text for element content and for double-quoted attribute values alike, which is why the
// quote is replaced too. For example a<b becomes a&lt;b, and a character with code 1 is dropped.
void appendEscaped(std::string* out, const QString& text)
{
    // Working on UTF-8 bytes is enough, as the escaped characters are all ASCII. Bytes of
    // multi-byte characters are 0x80 or above and pass through unchanged; the cast to unsigned
    // below matters because a signed char would make them negative and drop them.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '&':
            *out += "&amp;";
            break;
        case '<':
            *out += "&lt;";
            break;
        case '>':
            *out += "&gt;";
            break;
        case '"':
            *out += "&quot;";
            break;
        default:
            // XML 1.0 has no character references for C0 controls other
            // than tab, line feed and carriage return.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                *out += c;
            break;
        }
    }
}

// For number and keyword text made by the writers, which needs no escaping. Titles, font families
// and other user text must go through appendEscaped() instead, since toLatin1() cannot hold
// characters outside Latin-1.
void appendLatin1(std::string* out, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    out->append(bytes.constData(), std::size_t(bytes.size()));
}

// One element as it will be written: its name, its geometry attributes, and
// its presentation split into the fill's and the stroke's, so that a stroke
// of the same outline that follows a fill can join it.
struct Element
{
    // Points at a string literal, so the element can be moved and stored without owning its name.
    const char* tag = "path";
    std::string geometry; // attributes with their leading spaces
    // The whole attribute with its leading space, or empty when there is no transform to write.
    // Elements are grouped by comparing this text, so equal transforms must be formatted alike.
    std::string transform;
    // Presentation attributes that a surrounding group can carry for its members. Text elements
    // put their font attributes here as well, so two texts share a group only when colour and font
    // both match.
    std::string fill;
    std::string stroke;
    std::string content; // a text element's characters, escaped
    // These two flags decide whether add() may merge a following stroke into this element: it must
    // be filled and not yet stroked.
    bool filled = false;
    bool stroked = false;
    // opacity is no inherited property: an element carrying it stands alone.
    bool groupable = true;
};

} // namespace

// Each draw call reduces its shape to an Element or to a path for outline(), asks prepare()
// whether it can be written and seen, and passes it to add(). Draw calls that replace the pen or
// brush for a nested outline() put them back afterwards, because QPainter sends only changed state
// and would not restore them.
class SvgPaintEngine : public QPaintEngine
{
public:
    explicit SvgPaintEngine(SvgPaintDevicePrivate* device)
        // The features a document can hold; QPainter draws the others
        // (composition modes, conical gradients, pattern brushes) on its own
        // and hands over outlines or images. A perspective is taken here, to
        // write outlines rather than QPainter's image of them.
        : QPaintEngine(QPaintEngine::PaintEngineFeatures(QPaintEngine::AllFeatures &
                                                         ~(QPaintEngine::PatternBrush |
                                                           QPaintEngine::ConicalGradientFill |
                                                           QPaintEngine::PorterDuff))),
          m_device(device)
    {}

    bool begin(QPaintDevice* pdev) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawRects(const QRect* rects, int rectCount) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawLines(const QLine* lines, int lineCount) override;
    void drawEllipse(const QRectF& rect) override;
    void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }
    void drawPoints(const QPointF* points, int pointCount) override;
    void drawPoints(const QPoint* points, int pointCount) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    Type type() const override { return QPaintEngine::User; }

private:
    void warn(const QString& message);
    // Formats with m_format, so coordinates follow the precision chosen in the write options.
    // Opacities and gradient offsets go through opacityAttribute(), which has a fixed precision of
    // its own.
    void number(std::string* out, double value) const;
    void attribute(std::string* out, const char* name, double value) const;
    void opacityAttribute(std::string* out, const char* name, double value) const;
    bool colour(std::string* out, const char* name, const QColor& color, const char* initial,
                const char* opacityName, double opacity);
    bool paint(std::string* out, const char* name, const QBrush& brush, const char* initial,
               const char* opacityName, double opacity);
    bool gradient(std::string* out, const QBrush& brush);
    bool penAttributes(std::string* out, const QPen& pen);
    bool fillStyle(std::string* out);
    bool strokeStyle(std::string* out);

    // Returns false when the element cannot be written, and sets visible to false when the clip
    // hides it. A caller has to test both before it builds an element.
    bool prepare(bool* visible);
    void updateClip();
    QString transformText(const QTransform& transform);
    bool cosmeticUnderTransform() const;
    void add(Element&& element);
    void flushRun();
    void writeElement(const Element& element, bool withTransform, bool withStyle = true);
    void writeStyled(std::size_t begin, std::size_t end, bool transformOutside);

    const std::string* encodedImage(const QImage& image);
    void outline(const QPainterPath& path, bool fill, bool stroke);
    void outlineInPerspective(const QPainterPath& path, bool fill, bool stroke);

    SvgPaintDevicePrivate* m_device;
    // Taken from the write options in begin() and kept for the document.
    NumberFormat m_format;
    // Gradient and clip definitions, filled while shapes are drawn. They stay apart from m_body
    // because end() places them before it.
    std::string m_defs;
    std::string m_body;
    // Keyed by the definition's text without its id, so that equal gradients are found again and
    // share one definition.
    std::unordered_map<std::string, int> m_gradients;
    // Keyed by path data plus the clip rule, so the same outline under two fill rules gets two
    // definitions.
    std::unordered_map<std::string, int> m_clips;
    // Keyed by the colour made opaque. Alpha is written separately as an opacity attribute, so
    // shades that differ only in alpha share an entry.
    std::unordered_map<quint64, std::string> m_colours;
    // One counter for gradients and clip paths. Ids start at 1, which leaves 0 free to mean that
    // there is no clip.
    int m_nextId = 0;
    bool m_usesXlink = false;
    QStringList m_reported; // warnings given once a document

    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    double m_opacity = 1;
    QTransform m_transform;
    std::string m_transformText;
    // In order of insertion, so the front is the oldest entry and the one dropped when the list is
    // full.
    std::vector<std::pair<std::array<double, 6>, QString>> m_transformTexts;
    bool m_transformValid = true;
    bool m_perspective = false; // outlines are mapped here; SVG has no perspective
    bool m_clipDirty = false;
    int m_clip = 0;           // the clip path's id; 0 for none
    bool m_clipEmpty = false; // the clip leaves nothing visible

    // The presentation last written for a brush and a pen: a document
    // painter sets the same ones again for every shape.
    struct StyleCache
    {
        // valid says that an attempt was made for the stored brush or pen, and ok says whether it
        // succeeded. Keeping failures too means that an inexpressible brush isn't tried again for
        // each shape.
        bool valid = false;
        bool ok = false;
        double opacity = 1;
        std::string text;
    };
    StyleCache m_fillCache;
    QBrush m_fillCacheBrush;
    StyleCache m_strokeCache;
    QPen m_strokeCachePen;

    // The images encoded for the document, with their pixels' hash: a
    // drawing that repeats a translucent group paints the same layer again.
    struct EncodedImage
    {
        uint hash = 0;
        QImage image;
        std::string base64;
    };
    std::vector<EncodedImage> m_images;
    // Pixel bytes held by the images in m_images, not the length of their base64 text. It must
    // change together with the vector, since eviction relies on it.
    qint64 m_imageBytes = 0;
    std::string m_imageText; // an image too large to keep

    std::vector<Element> m_run; // the elements under the clip m_runClip
    // The clip of the elements now in m_run. It can lag behind m_clip until prepare() flushes the
    // run and brings the two together.
    int m_runClip = 0;
};

// Records a message once per document, however many shapes cause it. A non-empty warning list also
// makes end() report ElementsLeftOut when the output itself succeeded.
void SvgPaintEngine::warn(const QString& message)
{
    if (m_reported.contains(message))
        return;
    m_reported.append(message);
    m_device->warnings.append(message);
}

void SvgPaintEngine::number(std::string* out, double value) const
{
    // formatNumber() returns the end of what it wrote, and the text is appended as a range from
    // start to end, so no terminating zero is needed.
    char text[MaxNumberLength];
    out->append(text, formatNumber(text, value, m_format));
}

void SvgPaintEngine::attribute(std::string* out, const char* name, double value) const
{
    *out += ' ';
    *out += name;
    *out += "=\"";
    number(out, value);
    *out += '"';
}

// Opacities to three places: renderers keep them in 8 bits, whose steps of
// 1/255 three places tell apart.
void SvgPaintEngine::opacityAttribute(std::string* out, const char* name, double value) const
{
    *out += ' ';
    *out += name;
    *out += "=\"";
    // Clamped to the range 0 to 1 and written with three decimals, whatever precision the document
    // uses. A value of 1.2 is therefore written as 1.
    char text[MaxNumberLength];
    out->append(text, formatNumber(text, qBound(0.0, value, 1.0),
                                   {WriteOptions::Precision::DecimalPlaces, 3}));
    *out += '"';
}

// Writes a colour attribute, and an opacity attribute when the combined alpha is below 1. The
// colour is omitted if its text equals initial, the value a renderer assumes anyway; a null
// initial forces it out. Returns false, with nothing appended, when the colour has no text.
bool SvgPaintEngine::colour(std::string* out, const char* name, const QColor& color,
                            const char* initial, const char* opacityName, double opacity)
{
    // The colour's own alpha is multiplied by the given opacity before it is stripped. A colour at
    // alpha 0.5 painted at opacity 0.5 gets an opacity of 0.25.
    QColor rgb = color.toRgb();
    const double alpha = rgb.alphaF() * opacity;
    rgb.setAlpha(255);
    // The colours of a drawing are few: each one's text is kept for the
    // document.
    const quint64 key = rgb.rgba64();
    auto found = m_colours.find(key);
    if (found == m_colours.end()) {
        const QByteArray text = writeColor(rgb).toLatin1();
        found =
            m_colours.emplace(key, std::string(text.constData(), std::size_t(text.size()))).first;
    }
    const std::string& text = found->second;
    if (text.empty())
        return false;
    if (!initial || text != initial) {
        *out += ' ';
        *out += name;
        *out += "=\"";
        *out += text;
        *out += '"';
    }
    if (alpha < 1)
        opacityAttribute(out, opacityName, alpha);
    return true;
}

// Appends a url reference to the gradient, adding its definition to m_defs on first use. The
// definition is built in a local string, so a return of false leaves both out and m_defs untouched
// by this gradient.
bool SvgPaintEngine::gradient(std::string* out, const QBrush& brush)
{
    const QGradient* g = brush.gradient();
    std::string def;
    const auto finite = [](const QPointF& p) {
        return std::isfinite(p.x()) && std::isfinite(p.y());
    };
    switch (g->type()) {
    case QGradient::LinearGradient: {
        const auto* linear = static_cast<const QLinearGradient*>(g);
        // Checked before any attribute is written, because SVG numbers have no form for infinity
        // or NaN.
        if (!finite(linear->start()) || !finite(linear->finalStop()))
            return false;
        def = "<linearGradient";
        attribute(&def, "x1", linear->start().x());
        attribute(&def, "y1", linear->start().y());
        attribute(&def, "x2", linear->finalStop().x());
        attribute(&def, "y2", linear->finalStop().y());
        break;
    }
    case QGradient::RadialGradient: {
        const auto* radial = static_cast<const QRadialGradient*>(g);
        if (!finite(radial->center()) || !finite(radial->focalPoint()) ||
            !std::isfinite(radial->radius()) || radial->radius() < 0)
            return false;
        def = "<radialGradient";
        attribute(&def, "cx", radial->center().x());
        attribute(&def, "cy", radial->center().y());
        attribute(&def, "r", radial->radius());
        // SVG places the focal point at the centre by default, so fx and fy are needed only when
        // it lies elsewhere.
        if (radial->focalPoint() != radial->center()) {
            attribute(&def, "fx", radial->focalPoint().x());
            attribute(&def, "fy", radial->focalPoint().y());
        }
        break;
    }
    default:
        return false;
    }
    switch (g->coordinateMode()) {
    case QGradient::ObjectBoundingMode:
    case QGradient::ObjectMode:
        // objectBoundingBox is SVG's initial gradientUnits.
        break;
    case QGradient::LogicalMode:
        def += " gradientUnits=\"userSpaceOnUse\"";
        break;
    case QGradient::StretchToDeviceMode:
        // The coordinates are relative to a unit square, but they count as user space because
        // QPainter draws this mode under a world scaled by the device's size. The unit square then
        // covers the whole device.
        def += " gradientUnits=\"userSpaceOnUse\"";
        break;
    }
    switch (g->spread()) {
    case QGradient::PadSpread:
        break;
    case QGradient::ReflectSpread:
        def += " spreadMethod=\"reflect\"";
        break;
    case QGradient::RepeatSpread:
        def += " spreadMethod=\"repeat\"";
        break;
    }
    // The brush's transform applies first and the brush origin after it, so the origin shifts the
    // gradient by whole logical units whatever the brush's own scale.
    QTransform transform = brush.transform();
    if (!m_brushOrigin.isNull())
        transform *= QTransform::fromTranslate(m_brushOrigin.x(), m_brushOrigin.y());
    if (g->coordinateMode() == QGradient::StretchToDeviceMode) {
        // QPainter draws such a fill or stroke scaled to the unit square
        // under a world scaled by the device's pixels, S = scale(w, h)
        // (QPainterPrivate::drawStretchedGradient); on an image its raster
        // engine lays the unit square over the device's pixels in logical
        // coordinates, before the brush's transform B and origin O: a point
        // u of the gradient is at u·S·B·O in logical coordinates, which is
        // u·(S·B·O·S⁻¹) in the scaled ones.
        const QPaintDevice* device = painter()->device();
        // The inverse scale below divides by both dimensions, so a device without a size cannot be
        // stretched to.
        if (device->width() <= 0 || device->height() <= 0)
            return false;
        // On a device of 200 by 100 with a brush origin of (10, 20) and no brush transform, the
        // product is a translation by 10/200 = 0.05 and 20/100 = 0.2 in unit-square coordinates.
        // With the origin at zero the two scales cancel and no transform is written.
        const QTransform stretch = QTransform::fromScale(device->width(), device->height());
        transform = stretch * transform *
                    QTransform::fromScale(1.0 / device->width(), 1.0 / device->height());
    }
    if (!transform.isIdentity()) {
        const QString text = writeTransform(transform, m_device->options);
        if (text.isNull())
            return false;
        def += " gradientTransform=\"";
        appendLatin1(&def, text);
        def += '"';
    }
    def += '>';
    const QGradientStops stops = g->stops();
    for (const QGradientStop& stop : stops) {
        if (!std::isfinite(stop.first))
            return false;
        def += "<stop";
        opacityAttribute(&def, "offset", stop.first);
        std::string paint;
        // A stop has no painter opacity of its own, so 1 is passed here. The painter's opacity
        // goes on the element that uses the gradient, and applying it here as well would count it
        // twice.
        if (!colour(&paint, "stop-color", stop.second, "black", "stop-opacity", 1))
            return false;
        def += paint;
        def += "/>";
    }
    def += g->type() == QGradient::LinearGradient ? "</linearGradient>" : "</radialGradient>";
    // The lookup happens before an id is inserted, since an id in the text would make each
    // definition unique and defeat the sharing.
    auto found = m_gradients.find(def);
    int id = 0;
    if (found != m_gradients.end()) {
        id = found->second;
    } else {
        id = ++m_nextId;
        // Stored before the insertion below changes def, which keeps the key free of the id.
        m_gradients.emplace(def, id);
        // The id goes after the element name: "<linearGradient id=...".
        const std::size_t nameEnd = def.find(' ');
        std::string idText = " id=\"g";
        char digits[16];
        idText.append(digits, writeInteger(digits, id));
        idText += '"';
        def.insert(nameEnd == std::string::npos ? def.find('>') : nameEnd, idText);
        m_defs += def;
    }
    *out += "url(#g";
    char digits[16];
    out->append(digits, writeInteger(digits, id));
    *out += ')';
    return true;
}

// Writes a brush as the value of the named attribute: none, a gradient reference or a plain
// colour. initial must not be null here, because it is compared with strcmp().
bool SvgPaintEngine::paint(std::string* out, const char* name, const QBrush& brush,
                           const char* initial, const char* opacityName, double opacity)
{
    switch (brush.style()) {
    case Qt::NoBrush:
        // A missing brush has to be spelled out for fill, whose SVG default is black. For stroke
        // the default is already none, so nothing is written.
        if (std::strcmp(initial, "none") != 0) {
            *out += ' ';
            *out += name;
            *out += "=\"none\"";
        }
        return true;
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern: {
        std::string url;
        if (!gradient(&url, brush))
            return false;
        *out += ' ';
        *out += name;
        *out += "=\"";
        *out += url;
        *out += '"';
        // A gradient carries the alpha of its stops itself, so only the painter's opacity is added
        // on the element.
        if (opacity < 1)
            opacityAttribute(out, opacityName, opacity);
        return true;
    }
    case Qt::SolidPattern:
        break;
    case Qt::ConicalGradientPattern: {
        warn(QStringLiteral("a conical gradient is written as its first colour"));
        const QGradientStops stops = brush.gradient()->stops();
        // A gradient without stops has no first colour, so black stands in.
        return colour(out, name, stops.isEmpty() ? QColor(Qt::black) : stops.first().second,
                      initial, opacityName, opacity);
    }
    default:
        // Other brush styles fall through to the colour below, so the shape stays in the document
        // with a flat fill and the warning tells of the loss.
        warn(QStringLiteral("a pattern or texture brush is written as its colour"));
        break;
    }
    return colour(out, name, brush.color(), initial, opacityName, opacity);
}

// Writes the pen as stroke attributes, omitting those equal to SVG's defaults: width 1, butt caps
// and a miter limit of 4. A failure can come after some attributes were appended, so the caller
// must discard the text when this returns false.
bool SvgPaintEngine::penAttributes(std::string* out, const QPen& pen)
{
    if (!paint(out, "stroke", pen.brush(), "none", "stroke-opacity", m_opacity))
        return false;
    // A cosmetic pen of width 0 is one device pixel wide.
    const double width = pen.widthF() > 0 ? pen.widthF() : 1;
    if (!std::isfinite(width))
        return false;
    // width also scales the dashes below, so they need the value after the replacement of 0 by 1;
    // with 0 each dash would vanish.
    if (width != 1)
        attribute(out, "stroke-width", width);
    switch (pen.capStyle()) {
    case Qt::SquareCap:
        *out += " stroke-linecap=\"square\"";
        break;
    case Qt::RoundCap:
        *out += " stroke-linecap=\"round\"";
        break;
    default:
        break;
    }
    switch (pen.joinStyle()) {
    case Qt::BevelJoin:
        *out += " stroke-linejoin=\"bevel\"";
        break;
    case Qt::RoundJoin:
        *out += " stroke-linejoin=\"round\"";
        break;
    default: {
        const double limit = pen.miterLimit();
        if (!std::isfinite(limit))
            return false;
        // Qt's miter limit is in half widths like SVG's; SVG's is 1 at least.
        if (limit != 4)
            attribute(out, "stroke-miterlimit", qMax(1.0, limit));
        break;
    }
    }
    if (pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen) {
        // SVG dash lengths are absolute; Qt's are multiples of the pen width.
        const QVector<qreal> pattern = pen.dashPattern();
        if (!pattern.isEmpty()) {
            *out += " stroke-dasharray=\"";
            for (int i = 0; i < pattern.size(); ++i) {
                // A pattern of 4 and 2 with a pen 3 wide is written as 12 and 6. SVG does not
                // allow negative dash lengths, so one of those rejects the pen.
                const double v = pattern.at(i) * width;
                if (!std::isfinite(v) || v < 0)
                    return false;
                if (i > 0)
                    *out += ' ';
                number(out, v);
            }
            *out += '"';
            // The offset is in pen widths too and needs the same scaling to stay in step with the
            // dashes.
            const double offset = pen.dashOffset() * width;
            if (!std::isfinite(offset))
                return false;
            if (offset != 0)
                attribute(out, "stroke-dashoffset", offset);
        }
    }
    return true;
}

bool SvgPaintEngine::fillStyle(std::string* out)
{
    // The text is built again when the opacity or the brush differs from the stored one. It is
    // appended only on success, so a failing brush leaves the caller's string as it was.
    if (!m_fillCache.valid || m_fillCache.opacity != m_opacity || !(m_fillCacheBrush == m_brush)) {
        m_fillCache.text.clear();
        m_fillCache.ok =
            paint(&m_fillCache.text, "fill", m_brush, "black", "fill-opacity", m_opacity);
        m_fillCache.opacity = m_opacity;
        m_fillCacheBrush = m_brush;
        m_fillCache.valid = true;
    }
    if (m_fillCache.ok)
        *out += m_fillCache.text;
    return m_fillCache.ok;
}

bool SvgPaintEngine::strokeStyle(std::string* out)
{
    // Works like fillStyle(), with the pen in place of the brush. Partial text from a failed
    // penAttributes() stays in the cache and never reaches the element.
    if (!m_strokeCache.valid || m_strokeCache.opacity != m_opacity ||
        !(m_strokeCachePen == m_pen)) {
        m_strokeCache.text.clear();
        m_strokeCache.ok = penAttributes(&m_strokeCache.text, m_pen);
        m_strokeCache.opacity = m_opacity;
        m_strokeCachePen = m_pen;
        m_strokeCache.valid = true;
    }
    if (m_strokeCache.ok)
        *out += m_strokeCache.text;
    return m_strokeCache.ok;
}

// Resets everything that belongs to one document, since the same engine serves each painter opened
// on the device. It fails with DeviceError when no target was set; the target itself isn't opened
// until end().
bool SvgPaintEngine::begin(QPaintDevice*)
{
    // Cached style text can hold a reference such as url(#g1) to a gradient of the previous
    // document. Reusing it would point at an id that the new definitions lack or give to something
    // else.
    m_fillCache.valid = false;
    m_strokeCache.valid = false;
    m_device->warnings.clear();
    m_reported.clear();
    m_defs.clear();
    m_body.clear();
    m_gradients.clear();
    m_clips.clear();
    m_colours.clear();
    m_images.clear();
    m_imageBytes = 0;
    m_run.clear();
    m_nextId = 0;
    m_usesXlink = false;
    m_pen = QPen();
    m_brush = QBrush();
    m_brushOrigin = QPointF();
    m_opacity = 1;
    m_transform = QTransform();
    m_transformText.clear();
    m_transformTexts.clear();
    m_transformValid = true;
    m_perspective = false;
    m_clip = m_runClip = 0;
    m_clipDirty = false;
    m_clipEmpty = false;
    m_format = numberFormat(m_device->options);
    if (!m_device->device && m_device->fileName.isEmpty()) {
        m_device->status = SvgPaintDevice::Status::DeviceError;
        return false;
    }
    m_device->status = SvgPaintDevice::Status::Ok;
    return true;
}

// Assembles and writes the document: the root element with its sizes, then title, description and
// definitions, then the buffered body. The result is true only if both parts were written in full.
bool SvgPaintEngine::end()
{
    // Must come first, because elements still in the run are not in m_body yet.
    flushRun();
    std::string document = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    // Declared only when an image used an xlink:href attribute, as the prefix must be bound for
    // the document to be well formed.
    if (m_usesXlink)
        document += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    const QSizeF size = m_device->documentSize();
    // An empty or non-finite size is left out rather than written as a value that SVG would
    // reject.
    if (!size.isEmpty() && std::isfinite(size.width()) && std::isfinite(size.height())) {
        attribute(&document, "width", size.width());
        attribute(&document, "height", size.height());
    }
    const QString viewBox = m_device->viewBox.isNull()
                                ? QString()
                                : COMSvgWrite::writeViewBox(m_device->viewBox, m_device->options);
    if (!viewBox.isEmpty()) {
        document += " viewBox=\"";
        appendLatin1(&document, viewBox);
        document += '"';
    }
    document += '>';
    if (!m_device->title.isEmpty()) {
        document += "<title>";
        appendEscaped(&document, m_device->title);
        document += "</title>";
    }
    if (!m_device->description.isEmpty()) {
        document += "<desc>";
        appendEscaped(&document, m_device->description);
        document += "</desc>";
    }
    if (!m_defs.empty()) {
        document += "<defs>";
        document += m_defs;
        document += "</defs>";
    }
    m_body += "</svg>\n";

    bool written = false;
    QFile file;
    QIODevice* out = m_device->device;
    // The file is opened, and truncated, only now. A painter that never ends therefore leaves an
    // existing file untouched.
    if (!out) {
        file.setFileName(m_device->fileName);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out = &file;
    } else if (!out->isOpen() && !out->open(QIODevice::WriteOnly)) {
        out = nullptr;
    }
    if (out) {
        // A short write counts as a failure, and the body isn't attempted when the head failed.
        written = out->write(document.data(), qint64(document.size())) == qint64(document.size()) &&
                  out->write(m_body.data(), qint64(m_body.size())) == qint64(m_body.size());
        // Writes to a file may still be buffered, so an error such as a full disk can first show
        // at the flush. The flush stands on the left so that it runs whatever written holds.
        if (out == &file)
            written = file.flush() && written;
    }
    m_body.clear();
    m_defs.clear();
    m_images.clear();
    m_imageBytes = 0;
    // A failed write outranks left-out elements. With neither, the status stays at the Ok that
    // begin() set.
    if (!written)
        m_device->status = SvgPaintDevice::Status::DeviceError;
    else if (!m_device->warnings.isEmpty())
        m_device->status = SvgPaintDevice::Status::ElementsLeftOut;
    return written;
}

// QPainter calls this before drawing with flags for what changed. Values are copied at once, but a
// clip is only marked, since working out its path is costly and several changes may come before
// the next shape.
void SvgPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyBrushOrigin)
        m_brushOrigin = state.brushOrigin();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    if (flags & DirtyTransform) {
        const QTransform transform = state.transform();
        // Painters often set the same transform again, and skipping it keeps the text already
        // built.
        if (transform != m_transform) {
            m_transform = transform;
            m_transformText.clear();
            // A perspective gets no transform text. Its outlines are mapped to device coordinates
            // instead, so only the finiteness of the nine matrix values decides whether it can be
            // used.
            m_perspective = !transform.isAffine();
            const QString text = m_perspective ? QString() : transformText(transform);
            // writeTransform() signals failure with a null string, while an empty one means that
            // no attribute is needed. The two must be kept apart, or untransformed shapes would be
            // left out.
            m_transformValid = !text.isNull();
            if (m_perspective) {
                m_transformValid = true;
                for (const double v : {transform.m11(), transform.m12(), transform.m13(),
                                       transform.m21(), transform.m22(), transform.m23(),
                                       transform.m31(), transform.m32(), transform.m33()})
                    m_transformValid = m_transformValid && std::isfinite(v);
            } else if (!text.isEmpty()) {
                m_transformText = " transform=\"";
                appendLatin1(&m_transformText, text);
                m_transformText += '"';
            }
        }
    }
    if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
        m_clipDirty = true;
    if ((flags & DirtyCompositionMode) &&
        state.compositionMode() != QPainter::CompositionMode_SourceOver)
        warn(QStringLiteral("composition modes other than source-over are written as "
                            "source-over"));
}

// A document painter sets each of a few transforms again for every shape
// (the group's for its shapes, the identity for their clips): their texts
// are kept for the document.
QString SvgPaintEngine::transformText(const QTransform& transform)
{
    // Holds the six affine values, which is sufficient because updateState() doesn't ask for the
    // text of a perspective.
    const std::array<double, 6> key = {transform.m11(), transform.m12(), transform.m21(),
                                       transform.m22(), transform.dx(),  transform.dy()};
    // Compared by bits, so a NaN matches itself and its failed result is found again. Zero and
    // negative zero count as different, which costs a second entry at most.
    for (const auto& known : m_transformTexts)
        if (std::memcmp(known.first.data(), key.data(), sizeof key) == 0)
            return known.second;
    QString text = writeTransform(transform, m_device->options);
    // At 64 entries the oldest makes room, which keeps the linear search short in drawings with
    // many transforms.
    if (m_transformTexts.size() >= 64)
        m_transformTexts.erase(m_transformTexts.begin());
    m_transformTexts.emplace_back(key, text);
    return text;
}

void SvgPaintEngine::updateClip()
{
    // Works out the clip id for the coming shapes: 0 when nothing needs clipping, otherwise the id
    // of a new or already written definition. When the clip leaves no area, m_clipEmpty is set and
    // shapes are skipped instead.
    m_clipDirty = false;
    m_clipEmpty = false;
    int clip = 0;
    if (painter()->hasClipping()) {
        // QPainter::clipPath() is in the current logical coordinates.
        const QPainterPath path = painter()->combinedTransform().map(painter()->clipPath());
        const QSizeF size = m_device->documentSize();
        const QRectF visible =
            m_device->viewBox.isNull() ? QRectF(QPointF(0, 0), size) : m_device->viewBox;
        // A rectangle (QPainter::setClipRect) that holds the view clips
        // nothing; QPainterPath::contains(QRectF) is false for its own
        // rectangle, whose edges lie on the outline.
        // Its four corners in turn, each edge along an axis.
        const QRectF bounds = path.boundingRect();
        // A rectangle has four elements, or five when its last line returns to the start. The loop
        // then requires one leading move, lines after it, and points on the corners of the
        // bounding box.
        bool rectangle = path.elementCount() <= 5 && path.elementCount() >= 4;
        int corners = 0;
        for (int i = 0; rectangle && i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            const bool right = e.x == bounds.right();
            const bool bottom = e.y == bounds.bottom();
            rectangle = (e.type == QPainterPath::MoveToElement) == (i == 0) &&
                        e.type != QPainterPath::CurveToElement && (right || e.x == bounds.left()) &&
                        (bottom || e.y == bounds.top());
            if (i > 0 && rectangle) {
                const QPainterPath::Element last = path.elementAt(i - 1);
                // Two consecutive corners must share an x or a y. A path that visits all four
                // corners but crosses along a diagonal is rejected here.
                rectangle = e.x == last.x || e.y == last.y;
            }
            // Each corner sets one bit: top left 1, top right 2, bottom left 4 and bottom right 8.
            // Visiting all four gives 1 + 2 + 4 + 8 = 15.
            if (i < 4)
                corners |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
        }
        rectangle = rectangle && corners == 15;
        // An empty view never counts as held, so without a size or view box the clip is written
        // out.
        const bool holdsView =
            !visible.isEmpty() && (rectangle ? bounds.contains(visible) : path.contains(visible));
        if (path.isEmpty()) {
            m_clipEmpty = true;
        } else if (!holdsView) {
            std::string d;
            // On failure the id stays 0, so the shapes are drawn without a clip rather than lost.
            if (!appendPathData(&d, path, m_format)) {
                warn(QStringLiteral("a clip path with a coordinate that is not finite is "
                                    "left out"));
            } else {
                // The text closes the d attribute and leaves the clip-rule attribute open. The
                // quote that follows d in the definition then closes whichever attribute came
                // last.
                if (path.fillRule() == Qt::OddEvenFill)
                    d += "\" clip-rule=\"evenodd";
                auto found = m_clips.find(d);
                if (found != m_clips.end()) {
                    clip = found->second;
                } else {
                    clip = ++m_nextId;
                    m_clips.emplace(d, clip);
                    m_defs += "<clipPath id=\"c";
                    char digits[16];
                    m_defs.append(digits, writeInteger(digits, clip));
                    m_defs += "\"><path d=\"";
                    m_defs += d;
                    m_defs += "\"/></clipPath>";
                }
            }
        }
    }
    m_clip = clip;
}

// Whether the element can be written, and whether it shows at all.
bool SvgPaintEngine::prepare(bool* visible)
{
    // The clip is brought up to date here, at the first shape that needs it, and then reused until
    // QPainter reports another change.
    if (m_clipDirty)
        updateClip();
    *visible = !m_clipEmpty;
    if (!m_transformValid) {
        warn(QStringLiteral("an element under a transform that is not finite is left out"));
        return false;
    }
    // A run lies under a single clip, so a change writes out the elements gathered so far before
    // any new one is added.
    if (m_clip != m_runClip) {
        flushRun();
        m_runClip = m_clip;
    }
    return true;
}

bool SvgPaintEngine::cosmeticUnderTransform() const
{
    // Without a transform device and logical coordinates agree, so a cosmetic pen can be written
    // like any other. Otherwise its width would be scaled along with the shape.
    return m_pen.style() != Qt::NoPen && m_pen.isCosmetic() && !m_transform.isIdentity();
}

void SvgPaintEngine::add(Element&& element)
{
    // A stroke of the outline just filled joins its fill: SVG paints the
    // fill, then the stroke, each with its own opacity, as QPainter did.
    if (!m_run.empty() && element.stroked && !element.filled) {
        // Only the last element is considered, so nothing painted in between can change places
        // with the stroke. The stroke's own fill="none" is dropped with the rest of it, and the
        // earlier element keeps its fill.
        Element& last = m_run.back();
        if (last.filled && !last.stroked && last.groupable && element.groupable &&
            last.tag == element.tag && last.geometry == element.geometry &&
            last.transform == element.transform) {
            last.stroke = std::move(element.stroke);
            last.stroked = true;
            return;
        }
    }
    m_run.push_back(std::move(element));
    // Bounded memory for long drawings: a run is written once it is long.
    if (m_run.size() >= 4096) {
        // flushRun() resets m_runClip to 0. It is put back because one draw call may add twice
        // after a single check: outline() writes a fill and then a cosmetic stroke, and the stroke
        // would otherwise lose its clip.
        const int clip = m_runClip;
        flushRun();
        m_runClip = clip;
    }
}

// Appends one element to m_body. The caller switches off the transform or the style when an
// enclosing group already carries it; writing the transform in both places would apply it twice.
void SvgPaintEngine::writeElement(const Element& element, bool withTransform, bool withStyle)
{
    m_body += '<';
    m_body += element.tag;
    if (withTransform)
        m_body += element.transform;
    if (withStyle) {
        m_body += element.fill;
        m_body += element.stroke;
    }
    m_body += element.geometry;
    // Only text elements have content; the others close themselves.
    if (element.content.empty()) {
        m_body += "/>";
    } else {
        m_body += '>';
        m_body += element.content;
        m_body += "</";
        m_body += element.tag;
        m_body += '>';
    }
}

// Writes elements [begin, end) of the run, consecutive ones of one
// presentation in one group that carries it; their transform too unless it
// is written around them.
void SvgPaintEngine::writeStyled(std::size_t begin, std::size_t end, bool transformOutside)
{
    std::size_t i = begin;
    while (i < end) {
        const Element& first = m_run[i];
        std::size_t j = i + 1;
        // A first element that is not groupable ends the search at once and is written alone. For
        // fills A, A, B the first two share a group and the third stands by itself.
        while (j < end && first.groupable && m_run[j].groupable && m_run[j].fill == first.fill &&
               m_run[j].stroke == first.stroke &&
               (transformOutside || m_run[j].transform == first.transform))
            ++j;
        if (j - i == 1) {
            writeElement(first, !transformOutside);
        } else {
            m_body += "<g";
            if (!transformOutside)
                m_body += first.transform;
            m_body += first.fill;
            m_body += first.stroke;
            m_body += '>';
            for (std::size_t k = i; k < j; ++k)
                writeElement(m_run[k], false, false);
            m_body += "</g>";
        }
        i = j;
    }
}

// Writes the run under its clip: consecutive elements of one transform in a
// group that carries it, and within it those of one presentation.
void SvgPaintEngine::flushRun()
{
    if (m_run.empty())
        return;
    // The clip group is the outermost one, so the clip path stays in device coordinates whatever
    // transforms lie within it.
    if (m_runClip != 0) {
        m_body += "<g clip-path=\"url(#c";
        char digits[16];
        m_body.append(digits, writeInteger(digits, m_runClip));
        m_body += ")\">";
    }
    const std::size_t count = m_run.size();
    std::size_t i = 0;
    while (i < count) {
        std::size_t j = i + 1;
        while (j < count && m_run[j].transform == m_run[i].transform)
            ++j;
        // A group pays off from two elements on. A single one keeps its transform on itself, and
        // elements without any transform go straight to grouping by style.
        if (j - i > 1 && !m_run[i].transform.empty()) {
            m_body += "<g";
            m_body += m_run[i].transform;
            m_body += '>';
            writeStyled(i, j, true);
            m_body += "</g>";
        } else {
            writeStyled(i, j, false);
        }
        i = j;
    }
    if (m_runClip != 0)
        m_body += "</g>";
    // The run is left empty with no clip, and a caller that continues under a clip sets m_runClip
    // again.
    m_run.clear();
    m_runClip = 0;
}

// A path of the current transform, filled with the brush and stroked with
// the pen where asked.
void SvgPaintEngine::outline(const QPainterPath& path, bool fill, bool stroke)
{
    // A part without a brush or pen is dropped first, so a shape that paints nothing returns
    // before it can flush a run or add a clip definition.
    fill = fill && m_brush.style() != Qt::NoBrush;
    stroke = stroke && m_pen.style() != Qt::NoPen;
    if (!fill && !stroke)
        return;
    bool visible = true;
    if (!prepare(&visible) || !visible)
        return;
    if (m_perspective) {
        outlineInPerspective(path, fill, stroke);
        return;
    }
    if (stroke && cosmeticUnderTransform()) {
        // A cosmetic pen's width is in device pixels: its outline goes in
        // device coordinates, the fill with the transform.
        if (fill)
            outline(path, true, false);
        Element element;
        // The element gets no transform attribute, since its points are already in device
        // coordinates and the pen's width must stay unscaled.
        if (!appendPathData(&element.geometry, m_transform.map(path), m_format)) {
            warn(QStringLiteral("a path with a coordinate that is not finite is left out"));
            return;
        }
        element.geometry.insert(0, " d=\"");
        element.geometry += '"';
        element.fill = " fill=\"none\"";
        if (!strokeStyle(&element.stroke)) {
            warn(QStringLiteral("a pen with a value that SVG cannot express is left out"));
            return;
        }
        element.stroked = true;
        add(std::move(element));
        return;
    }
    Element element;
    element.geometry = " d=\"";
    if (!appendPathData(&element.geometry, path, m_format)) {
        warn(QStringLiteral("a path with a coordinate that is not finite is left out"));
        return;
    }
    element.geometry += '"';
    element.transform = m_transformText;
    if (fill) {
        // A brush that cannot be written costs only the fill; the outline is still stroked if its
        // pen works.
        if (!fillStyle(&element.fill)) {
            warn(QStringLiteral("a brush with a value that SVG cannot express is left out"));
            fill = false;
        } else if (path.fillRule() == Qt::OddEvenFill) {
            // Kept with the fill text so that shapes under different fill rules never share a
            // group. Nonzero is SVG's default and needs no attribute.
            element.fill += " fill-rule=\"evenodd\"";
        }
    }
    // Needed for shapes that are only stroked, since SVG fills with black when no fill is given.
    if (!fill)
        element.fill = " fill=\"none\"";
    if (stroke && !strokeStyle(&element.stroke)) {
        warn(QStringLiteral("a pen with a value that SVG cannot express is left out"));
        element.stroke.clear();
        stroke = false;
    }
    if (!fill && !stroke)
        return;
    element.filled = fill;
    element.stroked = stroke;
    add(std::move(element));
}

// SVG has no perspective: the fill's outline and the stroke's are mapped
// into device coordinates (QTransform::map() of a path under a perspective
// flattens its curves) and filled there.
void SvgPaintEngine::outlineInPerspective(const QPainterPath& path, bool fill, bool stroke)
{
    // The state is saved and then set to identity, affine and no pen, so the nested outline()
    // calls take the plain path instead of returning here. All five members are put back at the
    // end.
    const QTransform transform = m_transform;
    const QBrush brush = m_brush;
    const QPen pen = m_pen;
    m_transform = QTransform();
    m_perspective = false;
    m_pen = QPen(Qt::NoPen);
    const auto solid = [&](const QBrush& b) {
        if (b.style() == Qt::SolidPattern)
            return true;
        warn(QStringLiteral("a gradient or pattern under a perspective transform is left out"));
        return false;
    };
    const std::string transformText = std::move(m_transformText);
    // A moved-from string has an unspecified value, so it is cleared explicitly before the nested
    // calls read it.
    m_transformText.clear();
    if (fill && solid(brush))
        outline(transform.map(path), true, false);
    if (stroke && solid(pen.brush())) {
        QPainterPathStroker stroker(pen);
        if (pen.widthF() <= 0)
            stroker.setWidth(1);
        // A cosmetic pen is applied after mapping, which keeps its width constant in pixels. Any
        // other pen is applied before it, so the stroke narrows with distance like the shape.
        QPainterPath outlineOfStroke = pen.isCosmetic() ? stroker.createStroke(transform.map(path))
                                                        : transform.map(stroker.createStroke(path));
        // A stroke's outline can overlap itself, and under the even-odd rule the overlaps would
        // become holes.
        outlineOfStroke.setFillRule(Qt::WindingFill);
        // The stroke is now an area to fill, so the pen's brush serves as the fill brush.
        m_brush = pen.brush();
        outline(outlineOfStroke, true, false);
    }
    m_transform = transform;
    m_transformText = transformText;
    m_perspective = true;
    m_brush = brush;
    m_pen = pen;
}

void SvgPaintEngine::drawPath(const QPainterPath& path)
{
    outline(path, true, true);
}

void SvgPaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        const QRectF& r = rects[i];
        // Tested for each rectangle, so one bad entry is reported and skipped while the rest are
        // still drawn.
        if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) ||
            !std::isfinite(r.height())) {
            warn(QStringLiteral("a rectangle with a coordinate that is not finite is left out"));
            continue;
        }
        QPainterPath path;
        // A rectangle's fill is the same under either rule; nonzero costs no
        // attribute.
        path.setFillRule(Qt::WindingFill);
        path.addRect(rects[i]);
        outline(path, true, true);
    }
}

void SvgPaintEngine::drawRects(const QRect* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        const QRectF rect(rects[i]);
        // Passed on one at a time, which lets the floating-point version do the checks and avoids
        // a converted array.
        drawRects(&rect, 1);
    }
}

void SvgPaintEngine::drawLines(const QLineF* lines, int lineCount)
{
    // Lines are stroked only; each is its own subpath, as QPainter strokes
    // them one by one (overlaps of a translucent pen show).
    for (int i = 0; i < lineCount; ++i) {
        const QLineF& line = lines[i];
        if (!std::isfinite(line.x1()) || !std::isfinite(line.y1()) || !std::isfinite(line.x2()) ||
            !std::isfinite(line.y2())) {
            warn(QStringLiteral("a line with a coordinate that is not finite is left out"));
            continue;
        }
        QPainterPath path;
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
        outline(path, false, true);
    }
}

void SvgPaintEngine::drawLines(const QLine* lines, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) {
        const QLineF line(lines[i]);
        drawLines(&line, 1);
    }
}

void SvgPaintEngine::drawPoints(const QPointF* points, int pointCount)
{
    // A point is the pen's cap drawn around it: a dot of the pen's width.
    if (m_pen.style() == Qt::NoPen)
        return;
    const QBrush brush = m_brush;
    const QPen pen = m_pen;
    // The dots are filled shapes, so the pen's brush becomes the fill and the pen is switched off.
    // Both are restored after the loop.
    m_brush = pen.brush();
    m_pen = QPen(Qt::NoPen);
    const double width = pen.widthF() > 0 ? pen.widthF() : 1;
    for (int i = 0; i < pointCount; ++i) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        const QPointF& p = points[i];
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            warn(QStringLiteral("a point with a coordinate that is not finite is left out"));
            continue;
        }
        // A round cap gives a circle, and the square and flat caps give a square with sides of the
        // pen's width.
        if (pen.capStyle() == Qt::RoundCap)
            path.addEllipse(p, width / 2, width / 2);
        else
            path.addRect(QRectF(p.x() - width / 2, p.y() - width / 2, width, width));
        if (pen.isCosmetic() && !m_transform.isIdentity()) {
            const QTransform transform = m_transform;
            const QTransform inverse = transform.inverted();
            // The dot is a device pixel wide, about the mapped point.
            QPainterPath device;
            device.setFillRule(Qt::WindingFill);
            const QPointF d = transform.map(p);
            if (pen.capStyle() == Qt::RoundCap)
                device.addEllipse(d, width / 2, width / 2);
            else
                device.addRect(QRectF(d.x() - width / 2, d.y() - width / 2, width, width));
            // Mapped back because outline() applies the transform again. With a scale of 2 and
            // width 1, a point at (5, 5) becomes a square from 9.5 to 10.5 in device coordinates
            // and from 4.75 to 5.25 in logical ones, which the scale turns into one pixel.
            path = inverse.map(device);
        }
        outline(path, true, false);
    }
    m_brush = brush;
    m_pen = pen;
}

void SvgPaintEngine::drawPoints(const QPoint* points, int pointCount)
{
    for (int i = 0; i < pointCount; ++i) {
        const QPointF point(points[i]);
        drawPoints(&point, 1);
    }
}

void SvgPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount <= 0)
        return;
    // One bad point leaves the whole polygon out, since dropping just that point would change its
    // shape.
    for (int i = 0; i < pointCount; ++i)
        if (!std::isfinite(points[i].x()) || !std::isfinite(points[i].y())) {
            warn(QStringLiteral("a polygon with a coordinate that is not finite is left out"));
            return;
        }
    QPainterPath path;
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    path.moveTo(points[0]);
    for (int i = 1; i < pointCount; ++i)
        path.lineTo(points[i]);
    // A polyline is neither closed nor filled; closing it would add a stroked edge back to the
    // start.
    if (mode == PolylineMode) {
        outline(path, false, true);
        return;
    }
    path.closeSubpath();
    outline(path, true, true);
}

void SvgPaintEngine::drawPolygon(const QPoint* points, int pointCount, PolygonDrawMode mode)
{
    // Converted as a whole, unlike rectangles or points, because the points form one shape.
    QVector<QPointF> converted;
    converted.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i)
        converted.append(QPointF(points[i]));
    drawPolygon(converted.constData(), pointCount, mode);
}

void SvgPaintEngine::drawEllipse(const QRectF& rect)
{
    const bool fill = m_brush.style() != Qt::NoBrush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    const bool finite = std::isfinite(rect.x()) && std::isfinite(rect.y()) &&
                        std::isfinite(rect.width()) && std::isfinite(rect.height());
    if (!finite) {
        warn(QStringLiteral("an ellipse with a coordinate that is not finite is left out"));
        return;
    }
    // These cases need a path: a cosmetic pen and a perspective work on mapped outlines, and SVG
    // doesn't accept negative radii.
    if ((stroke && cosmeticUnderTransform()) || m_perspective || rect.width() < 0 ||
        rect.height() < 0) {
        QPainterPath path;
        path.addEllipse(rect);
        outline(path, true, true);
        return;
    }
    if (!fill && !stroke)
        return;
    bool visible = true;
    if (!prepare(&visible) || !visible)
        return;
    Element element;
    const QPointF c = rect.center();
    const double rx = rect.width() / 2;
    const double ry = rect.height() / 2;
    char text[MaxNumberLength];
    // Compares two numbers as they would be written. Radii that differ only beyond the chosen
    // precision give the same text and become a circle.
    const auto same = [&](double a, double b) {
        char other[MaxNumberLength];
        const char* endA = formatNumber(text, a, m_format);
        const char* endB = formatNumber(other, b, m_format);
        return endA - text == endB - other &&
               std::memcmp(text, other, std::size_t(endA - text)) == 0;
    };
    if (same(rx, ry)) {
        element.tag = "circle";
        attribute(&element.geometry, "cx", c.x());
        attribute(&element.geometry, "cy", c.y());
        attribute(&element.geometry, "r", rx);
    } else {
        element.tag = "ellipse";
        attribute(&element.geometry, "cx", c.x());
        attribute(&element.geometry, "cy", c.y());
        attribute(&element.geometry, "rx", rx);
        attribute(&element.geometry, "ry", ry);
    }
    element.transform = m_transformText;
    // fillStyle() appends nothing on failure, and the explicit none below keeps the renderer from
    // filling with its default black.
    bool filled = fill && fillStyle(&element.fill);
    if (!filled)
        element.fill = " fill=\"none\"";
    bool stroked = stroke && strokeStyle(&element.stroke);
    if (stroke && !stroked) {
        element.stroke.clear();
        warn(QStringLiteral("a pen with a value that SVG cannot express is left out"));
    }
    if (!filled && !stroked)
        return;
    element.filled = filled;
    element.stroked = stroked;
    add(std::move(element));
}

// Converted to an image so that pixmaps share the encoding and cache of drawImage().
void SvgPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr)
{
    drawImage(r, pm.toImage(), sr);
}

// The image's PNG in base64, encoded once a document; null when it cannot
// be encoded.
const std::string* SvgPaintEngine::encodedImage(const QImage& image)
{
    // Width and format start the hash and the rows extend it. It only narrows the search: a match
    // is confirmed by comparing the images.
    uint hash = uint(image.width()) * 31u + uint(image.format());
    // Rounded up to whole bytes: a row 10 pixels wide at 1 bit each takes 2 bytes. Padding at the
    // end of a scan line is left out, since its content is not defined and would give equal images
    // different hashes.
    const std::size_t rowBytes = (std::size_t(image.width()) * std::size_t(image.depth()) + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        hash = uint(qHashBits(image.constScanLine(y), rowBytes, hash));
    for (const EncodedImage& known : m_images)
        if (known.hash == hash && known.image == image)
            return &known.base64;
    // zlib's level 2: the encoding is most of what drawing an image costs;
    // level 2 writes some 6% fewer bytes than level 1 in the same time, and
    // each level above 3 doubles it (docs/MEASUREMENTS.md).
    const QByteArray png = encodePng(image, PngLevel);
    if (png.isEmpty())
        return nullptr;
    const QByteArray base64 = png.toBase64();
    // The images kept are bounded: at most 32 MiB of pixels.
    const qint64 bytes = qint64(image.bytesPerLine()) * image.height();
    // The oldest images go first. At 4 bytes a pixel an image of 2048 by 2048 takes 16 MiB, so two
    // fit and a third removes the first.
    while (!m_images.empty() && m_imageBytes + bytes > (qint64(32) << 20)) {
        m_imageBytes -=
            qint64(m_images.front().image.bytesPerLine()) * m_images.front().image.height();
        m_images.erase(m_images.begin());
    }
    if (bytes > (qint64(32) << 20)) {
        m_imageText.assign(base64.constData(), std::size_t(base64.size()));
        // The returned pointer is good only until the next call, which may overwrite this text or
        // move the entries of m_images. The caller copies the text at once.
        return &m_imageText;
    }
    m_imageBytes += bytes;
    m_images.push_back({hash, image, std::string(base64.constData(), std::size_t(base64.size()))});
    return &m_images.back().base64;
}

void SvgPaintEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                               Qt::ImageConversionFlags)
{
    for (const double v :
         {r.x(), r.y(), r.width(), r.height(), sr.x(), sr.y(), sr.width(), sr.height()})
        if (!std::isfinite(v)) {
            warn(QStringLiteral("an image with a coordinate that is not finite is left out"));
            return;
        }
    // An empty target or source draws nothing, so it returns without a warning; the divisions
    // further down also rely on sizes above zero.
    if (image.isNull() || r.width() <= 0 || r.height() <= 0 || sr.width() <= 0 || sr.height() <= 0)
        return;
    if (m_perspective) {
        warn(QStringLiteral("an image under a perspective transform is left out"));
        return;
    }
    bool visible = true;
    if (!prepare(&visible) || !visible)
        return;
    // Widened to whole pixels and cut to the image, since only whole pixels can be encoded. The
    // target is adjusted below to match.
    QRect source = sr.toAlignedRect().intersected(image.rect());
    if (source.isEmpty())
        return;
    QImage part = source == image.rect() ? image : image.copy(source);
    // A layer of the drawing is mostly transparent: only its painted part
    // is encoded, in the place it had (the transparent margin that
    // paintedRect() keeps samples as the rest did).
    const QRect painted = paintedRect(part);
    if (painted.isEmpty())
        return;
    if (painted != part.rect()) {
        part = part.copy(painted);
        // painted is relative to the part, so it is moved by the old source corner to get back to
        // the coordinates of the full image.
        source = painted.translated(source.topLeft());
    }
    const std::string* base64 = encodedImage(part);
    if (!base64) {
        warn(QStringLiteral("an image that could not be encoded as PNG is left out"));
        return;
    }
    // The whole pixels of the source rectangle stretched over the target.
    const double sx = r.width() / sr.width();
    const double sy = r.height() / sr.height();
    const QRectF target(r.x() + (source.x() - sr.x()) * sx, r.y() + (source.y() - sr.y()) * sy,
                        source.width() * sx, source.height() * sy);
    Element element;
    element.tag = "image";
    // Its opacity applies to this element alone, so it must not be joined with neighbours of the
    // same presentation. It can still lie in a group that carries a shared transform.
    element.groupable = false;
    element.transform = m_transformText;
    if (target.x() != 0)
        attribute(&element.geometry, "x", target.x());
    if (target.y() != 0)
        attribute(&element.geometry, "y", target.y());
    attribute(&element.geometry, "width", target.width());
    attribute(&element.geometry, "height", target.height());
    // SVG keeps an image's proportions by default and would leave margins in a target of another
    // shape. The attribute makes it stretch, and is omitted when the proportions already agree.
    if (std::fabs(target.width() / target.height() -
                  double(source.width()) / double(source.height())) > 1e-12)
        element.geometry += " preserveAspectRatio=\"none\"";
    if (!painter()->testRenderHint(QPainter::SmoothPixmapTransform))
        element.geometry += " image-rendering=\"optimizeSpeed\"";
    if (m_opacity < 1)
        opacityAttribute(&element.geometry, "opacity", m_opacity);
    element.geometry += " xlink:href=\"data:image/png;base64,";
    element.geometry += *base64;
    element.geometry += '"';
    m_usesXlink = true;
    element.filled = true;
    add(std::move(element));
}

void SvgPaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem)
{
    const QString text = textItem.text();
    // QPainter draws text with the pen, so without one there is nothing to show.
    if (text.isEmpty() || m_pen.style() == Qt::NoPen)
        return;
    const QFont font = textItem.font();
    // Glyph outlines take the pen's brush as their fill. They go through outline(), so this mode
    // also works under a perspective, unlike text elements.
    if (m_device->textMode == SvgPaintDevice::TextMode::Outlines) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addText(p, font, text);
        const QBrush brush = m_brush;
        const QPen pen = m_pen;
        m_brush = pen.brush();
        m_pen = QPen(Qt::NoPen);
        outline(path, true, false);
        m_brush = brush;
        m_pen = pen;
        return;
    }
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
        warn(QStringLiteral("a text with a coordinate that is not finite is left out"));
        return;
    }
    if (m_perspective) {
        warn(QStringLiteral("a text under a perspective transform is left out (its outlines "
                            "are written in TextMode::Outlines)"));
        return;
    }
    bool visible = true;
    if (!prepare(&visible) || !visible)
        return;
    Element element;
    element.tag = "text";
    element.transform = m_transformText;
    if (p.x() != 0)
        attribute(&element.geometry, "x", p.x());
    if (p.y() != 0)
        attribute(&element.geometry, "y", p.y());
    if (!paint(&element.fill, "fill", m_pen.brush(), "black", "fill-opacity", m_opacity)) {
        warn(QStringLiteral("a text colour that SVG cannot express is left out"));
        return;
    }
    // The font attributes join the fill text, so consecutive texts with the same colour and font
    // are written in one group that states them once.
    std::string& style = element.fill;
    // CSS font-family: each family quoted, so that any name reads back.
    style += " font-family=\"'";
    QString family = font.family();
    // Backslashes are doubled before quotes are escaped. In the other order the backslash added
    // for a quote would be doubled as well, and the quote would end the name early.
    family.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    family.replace(QLatin1Char('\''), QLatin1String("\\'"));
    appendEscaped(&style, family);
    style += "'\"";
    // A font has either a pixel size or a point size. A 12 point font at 96 dpi gives 12 * 96 / 72
    // = 16.
    const double pixels = font.pixelSize() > 0 ? double(font.pixelSize())
                                               : font.pointSizeF() * m_device->resolution / 72.0;
    if (std::isfinite(pixels) && pixels > 0)
        attribute(&style, "font-size", pixels);
    if (font.bold())
        style += " font-weight=\"bold\"";
    // Oblique fonts are written as italic too, since any style other than normal takes this
    // branch.
    if (font.style() != QFont::StyleNormal)
        style += " font-style=\"italic\"";
    if (textItem.renderFlags() & QTextItem::RightToLeft)
        style += " direction=\"rtl\"";
    // Without it renderers collapse runs of spaces and trim the ends of the text.
    element.geometry += " xml:space=\"preserve\"";
    appendEscaped(&element.content, text);
    element.filled = true;
    add(std::move(element));
}

} // namespace Internal

SvgPaintDevice::SvgPaintDevice() : d(new SvgPaintDevicePrivate)
{
    // The engine is created once and given the record that owns it, so the pointer stays good for
    // the engine's whole life.
    d->engine.reset(new Internal::SvgPaintEngine(d.get()));
}

// Defined here and not in the header because deleting the private record and its engine needs both
// classes complete.
SvgPaintDevice::~SvgPaintDevice() = default;

void SvgPaintDevice::setOutputDevice(QIODevice* device)
{
    d->device = device;
    d->fileName.clear();
}

QIODevice* SvgPaintDevice::outputDevice() const
{
    return d->device;
}

void SvgPaintDevice::setFileName(const QString& fileName)
{
    d->fileName = fileName;
    d->device = nullptr;
}

QString SvgPaintDevice::fileName() const
{
    return d->fileName;
}

void SvgPaintDevice::setSize(const QSizeF& size)
{
    // Set the size and view box before painting: clips are tested against them while shapes are
    // drawn, and the root element takes their values at the end.
    d->size = size;
}

QSizeF SvgPaintDevice::size() const
{
    return d->size;
}

void SvgPaintDevice::setViewBox(const QRectF& viewBox)
{
    d->viewBox = viewBox;
}

QRectF SvgPaintDevice::viewBox() const
{
    return d->viewBox;
}

void SvgPaintDevice::setTitle(const QString& title)
{
    d->title = title;
}

QString SvgPaintDevice::title() const
{
    return d->title;
}

void SvgPaintDevice::setDescription(const QString& description)
{
    d->description = description;
}

QString SvgPaintDevice::description() const
{
    return d->description;
}

void SvgPaintDevice::setResolution(int dpi)
{
    d->resolution = qMax(1, dpi);
}

int SvgPaintDevice::resolution() const
{
    return d->resolution;
}

void SvgPaintDevice::setWriteOptions(const WriteOptions& options)
{
    // Change the options between documents only. The number format is fixed in begin(), while
    // transforms read the options as they are drawn, so a change in between would mix the two.
    d->options = options;
}

WriteOptions SvgPaintDevice::writeOptions() const
{
    return d->options;
}

void SvgPaintDevice::setTextMode(TextMode mode)
{
    d->textMode = mode;
}

SvgPaintDevice::TextMode SvgPaintDevice::textMode() const
{
    return d->textMode;
}

SvgPaintDevice::Status SvgPaintDevice::status() const
{
    return d->status;
}

QStringList SvgPaintDevice::warnings() const
{
    return d->warnings;
}

QPaintEngine* SvgPaintDevice::paintEngine() const
{
    // The same engine for each painter on this device, so only one document can be in progress at
    // a time.
    return d->engine.get();
}

int SvgPaintDevice::devType() const
{
    return QInternal::UnknownDevice;
}

int SvgPaintDevice::metric(PaintDeviceMetric metric) const
{
    const QSizeF size = d->documentSize();
    // Rounds up so that a fraction of a pixel still counts, gives 0 for negative or non-finite
    // sizes, and caps at 1e9 to stay within an int.
    const auto pixels = [](double v) {
        return std::isfinite(v) && v > 0 ? int(qMin(std::ceil(v), 1e9)) : 0;
    };
    switch (metric) {
    case PdmWidth:
        return pixels(size.width());
    case PdmHeight:
        return pixels(size.height());
    case PdmWidthMM:
        // Inches times 25.4, so 100 pixels at 96 dpi are 26.46 mm, reported as 27.
        return pixels(size.width() * 25.4 / d->resolution);
    case PdmHeightMM:
        return pixels(size.height() * 25.4 / d->resolution);
    case PdmNumColors:
        return int(0x7fffffff);
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return d->resolution;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // A ratio of 1 in the fixed-point scale that QPaintDevice divides by to get the fractional
        // ratio.
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace COMSvgWrite
