// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Whole documents: generated drawings shaped like real files (nested groups
// with transforms, paths with relative commands and arcs, style attributes,
// gradients by url(); 100 KB, 1 MB, 10 MB), a sample of real icons and one of
// real drawings, loaded by the library's Document::fromData into its whole
// resolved tree, against QSvgRenderer::load and librsvg's
// rsvg_handle_new_from_data of the same bytes. Beside them the parse stage
// alone, the tokenizers' own passes, and the bound: the least work the tree
// needs. The counting allocator reports the bytes each allocates per byte of
// the document.
#include "countingallocator.h"
#include "numberbound.h"

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgxmltree_p.h>

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QPainterPath>
#include <QPen>
#include <QSvgRenderer>
#include <QTransform>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>
#include <cstdint>
// glib's headers name a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <librsvg/rsvg.h>
#pragma pop_macro("signals")
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The library's loading and the peers.

COMSvgRead::Document libraryLoad(const QByteArray& document)
{
    // A refused document still comes back as a Document. Its status is looked at once, in input(),
    // before any row is timed.
    return COMSvgRead::Document::fromData(document);
}

// The parse stage alone: the bytes to the private element tree.
int libraryParse(const QByteArray& document)
{
    // The number of elements is returned so that the caller has a result to keep and the parse
    // cannot be dropped as unused.
    return int(
        COMSvgRead::Internal::parseXml(document, COMSvgRead::DocumentLimits()).elements.size());
}

// QXmlStreamReader's pass over the document, every element's attributes
// taken, as QtSvg's load begins.
int xmlPass(const QByteArray& document)
{
    QXmlStreamReader reader(document);
    // Names are taken as written, prefix included, and no prefix has to be declared. pathNumbers()
    // reads with the same setting.
    reader.setNamespaceProcessing(false);
    int attributes = 0;
    // atEnd() is also true after an error, so text that is not well-formed ends the loop with the
    // attributes counted so far.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            attributes += reader.attributes().size();
    }
    return attributes;
}

// pugixml's pass: a copy of the bytes parsed in place, every attribute walked.
int pugixmlPass(const QByteArray& document)
{
    // pugixml parses in place: it writes into the buffer, and the tree points into it. The
    // non-const data() below detaches this copy from the caller's bytes, and declaring it before
    // the tree makes it outlive the tree.
    QByteArray copy = document;
    pugi::xml_document tree;
    if (!tree.load_buffer_inplace(copy.data(), std::size_t(copy.size()), pugi::parse_default))
        return -1;
    int attributes = 0;
    // A stack of pending nodes instead of recursion, so deep nesting does not use up the call
    // stack. Siblings come off it last first, which does not matter to a sum.
    std::vector<pugi::xml_node> pending{tree.document_element()};
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        // Looking at the first character touches each value. An attribute with an empty value adds
        // 0, so this total can be lower than that of xmlPass().
        for (const pugi::xml_attribute& a : node.attributes())
            attributes += a.value()[0] != 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            pending.push_back(child);
    }
    return attributes;
}

// The renderer is destroyed before the return, so a timed call pays for building the tree and for
// freeing it.
bool qtSvgLoad(const QByteArray& document)
{
    QSvgRenderer renderer;
    return renderer.load(document);
}

// The loaded renderer, kept for the size of its tree.
std::unique_ptr<QSvgRenderer> qtSvgLoaded(const QByteArray& document)
{
    // A QSvgRenderer is a QObject and can be neither copied nor moved. The pointer lets
    // keptPerByte() hold many of them in a vector.
    auto renderer = std::make_unique<QSvgRenderer>();
    renderer->load(document);
    return renderer;
}

// RsvgHandle is a reference-counted GObject, and unref gives back the one reference that the
// constructor function returned. unique_ptr does not call its deleter for null, so a failed load
// needs no test here.
struct HandleDeleter
{
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle librsvgLoaded(const QByteArray& document)
{
    // glib requires the error pointer to start as null. On failure the function returns null and
    // fills it in, and the caller has to free it.
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.constData()),
                                            gsize(document.size()), &error));
    if (error)
        g_error_free(error);
    return handle;
}

bool librsvgLoad(const QByteArray& document)
{
    // The temporary handle is released at the end of this statement, after the comparison, so its
    // freeing is timed as it is in qtSvgLoad().
    return librsvgLoaded(document) != nullptr;
}

// ---------------------------------------------------------------------------
// The bound: the least work that the library's tree needs. The faster
// tokenizer's pass (pugixml's), fast_float over every number of the path data
// and points, and every shape's Qt objects built from ready values into room
// of their size: each path rebuilt from its elements, each pen from its parts,
// each brush of one colour from the colour (a gradient brush copied). The
// other numbers (a few per element), the style text, the cascade, the groups
// and the attribute lookups are left out: the bound errs low.

struct Drawn
{
    QPainterPath path;
    QPen pen;
    QBrush brush;
    double opacity = 1;
    QTransform transform;
};

// A Drawn taken apart into plain values. Qt's paths and pens share their data when copied, so
// copying a Drawn would cost almost nothing; build() has to make the objects again from these
// parts.
struct ReadyElement
{
    std::vector<QPainterPath::Element> elements;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    bool stroked = false;
    QBrush stroke;
    double width = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::SvgMiterJoin;
    double miterLimit = 4;
    // Empty for a pen without a pattern of its own, which build() then leaves as a solid line.
    QVector<qreal> dashes;
    double dashOffset = 0;
    QBrush fill;
    double opacity = 1;
    QTransform transform;
};

struct ReadyDocument
{
    QByteArray numbers; // the path data and points, one after another
    std::vector<ReadyElement> elements;
};

// The path data and points of every element, blank-separated.
QByteArray pathNumbers(const QByteArray& document)
{
    QByteArray numbers;
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& a : reader.attributes()) {
            // Chosen by the attribute's name alone, whatever the element, so paths inside <defs>
            // are included too.
            if (a.qualifiedName() == QLatin1String("d") ||
                a.qualifiedName() == QLatin1String("points")) {
                numbers += a.value().toUtf8();
                // Without the blank, the last number of one attribute and the first of the next
                // would run together: "10" and "20" would read as 1020.
                numbers += ' ';
            }
        }
    }
    return numbers;
}

// Every path of the loaded tree, depth first, as the bound builds it.
void collectPaths(const COMSvgRead::DocumentNode& node, std::vector<Drawn>* drawn)
{
    // Nodes of other kinds are not recorded themselves, but their children are still visited
    // below.
    if (node.kind() == COMSvgRead::DocumentNode::Kind::Path)
        drawn->push_back({node.path(), node.pen(), node.brush(), node.opacity(), node.transform()});
    for (const COMSvgRead::DocumentNode& child : node.children())
        collectPaths(child, drawn);
}

ReadyElement readyElement(const Drawn& drawn)
{
    ReadyElement ready;
    // Qt stores a curve as three elements in a row: a CurveToElement with the first control point,
    // then two CurveToDataElements with the second control point and the end point. build() relies
    // on that layout.
    for (int i = 0; i < drawn.path.elementCount(); ++i)
        ready.elements.push_back(drawn.path.elementAt(i));
    ready.fillRule = drawn.path.fillRule();
    ready.stroked = drawn.pen.style() != Qt::NoPen;
    ready.stroke = drawn.pen.brush();
    ready.width = drawn.pen.widthF();
    ready.cap = drawn.pen.capStyle();
    ready.join = drawn.pen.joinStyle();
    ready.miterLimit = drawn.pen.miterLimit();
    // The pattern is taken from custom dash lines alone, because setting one in build() turns the
    // pen into a custom dash line, and a solid pen would then no longer compare equal.
    if (drawn.pen.style() == Qt::CustomDashLine)
        ready.dashes = drawn.pen.dashPattern();
    ready.dashOffset = drawn.pen.dashOffset();
    ready.fill = drawn.brush;
    ready.opacity = drawn.opacity;
    ready.transform = drawn.transform;
    return ready;
}
QBrush readyBrush(const QBrush& brush)
{
    // A solid brush is made anew from its colour, and the rest are copied. A brush of style
    // NoBrush must take the copy as well: made from its colour, it would become a solid one.
    return brush.style() == Qt::SolidPattern ? QBrush(brush.color()) : brush;
}

std::vector<Drawn> build(const ReadyDocument& ready)
{
    std::vector<Drawn> drawn;
    drawn.reserve(ready.elements.size());
    for (const ReadyElement& r : ready.elements) {
        Drawn element;
        const std::vector<QPainterPath::Element>& e = r.elements;
        element.path.reserve(int(e.size()));
        for (std::size_t i = 0; i < e.size(); ++i) {
            if (e[i].type == QPainterPath::MoveToElement) {
                element.path.moveTo(e[i].x, e[i].y);
            } else if (e[i].type == QPainterPath::LineToElement) {
                element.path.lineTo(e[i].x, e[i].y);
            } else if (i + 2 < e.size()) {
                // Takes the three elements of one curve. For a move followed by one curve
                // (elements 0 to 3), i is 1 here, i + 2 is 3 and below the size of 4, and the
                // points are elements 1, 2 and 3.
                element.path.cubicTo(e[i].x, e[i].y, e[i + 1].x, e[i + 1].y, e[i + 2].x,
                                     e[i + 2].y);
                // Together with the loop's own ++i this steps over the whole curve. Otherwise its
                // second control point would be taken for the start of another curve.
                i += 2;
            }
        }
        element.path.setFillRule(r.fillRule);
        if (r.stroked) {
            element.pen = QPen(readyBrush(r.stroke), r.width, Qt::SolidLine, r.cap, r.join);
            element.pen.setMiterLimit(r.miterLimit);
            // The pen was constructed as a solid line; setting the pattern changes its style to
            // the custom dash line that readyElement() took it from.
            if (!r.dashes.isEmpty())
                element.pen.setDashPattern(r.dashes);
            element.pen.setDashOffset(r.dashOffset);
        } else {
            // The stroke's other parts are not restored. sameDrawing() compares whole pens, so the
            // library's undrawn pens must equal a default pen with this style.
            element.pen = QPen(Qt::NoPen);
        }
        element.brush = readyBrush(r.fill);
        element.opacity = r.opacity;
        element.transform = r.transform;
        drawn.push_back(std::move(element));
    }
    return drawn;
}

// What the bound makes equals what the library's reading made.
bool sameDrawing(const std::vector<Drawn>& a, const std::vector<Drawn>& b)
{
    // Compared first, since the loop indexes both lists by the size of the first.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The opacities may be compared exactly because the bound's is a copy of the library's
        // value and not a new calculation.
        if (a[i].path != b[i].path || a[i].pen != b[i].pen || a[i].brush != b[i].brush ||
            a[i].opacity != b[i].opacity || a[i].transform != b[i].transform)
            return false;
    }
    return true;
}

// Does the three parts of the bound one after another. The reading and the building do not feed
// each other: build() starts from the values that input() prepared, not from the numbers parsed
// here.
std::size_t boundRead(const QByteArray& document, const ReadyDocument& ready)
{
    double sum = 0;
    const int attributes = pugixmlPass(document);
    const int numbers = fastFloatNumbers(ready.numbers, &sum);
    benchmark::DoNotOptimize(sum);
    // The counts and the size of the built list go into one result, so that none of the three
    // parts is left without a use.
    return std::size_t(attributes + numbers) + build(ready).size();
}

// ---------------------------------------------------------------------------
// Generated drawings, fixed seed.

class DrawingGenerator
{
public:
    explicit DrawingGenerator(std::uint64_t seed) : m_random(seed) {}

    // The size is a lower limit in characters, which are bytes here since all the text is ASCII.
    // Whole groups are added until it is reached, so the last one usually runs past it; a size
    // smaller than the header and the gradients gives a drawing without shapes.
    QByteArray document(int size)
    {
        QString text = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\" "
            "viewBox=\"0 0 1000 1000\">\n<defs>\n");
        // Writes the ids g0 to g23, the same range that paint() draws from, so each url() it
        // writes has a target.
        for (int g = 0; g < GradientCount; ++g)
            text += gradient(g);
        text += QStringLiteral("</defs>\n");
        while (text.size() < size)
            text += group(0);
        text += QStringLiteral("</svg>\n");
        return text.toUtf8();
    }

private:
    static constexpr int GradientCount = 24;

    double uniform(double low, double high)
    {
        // The upper 53 bits of a draw, divided by 2^53, give a fraction from 0 up to but not
        // including 1 that a double holds exactly. A fraction of 0.5 between -50 and 50 gives 0.
        return low + (high - low) * (double(m_random() >> 11) / double(std::uint64_t(1) << 53));
    }

    // A value from 0 to n - 1. n must be positive: zero would divide by zero, and a negative n
    // would become a huge unsigned one.
    int below(int n) { return int(m_random() % std::uint64_t(n)); }

    QString number(double low, double high, int decimals = 2)
    {
        // The 'f' format writes no exponent. Rounding can reach the upper end that uniform()
        // leaves out: 0.996 from the range 0.3 to 1 is written as 1.00.
        return QString::number(uniform(low, high), 'f', decimals);
    }

    // Padded with zeros to six digits, since a shorter text would be another colour form or none:
    // 0x1a2b becomes #001a2b.
    QString color() { return QStringLiteral("#%1").arg(below(0x1000000), 6, 16, QLatin1Char('0')); }

    QString paint()
    {
        // On average one paint in four is a gradient, one in four is none, and half are plain
        // colours.
        switch (below(4)) {
        case 0:
            return QStringLiteral("url(#g%1)").arg(below(GradientCount));
        case 1:
            return QStringLiteral("none");
        default:
            return color();
        }
    }

    QString gradient(int index)
    {
        QString text =
            index % 2 ? QStringLiteral("<linearGradient id=\"g%1\" x1=\"0\" y1=\"0\" x2=\"%2\" "
                                       "y2=\"1\">\n")
                            .arg(index)
                            .arg(number(0, 1))
                      : QStringLiteral("<radialGradient id=\"g%1\" cx=\"50%%\" cy=\"50%%\" "
                                       "r=\"%2\">\n")
                            .arg(index)
                            .arg(number(0.3, 0.8));
        // Two to four stops. At least two are needed because the offsets divide by stops - 1;
        // three stops get the offsets 0, 0.5 and 1.
        const int stops = 2 + below(3);
        for (int s = 0; s < stops; ++s)
            text += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\" stop-opacity=\"%3\"/>\n")
                        .arg(double(s) / (stops - 1))
                        .arg(color(), number(0.3, 1));
        text += index % 2 ? QStringLiteral("</linearGradient>\n")
                          : QStringLiteral("</radialGradient>\n");
        return text;
    }

    QString transform()
    {
        switch (below(4)) {
        case 0:
            return QStringLiteral("translate(%1,%2)").arg(number(-200, 200), number(-200, 200));
        case 1:
            return QStringLiteral("translate(%1 %2) rotate(%3)")
                .arg(number(-200, 200), number(-200, 200), number(-180, 180));
        case 2:
            // The ranges keep the matrix invertible: its determinant is at least about 0.8 * 0.8 -
            // 0.2 * 0.2 = 0.6, so no group collapses to a line.
            return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
                .arg(number(0.8, 1.2, 4), number(-0.2, 0.2, 4), number(-0.2, 0.2, 4),
                     number(0.8, 1.2, 4), number(-100, 100), number(-100, 100));
        default:
            return QStringLiteral("scale(%1)").arg(number(0.5, 1.5));
        }
    }

    // Presentation attributes and a style attribute, as editors write them.
    QString style()
    {
        // Each part starts with a blank so that it can follow the previous attribute directly. No
        // attribute may be added twice, because repeated names make XML not well-formed.
        QString text;
        if (below(2))
            text += QStringLiteral(" fill=\"%1\"").arg(paint());
        if (below(3) == 0)
            text +=
                QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(color(), number(0.5, 4));
        if (below(3) == 0) {
            // A style attribute wins over presentation attributes, so the fill and stroke given
            // here replace those written above, while a stroke-width from above still applies.
            // This makes the reader resolve the cascade.
            text += QStringLiteral(" style=\"fill:%1;fill-opacity:%2;stroke:%3;"
                                   "stroke-linejoin:round;stroke-linecap:round\"")
                        .arg(paint(), number(0.2, 1), paint());
        }
        if (below(6) == 0)
            text += QStringLiteral(" opacity=\"%1\"").arg(number(0.3, 1));
        // Written whether or not the shape has a stroke. Both lengths are at least 1, so the
        // pattern never sums to zero.
        if (below(8) == 0)
            text += QStringLiteral(" stroke-dasharray=\"%1 %2\"").arg(number(1, 8), number(1, 8));
        return text;
    }

    // Relative commands mostly, arcs among them, as exported icons hold.
    QString pathData()
    {
        QString d = QStringLiteral("M%1 %2").arg(number(0, 1000), number(0, 1000));
        // From 4 to 27 segments, each drawn from nine equally likely cases.
        const int segments = 4 + below(24);
        for (int s = 0; s < segments; ++s) {
            switch (below(9)) {
            case 0:
                d += QStringLiteral("l%1 %2").arg(number(-50, 50), number(-50, 50));
                break;
            case 1:
                d += QStringLiteral("h%1v%2").arg(number(-50, 50), number(-50, 50));
                break;
            case 2:
                d += QStringLiteral("c%1,%2 %3,%4 %5,%6")
                         .arg(number(-50, 50), number(-50, 50), number(-50, 50), number(-50, 50),
                              number(-50, 50), number(-50, 50));
                break;
            case 3:
                // The smooth forms s and t mirror the control point of the previous command when
                // it is a curve of the same kind, and otherwise start from the current point. The
                // random order gives both situations.
                d += QStringLiteral("s%1 %2 %3 %4")
                         .arg(number(-50, 50), number(-50, 50), number(-50, 50), number(-50, 50));
                break;
            case 4:
                d += QStringLiteral("q%1 %2 %3 %4")
                         .arg(number(-50, 50), number(-50, 50), number(-50, 50), number(-50, 50));
                break;
            case 5:
                // The flags are integers and need calls of arg() of their own; each call fills the
                // lowest place markers still open, so the order of the calls must follow the
                // markers. Radii from 1 with end points up to 60 away on each axis are often too
                // small to reach, and SVG then has the reader enlarge them.
                d += QStringLiteral("a%1 %2 %3 %4 %5 %6 %7")
                         .arg(number(1, 40), number(1, 40), number(0, 90, 0))
                         .arg(below(2))
                         .arg(below(2))
                         .arg(number(-60, 60), number(-60, 60));
                break;
            case 6:
                d += QStringLiteral("L%1,%2").arg(number(0, 1000), number(0, 1000));
                break;
            case 7:
                d += QStringLiteral("t%1 %2").arg(number(-50, 50), number(-50, 50));
                break;
            default:
                d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                         .arg(number(0, 1000), number(0, 1000), number(0, 1000), number(0, 1000),
                              number(0, 1000), number(0, 1000));
                break;
            }
        }
        if (below(2))
            d += QLatin1Char('z');
        return d;
    }

    QString shape()
    {
        // One shape in eight is a rectangle, one in eight a circle, and the rest are paths. Sizes
        // and radii start at 1, so no rectangle or circle is left undrawn for having no extent.
        switch (below(8)) {
        case 0:
            return QStringLiteral(
                       "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"%6/>\n")
                .arg(number(0, 900), number(0, 900), number(1, 100), number(1, 100), number(0, 5),
                     style());
        case 1:
            return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4/>\n")
                .arg(number(0, 1000), number(0, 1000), number(1, 50), style());
        default:
            return QStringLiteral("<path d=\"%1\"%2/>\n").arg(pathData(), style());
        }
    }

    QString group(int depth)
    {
        QString text = QStringLiteral("<g transform=\"%1\"%2>\n").arg(transform(), style());
        const int children = 1 + below(6);
        // About one child in three is a nested group until depth 3, where only shapes follow. That
        // ends the recursion with at most four groups inside each other.
        for (int c = 0; c < children; ++c)
            text += depth < 3 && below(3) == 0 ? group(depth + 1) : shape();
        text += QStringLiteral("</g>\n");
        return text;
    }

    // The one state behind all the methods. Each draw advances it, so one draw more or less
    // anywhere changes everything generated after it.
    std::mt19937_64 m_random;
};

// ---------------------------------------------------------------------------
// Inputs, made and checked once.

struct Input
{
    std::vector<QByteArray> documents;
    std::vector<ReadyDocument> ready; // the bound's, one per document
    qint64 bytes = 0;
    // Empty while the input is usable. Otherwise it holds the first problem found, and run() skips
    // the row with it.
    std::string error;
};

// The committed samples: real icons (data/icons) and real drawings
// (data/drawings), read whole.
std::vector<QByteArray> sample(const QString& path)
{
    std::vector<QByteArray> documents;
    const QDir folder(path);
    // A missing folder gives an empty list, and a file that cannot be opened is passed over.
    // input() reports an error when nothing at all was read.
    for (const QString& file : folder.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        QFile f(folder.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            documents.push_back(f.readAll());
    }
    return documents;
}

const Input& input(const std::string& name)
{
    // Filled when a row first asks for a name, so rows that are filtered out cost no generating or
    // loading. The references handed out stay valid because a std::map does not move its entries
    // when others are inserted.
    static std::map<std::string, Input> inputs;
    auto found = inputs.find(name);
    if (found != inputs.end())
        return found->second;
    // The entry exists from here on, even if a check below fails, so a failed input is not made
    // again for the next row.
    Input& in = inputs[name];
    if (name == "icons" || name == "drawings") {
        const QString folder =
            QStringLiteral(BTS_BENCHMARK_DATA "/") + QString::fromStdString(name);
        in.documents = sample(folder);
        if (in.documents.empty())
            in.error = "no SVG files in " + folder.toStdString();
    } else {
        // Any name other than those tested gives the 10 MB drawing.
        const int size = name == "100KB" ? 100 * 1000 : name == "1MB" ? 1000 * 1000 : 10000 * 1000;
        // The size is part of the seed, so the drawings differ from each other instead of the
        // small one being the start of the large one.
        in.documents.push_back(DrawingGenerator(20261224u + unsigned(size)).document(size));
    }
    int gradients = 0;
    std::size_t shapes = 0;
    for (const QByteArray& document : in.documents) {
        in.bytes += document.size();
        const COMSvgRead::Document loaded = libraryLoad(document);
        std::vector<Drawn> drawn;
        collectPaths(loaded.root(), &drawn);
        if (in.error.empty() && loaded.status() != COMSvgRead::Document::Status::Ok)
            in.error = "the library refused a document: " + loaded.errorString().toStdString();
        shapes += drawn.size();
        ReadyDocument ready;
        ready.numbers = pathNumbers(document);
        for (const Drawn& element : drawn)
            ready.elements.push_back(readyElement(element));
        // Proves that the bound does the whole job: what build() makes from the parts must equal
        // what was read. It has to run before ready is moved into the list.
        if (in.error.empty() && !sameDrawing(build(ready), drawn))
            in.error = "the bound's objects differ from the library's";
        in.ready.push_back(std::move(ready));
        // gradient() is null for brushes that are not gradients. Fills alone are counted, not
        // strokes.
        for (const Drawn& element : drawn)
            gradients += element.brush.gradient() != nullptr;
        if (in.error.empty() && pugixmlPass(document) < 0)
            in.error = "pugixml cannot parse a document";
        // Each peer has to accept each document; a reader that gives up early would otherwise show
        // a short time for work it did not do.
        if (in.error.empty() && !qtSvgLoad(document))
            in.error = "QSvgRenderer cannot load a document";
        if (in.error.empty() && !librsvgLoad(document))
            in.error = "librsvg cannot load a document";
    }
    // Without shapes the comparison with the bound would hold for two empty lists and prove
    // nothing.
    if (in.error.empty() && shapes == 0)
        in.error = "the library read no shape";
    // Every generated drawing and several real files fill with gradients by url().
    if (in.error.empty() && gradients == 0)
        in.error = "no gradient was found by its url()";
    return in;
}

// The bytes that the loaded trees of the input's documents hold, all kept at
// once, per byte of the documents.
template <typename Load>
double keptPerByte(const Input& in, Load load)
{
    using Kept = decltype(load(in.documents.front()));
    const std::ptrdiff_t kept = CountingAllocator::bytesKeptBy([&] {
        std::vector<Kept> trees;
        for (const QByteArray& document : in.documents)
            trees.push_back(load(document));
        // Returned so that the trees outlive the lambda; a vector left inside it would be freed
        // when it ends.
        return trees;
    });
    // The caller makes sure that the input has no error, so it holds at least one shape and the
    // divisor is not zero.
    return double(kept) / double(in.bytes);
}

// Read is called with each document and the bound's ready values of it.
template <typename Read>
void run(benchmark::State& state, const std::string& name, Read read)
{
    // The first call for a name generates or reads the documents and checks them. It stands before
    // the timing loop so that none of this is measured.
    const Input& in = input(name);
    if (!in.error.empty()) {
        state.SkipWithError(in.error.c_str());
        return;
    }
    const auto readAll = [&] {
        for (std::size_t i = 0; i < in.documents.size(); ++i)
            read(in.documents[i], in.ready[i]);
    };
    // One extra pass outside the timing loop, so the counting adds nothing to the measured time.
    // An iteration covers all documents of the input, hence the division by their total bytes.
    const std::size_t allocated = CountingAllocator::bytesAllocatedBy(readAll);
    state.counters["alloc_per_byte"] = double(allocated) / double(in.bytes);
    for (auto _ : state)
        readAll();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * in.bytes);
}

// One row: the variant's read of each document of the input.
template <typename Read>
void add(const std::string& variant, const std::string& name, Read read)
{
    // The benchmark runs long after this function has returned, so the lambda keeps its own copies
    // of the name and the callable.
    benchmark::RegisterBenchmark(("DocumentRead/" + variant + "/" + name).c_str(),
                                 [name, read](benchmark::State& state) { run(state, name, read); })
        ->Unit(benchmark::kMillisecond);
}

// A loader's row, timing `timed`, with the size of its loaded tree too
// (tree_per_byte): `kept` gives the tree, held while it is counted.
template <typename Timed, typename Kept>
void addLoader(const std::string& variant, const std::string& name, Timed timed, Kept kept)
{
    benchmark::RegisterBenchmark(("DocumentRead/" + variant + "/" + name).c_str(),
                                 [name, timed, kept](benchmark::State& state) {
                                     const Input& in = input(name);
                                     // Keeping all trees is done once, before the timing in run(),
                                     // and is left out for an input with an error, which run()
                                     // then reports.
                                     if (in.error.empty())
                                         state.counters["tree_per_byte"] = keptPerByte(in, kept);
                                     run(state, name,
                                         [timed](const QByteArray& document, const ReadyDocument&) {
                                             // The result is a temporary that dies with this
                                             // statement, so a loader's time includes freeing what
                                             // it returned.
                                             benchmark::DoNotOptimize(timed(document));
                                         });
                                 })
        ->Unit(benchmark::kMillisecond);
}

// Initialising this constant registers the rows before main() starts. No document is touched yet,
// since input() is first called when a row runs.
[[maybe_unused]] const bool Registered = [] {
    for (const std::string name : {"100KB", "1MB", "10MB", "icons", "drawings"}) {
        addLoader("Library", name, libraryLoad, libraryLoad);
        add("Parse", name, [](const QByteArray& document, const ReadyDocument&) {
            benchmark::DoNotOptimize(libraryParse(document));
        });
        // The timed form returns just whether the load worked, while the second one keeps the
        // renderer so that its tree can be measured. The library's loader above serves for both.
        addLoader("QtSvg", name, qtSvgLoad, qtSvgLoaded);
        addLoader("librsvg", name, librsvgLoad, librsvgLoaded);
        add("QXmlStreamReader", name, [](const QByteArray& document, const ReadyDocument&) {
            benchmark::DoNotOptimize(xmlPass(document));
        });
        add("pugixml", name, [](const QByteArray& document, const ReadyDocument&) {
            benchmark::DoNotOptimize(pugixmlPass(document));
        });
        add("Bound", name, [](const QByteArray& document, const ReadyDocument& ready) {
            benchmark::DoNotOptimize(boundRead(document, ready));
        });
    }
    return true;
}();

} // namespace
