#include "svgpainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

using namespace COMSvgRead;
using Kind = DocumentNode::Kind;
using Limit = DocumentLimits::Limit;

namespace {

constexpr int MaxImageSide = 16384;

bool fills(const DocumentNode& node)
{
    return node.brush().style() != Qt::NoBrush && node.fillOpacity() > 0;
}

bool strokes(const DocumentNode& node)
{
    const QPen pen = node.pen();
    return pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush &&
           node.strokeOpacity() > 0;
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

class Painter
{
public:
    Painter(QPainter* painter, const DocumentLimits& limits) : m_painter(painter), m_limits(limits)
    {
        const QRect device =
            QRect(QPoint(0, 0), QSize(painter->device()->width(), painter->device()->height()));
        m_deviceSize = device.size();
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
        case Kind::Text:
            for (const DocumentNode& run : node.children())
                paintShape(run, run.outline(), world, alpha);
            break;
        default:
            break;
        }
    }

private:
    void paintGroup(const DocumentNode& group, const QTransform& parentWorld, double alpha)
    {
        const QTransform world = group.transform() * parentWorld;
        const double opacity = group.opacity();
        const QVector<DocumentNode> children = group.children();
        m_painter->save();
        if (group.hasClip()) {
            // In device coordinates, as rsvg-convert rounds the clip's edges.
            m_painter->setTransform(QTransform());
            m_painter->setClipPath(snapped(world.map(group.clipPath())), Qt::IntersectClip);
        }
        // One path that paints one of fill and stroke cannot overlap itself:
        // the opacity goes into its paint.
        const bool single = children.size() == 1 && children.first().kind() == Kind::Path &&
                            !(fills(children.first()) && strokes(children.first()));
        const qint64 pixels = qint64(m_deviceSize.width()) * m_deviceSize.height();
        bool layered = opacity < 1 && !single;
        if (layered && (m_alive + pixels > m_limits.limit(Limit::LayerPixels) ||
                        m_made + pixels > m_limits.limit(Limit::LayerPixelsInAll)))
            layered = false;
        if (!layered) {
            for (const DocumentNode& child : children)
                paint(child, world, alpha * opacity);
            m_painter->restore();
            return;
        }
        m_alive += pixels;
        m_made += pixels;
        QImage layer(m_deviceSize, QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull())
            throw std::bad_alloc();
        layer.fill(Qt::transparent);
        {
            QPainter inner(&layer);
            inner.setRenderHints(m_painter->renderHints());
            if (m_painter->hasClipping()) {
                inner.setTransform(QTransform());
                inner.setClipPath(m_painter->transform().map(m_painter->clipPath()));
            }
            QPainter* outer = m_painter;
            m_painter = &inner;
            for (const DocumentNode& child : children)
                paint(child, world, 1);
            m_painter = outer;
        }
        m_painter->setTransform(QTransform());
        m_painter->setOpacity(opacity * alpha);
        m_painter->drawImage(0, 0, layer);
        m_alive -= pixels;
        m_painter->restore();
    }

    void paintShape(const DocumentNode& node, const QPainterPath& path, const QTransform& world,
                    double alpha)
    {
        if (path.isEmpty())
            return;
        m_painter->setTransform(world);
        const auto fill = [&] {
            if (!fills(node))
                return;
            m_painter->setOpacity(alpha * node.fillOpacity());
            m_painter->fillPath(path, node.brush());
        };
        const auto stroke = [&] {
            if (!strokes(node))
                return;
            m_painter->setOpacity(alpha * node.strokeOpacity());
            m_painter->strokePath(path, node.pen());
        };
        if (node.paintOrder() == DocumentNode::PaintOrder::StrokeFill) {
            stroke();
            fill();
        } else {
            fill();
            stroke();
        }
        m_painter->setOpacity(1);
    }

    QPainter* m_painter;
    const DocumentLimits& m_limits;
    QSize m_deviceSize;
    qint64 m_alive = 0;
    qint64 m_made = 0;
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
