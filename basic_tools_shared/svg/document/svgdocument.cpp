// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgdocument.h"

#include "svgdocument_p.h"
#include "svgfilter_p.h"
#include "svgtext_p.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <new>

using namespace COMSvgRead;
using Limit = DocumentLimits::Limit;

namespace {

// The most a file may have; larger files, and devices such as /dev/zero
// that give more, are refused before more than this is read.
constexpr qint64 MaxFileSize = qint64(64) << 20;

// Makes a document that holds nothing but the reason for its failure. The line stays 0 for errors
// that belong to no place in the text, such as those of reading the file.
Document failed(Document::Status status, const QString& message, int line = 0)
{
    auto* data = new DocumentData;
    data->status = status;
    data->errorString = message;
    data->errorLine = line;
    return DocumentData::wrap(data);
}

} // namespace

// DocumentLimits

qint64 DocumentLimits::defaultLimit(Limit which)
{
    // The constructor asks for every index below Count, so an enumerator added without a case here
    // would start with the limit 0 from the return below.
    switch (which) {
    case Limit::Elements:
        return 1000000;
    case Limit::NestingDepth:
        return 1000;
    case Limit::AttributesPerElement:
        return 1024;
    case Limit::Nodes:
        return 250000;
    case Limit::UseWork:
        // Shifts by 20 count in units of 1048576: this is 8388608, and the 64 << 20 used further
        // down is 67108864.
        return qint64(8) << 20;
    case Limit::StyleSheetCharacters:
        return qint64(4) << 20;
    case Limit::StyleSheetWork:
        return qint64(8) << 20;
    case Limit::GradientStops:
        return 1024;
    case Limit::TextCharacters:
        return 200000;
    case Limit::ImageBytes:
        return qint64(64) << 20;
    case Limit::LayerPixels:
        return qint64(64) << 20;
    case Limit::LayerPixelsInAll:
        return qint64(1) << 30;
    case Limit::EntityExpansion:
        return qint64(64) << 20;
    case Limit::ImageNesting:
        return 4;
    }
    return 0;
}

DocumentLimits::DocumentLimits() : d(new DocumentLimitsData)
{
    // Casting the index back to Limit works only while the enumerators run from 0 to Count - 1
    // without gaps; the same numbers index the array in limit() and setLimit().
    for (int i = 0; i < DocumentLimitsData::Count; ++i)
        d->values[size_t(i)] = defaultLimit(Limit(i));
}
DocumentLimits::DocumentLimits(const DocumentLimits& other) = default;
DocumentLimits::DocumentLimits(DocumentLimits&& other) noexcept = default;
DocumentLimits::~DocumentLimits() = default;
DocumentLimits& DocumentLimits::operator=(const DocumentLimits& other) = default;
DocumentLimits& DocumentLimits::operator=(DocumentLimits&& other) noexcept = default;

qint64 DocumentLimits::limit(Limit which) const
{
    const int index = int(which);
    // A value cast from outside the enumeration reads as 0 instead of reaching past the array.
    return index >= 0 && index < DocumentLimitsData::Count ? d->values[size_t(index)] : 0;
}

void DocumentLimits::setLimit(Limit which, qint64 value)
{
    const int index = int(which);
    // An unknown limit is ignored, and a negative value is stored as 0, so limit() returns no
    // negative number.
    if (index >= 0 && index < DocumentLimitsData::Count)
        d->values[size_t(index)] = std::max<qint64>(value, 0);
}

// DocumentOptions

DocumentOptions::DocumentOptions() : d(new DocumentOptionsData)
{
    // Asked once: QLocale::uiLanguages() costs more than loading an icon,
    // and the system locale is read once per process.
    static const QStringList systemLanguages = [] {
        QStringList languages;
        // Held in a const local so that the range-for iterates without detaching the list.
        const QStringList asked = QLocale::system().uiLanguages();
        for (const QString& language : asked) {
            // The "C" locale names no human language, so it is left out. Where the system reports
            // nothing else, as with LANG=C, the list would end up empty and "en" takes its place.
            if (language.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
                languages << language;
        }
        if (languages.isEmpty())
            languages << QStringLiteral("en");
        return languages;
    }();
    // Every new options object starts from the same list; setLanguages replaces it for that one
    // object and leaves the static list alone.
    d->languages = systemLanguages;
}
DocumentOptions::DocumentOptions(const DocumentOptions& other) = default;
DocumentOptions::DocumentOptions(DocumentOptions&& other) noexcept = default;
DocumentOptions::~DocumentOptions() = default;
DocumentOptions& DocumentOptions::operator=(const DocumentOptions& other) = default;
DocumentOptions& DocumentOptions::operator=(DocumentOptions&& other) noexcept = default;

QStringList DocumentOptions::languages() const
{
    return d->languages;
}
void DocumentOptions::setLanguages(const QStringList& languages)
{
    // Taken as given: an empty list stays empty and does not bring the system's languages back.
    d->languages = languages;
}
QStringList DocumentOptions::fontFolders() const
{
    return d->fontFolders;
}
void DocumentOptions::setFontFolders(const QStringList& folders)
{
    d->fontFolders = folders;
}
QString DocumentOptions::defaultFontFamily() const
{
    return d->defaultFontFamily;
}
void DocumentOptions::setDefaultFontFamily(const QString& family)
{
    d->defaultFontFamily = family;
}
double DocumentOptions::dpi() const
{
    return d->dpi;
}
void DocumentOptions::setDpi(double dpi)
{
    // Zero, negative, infinite and NaN values all become 96 (NaN fails the first comparison), so
    // the stored resolution can be divided by.
    d->dpi = dpi > 0 && std::isfinite(dpi) ? dpi : 96;
}
QString DocumentOptions::resourceFolder() const
{
    return d->resourceFolder;
}
void DocumentOptions::setResourceFolder(const QString& folder)
{
    d->resourceFolder = folder;
}
DocumentLimits DocumentOptions::limits() const
{
    return d->limits;
}
void DocumentOptions::setLimits(const DocumentLimits& limits)
{
    d->limits = limits;
}

// DocumentWarning

DocumentWarning::DocumentWarning() : d(new DocumentWarningData) {}
DocumentWarning::DocumentWarning(Kind kind, const QString& message, int firstLine, int count)
    : d(new DocumentWarningData)
{
    d->kind = kind;
    d->message = message;
    d->firstLine = firstLine;
    d->count = count;
}
DocumentWarning::DocumentWarning(const DocumentWarning& other) = default;
DocumentWarning::DocumentWarning(DocumentWarning&& other) noexcept = default;
DocumentWarning::~DocumentWarning() = default;
DocumentWarning& DocumentWarning::operator=(const DocumentWarning& other) = default;
DocumentWarning& DocumentWarning::operator=(DocumentWarning&& other) noexcept = default;

DocumentWarning::Kind DocumentWarning::kind() const
{
    return d->kind;
}
QString DocumentWarning::message() const
{
    return d->message;
}
int DocumentWarning::firstLine() const
{
    return d->firstLine;
}
int DocumentWarning::count() const
{
    return d->count;
}

// Words the warning for display. Two kinds are rephrased from a piece cut out of the stored
// message, so the wording of those messages and the parsing here have to change together; the
// other kinds show the message itself.
QString DocumentWarning::toString() const
{
    switch (d->kind) {
    case Kind::UnsupportedElement: {
        // Takes the element name from the first "<" to the end of the message. Without a "<"
        // indexOf gives -1, and mid(-1) returns the whole message.
        const QString name = d->message.mid(d->message.indexOf(QLatin1Char('<')));
        return d->count == 1 ? QStringLiteral("skipping unsupported element %1 at line %2")
                                   .arg(name)
                                   .arg(d->firstLine)
                             : QStringLiteral("skipping %1 unsupported elements %2, the first at "
                                              "line %3")
                                   .arg(d->count)
                                   .arg(name)
                                   .arg(d->firstLine);
    }
    case Kind::UseCycle: {
        // "<use> of #a that would contain itself"
        const QString subject = d->message.section(QLatin1Char(' '), 2, 2);
        return d->count == 1 ? QStringLiteral("refusing <use> of %1 at line %2: it would contain "
                                              "itself")
                                   .arg(subject)
                                   .arg(d->firstLine)
                             : QStringLiteral("refusing %1 <use> elements that would contain "
                                              "themselves, the first of %2 at line %3")
                                   .arg(d->count)
                                   .arg(subject)
                                   .arg(d->firstLine);
    }
    case Kind::LimitReached:
    case Kind::InvalidValue:
    case Kind::RefusedFile:
        break;
    }
    // For the three remaining kinds a warning that occurred once is the bare message, without its
    // line; the line shows up only together with a count above 1.
    return d->count > 1 ? QStringLiteral("%1 (%2 times, the first at line %3)")
                              .arg(d->message)
                              .arg(d->count)
                              .arg(d->firstLine)
                        : d->message;
}

// DocumentNode

DocumentNode::DocumentNode() = default;
DocumentNode::DocumentNode(const QExplicitlySharedDataPointer<DocumentNodeData>& data) : d(data) {}
DocumentNode::DocumentNode(const DocumentNode& other) = default;
DocumentNode::DocumentNode(DocumentNode&& other) noexcept = default;
DocumentNode::~DocumentNode() = default;
DocumentNode& DocumentNode::operator=(const DocumentNode& other) = default;
DocumentNode& DocumentNode::operator=(DocumentNode&& other) noexcept = default;

// A node without data is the null node. Its accessors all test d first and answer with a neutral
// value, so callers can follow clipPathNode(), maskNode() and the like without checking each step
// for null.
DocumentNode::Kind DocumentNode::kind() const
{
    return d ? d->kind : Kind::Null;
}
QString DocumentNode::id() const
{
    return d ? d->id : QString();
}
int DocumentNode::line() const
{
    return d ? d->line : 0;
}
QVector<DocumentNode> DocumentNode::children() const
{
    return d ? d->children : QVector<DocumentNode>();
}
// Only these four kinds report a transform of their own. For any other kind the result is the
// identity, whatever the data holds.
QTransform DocumentNode::transform() const
{
    return d && (d->kind == Kind::Group || d->kind == Kind::ClipPath || d->kind == Kind::Mask ||
                 d->kind == Kind::Pattern)
               ? d->transform
               : QTransform();
}
double DocumentNode::opacity() const
{
    // Kinds other than a group always answer 1, so code that treats several kinds alike, as
    // dumpNode does, can ask for the opacity without testing the kind.
    return d && d->kind == Kind::Group ? d->opacity : 1;
}
bool DocumentNode::hasClip() const
{
    return d && d->hasClip;
}
QPainterPath DocumentNode::clipPath() const
{
    return d ? d->clip : QPainterPath();
}
QString DocumentNode::clipReference() const
{
    return d ? d->clipReference : QString();
}
QString DocumentNode::maskReference() const
{
    return d ? d->maskReference : QString();
}
DocumentNode DocumentNode::clipPathNode() const
{
    return d ? d->clipNode : DocumentNode();
}
DocumentNode DocumentNode::maskNode() const
{
    return d ? d->maskNode : DocumentNode();
}
DocumentNode::MaskType DocumentNode::maskType() const
{
    return d ? d->maskType : MaskType::Luminance;
}
DocumentNode DocumentNode::filterNode() const
{
    return d ? d->filterNode : DocumentNode();
}
QRectF DocumentNode::filterRegion() const
{
    // Both the filter as a whole and each of its primitives have a region; other kinds give the
    // empty rectangle.
    return d && (d->kind == Kind::Filter || d->kind == Kind::FilterPrimitive) ? d->filterRegion
                                                                              : QRectF();
}
DocumentNode::FilterPrimitive DocumentNode::filterPrimitive() const
{
    // Merge for a null node is only a placeholder: the value means something when kind() is
    // FilterPrimitive, so test that first.
    return d ? d->filterPrimitive : FilterPrimitive::Merge;
}
QVector<int> DocumentNode::filterInputs() const
{
    return d ? d->filterInputs : QVector<int>();
}
QString DocumentNode::filterResult() const
{
    return d ? d->filterResult : QString();
}
QVector<double> DocumentNode::filterValues() const
{
    return d ? d->filterValues : QVector<double>();
}
DocumentNode::CompositeOperator DocumentNode::compositeOperator() const
{
    return d ? d->compositeOperator : CompositeOperator::Over;
}
bool DocumentNode::filtersInLinearRgb() const
{
    return d && d->kind == Kind::FilterPrimitive && d->linearRgb;
}
QImage DocumentNode::image() const
{
    return d && d->kind == Kind::Image ? d->image.get().image : QImage();
}
bool DocumentNode::smoothImage() const
{
    // True is the neutral answer here, so a null node counts as smooth and only data that says
    // otherwise turns smoothing off.
    return !d || d->image.get().smooth;
}
DocumentNode::BlendMode DocumentNode::blendMode() const
{
    return d ? d->blendMode : BlendMode::Normal;
}
bool DocumentNode::isolated() const
{
    return d && d->isolated;
}
QPainterPath DocumentNode::path() const
{
    return d ? d->path : QPainterPath();
}
DocumentNode DocumentNode::fillPattern() const
{
    return d ? d->fillPattern : DocumentNode();
}
DocumentNode DocumentNode::strokePattern() const
{
    return d ? d->strokePattern : DocumentNode();
}
QRectF DocumentNode::patternTile() const
{
    return d ? d->pattern.get().tile : QRectF();
}
QTransform DocumentNode::contentTransform() const
{
    return d ? d->pattern.get().contentTransform : QTransform();
}
QBrush DocumentNode::brush() const
{
    return d ? d->brush : QBrush();
}
double DocumentNode::fillOpacity() const
{
    return d ? d->fillOpacity : 1;
}
QPen DocumentNode::pen() const
{
    // The null node gets an explicit Qt::NoPen, because a default-constructed QPen is a solid
    // black line and would draw.
    return d ? d->pen : QPen(Qt::NoPen);
}
double DocumentNode::strokeOpacity() const
{
    return d ? d->strokeOpacity : 1;
}
DocumentNode::PaintOrder DocumentNode::paintOrder() const
{
    return d ? d->paintOrder : PaintOrder::FillStroke;
}
QString DocumentNode::text() const
{
    return d ? d->text : QString();
}
QFont DocumentNode::font() const
{
    return d ? d->font.value() : QFont();
}
QPointF DocumentNode::position() const
{
    return d ? d->position : QPointF();
}
DocumentNode::TextAnchor DocumentNode::anchor() const
{
    return d ? d->anchor : TextAnchor::Start;
}

QPainterPath DocumentNode::outline() const
{
    return d ? Internal::textRunOutline(*d) : QPainterPath();
}
double DocumentNode::rotation() const
{
    return d ? d->rotation : 0;
}

// Document

Document::Document() : d(new DocumentData) {}
Document::Document(const Document& other) = default;
Document::Document(Document&& other) noexcept = default;
Document::~Document() = default;
Document& Document::operator=(const Document& other) = default;
Document& Document::operator=(Document&& other) noexcept = default;

Document Document::fromData(const QByteArray& data, const QUrl& base,
                            const DocumentOptions& options)
{
    // A document loaded through the public interface starts at nesting 0; loadDocument takes the
    // number as a parameter so that its other callers can pass a different depth.
    return Internal::loadDocument(data, base, options, 0);
}

// Parses the text into a tree, then resolves the tree into the document's data. A parse error is
// turned into a failed document before resolving starts, and running out of memory in either stage
// ends in a status, not in an exception for the caller.
Document Internal::loadDocument(const QByteArray& data, const QUrl& base,
                                const DocumentOptions& options, int nesting)
{
    using Status = Document::Status;
    try {
        const Internal::XmlTree tree = Internal::parseXml(data, options.limits());
        if (tree.status != Status::Ok)
            return failed(tree.status, tree.error, tree.errorLine);
        auto* document = new DocumentData;
        // Wrapped before it is filled: resolveDocument writes through the raw pointer, and result,
        // which refers to the same data, is what the caller gets. Should the call throw, unwinding
        // destroys result.
        const Document result = DocumentData::wrap(document);
        Internal::resolveDocument(tree, options, base, document, nesting);
        return result;
    } catch (const std::bad_alloc&) {
        // Leaving the try block has already destroyed the tree and the partly built document, so
        // their memory is free again when failed() makes its small allocation.
        return failed(Status::OutOfMemory,
                      QStringLiteral("the document needs more memory than there is"));
    }
}

// Refuses what can be judged without reading (directories, regular files that are too large), then
// reads in pieces with the limit checked after each one, since the size reported beforehand may be
// missing or out of date.
Document Document::fromFile(const QString& path, const DocumentOptions& options)
{
    const QFileInfo info(path);
    // Tested before opening, so that a directory gets this message on every platform and not
    // whatever the system says about opening or reading one.
    if (info.isDir())
        return failed(Status::FileError, QStringLiteral("it is a directory"));
    const QString tooLarge =
        QStringLiteral("a document may have at most %1 MiB").arg(MaxFileSize >> 20);
    // Exactly 67108864 bytes are still accepted; one more is refused. Only a regular file's size
    // counts here, and anything else is left to the check in the loop.
    if (info.isFile() && info.size() > MaxFileSize)
        return failed(Status::LimitExceeded, tooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(Status::FileError, file.errorString());
    // A device or a pipe tells no size: it is read up to one byte past the limit.
    QByteArray bytes;
    constexpr qint64 Chunk = 1 << 20;
    for (;;) {
        // Never asks for 0 bytes: the loop returns once bytes passes the limit, so the second
        // argument is at least 1. With exactly MaxFileSize bytes read it is 1, and that single
        // byte tells a file at the limit from a longer one.
        const QByteArray chunk = file.read(std::min(Chunk, MaxFileSize + 1 - bytes.size()));
        // An empty chunk means the end of the data or a read error alike; file.error() after the
        // loop tells the two apart.
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > MaxFileSize)
            return failed(Status::LimitExceeded, tooLarge);
    }
    // Without this check a read that failed halfway would be parsed as if the file ended there,
    // and the user would see an XML error instead of the real cause.
    if (file.error() != QFileDevice::NoError)
        return failed(Status::FileError, file.errorString());
    // The base is made from the absolute path, so it stays the same whatever the working directory
    // is when the base is used.
    return fromData(bytes, QUrl::fromLocalFile(info.absoluteFilePath()), options);
}

Document::Status Document::status() const
{
    // Unlike the accessors of DocumentNode, these read d without a test: a default-constructed
    // Document has data too, and so does a failed one.
    return d->status;
}
QString Document::errorString() const
{
    return d->errorString;
}
int Document::errorLine() const
{
    return d->errorLine;
}
QVector<DocumentWarning> Document::warnings() const
{
    return d->warnings;
}
QSizeF Document::size() const
{
    return d->size;
}
QRectF Document::viewBox() const
{
    return d->viewBox;
}
DocumentNode Document::root() const
{
    return d->root;
}

namespace {

// Writes numbers so that dumps compare equal despite rounding noise. Anything within 1e-9 of zero,
// such as the 6e-17 left by a cosine of 90 degrees, becomes "0" and never "-0"; the rest has six
// significant digits, so 0.1 + 0.2 gives "0.3" and 1234567 gives "1.23457e+06".
QString number(double value)
{
    if (std::abs(value) < 1e-9)
        value = 0;
    return QString::number(value, 'g', 6);
}

QString colorText(const QColor& color)
{
    // Qt puts the alpha first in HexArgb: opaque red is "#ff0000", red with alpha 128 is
    // "#80ff0000". CSS writes the alpha last, so the long form is not a CSS colour.
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

QString transformText(const QTransform& t)
{
    // The order is that of SVG's matrix(a b c d e f), which matches m11, m12, m21, m22, dx, dy of
    // QTransform. A translation by (10, 5) gives "matrix(1 0 0 1 10 5)".
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(number(t.m11()), number(t.m12()), number(t.m21()), number(t.m22()), number(t.dx()),
             number(t.dy()));
}

// Writes a short path element by element and a long one as a count with its bounding box, which
// bounds the length of a dump line.
QString pathText(const QPainterPath& path)
{
    constexpr int MaxShown = 24;
    // Elements are counted as Qt stores them, where a cubic takes three: a move and seven cubics
    // make 22 and are written out, while a move and eight cubics make 25 and are summarised.
    if (path.elementCount() > MaxShown) {
        const QRectF box = path.boundingRect();
        return QStringLiteral("(%1 elements in %2,%3 %4x%5)")
            .arg(path.elementCount())
            .arg(number(box.x()), number(box.y()), number(box.width()), number(box.height()));
    }
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            parts << QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            break;
        // Qt stores a cubic as one CurveToElement with the first control point, followed by two
        // data elements with the second control point and the end point. Only the first gets a
        // letter, so the three join up to "C1 2 3 4 5 6".
        case QPainterPath::CurveToElement:
            parts << QStringLiteral("C%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToDataElement:
            parts << QStringLiteral("%1 %2").arg(number(e.x), number(e.y));
            break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QString brushText(const QBrush& brush)
{
    switch (brush.style()) {
    case Qt::NoBrush:
        return QStringLiteral("none");
    case Qt::SolidPattern:
        return colorText(brush.color());
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern: {
        // Not null here: both gradient styles come from a QGradient, and the style also tells
        // which subclass the casts below may assume.
        const QGradient* gradient = brush.gradient();
        // A long list is counted, not written: the dump of a document
        // stays within a small multiple of the tree.
        constexpr int MaxShownStops = 8;
        const QGradientStops gradientStops = gradient->stops();
        QStringList stops;
        // Eight stops are still listed one by one; nine give "9 stops" alone, without offsets or
        // colours.
        if (gradientStops.size() > MaxShownStops)
            stops << QStringLiteral("%1 stops").arg(gradientStops.size());
        else
            for (const QGradientStop& stop : gradientStops)
                stops << number(stop.first) + QLatin1Char(' ') + colorText(stop.second);
        QString place;
        if (brush.style() == Qt::LinearGradientPattern) {
            const auto* linear = static_cast<const QLinearGradient*>(gradient);
            place = QStringLiteral("linear %1,%2 %3,%4")
                        .arg(number(linear->start().x()), number(linear->start().y()),
                             number(linear->finalStop().x()), number(linear->finalStop().y()));
        } else {
            const auto* radial = static_cast<const QRadialGradient*>(gradient);
            place = QStringLiteral("radial %1,%2 r=%3 focal %4,%5")
                        .arg(number(radial->center().x()), number(radial->center().y()),
                             number(radial->radius()), number(radial->focalPoint().x()),
                             number(radial->focalPoint().y()));
        }
        // A gradient from red to blue along the x axis reads "linear 0,0 1,0(0 #ff0000, 1
        // #0000ff)", followed by the brush's matrix unless that is the identity.
        QString text = QStringLiteral("%1(%2)").arg(place, stops.join(QStringLiteral(", ")));
        if (!brush.transform().isIdentity())
            text += QLatin1Char(' ') + transformText(brush.transform());
        return text;
    }
    default:
        // Reached by textures, hatchings and conical gradients, which are named without any
        // detail.
        return QStringLiteral("pattern");
    }
}

QString blendName(DocumentNode::BlendMode mode)
{
    // Indexed by the enumerator's number, so the names must stand in the order of
    // DocumentNode::BlendMode, and a mode added there needs its name at the same position. The
    // index is not checked: mode has to be one of the enumerators.
    static const char* const Names[] = {"normal",     "multiply",   "screen",      "overlay",
                                        "darken",     "lighten",    "color-dodge", "color-burn",
                                        "hard-light", "soft-light", "difference",  "exclusion",
                                        "hue",        "saturation", "color",       "luminosity"};
    return QLatin1String(Names[int(mode)]);
}

// Appends the fill and stroke of a path or text run, leaving out what has its usual value. A
// pattern node takes precedence over the brush and appears as the word "pattern" only; dumpNode
// writes the pattern itself on lines of its own below.
void paintText(const DocumentNode& node, QStringList* parts)
{
    *parts << QStringLiteral("fill=") + (node.fillPattern().isNull() ? brushText(node.brush())
                                                                     : QStringLiteral("pattern"));
    if (node.fillOpacity() < 1)
        *parts << QStringLiteral("fill-opacity=") + number(node.fillOpacity());
    // Text runs have no fill rule to show, and nonzero, the initial value in SVG, is left out.
    if (node.kind() == DocumentNode::Kind::Path && node.path().fillRule() == Qt::OddEvenFill)
        *parts << QStringLiteral("fill-rule=evenodd");
    const QPen pen = node.pen();
    // Without a stroke none of the remaining properties has an effect, the paint order included,
    // so the line ends here.
    if (pen.style() == Qt::NoPen) {
        *parts << QStringLiteral("stroke=none");
        return;
    }
    *parts << QStringLiteral("stroke=") + (node.strokePattern().isNull()
                                               ? brushText(pen.brush())
                                               : QStringLiteral("pattern"))
           << QStringLiteral("width=") + number(pen.widthF());
    if (node.strokeOpacity() < 1)
        *parts << QStringLiteral("stroke-opacity=") + number(node.strokeOpacity());
    if (pen.style() == Qt::CustomDashLine) {
        QStringList dashes;
        const QVector<qreal> pattern = pen.dashPattern();
        // QPen keeps dashes as multiples of the pen width. Multiplying gives user units as in
        // SVG's stroke-dasharray: the pattern 3, 1.5 on a pen of width 2 is written "dash=6,3".
        for (qreal dash : pattern)
            dashes << number(dash * pen.widthF());
        *parts << QStringLiteral("dash=") + dashes.join(QLatin1Char(','));
    }
    if (pen.isCosmetic())
        *parts << QStringLiteral("non-scaling");
    if (node.paintOrder() == DocumentNode::PaintOrder::StrokeFill)
        *parts << QStringLiteral("order=stroke-fill");
}

// Writes one line for the node, indented by two blanks per level, then calls itself one level
// deeper for the nodes it refers to and for its children. The first switch picks the word for the
// kind, the second adds the details of that kind.
void dumpNode(const DocumentNode& node, int depth, QString* out)
{
    QStringList parts;
    switch (node.kind()) {
    case DocumentNode::Kind::Null:
        // Ends the recursion and writes no line. The calls at the end rely on it: they pass the
        // clip, mask, filter and pattern nodes on without testing whether the node has any.
        return;
    case DocumentNode::Kind::Group:
        parts << QStringLiteral("group");
        break;
    case DocumentNode::Kind::Path:
        parts << QStringLiteral("path");
        break;
    case DocumentNode::Kind::Text:
        parts << QStringLiteral("text");
        break;
    case DocumentNode::Kind::TextRun:
        parts << QStringLiteral("run");
        break;
    case DocumentNode::Kind::Image:
        parts << QStringLiteral("image");
        break;
    case DocumentNode::Kind::ClipPath:
        parts << QStringLiteral("clip");
        break;
    case DocumentNode::Kind::Mask:
        parts << QStringLiteral("mask");
        break;
    case DocumentNode::Kind::Pattern:
        parts << QStringLiteral("pattern");
        break;
    case DocumentNode::Kind::Filter:
        parts << QStringLiteral("filter");
        break;
    case DocumentNode::Kind::FilterPrimitive:
        parts << Internal::filterPrimitiveName(node.filterPrimitive());
        break;
    }
    if (!node.id().isEmpty())
        parts << QStringLiteral("id=") + node.id();
    switch (node.kind()) {
    case DocumentNode::Kind::ClipPath:
    case DocumentNode::Kind::Mask:
    case DocumentNode::Kind::Group:
        if (!node.transform().isIdentity())
            parts << QStringLiteral("transform=") + transformText(node.transform());
        // Shows up for groups only, since opacity() answers 1 for the other two kinds that share
        // this branch.
        if (node.opacity() < 1)
            parts << QStringLiteral("opacity=") + number(node.opacity());
        if (node.kind() == DocumentNode::Kind::Mask &&
            node.maskType() == DocumentNode::MaskType::Alpha)
            parts << QStringLiteral("alpha");
        if (node.hasClip()) {
            // Only the bounding box of the clip is written, so two clips of different shape but
            // equal extent look the same in this entry.
            const QRectF box = node.clipPath().boundingRect();
            // A mask uses the same clip member for the area it covers, hence the different word.
            const QString name = node.kind() == DocumentNode::Kind::Mask ? QStringLiteral("region")
                                                                         : QStringLiteral("clip");
            parts << QStringLiteral("%1=%2,%3 %4x%5")
                         .arg(name, number(box.x()), number(box.y()), number(box.width()),
                              number(box.height()));
        }
        if (node.blendMode() != DocumentNode::BlendMode::Normal)
            parts << QStringLiteral("blend=") + blendName(node.blendMode());
        if (node.isolated())
            parts << QStringLiteral("isolate");
        if (!node.clipReference().isEmpty())
            parts << QStringLiteral("clip-path=#") + node.clipReference();
        if (!node.maskReference().isEmpty())
            parts << QStringLiteral("mask=#") + node.maskReference();
        break;
    case DocumentNode::Kind::Pattern: {
        const QRectF tile = node.patternTile();
        parts << QStringLiteral("tile=%1,%2 %3x%4")
                     .arg(number(tile.x()), number(tile.y()), number(tile.width()),
                          number(tile.height()));
        if (!node.transform().isIdentity())
            parts << QStringLiteral("transform=") + transformText(node.transform());
        // Kept apart from "transform=" because a pattern has two matrices: transform() is the
        // pattern's own, contentTransform() that of what is drawn inside the tile.
        if (!node.contentTransform().isIdentity())
            parts << QStringLiteral("content=") + transformText(node.contentTransform());
        break;
    }
    case DocumentNode::Kind::Filter:
    case DocumentNode::Kind::FilterPrimitive: {
        const QRectF region = node.filterRegion();
        parts << QStringLiteral("region=%1,%2 %3x%4")
                     .arg(number(region.x()), number(region.y()), number(region.width()),
                          number(region.height()));
        // A filter has nothing but its region to show; the inputs, values and result name that
        // follow belong to single primitives.
        if (node.kind() == DocumentNode::Kind::Filter)
            break;
        QStringList inputs;
        const QVector<int> filterInputs = node.filterInputs();
        for (int input : filterInputs) {
            // The named constants of DocumentNode are tried first; an input that matches none of
            // them is written as its plain number.
            inputs << (input == DocumentNode::SourceGraphic     ? QStringLiteral("source")
                       : input == DocumentNode::SourceAlpha     ? QStringLiteral("alpha")
                       : input == DocumentNode::NoSource        ? QStringLiteral("none")
                       : input == DocumentNode::BackgroundImage ? QStringLiteral("background")
                       : input == DocumentNode::BackgroundAlpha ? QStringLiteral("background-alpha")
                       : input == DocumentNode::FillPaint       ? QStringLiteral("fill-paint")
                       : input == DocumentNode::StrokePaint     ? QStringLiteral("stroke-paint")
                                                                : QString::number(input));
        }
        if (!inputs.isEmpty())
            parts << QStringLiteral("in=") + inputs.join(QLatin1Char(','));
        QStringList values;
        const QVector<double> filterValues = node.filterValues();
        for (double value : filterValues)
            values << number(value);
        // The operator, blend mode and brush go before the numbers and carry no key, so their
        // position right after "in=" is what identifies them to a reader of the dump.
        if (node.filterPrimitive() == DocumentNode::FilterPrimitive::Composite)
            parts << Internal::compositeOperatorName(node.compositeOperator());
        if (node.filterPrimitive() == DocumentNode::FilterPrimitive::Blend)
            parts << blendName(node.blendMode());
        // Only these four primitives have a colour of their own, and it is taken from the node's
        // brush.
        if (node.filterPrimitive() == DocumentNode::FilterPrimitive::Flood ||
            node.filterPrimitive() == DocumentNode::FilterPrimitive::DiffuseLighting ||
            node.filterPrimitive() == DocumentNode::FilterPrimitive::SpecularLighting ||
            node.filterPrimitive() == DocumentNode::FilterPrimitive::DropShadow)
            parts << brushText(node.brush());
        if (!values.isEmpty())
            parts << values.join(QLatin1Char(','));
        if (!node.filterResult().isEmpty())
            parts << QStringLiteral("result=") + node.filterResult();
        // Linear RGB is the initial value of color-interpolation-filters in SVG, so only the
        // departure from it is written.
        if (!node.filtersInLinearRgb())
            parts << QStringLiteral("srgb");
        break;
    }
    case DocumentNode::Kind::Image:
        // The pixels themselves are not dumped. An image node without a picture shows as "0x0",
        // because a null QImage has no width or height.
        parts << QStringLiteral("%1x%2").arg(node.image().width()).arg(node.image().height());
        if (!node.smoothImage())
            parts << QStringLiteral("pixelated");
        break;
    case DocumentNode::Kind::Path:
        parts << QStringLiteral("d=\"%1\"").arg(pathText(node.path()));
        paintText(node, &parts);
        break;
    case DocumentNode::Kind::TextRun: {
        const QFont font = node.font();
        parts << QStringLiteral("\"%1\"").arg(node.text())
              << QStringLiteral("at %1,%2")
                     .arg(number(node.position().x()), number(node.position().y()))
              << QStringLiteral("size=") + number(DocumentNodeData::of(node)->fontPixelSize);
        if (node.anchor() != DocumentNode::TextAnchor::Start)
            parts << (node.anchor() == DocumentNode::TextAnchor::Middle
                          ? QStringLiteral("anchor=middle")
                          : QStringLiteral("anchor=end"));
        if (font.weight() != QFont().weight())
            parts << QStringLiteral("bold");
        if (font.style() != QFont::StyleNormal)
            parts << QStringLiteral("italic");
        if (font.capitalization() == QFont::SmallCaps)
            parts << QStringLiteral("small-caps");
        if (node.rotation() != 0)
            parts << QStringLiteral("rotate=") + number(node.rotation());
        // The spacings are read straight from the node's data, as the pixel size above is. The
        // data exists at this point: a node without any is of kind Null and has left the function
        // in the first switch.
        const DocumentNodeData* data = DocumentNodeData::of(node);
        if (data->letterSpacing != 0)
            parts << QStringLiteral("letter-spacing=") + number(data->letterSpacing);
        if (data->wordSpacing != 0)
            parts << QStringLiteral("word-spacing=") + number(data->wordSpacing);
        if (font.underline())
            parts << QStringLiteral("underline");
        if (font.overline())
            parts << QStringLiteral("overline");
        if (font.strikeOut())
            parts << QStringLiteral("line-through");
        paintText(node, &parts);
        break;
    }
    default:
        break;
    }
    *out += QString(2 * depth, QLatin1Char(' ')) + parts.join(QLatin1Char(' ')) + QLatin1Char('\n');
    // The clip path and mask first, as the kinds of their lines tell.
    dumpNode(node.clipPathNode(), depth + 1, out);
    // A referenced node is written in full below each node that refers to it, so a mask shared by
    // two groups appears twice in the dump.
    dumpNode(node.maskNode(), depth + 1, out);
    dumpNode(node.filterNode(), depth + 1, out);
    dumpNode(node.fillPattern(), depth + 1, out);
    dumpNode(node.strokePattern(), depth + 1, out);
    // The children follow the referenced nodes at the same depth. The const local keeps the
    // range-for from detaching the vector.
    const QVector<DocumentNode> children = node.children();
    for (const DocumentNode& child : children)
        dumpNode(child, depth + 1, out);
}

} // namespace

// Writes a header line with the size and view box, then the tree from the root down. The text is
// meant for comparing and reading: numbers are rounded and long lists shortened, so the document
// cannot be rebuilt from it.
QString Document::dump() const
{
    QString out;
    // A failed document gives the empty text; status() and errorString() hold the reason.
    if (d->status != Status::Ok)
        return out;
    out += QStringLiteral("svg %1x%2").arg(number(d->size.width()), number(d->size.height()));
    // QRectF::isValid() asks for a width and height above 0, so a missing or empty view box leaves
    // the entry out.
    if (d->viewBox.isValid())
        out += QStringLiteral(" viewBox=%1,%2 %3x%4")
                   .arg(number(d->viewBox.x()), number(d->viewBox.y()), number(d->viewBox.width()),
                        number(d->viewBox.height()));
    out += QLatin1Char('\n');
    // Depth 1 indents the root by two blanks, which sets the whole tree off from the header line.
    dumpNode(d->root, 1, &out);
    return out;
}
