// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgpainter.h"

#include "svgblend_p.h"
#include "svgdocument_p.h"
#include "svgfilter_p.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

using namespace COMSvgRead;
using Kind = DocumentNode::Kind;
using Limit = DocumentLimits::Limit;

namespace {

QPainterPath unionOf(const QVector<DocumentNode>& nodes, const QTransform& world)
{
    QPainterPath region;
    bool first = true;
    for (const DocumentNode& node : nodes) {
        QPainterPath part;
        switch (node.kind()) {
        case Kind::Path:
            part = world.map(node.path());
            break;
        case Kind::Text: {
            const QVector<DocumentNode> runs = node.children();
            for (const DocumentNode& run : runs)
                part.addPath(world.map(run.outline()));
            break;
        }
        case Kind::Group: {
            const QTransform inner = node.transform() * world;
            part = unionOf(node.children(), inner);
            if (!node.clipPathNode().isNull())
                part = part.intersected(Internal::clipPathRegion(node.clipPathNode(), inner));
            break;
        }
        default:
            continue;
        }
        region = first ? part : region.united(part);
        first = false;
    }
    return region;
}

constexpr int MaxImageSide = 16384;

bool fills(const DocumentNode& node)
{
    return (node.brush().style() != Qt::NoBrush || !node.fillPattern().isNull()) &&
           node.fillOpacity() > 0;
}

bool strokes(const DocumentNode& node)
{
    const QPen pen = node.pen();
    return pen.style() != Qt::NoPen &&
           (pen.brush().style() != Qt::NoBrush || !node.strokePattern().isNull()) &&
           node.strokeOpacity() > 0;
}

// The device pixels that the nodes paint under `world` lie within `rect`
// (none when `any` is false); nothing when the tree cannot tell (a filter paints its whole
// region, which may reach past its content). A stroke reaches past its
// path's bounds by at most its width times the larger of 1 and the miter
// limit (QPen's limit is in widths from the join; a square cap's corner
// lies at half the width times the square root of 2), in device pixels for
// a cosmetic pen; the caller adds pixels for antialiasing. Each node
// visited takes one of *work; with none left the tree cannot tell either (so
// that translucent groups nested deep over many shapes do not walk them
// again at every level without end).
struct Painted
{
    bool any = false;
    QRectF rect; // may be a line or a point: a hairline's
};

std::optional<Painted> paintedBounds(const QVector<DocumentNode>& nodes, const QTransform& world,
                                     qint64* work)
{
    double left = qInf(), top = qInf(), right = -qInf(), bottom = -qInf();
    const auto add = [&](const QRectF& r) {
        left = std::min(left, r.left());
        top = std::min(top, r.top());
        right = std::max(right, r.right());
        bottom = std::max(bottom, r.bottom());
    };
    const auto shape = [&](const DocumentNode& node, const QPainterPath& path,
                           const QTransform& at) {
        if (path.isEmpty())
            return;
        const QRectF outline = path.boundingRect();
        if (!strokes(node)) {
            add(at.mapRect(outline));
            return;
        }
        const QPen pen = node.pen();
        const double reach = pen.widthF() * std::max(1.0, pen.miterLimit());
        if (pen.isCosmetic())
            add(at.mapRect(outline).adjusted(-reach, -reach, reach, reach));
        else
            add(at.mapRect(outline.adjusted(-reach, -reach, reach, reach)));
    };
    for (const DocumentNode& node : nodes) {
        if (--*work < 0)
            return std::nullopt;
        switch (node.kind()) {
        case Kind::Group: {
            if (!node.filterNode().isNull())
                return std::nullopt;
            const std::optional<Painted> inner =
                paintedBounds(node.children(), node.transform() * world, work);
            if (!inner)
                return std::nullopt;
            if (inner->any)
                add(inner->rect);
            break;
        }
        case Kind::Path:
            shape(node, node.path(), world);
            break;
        case Kind::Text: {
            const QVector<DocumentNode> runs = node.children();
            for (const DocumentNode& run : runs)
                shape(run, run.outline(), world);
            break;
        }
        case Kind::Image: {
            const QImage image = node.image();
            if (!image.isNull())
                add(world.mapRect(QRectF(QPointF(0, 0), QSizeF(image.size()))));
            break;
        }
        default:
            break;
        }
    }
    Painted painted;
    painted.any = left <= right && top <= bottom;
    if (painted.any)
        painted.rect = QRectF(QPointF(left, top), QPointF(right, bottom));
    return painted;
}

// The clip is kept in its children's units and mapped back through the
// inverse of the view box's placement: an edge that lies on a whole pixel
// comes back a hair beside it, which would take in the pixel next to it.
QPainterPath snapped(QPainterPath path)
{
    constexpr double Hair = 1e-6;
    const auto snap = [](double v) {
        const double whole = std::round(v);
        return std::abs(v - whole) < Hair ? whole : v;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        path.setElementPositionAt(i, snap(e.x), snap(e.y));
    }
    return path;
}

bool blends(const DocumentNode& node)
{
    return node.kind() == Kind::Group && node.blendMode() != DocumentNode::BlendMode::Normal;
}

// CSS Masking 1, 8.1: the mask's coverage is the luminance of its colour
// (sRGB coefficients) times its alpha, or its alpha; a premultiplied pixel's
// weighted channels give the first directly. Weights in 1/65536 summing to
// 65535, so that white gives 255.
void applyCoverage(QImage* content, const QImage& mask, DocumentNode::MaskType type)
{
    for (int y = 0; y < content->height(); ++y) {
        auto* c = reinterpret_cast<QRgb*>(content->scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < content->width(); ++x) {
            const QRgb v = m[x];
            const uint coverage = type == DocumentNode::MaskType::Alpha
                                      ? uint(qAlpha(v))
                                      : (13926u * uint(qRed(v)) + 46884u * uint(qGreen(v)) +
                                         4725u * uint(qBlue(v)) + 32768u) >>
                                            16;
            if (coverage >= 255)
                continue;
            const auto scale = [coverage](int channel) { return uint(channel) * coverage / 255u; };
            const QRgb p = c[x];
            c[x] = qRgba(int(scale(qRed(p))), int(scale(qGreen(p))), int(scale(qBlue(p))),
                         int(scale(qAlpha(p))));
        }
    }
}

class Painter
{
public:
    Painter(QPainter* painter, const DocumentLimits& limits) : m_painter(painter), m_limits(limits)
    {
        m_device =
            QRect(QPoint(0, 0), QSize(painter->device()->width(), painter->device()->height()));
    }

    void paint(const DocumentNode& node, const QTransform& world, double alpha)
    {
        switch (node.kind()) {
        case Kind::Group:
            paintGroup(node, world, alpha);
            break;
        case Kind::Path:
            paintShape(node, node.path(), world, alpha);
            break;
        case Kind::Text: {
            const QVector<DocumentNode> runs = node.children();
            for (const DocumentNode& run : runs)
                paintShape(run, run.outline(), world, alpha);
            break;
        }
        case Kind::Image:
            paintImage(node, world, alpha);
            break;
        default:
            break;
        }
    }

private:
    // Takes room for a layer of the pixels within both limits.
    bool reserve(qint64 pixels)
    {
        if (m_alive + pixels > m_limits.limit(Limit::LayerPixels) ||
            m_made + pixels > m_limits.limit(Limit::LayerPixelsInAll))
            return false;
        m_alive += pixels;
        m_made += pixels;
        return true;
    }

    static QImage newLayer(const QSize& size)
    {
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull())
            throw std::bad_alloc();
        layer.fill(Qt::transparent);
        return layer;
    }

    // Paints the nodes into a new layer covering `bounds` of the device.
    QImage paintLayer(const QVector<DocumentNode>& nodes, const QTransform& world,
                      const QRect& bounds, const QPainterPath& clip = QPainterPath())
    {
        QImage layer = newLayer(bounds.size());
        QPainter inner(&layer);
        inner.setRenderHints(m_painter->renderHints());
        const QTransform shift = QTransform::fromTranslate(-bounds.x(), -bounds.y());
        if (!clip.isEmpty())
            inner.setClipPath(shift.map(clip));
        QPainter* outer = m_painter;
        const QRect device = m_device;
        m_painter = &inner;
        m_device = QRect(QPoint(0, 0), bounds.size());
        for (const DocumentNode& node : nodes)
            paint(node, world * shift, 1);
        m_painter = outer;
        m_device = device;
        return layer;
    }

    // Masks the layer that covers `bounds`; false when the mask's layers
    // pass the limits (the content is then not painted at all).
    bool applyMask(QImage* content, const QRect& bounds, const DocumentNode& mask,
                   const QTransform& world)
    {
        const qint64 pixels = qint64(bounds.width()) * bounds.height();
        if (!reserve(pixels))
            return false;
        QImage coverage = paintLayer(mask.children(), mask.transform() * world, bounds,
                                     world.map(mask.clipPath()));
        // A mask on the mask masks its content (CSS Masking 1, 7.3).
        const bool ok =
            mask.maskNode().isNull() || applyMask(&coverage, bounds, mask.maskNode(), world);
        if (ok)
            applyCoverage(content, coverage, mask.maskType());
        m_alive -= pixels;
        return ok;
    }

    void paintGroup(const DocumentNode& group, const QTransform& parentWorld, double alpha)
    {
        const QTransform world = group.transform() * parentWorld;
        const double opacity = group.opacity();
        const QVector<DocumentNode> children = group.children();
        m_painter->save();
        // Clips in device coordinates, as rsvg-convert rounds the clip's edges.
        m_painter->setTransform(QTransform());
        if (group.hasClip())
            m_painter->setClipPath(snapped(world.map(group.clipPath())), Qt::IntersectClip);
        if (!group.clipPathNode().isNull())
            m_painter->setClipPath(Internal::clipPathRegion(group.clipPathNode(), world),
                                   Qt::IntersectClip);
        const DocumentNode mask = group.maskNode();
        // One path that paints one of fill and stroke cannot overlap itself:
        // the opacity goes into its paint.
        const bool single = children.size() == 1 && children.first().kind() == Kind::Path &&
                            !(fills(children.first()) && strokes(children.first()));
        const bool blended = blends(group);
        const DocumentNode filter = group.filterNode();
        const bool layered = (opacity < 1 && !single) || !mask.isNull() || blended ||
                             (group.isolated() && Internal::blendsInside(group)) ||
                             !filter.isNull();
        QRect bounds = m_device;
        if (m_painter->hasClipping())
            bounds &= m_painter->clipBoundingRect().toAlignedRect();
        if (!mask.isNull())
            bounds &= world.map(mask.clipPath()).boundingRect().toAlignedRect();
        if (!filter.isNull())
            bounds = Internal::filterLayerBounds(filter, world, bounds);
        // A layer for opacity, blending or isolation needs only the pixels
        // its children paint: the rest would stay transparent, and a
        // transparent pixel composited in any of the modes leaves the
        // backdrop as it is. A layer of the whole device made every
        // translucent group of a large drawing cost the drawing's pixels.
        if (layered && mask.isNull() && filter.isNull()) {
            const std::optional<Painted> painted = paintedBounds(children, world, &m_boundsWork);
            const QRectF& rect = painted ? painted->rect : QRectF();
            if (painted && !painted->any) {
                bounds = QRect();
            } else if (painted && std::isfinite(rect.left()) && std::isfinite(rect.top()) &&
                       std::isfinite(rect.right()) && std::isfinite(rect.bottom())) {
                // Two pixels more for antialiasing.
                const QRectF within = rect.adjusted(-2, -2, 2, 2) & QRectF(bounds);
                bounds = within.isEmpty() ? QRect() : within.toAlignedRect() & bounds;
            }
        }
        const qint64 pixels = qint64(bounds.width()) * bounds.height();
        if (layered && bounds.isEmpty()) {
            m_painter->restore();
            return;
        }
        if (!layered || !reserve(pixels)) {
            // Past the limits a mask paints nothing: its content unmasked
            // would show what it hides, and so does a filter.
            if (mask.isNull() && filter.isNull()) {
                for (const DocumentNode& child : children)
                    paint(child, world, alpha * opacity);
            }
            m_painter->restore();
            return;
        }
        QImage layer = paintLayer(children, world, bounds);
        Internal::FilterPainting painting;
        painting.paint = [this](const QVector<DocumentNode>& nodes, const QTransform& at,
                                const QRect& area) { return paintLayer(nodes, at, area); };
        painting.backdrop = [this](const QRect& area) { return deviceCopy(area); };
        const bool filtered =
            filter.isNull() ||
            Internal::runFilter(
                filter, world, bounds, &layer, [this](qint64 more) { return reserve(more); },
                [this](qint64 fewer) { m_alive -= fewer; }, painting);
        const bool masked = filtered && (mask.isNull() || applyMask(&layer, bounds, mask, world));
        if (masked && !(Internal::isNonSeparable(group.blendMode()) &&
                        blendOnDevice(&layer, bounds, opacity * alpha, group.blendMode()))) {
            m_painter->setOpacity(opacity * alpha);
            m_painter->setCompositionMode(Internal::blendComposition(group.blendMode()));
            m_painter->drawImage(bounds.topLeft(), layer);
        }
        m_alive -= pixels;
        m_painter->restore();
    }

    // The device's pixels of `area` when the device is a premultiplied image
    // whose pixels are the painter's own (as its layers are); a null image
    // otherwise. Pixels outside the image are transparent.
    QImage deviceCopy(const QRect& area) const
    {
        QPaintDevice* device = m_painter->device();
        if (!device || device->devType() != QInternal::Image)
            return QImage();
        const auto* image = static_cast<const QImage*>(device);
        if (image->format() != QImage::Format_ARGB32_Premultiplied ||
            image->devicePixelRatio() != 1 || m_painter->viewTransformEnabled())
            return QImage();
        return image->copy(area);
    }

    // A non-separable mode reads the backdrop's colours, which QPainter's
    // composition modes cannot: when the device is a premultiplied image
    // (as the painter's own layers are), its pixels under the layer are
    // blended on a copy that is put back in their place with
    // CompositionMode_Source, so that the clip's antialiased edge mixes
    // the result with the backdrop by its coverage. False when the device
    // is of another kind or the copy passes the limits: the layer is then
    // painted as normal.
    bool blendOnDevice(QImage* layer, const QRect& bounds, double opacity,
                       DocumentNode::BlendMode mode)
    {
        QPaintDevice* device = m_painter->device();
        if (!device || device->devType() != QInternal::Image)
            return false;
        const auto* image = static_cast<const QImage*>(device);
        // The layer's bounds are the image's own pixels only without a view
        // transform or a device pixel ratio.
        if (image->format() != QImage::Format_ARGB32_Premultiplied ||
            image->devicePixelRatio() != 1 || m_painter->viewTransformEnabled())
            return false;
        const QRect area = bounds & image->rect();
        if (area.isEmpty())
            return true;
        const qint64 pixels = qint64(area.width()) * area.height();
        if (!reserve(pixels))
            return false;
        QImage backdrop = image->copy(area);
        if (opacity < 1) {
            // Premultiplied, the opacity scales every channel.
            const uint scale = uint(std::lround(opacity * 256));
            for (int y = 0; y < layer->height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(layer->scanLine(y));
                for (int x = 0; x < layer->width(); ++x) {
                    const QRgb p = line[x];
                    line[x] =
                        qRgba(int(uint(qRed(p)) * scale >> 8), int(uint(qGreen(p)) * scale >> 8),
                              int(uint(qBlue(p)) * scale >> 8), int(uint(qAlpha(p)) * scale >> 8));
                }
            }
        }
        Internal::blendNonSeparable(
            &backdrop, area == bounds ? *layer : layer->copy(area.translated(-bounds.topLeft())),
            mode);
        m_painter->setOpacity(1);
        m_painter->setCompositionMode(QPainter::CompositionMode_Source);
        m_painter->drawImage(area.topLeft(), backdrop);
        m_alive -= pixels;
        return true;
    }

    void paintImage(const DocumentNode& node, const QTransform& world, double alpha)
    {
        const QImage image = node.image();
        if (image.isNull())
            return;
        m_painter->save();
        m_painter->setTransform(world);
        m_painter->setOpacity(alpha);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, node.smoothImage());
        m_painter->drawImage(QRectF(QPointF(0, 0), QSizeF(image.size())), image);
        m_painter->restore();
    }

    // A brush that repeats the pattern's tile, painted at the device scale
    // of `world` so that one tile pixel covers about one device pixel: the
    // tile is w·sx by h·sy pixels, sx and sy the lengths that the tile's
    // unit vectors take on the device, and the brush's transform scales it
    // back by the inverse. Null when the tile passes the layer limits (the
    // pattern then paints nothing); *pixels is what it holds until the
    // shape is painted.
    std::optional<QBrush> patternBrush(const DocumentNode& pattern, const QTransform& world,
                                       qint64* pixels)
    {
        const QRectF tile = pattern.patternTile();
        const QTransform device = pattern.transform() * world;
        const double width = tile.width() * std::hypot(device.m11(), device.m12());
        const double height = tile.height() * std::hypot(device.m21(), device.m22());
        const double limit = double(m_limits.limit(Limit::LayerPixels));
        if (!(width > 0 && height > 0) || width > MaxImageSide || height > MaxImageSide ||
            width * height > limit)
            return std::nullopt;
        const QSize size(std::max(1, qRound(width)), std::max(1, qRound(height)));
        *pixels = qint64(size.width()) * size.height();
        if (!reserve(*pixels))
            return std::nullopt;
        const QTransform scale =
            QTransform::fromScale(size.width() / tile.width(), size.height() / tile.height());
        const QImage image = paintLayer(pattern.children(),
                                        pattern.contentTransform() *
                                            QTransform::fromTranslate(-tile.x(), -tile.y()) * scale,
                                        QRect(QPoint(0, 0), size));
        QBrush brush(image);
        brush.setTransform(scale.inverted() * QTransform::fromTranslate(tile.x(), tile.y()) *
                           pattern.transform());
        return brush;
    }

    // Qt's stroker joins the ends of a subpath whose last point is its
    // first; SVG joins them only after a z and caps an open subpath. The
    // last point moved towards the one before it by a millionth of their
    // distance keeps the ends apart for Qt, the outline far below a pixel
    // from where it was, and the end's direction exactly.
    static QPainterPath openEndsApart(QPainterPath path, const QVector<int>& openEnds)
    {
        for (const int end : openEnds) {
            if (end < 1 || end >= path.elementCount())
                continue;
            const QPointF last = path.elementAt(end);
            const QPointF before = path.elementAt(end - 1);
            const QPointF moved = last + (before - last) * 1e-6;
            path.setElementPositionAt(end, moved.x(), moved.y());
        }
        return path;
    }

    void paintShape(const DocumentNode& node, const QPainterPath& shared, const QTransform& world,
                    double alpha)
    {
        if (shared.isEmpty())
            return;
        // QPainter keeps a converted copy of a path it paints inside the
        // path's shared data: painting the node's own path would grow every
        // painted document by some 3 KB a shape for its lifetime, and two
        // threads painting one document would write that cache at once.
        QPainterPath path;
        path.addPath(shared);
        path.setFillRule(shared.fillRule());
        const bool antialiased = DocumentNodeData::of(node)->antialiased;
        if (!antialiased)
            m_painter->setRenderHint(QPainter::Antialiasing, false);
        const auto fill = [&] {
            if (!fills(node))
                return;
            QBrush brush = node.brush();
            qint64 pixels = 0;
            if (!node.fillPattern().isNull()) {
                const std::optional<QBrush> tiled =
                    patternBrush(node.fillPattern(), world, &pixels);
                if (!tiled)
                    return;
                brush = *tiled;
            }
            m_painter->setTransform(world);
            m_painter->setOpacity(alpha * node.fillOpacity());
            m_painter->setRenderHint(QPainter::SmoothPixmapTransform, pixels > 0);
            m_painter->fillPath(path, brush);
            m_alive -= pixels;
        };
        const auto stroke = [&] {
            if (!strokes(node))
                return;
            QPen pen = node.pen();
            qint64 pixels = 0;
            if (!node.strokePattern().isNull()) {
                const std::optional<QBrush> tiled =
                    patternBrush(node.strokePattern(), world, &pixels);
                if (!tiled)
                    return;
                pen.setBrush(*tiled);
            }
            m_painter->setTransform(world);
            m_painter->setOpacity(alpha * node.strokeOpacity());
            m_painter->setRenderHint(QPainter::SmoothPixmapTransform, pixels > 0);
            // QPainter draws a pen at most a device pixel wide as a hairline
            // of its own, lighter than the stroke's area (QCosmeticStroker);
            // its outline, filled, covers what the stroke covers.
            const double scale = std::sqrt(std::abs(world.determinant()));
            const QPainterPath stroked = openEndsApart(path, DocumentNodeData::of(node)->openEnds);
            if (antialiased && !pen.isCosmetic() && pen.widthF() * scale <= 1.01)
                m_painter->fillPath(QPainterPathStroker(pen).createStroke(stroked), pen.brush());
            else
                m_painter->strokePath(stroked, pen);
            m_alive -= pixels;
        };
        if (node.paintOrder() == DocumentNode::PaintOrder::StrokeFill) {
            stroke();
            fill();
        } else {
            fill();
            stroke();
        }
        m_painter->setOpacity(1);
        if (!antialiased)
            m_painter->setRenderHint(QPainter::Antialiasing, true);
    }

    QPainter* m_painter;
    const DocumentLimits& m_limits;
    QRect m_device;
    qint64 m_alive = 0;
    qint64 m_made = 0;
    // Nodes that paintedBounds may still visit in this painting.
    qint64 m_boundsWork = qint64(1) << 20;
};

} // namespace

bool COMSvgRead::paintDocument(const Document& document, QPainter* painter, const QRectF& target,
                               const DocumentLimits& limits)
{
    if (!painter || !painter->isActive() || document.status() != Document::Status::Ok)
        return false;
    const QSizeF size = document.size();
    if (!(size.width() > 0 && size.height() > 0) || target.isEmpty())
        return false;
    painter->save();
    bool ok = true;
    try {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setClipRect(target, Qt::IntersectClip);
        const QTransform place(target.width() / size.width(), 0, 0, target.height() / size.height(),
                               target.x(), target.y());
        Painter walk(painter, limits);
        walk.paint(document.root(), place * painter->transform(), 1);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    painter->restore();
    return ok;
}

QImage COMSvgRead::renderDocument(const Document& document, const QSize& size)
{
    if (document.status() != Document::Status::Ok)
        return QImage();
    QSize pixels = size;
    if (pixels.isEmpty())
        pixels = QSize(std::max(1, qRound(document.size().width())),
                       std::max(1, qRound(document.size().height())));
    if (pixels.width() > MaxImageSide || pixels.height() > MaxImageSide)
        return QImage();
    try {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return QImage();
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const bool ok = paintDocument(document, &painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        painter.end();
        return ok ? image : QImage();
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}

QPainterPath COMSvgRead::Internal::clipPathRegion(const DocumentNode& clip, const QTransform& world)
{
    QPainterPath region = unionOf(clip.children(), clip.transform() * world);
    if (!clip.clipPathNode().isNull())
        region = region.intersected(Internal::clipPathRegion(clip.clipPathNode(), world));
    return region;
}

// Whether a group's isolation changes what it paints: only a blending
// descendant that is not itself inside a layer sees the backdrop.
bool COMSvgRead::Internal::blendsInside(const DocumentNode& group, int depth)
{
    constexpr int MaxDepth = 64;
    if (depth > MaxDepth)
        return true;
    const QVector<DocumentNode> children = group.children();
    for (const DocumentNode& child : children) {
        if (child.kind() == Kind::Group && child.blendMode() != DocumentNode::BlendMode::Normal)
            return true;
        if (child.kind() == Kind::Group && !child.isolated() && child.opacity() >= 1 &&
            child.maskNode().isNull() && blendsInside(child, depth + 1))
            return true;
    }
    return false;
}
