// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "scene.h"

#include "paintservers.h"
#include "style.h"
#include "stylesheet.h"

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace SvgRoundtrip;

// "use" may repeat a subtree that uses others: each element drawn counts,
// and a document that draws more than this is cut there.
constexpr qint64 MaximumDraws = 100000;
// Elements drawn inside each other, counting what "use" brings in; deeper is
// left out.
constexpr int MaximumDepth = 1500;
// Pixels of the layers of translucent groups alive at once, and made in all;
// beyond these a group's opacity is multiplied into its children instead.
constexpr qint64 MaximumLayerPixels = qint64(64) << 20;
// The live count falls as layers are released, while this total only grows. On a 1024 by 1024
// canvas, which has 2^20 pixels, 64 layers can be alive at once and 1024 can be made over the
// whole document.
constexpr qint64 MaximumLayerPixelsInAll = qint64(1) << 30;
// The declarations a style sheet's rules give the elements, all counted: a
// sheet of many rules that match every element costs their product.
constexpr qint64 MaximumRuleText = qint64(8) << 20;
// tspans inside tspans; deeper ones are left out.
constexpr int MaximumTextDepth = 32;
// Characters of text drawn in all: each becomes an outline of some 60
// bytes.
constexpr qint64 MaximumTextCharacters = 200000;

// Decides how draw() treats an element. NotRendered and Unsupported both paint nothing, but only
// Unsupported elements are counted for the warnings. The kinds from Path to Text are the ones
// draw() treats as shapes when it handles opacity.
enum class Kind {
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
    Unsupported,
};

// An exact, case-sensitive lookup: a tag that is not in the table is Unsupported and so ends up in
// the warnings. A new element kind needs an entry here and, if it paints, a case in draw() or
// outline().
Kind KindOf(const QString& tagName)
{
    static const QHash<QString, Kind> kinds{
        {"g", Kind::Container},
        {"a", Kind::Container},
        {"switch", Kind::Switch},
        {"svg", Kind::Viewport},
        {"use", Kind::Use},
        {"path", Kind::Path},
        {"rect", Kind::Rect},
        {"circle", Kind::Circle},
        {"ellipse", Kind::Ellipse},
        {"line", Kind::Line},
        {"polyline", Kind::Polyline},
        {"polygon", Kind::Polygon},
        {"text", Kind::Text},
        {"defs", Kind::NotRendered},
        {"symbol", Kind::NotRendered},
        {"linearGradient", Kind::NotRendered},
        {"radialGradient", Kind::NotRendered},
        {"stop", Kind::NotRendered},
        {"style", Kind::NotRendered},
        {"title", Kind::NotRendered},
        {"desc", Kind::NotRendered},
        {"metadata", Kind::NotRendered},
        // Drawn as part of its text.
        {"tspan", Kind::NotRendered},
    };
    return kinds.value(tagName, Kind::Unsupported);
}

// Elements of another namespace (an editor's own, "sodipodi:namedview")
// are no SVG and are passed over silently, as every renderer does.
bool IsForeign(const QString& tagName)
{
    // The colon in the tag name is the whole test. draw() and countUnsupported() both stop at such
    // an element, so its subtree is neither painted nor counted.
    return tagName.contains(':');
}

// preserveAspectRatio: where the view box goes in the viewport.
QTransform ViewBoxTransform(const QRectF& viewBox, const QString& preserveAspectRatio,
                            const QRectF& viewport)
{
    // The value is split into an optional "defer", the alignment and an optional "slice". Missing
    // words fall back to "xMidYMid" and to fitting the whole view box inside the viewport.
    QStringList words = preserveAspectRatio.simplified().split(' ', Qt::SkipEmptyParts);
    if (!words.isEmpty() && words.first() == "defer")
        words.removeFirst();
    const QString align = words.value(0, "xMidYMid");
    const bool slice = words.value(1) == "slice";
    // Callers must have ruled out a view box of zero width or height, since both are divisors
    // here. These four values stand as they are for "none", which stretches each axis on its own.
    double sx = viewport.width() / viewBox.width();
    double sy = viewport.height() / viewBox.height();
    double tx = viewport.x() - viewBox.x() * sx;
    double ty = viewport.y() - viewBox.y() * sy;
    if (align != "none") {
        // A view box of 100 by 50 in a viewport of 200 by 200 gives sx = 2 and sy = 4. Meeting
        // takes 2 and leaves 100 units spare vertically, so centring shifts by 50. Slicing takes
        // 4, which makes extraX 200 - 400 = -200, and centring then shifts left by 100, so both
        // sides overflow equally.
        const double scale = slice ? std::max(sx, sy) : std::min(sx, sy);
        const double extraX = viewport.width() - viewBox.width() * scale;
        const double extraY = viewport.height() - viewBox.height() * scale;
        // The fraction of the spare room that goes before the view box: none for Min, all of it
        // for Max, half for anything else. With slice the room is negative and the same fractions
        // choose which part is cut off.
        const double fx = align.startsWith("xMin") ? 0 : align.startsWith("xMax") ? 1 : 0.5;
        const double fy = align.endsWith("YMin") ? 0 : align.endsWith("YMax") ? 1 : 0.5;
        sx = sy = scale;
        tx = viewport.x() - viewBox.x() * scale + extraX * fx;
        ty = viewport.y() - viewBox.y() * scale + extraY * fy;
    }
    return QTransform(sx, 0, 0, sy, tx, ty);
}

// SVG 2, rect: the outline starts at (x + rx, y) and runs clockwise on the
// screen, which a dash pattern follows; QPainterPath::addRoundedRect starts
// on the left side.
QPainterPath RoundedRect(const QRectF& r, double rx, double ry)
{
    // arcTo takes the box of the whole ellipse, so each corner needs twice its radius.
    const double w = 2 * rx;
    const double h = 2 * ry;
    QPainterPath path;
    path.moveTo(r.left() + rx, r.top());
    // Angles run counterclockwise from three o'clock, so a sweep of -90 goes clockwise on the
    // screen. arcTo first draws a line from the current point to the start of the arc, which
    // supplies the straight sides. With a 100 by 50 rectangle at the origin, rx 10 and ry 5, the
    // path starts at (10, 0), runs to (90, 0) and curves to (100, 5).
    path.arcTo(r.right() - w, r.top(), w, h, 90, -90);
    path.arcTo(r.right() - w, r.bottom() - h, w, h, 0, -90);
    path.arcTo(r.left(), r.bottom() - h, w, h, 270, -90);
    path.arcTo(r.left(), r.top(), w, h, 180, -90);
    path.closeSubpath();
    return path;
}

// The first length of a list such as text's "x".
double FirstLength(const QDomElement& element, const QString& name, Axis axis,
                   const Viewport& viewport, const Style& style)
{
    // Commas become spaces, so "10,20 30" yields "10". An absent attribute yields an empty text,
    // for which 0 is passed as the fallback.
    const QString first = element.attribute(name).simplified().replace(',', ' ').section(' ', 0, 0);
    return LengthText(first, axis, viewport, style, 0);
}

// What an element hands down to its children. It is passed by const reference or copied, so
// changes made for one subtree never reach its siblings or its parent.
struct Context
{
    Style style;
    // Maps the element's user units to device pixels. QTransform products apply the left factor
    // first, so an inner transform is multiplied on the left of the outer one.
    QTransform world;
    // The size that lengths are resolved against, in the user units of the nearest viewport rather
    // than in pixels.
    Viewport viewport;
    QPainterPath clip; // in device coordinates, when clipped
    bool clipped = false;
    // A group opacity that could get no layer, multiplied into what it paints.
    double alpha = 1;
};

// A "use" that sizes the viewport of the "svg" or "symbol" it shows.
struct UseSize
{
    // Empty when the "use" has no such attribute, in which case the size of the referenced element
    // itself stands.
    std::optional<double> width;
    std::optional<double> height;
};

// Paints one document and gathers the warnings on the way. The unsupported elements are counted on
// construction, while refused uses and exceeded limits are known only after paint(), so warnings()
// must be called last. The counters are never reset, which makes a Scene good for a single
// painting.
class Scene
{
public:
    // The paint servers are built from the ids and the style sheet, so those two members must stay
    // declared before m_servers: members are initialised in the order of declaration, not of this
    // list.
    Scene(const QDomDocument& document, const QSize& size)
        : m_ids(IndexIds(document)), m_sheet(StyleSheet::OfDocument(document)),
          m_servers(m_ids, m_sheet), m_size(size)
    {
        countUnsupported(document.documentElement());
    }

    void paint(const QDomElement& root, const Canvas& canvas, QPainter& painter)
    {
        // The root starts with the canvas as its viewport, in pixels. The view transform is kept
        // aside because draw() has to combine it with the root's own transform.
        Context context;
        context.viewport = {double(canvas.size.width()), double(canvas.size.height())};
        m_rootTransform = canvas.viewTransform;
        draw(root, context, painter, nullptr, true);
    }

    QStringList warnings() const
    {
        QStringList lines;
        // The map is ordered by tag name, so its entries are copied out to be sorted by the line
        // where each kind first appears.
        std::vector<std::pair<QString, Skipped>> kinds(m_skipped.cbegin(), m_skipped.cend());
        std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
            return a.second.firstLine < b.second.firstLine;
        });
        // Worded as the dialect's walk words them.
        for (const auto& kind : kinds) {
            lines << (kind.second.count == 1
                          ? QString("skipping unsupported element <%1> at line %2")
                                .arg(kind.first)
                                .arg(kind.second.firstLine)
                          : QString("skipping %1 unsupported elements <%2>, the first at line %3")
                                .arg(kind.second.count)
                                .arg(kind.first)
                                .arg(kind.second.firstLine));
        }
        if (m_refusedUses == 1)
            lines
                << QString("refusing <use> of %1: it would contain itself").arg(m_firstRefusedUse);
        else if (m_refusedUses > 1)
            lines << QString("refusing %1 <use> elements that would contain themselves, the first "
                             "of %2")
                         .arg(m_refusedUses)
                         .arg(m_firstRefusedUse);
        return lines + m_notes;
    }

private:
    struct Skipped
    {
        int count = 0;
        int firstLine = 0;
    };

    void note(const QString& line)
    {
        // The same limit can be hit many times, and one line about it is enough.
        if (!m_notes.contains(line))
            m_notes << line;
    }

    // Counts the elements of kinds the program does not draw, without going
    // into them.
    void countUnsupported(const QDomElement& root)
    {
        // An explicit stack instead of recursion, so that deep nesting does not use up the call
        // stack.
        std::vector<QDomElement> pending{root};
        while (!pending.empty()) {
            const QDomElement element = pending.back();
            pending.pop_back();
            const QString tagName = element.tagName();
            if (IsForeign(tagName))
                continue;
            if (KindOf(tagName) == Kind::Unsupported) {
                Skipped& skipped = m_skipped[tagName];
                // Only the first element met sets the line. That is also the earliest in the
                // document, because the walk goes in document order.
                if (skipped.count++ == 0)
                    skipped.firstLine = element.lineNumber();
                // Leaving before the children are pushed keeps the contents of an unsupported
                // element out of the count.
                continue;
            }
            // Children are pushed from last to first, so the first child is popped next and the
            // walk keeps document order.
            for (QDomElement child = element.lastChildElement(); !child.isNull();
                 child = child.previousSiblingElement())
                pending.push_back(child);
        }
    }

    // Not a plain query: each call counts one element against the limit, so it must be asked once
    // per element drawn. Once it has refused, it refuses for good, and both limits therefore end
    // the rest of the document and not just the deep branch.
    bool ok()
    {
        if (m_stopped)
            return false;
        // Exactly 100000 elements pass and the next one stops the drawing. The depth is that of
        // the enclosing draw() calls, since draw() raises it after asking here.
        if (++m_draws > MaximumDraws || m_depth > MaximumDepth) {
            note(QString("the document draws more than %1 elements or nests them more than %2 "
                         "deep; the rest is left out")
                     .arg(MaximumDraws)
                     .arg(MaximumDepth));
            m_stopped = true;
            return false;
        }
        return true;
    }

    void prepare(QPainter& painter, const Context& context) const
    {
        // The clip path is in device coordinates, while QPainter reads a clip path in its current
        // transform. The transform must therefore be reset before the clip is set, and the
        // element's own set after it.
        painter.resetTransform();
        if (context.clipped)
            painter.setClipPath(context.clip);
        else
            painter.setClipping(false);
        painter.setTransform(context.world);
    }

    // The recursive step for one element: settle its style and transform, decide where its opacity
    // is applied, then hand it to the method for its kind. useSize is non-null only when a "use"
    // shows a "symbol" or "svg", and root is true only for the call from paint().
    void draw(const QDomElement& element, const Context& parent, QPainter& painter,
              const UseSize* useSize = nullptr, bool root = false)
    {
        const QString tagName = element.tagName();
        if (IsForeign(tagName))
            return;
        Kind kind = KindOf(tagName);
        // A "symbol" met in its place in the tree stays hidden. Only the pointer passed by
        // drawUse() turns it into a viewport.
        if (kind == Kind::NotRendered && tagName == "symbol" && useSize != nullptr)
            kind = Kind::Viewport;
        // ok() stands last so that elements which paint nothing do not count towards the limit on
        // draws.
        if (kind == Kind::NotRendered || kind == Kind::Unsupported || !ok())
            return;

        Context context = parent;
        QString rules;
        if (m_sheetApplied) {
            // The total is kept over all draws, so an element repeated by "use" adds its
            // declarations each time.
            rules = m_sheet.declarationsFor(element);
            m_ruleText += rules.size();
            if (m_ruleText > MaximumRuleText) {
                note(QString("the style sheet gives more than %1 characters of declarations in "
                             "all; the rest of the document is painted without it")
                         .arg(MaximumRuleText));
                // Permanent for the rest of the drawing. The element that crossed the limit loses
                // its rules too, rather than being styled by part of the sheet.
                m_sheetApplied = false;
                rules.clear();
            }
        }
        context.style = ComputeStyle(parent.style, element, rules, parent.viewport);
        if (!context.style.displayed)
            return;
        // The root's view box maps into the canvas outside its own transform.
        context.world = (root ? m_rootTransform : QTransform()) * context.style.computed.transform *
                        parent.world;

        // A fully transparent element is dropped with its whole subtree, before any layer is made
        // for it.
        const double opacity = context.style.computed.opacity;
        if (opacity <= 0)
            return;
        const bool shape = kind != Kind::Container && kind != Kind::Switch &&
                           kind != Kind::Viewport && kind != Kind::Use;
        // A shape that paints only a fill or only a stroke takes the opacity
        // as it paints; anything else is composed in a layer first.
        const COMSvgRead::ComputedStyle& computed = context.style.computed;
        // Fill and stroke overlap along the inner half of the stroke. Painted separately at
        // opacity 0.5, the fill would show through the stroke there, so such a shape is composed
        // first and faded as a whole.
        const bool twoPaints = computed.fill.kind != COMSvgRead::Paint::Kind::None &&
                               computed.stroke.kind != COMSvgRead::Paint::Kind::None &&
                               computed.strokeWidth > 0;
        const qint64 pixels = qint64(m_size.width()) * m_size.height();
        // A layer covers the whole canvas however small the group is, so its cost is the canvas's
        // pixel count. Containers always need one at partial opacity, since their children may
        // overlap.
        bool layered = opacity < 1 && (!shape || twoPaints);
        if (layered && (m_layerPixels + pixels > MaximumLayerPixels ||
                        m_layerPixelsInAll + pixels > MaximumLayerPixelsInAll)) {
            note("the document's translucent groups need more layers than the program makes; "
                 "the opacity of the rest is multiplied into what they paint");
            layered = false;
        }
        // At most one of three places takes the opacity: the layer, shapeOpacity for a shape with
        // a single paint, or the inherited alpha when no layer was granted. paintOutline()
        // multiplies the last two, so a shape of 0.5 in an unlayered group of 0.5 paints at 0.25.
        double shapeOpacity = 1;
        if (opacity < 1 && !layered) {
            if (shape && !twoPaints)
                shapeOpacity = opacity;
            else
                context.alpha *= opacity;
        }

        QImage layer;
        QPainter layerPainter;
        QPainter* target = &painter;
        if (layered) {
            m_layerPixels += pixels;
            m_layerPixelsInAll += pixels;
            // The same size as the canvas, so that the world transforms and clips in device
            // coordinates hold unchanged inside the layer.
            layer = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            layerPainter.begin(&layer);
            // A new painter does not take over the hints of the outer one.
            layerPainter.setRenderHint(QPainter::Antialiasing);
            target = &layerPainter;
            // The inherited alpha is applied when the layer is put down. Left in place here, it
            // would count twice.
            context.alpha = 1;
        }

        // Read by ok() in the nested calls. There must be no return between this and the matching
        // decrement, or later siblings would seem deeper than they are.
        ++m_depth;
        switch (kind) {
        case Kind::Container:
            drawChildren(element, context, *target);
            break;
        case Kind::Switch:
            drawSwitch(element, context, *target);
            break;
        case Kind::Viewport:
            drawViewport(element, context, *target, useSize, root);
            break;
        case Kind::Use:
            drawUse(element, context, *target);
            break;
        case Kind::Text:
            drawText(element, context, *target, shapeOpacity);
            break;
        default:
            drawShape(element, kind, context, *target, shapeOpacity);
            break;
        }
        --m_depth;

        if (layered) {
            // Painting into the layer has to be finished before the image is read.
            layerPainter.end();
            painter.resetTransform();
            // What is in the layer was clipped as it was painted. Clipping again would thin its
            // antialiased edges a second time.
            painter.setClipping(false);
            // The parent's alpha, not the context's: the context's was set to 1 for the contents
            // of the layer.
            painter.setOpacity(opacity * parent.alpha);
            painter.drawImage(0, 0, layer);
            painter.setOpacity(1);
            // The layer is released when this call returns, so only the count of live pixels goes
            // down. The count in all stays.
            m_layerPixels -= pixels;
        }
    }

    void drawChildren(const QDomElement& element, const Context& context, QPainter& painter)
    {
        // Looking at m_stopped here ends the loops at every level once a limit is hit, without
        // visiting the remaining siblings.
        for (QDomElement child = element.firstChildElement(); !child.isNull() && !m_stopped;
             child = child.nextSiblingElement())
            draw(child, context, painter);
    }

    // SVG 2, conditional processing: the first child whose conditions hold.
    // No extension is supported; a language list holds when it names English,
    // the language of the program's messages.
    void drawSwitch(const QDomElement& element, const Context& context, QPainter& painter)
    {
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (IsForeign(child.tagName()) || child.hasAttribute("requiredExtensions"))
                continue;
            if (child.hasAttribute("systemLanguage")) {
                const QStringList languages = child.attribute("systemLanguage").split(',');
                // One matching entry is enough: "de, en-GB" holses through its second entry once
                // the space is trimmed, while an empty list names no English and fails.
                if (std::none_of(languages.cbegin(), languages.cend(),
                                 [](const QString& l) { return l.trimmed().startsWith("en"); }))
                    continue;
            }
            const Kind kind = KindOf(child.tagName());
            // A "title" or an unknown element is passed over, so it cannot take the place of the
            // child that is to be shown.
            if (kind == Kind::NotRendered || kind == Kind::Unsupported)
                continue;
            // The choice is final even if this child then paints nothing, for example because it
            // is not displayed.
            draw(child, context, painter);
            return;
        }
    }

    // The context is taken by value because the clip, the transform and the viewport are replaced
    // here for the children only.
    void drawViewport(const QDomElement& element, Context context, QPainter& painter,
                      const UseSize* useSize, bool root)
    {
        QRectF viewport;
        if (root) {
            viewport = QRectF(0, 0, context.viewport.width, context.viewport.height);
        } else {
            const Viewport& outer = context.viewport;
            const Style& style = context.style;
            const bool symbol = element.tagName() == "symbol";
            // The position must be set before the size: QRectF::setX and setY move one edge and
            // keep the opposite one, which changes the width and height.
            viewport.setX(symbol ? 0
                                 : LengthAttribute(element, "x", Axis::Horizontal, outer, style));
            viewport.setY(symbol ? 0 : LengthAttribute(element, "y", Axis::Vertical, outer, style));
            viewport.setWidth(
                LengthAttribute(element, "width", Axis::Horizontal, outer, style, outer.width));
            viewport.setHeight(
                LengthAttribute(element, "height", Axis::Vertical, outer, style, outer.height));
            // A size given on the "use" wins over the element's own, each side on its own.
            if (useSize && useSize->width)
                viewport.setWidth(*useSize->width);
            if (useSize && useSize->height)
                viewport.setHeight(*useSize->height);
        }
        // Written as a negated test so that a size that is not a number leaves here as well.
        if (!(viewport.width() > 0 && viewport.height() > 0))
            return;
        const std::optional<QRectF> viewBox = COMSvgRead::readViewBox(element.attribute("viewBox"));
        // An absent view box is fine and falls through to the plain viewport. One without area
        // shows nothing, and this also keeps zero divisors out of ViewBoxTransform().
        if (viewBox && !(viewBox->width() > 0 && viewBox->height() > 0))
            return;

        // The root is neither clipped nor placed here: the canvas bounds it already, and its view
        // box went into the transform that paint() took from the canvas.
        if (!root) {
            if (!context.style.overflowVisible) {
                QPainterPath rectangle;
                rectangle.addRect(viewport);
                // The viewport rectangle is in the coordinates outside the view box, so it is
                // mapped before the view box's transform joins the world. Intersecting means a
                // nested viewport can only narrow the clip.
                const QPainterPath device = context.world.map(rectangle);
                context.clip = context.clipped ? context.clip.intersected(device) : device;
                context.clipped = true;
            }
            const QTransform place =
                viewBox
                    ? ViewBoxTransform(*viewBox, element.attribute("preserveAspectRatio"), viewport)
                    : QTransform::fromTranslate(viewport.x(), viewport.y());
            context.world = place * context.world;
        }
        // The children measure in view box units. For a view box of 100 by 50 shown at 200 by 200
        // pixels, their lengths resolve against 100 and 50.
        context.viewport = viewBox ? Viewport{viewBox->width(), viewBox->height()}
                                   : Viewport{viewport.width(), viewport.height()};
        drawChildren(element, context, painter);
    }

    // Draws the referenced element as if it were a child of the "use", so it inherits the style,
    // clip and alpha in force there. A reference that resolves to nothing draws nothing.
    void drawUse(const QDomElement& element, Context context, QPainter& painter)
    {
        const QDomElement referenced = Referenced(element, m_ids);
        if (referenced.isNull())
            return;
        // The elements now being expanded catch indirect loops: if symbol A uses B and B uses A, A
        // is still on the list when B asks for it.
        bool cycle =
            std::find(m_expanding.cbegin(), m_expanding.cend(), referenced) != m_expanding.cend();
        // The ancestors, starting with the "use" itself, catch a "use" placed inside the very
        // element it names before it is expanded even once.
        for (QDomNode node = element; !cycle && !node.isNull(); node = node.parentNode())
            cycle = node == referenced;
        if (cycle) {
            // Only the first refusal is described. The others are just counted, as repetition can
            // bring up the same one many times.
            if (m_refusedUses++ == 0)
                m_firstRefusedUse = QString("#%1 at line %2")
                                        .arg(referenced.attribute("id"))
                                        .arg(element.lineNumber());
            return;
        }
        const Viewport& viewport = context.viewport;
        const double x = LengthAttribute(element, "x", Axis::Horizontal, viewport, context.style);
        const double y = LengthAttribute(element, "y", Axis::Vertical, viewport, context.style);
        // Multiplied on the left, so the shift is in the user units of the "use" and comes before
        // its own transform is applied.
        context.world = QTransform::fromTranslate(x, y) * context.world;
        UseSize size;
        if (element.hasAttribute("width"))
            size.width =
                LengthAttribute(element, "width", Axis::Horizontal, viewport, context.style);
        if (element.hasAttribute("height"))
            size.height =
                LengthAttribute(element, "height", Axis::Vertical, viewport, context.style);
        // The size means nothing to other elements. For these two the pointer is passed even with
        // both sides empty, because it is what lets draw() show a "symbol".
        const bool sized = referenced.tagName() == "symbol" || referenced.tagName() == "svg";
        // On the list only while it is being drawn, so the same element may be used again by a
        // later sibling without looking like a loop.
        m_expanding.push_back(referenced);
        draw(referenced, context, painter, sized ? &size : nullptr);
        m_expanding.pop_back();
    }

    // Builds the geometry in the element's own user units. An empty path means there is nothing to
    // draw, and paintOutline() passes over it.
    QPainterPath outline(const QDomElement& element, Kind kind, const Context& context) const
    {
        const Viewport& v = context.viewport;
        const Style& s = context.style;
        const auto length = [&](const char* name, Axis axis) {
            return LengthAttribute(element, name, axis, v, s);
        };
        QPainterPath path;
        switch (kind) {
        case Kind::Path:
            path = COMSvgRead::readPathData(element.attribute("d"));
            break;
        case Kind::Rect: {
            const QRectF rect(length("x", Axis::Horizontal), length("y", Axis::Vertical),
                              length("width", Axis::Horizontal), length("height", Axis::Vertical));
            if (!(rect.width() > 0 && rect.height() > 0))
                return path;
            // SVG 2, rect: an absent or "auto" radius takes the other's value.
            double rx = LengthAttribute(element, "rx", Axis::Horizontal, v, s, -1);
            // -1 stands for "not given". The copying below comes before the clamping, so the other
            // radius is taken at its full value: rx = 10 alone on a rectangle 100 by 12 makes ry
            // 10 as well, which is then cut to 6 while rx stays 10.
            double ry = LengthAttribute(element, "ry", Axis::Vertical, v, s, -1);
            if (rx < 0)
                rx = ry;
            if (ry < 0)
                ry = rx;
            // With neither radius given both are still -1 and become 0, which leads to the plain
            // rectangle below. Half a side is the most that fits, since two corners share each
            // side.
            rx = std::min(std::max(rx, 0.0), rect.width() / 2);
            ry = std::min(std::max(ry, 0.0), rect.height() / 2);
            if (rx > 0 && ry > 0)
                path = RoundedRect(rect, rx, ry);
            else
                path.addRect(rect);
            break;
        }
        case Kind::Circle: {
            const double r = length("r", Axis::Other);
            if (r > 0)
                path.addEllipse(
                    QPointF(length("cx", Axis::Horizontal), length("cy", Axis::Vertical)), r, r);
            break;
        }
        case Kind::Ellipse: {
            const double rx = length("rx", Axis::Horizontal);
            const double ry = length("ry", Axis::Vertical);
            if (rx > 0 && ry > 0)
                path.addEllipse(
                    QPointF(length("cx", Axis::Horizontal), length("cy", Axis::Vertical)), rx, ry);
            break;
        }
        case Kind::Line:
            path.moveTo(length("x1", Axis::Horizontal), length("y1", Axis::Vertical));
            path.lineTo(length("x2", Axis::Horizontal), length("y2", Axis::Vertical));
            break;
        case Kind::Polyline:
        case Kind::Polygon: {
            const QPolygonF points = COMSvgRead::readPoints(element.attribute("points"));
            if (points.isEmpty())
                return path;
            path.addPolygon(points);
            // Closing makes the stroke join at the first point instead of ending in two caps. A
            // polyline stays open for the stroke, though its fill is closed implicitly.
            if (kind == Kind::Polygon)
                path.closeSubpath();
            break;
        }
        default:
            break;
        }
        // QPainterPath carries its own fill rule, so the style's rule has to be put on it here.
        // The early returns above give empty paths, for which it does not matter.
        path.setFillRule(s.computed.fillRule);
        return path;
    }

    // The common end of shapes and text runs. The path is in user units, and opacity is the share
    // that draw() did not put into a layer or into the context's alpha.
    void paintOutline(const QPainterPath& path, bool fill, const Context& context,
                      QPainter& painter, double opacity)
    {
        const Style& style = context.style;
        if (!style.visible || path.isEmpty())
            return;
        // The box of the geometry alone, without the stroke's width. Paint servers get this same
        // box for the fill and for the stroke.
        const QRectF box = path.boundingRect();
        const COMSvgRead::PaintServerResolver resolver = [&](const QString& id, double alpha) {
            return m_servers.brush(id, alpha, box, context.viewport);
        };
        const QBrush brush = fill ? style.computed.brush(resolver) : QBrush();
        QPen pen = style.computed.pen(resolver);
        // A cosmetic pen keeps its width in device pixels whatever the transform, which is what a
        // non-scaling stroke asks for.
        pen.setCosmetic(style.nonScalingStroke);
        const bool fills = brush.style() != Qt::NoBrush;
        // The pen can have a style and still nothing to paint with, so its brush is looked at too.
        const bool strokes = pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush;
        if (!fills && !strokes)
            return;
        // The painter is shared by the whole tree and still has the clip and transform of whatever
        // was painted last, so both are set anew for each outline.
        prepare(painter, context);
        painter.setOpacity(opacity * context.alpha);
        // The fill goes first so that the stroke covers its edge.
        if (fills)
            painter.fillPath(path, brush);
        if (strokes)
            painter.strokePath(path, pen);
        painter.setOpacity(1);
    }

    void drawShape(const QDomElement& element, Kind kind, const Context& context, QPainter& painter,
                   double opacity)
    {
        // A line encloses no area, so its fill is switched off whatever the style says.
        paintOutline(outline(element, kind, context), kind != Kind::Line, context, painter,
                     opacity);
    }

    // A run of text in one style, and the chunks that "x" and "y" start
    // (SVG 2, text chunks): each chunk is placed by its own text-anchor.
    struct TextRun
    {
        // Already collapsed, and never empty.
        QString text;
        Style style;
        QPainterPath glyphs; // at the run's place in its chunk
    };
    struct TextChunk
    {
        QPointF start;
        TextAnchor anchor = TextAnchor::Start;
        std::vector<TextRun> runs;
        // In user units: the total width of the runs so far, which is also where the next run
        // begins.
        double advance = 0;
    };

    // Collects the text of the element and its tspans into chunks; white
    // space collapsed as xml:space="default" does, across the runs.
    void collectText(const QDomElement& element, const Context& context,
                     std::vector<TextChunk>* chunks, bool* spaceBefore, int depth)
    {
        const Viewport& viewport = context.viewport;
        const Style& style = context.style;
        // The element's first chunk starts at the origin. Later ones continue from the end of the
        // previous chunk on any axis not given: after a chunk starting at (10, 20) with advance
        // 30, a tspan with only y="40" starts at (40, 40).
        if (chunks->empty() || element.hasAttribute("x") || element.hasAttribute("y")) {
            QPointF start = chunks->empty()
                                ? QPointF()
                                : chunks->back().start + QPointF(chunks->back().advance, 0);
            if (element.hasAttribute("x"))
                start.setX(FirstLength(element, "x", Axis::Horizontal, viewport, style));
            if (element.hasAttribute("y"))
                start.setY(FirstLength(element, "y", Axis::Vertical, viewport, style));
            // The anchor is that of the element that opens the chunk. Runs added later by inner
            // tspans do not change it.
            chunks->push_back(TextChunk{start, style.anchor, {}, 0});
            *spaceBefore = false;
        }
        for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (node.isText()) {
                QString text;
                for (const QChar c : node.nodeValue()) {
                    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
                    // A blank is dropped after another blank or at the very start of a chunk. "
                    // Hello", a newline and " world" give "Hello world". As the flag outlives the
                    // run, "a " followed by a tspan " b" gives "a " and "b", with one space
                    // between them.
                    if (blank && (*spaceBefore || (text.isEmpty() && chunks->back().runs.empty())))
                        continue;
                    text += blank ? QChar(' ') : c;
                    *spaceBefore = blank;
                }
                if (!text.isEmpty())
                    addRun(&chunks->back(), text, style);
                continue;
            }
            const QDomElement child = node.toElement();
            // Comments and other nodes become a null element with an empty tag name and leave here
            // as well. ok() comes last, so just the tspans that get this far count as draws.
            if (child.tagName() != "tspan" || depth >= MaximumTextDepth || !ok())
                continue;
            // Only the style differs for a tspan. It shares the viewport, transform and clip of
            // its text.
            Context inner = context;
            inner.style = ComputeStyle(style, child, m_sheet.declarationsFor(child), viewport);
            if (inner.style.displayed)
                collectText(child, inner, chunks, spaceBefore, depth + 1);
        }
    }

    void addRun(TextChunk* chunk, const QString& text, const Style& style)
    {
        // Counted before the test, so the total stays above the limit and later runs are refused
        // too. A refused run is dropped whole and does not move the advance.
        m_textCharacters += text.size();
        if (m_textCharacters > MaximumTextCharacters) {
            note(QString("the document's text is longer than %1 characters; the rest is left out")
                     .arg(MaximumTextCharacters));
            return;
        }
        // Outlines taken at a large pixel size and scaled: a size in user
        // units need not be a whole number of pixels.
        constexpr int OutlineSize = 100;
        QFont font = style.computed.font();
        font.setPixelSize(OutlineSize);
        // A font size of 12 gives a scale of 0.12, so a run 550 pixels wide at the outline size
        // takes 66 user units.
        const double scale = style.computed.fontSize / OutlineSize;
        QPainterPath glyphs;
        glyphs.addText(0, 0, font, text);
        // Scaled first and shifted second, because the advance is already in user units. The other
        // way round, the shift would be scaled as well.
        const QTransform place =
            QTransform::fromScale(scale, scale) * QTransform::fromTranslate(chunk->advance, 0);
        chunk->runs.push_back(TextRun{text, style, place.map(glyphs)});
        // Raised after the run is placed, since the run starts where the previous ones ended.
        chunk->advance += QFontMetricsF(font).horizontalAdvance(text) * scale;
    }

    // Works in two passes: a chunk can be anchored only once all its runs are collected and its
    // full advance is known.
    void drawText(const QDomElement& element, const Context& context, QPainter& painter,
                  double opacity)
    {
        std::vector<TextChunk> chunks;
        bool spaceBefore = false;
        collectText(element, context, &chunks, &spaceBefore, 0);
        for (const TextChunk& chunk : chunks) {
            // With a start of 100 and an advance of 66, Middle begins at 67 and End at 34.
            double x = chunk.start.x();
            if (chunk.anchor == TextAnchor::Middle)
                x -= chunk.advance / 2;
            else if (chunk.anchor == TextAnchor::End)
                x -= chunk.advance;
            const QTransform place = QTransform::fromTranslate(x, chunk.start.y());
            for (const TextRun& run : chunk.runs) {
                // The transform, clip and alpha are those of the whole text. Only the style comes
                // from the run.
                Context runContext = context;
                runContext.style = run.style;
                paintOutline(place.map(run.glyphs), true, runContext, painter, opacity);
            }
        }
    }

    // These first three members must keep this order, as each may be needed to build the next.
    const ElementsById m_ids;
    const StyleSheet m_sheet;
    const PaintServers m_servers;
    const QSize m_size;
    QTransform m_rootTransform;
    std::map<QString, Skipped> m_skipped;
    QStringList m_notes;
    // The elements that "use" is showing at the moment, outermost first. drawUse() pushes and pops
    // them in pairs.
    std::vector<QDomElement> m_expanding;
    qint64 m_refusedUses = 0;
    QString m_firstRefusedUse;
    qint64 m_draws = 0;
    int m_depth = 0;
    qint64 m_layerPixels = 0;
    qint64 m_layerPixelsInAll = 0;
    bool m_stopped = false;
    qint64 m_ruleText = 0;
    qint64 m_textCharacters = 0;
    bool m_sheetApplied = true;
};

} // namespace

// Settles the size in pixels and the transform from user space before anything is painted. The
// canvas has to come from the same root that is then painted, as the root's view box is not
// applied again while drawing.
SvgRoundtrip::Canvas SvgRoundtrip::ConformantCanvas(const QDomElement& root)
{
    const std::optional<QRectF> viewBox = COMSvgRead::readViewBox(root.attribute("viewBox"));
    // A view box without area counts as absent for the size, although drawViewport() will then
    // paint nothing.
    const bool hasViewBox = viewBox && viewBox->width() > 0 && viewBox->height() > 0;
    const auto side = [&root](const char* name, double fallback) {
        const QString text = root.attribute(name).trimmed();
        // There is no outer viewport to take a percentage of, so "100%" counts as not given, as
        // does a length that cannot be read. With a view box of 100 by 50 and no width or height,
        // the document is 100 by 50; with neither, 300 by 150.
        if (text.isEmpty() || text.endsWith('%'))
            return fallback;
        return COMSvgRead::readLength(text).value_or(fallback);
    };
    const double width = side("width", hasViewBox ? viewBox->width() : 300);
    const double height = side("height", hasViewBox ? viewBox->height() : 150);
    Canvas canvas;
    canvas.size = CanvasPixels(width, height);
    const QRectF whole(QPointF(0, 0), QSizeF(canvas.size));
    canvas.viewTarget = whole;
    // Without a view box the user space is the document's own size, in
    // fractions of a pixel: it is fitted to the whole pixels, as rsvg-convert
    // and Qt's renderer fit it to the image they are given.
    canvas.viewTransform =
        QTransform::fromScale(canvas.size.width() / width, canvas.size.height() / height);
    if (hasViewBox) {
        canvas.viewTransform =
            ViewBoxTransform(*viewBox, root.attribute("preserveAspectRatio"), whole);
        // With "slice" this may reach beyond the canvas: a view box of 100 by 50 centred on 200 by
        // 200 pixels covers -100 to 300 horizontally.
        canvas.viewTarget = canvas.viewTransform.mapRect(*viewBox);
    }
    return canvas;
}

// The warnings are appended to the caller's list, which may be null when they are not wanted.
QImage SvgRoundtrip::PaintDocument(const QDomDocument& document, const Canvas& canvas,
                                   QStringList* warnings)
{
    QImage image(canvas.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before painting.
    image.fill(Qt::transparent);
    Scene scene(document, canvas.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.paint(document.documentElement(), canvas, painter);
    // Painting ends before the image is handed out, so that no painter is still active on it.
    painter.end();
    // Asked for after painting, because refused uses and exceeded limits come to light only then.
    if (warnings)
        *warnings += scene.warnings();
    return image;
}
