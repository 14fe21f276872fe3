#include "render.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <numeric>

namespace {

// The pen as QPainter needs it to stroke what SVG describes.
QPen PaintPen(QPen pen, const QXmlAttributes& own)
{
    if (pen.color().alpha() == 0 || pen.widthF() <= 0)
        return QPen(Qt::NoPen);
    pen.setCosmetic(own.value("vector-effect") == "non-scaling-stroke");
    if (pen.style() != Qt::CustomDashLine)
        return pen;
    QVector<qreal> pattern = pen.dashPattern();
    const bool negative =
        std::any_of(pattern.cbegin(), pattern.cend(), [](qreal length) { return length < 0; });
    // SVG draws such a list as a solid line.
    if (negative || std::accumulate(pattern.cbegin(), pattern.cend(), qreal(0)) <= 0) {
        pen.setStyle(Qt::SolidLine);
        return pen;
    }
    // SVG dash lengths are absolute; Qt's are multiples of the pen width.
    const qreal offset = pen.dashOffset() / pen.widthF();
    for (qreal& length : pattern)
        length /= pen.widthF();
    pen.setDashPattern(pattern);
    pen.setDashOffset(offset);
    return pen;
}

QImage TransparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage SvgRoundtrip::RenderDocument(const QDomDocument& document, const Canvas& canvas)
{
    QImage image = TransparentImage(canvas.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Walk(document, canvas, [&painter](const ElementVisit& visit) {
        const QPainterPath outline = OutlineOf(visit);
        if (outline.isEmpty())
            return;
        painter.setTransform(visit.world);
        painter.setPen(PaintPen(visit.pen, visit.own));
        painter.setBrush(visit.kind == ElementKind::Line ? QBrush() : visit.brush);
        painter.drawPath(outline);
    });
    return image;
}

QImage SvgRoundtrip::RenderWithQt(const QByteArray& bytes, const Canvas& canvas,
                                  const QString& path)
{
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        throw Failure{QString("Qt's SVG renderer cannot read '%1'").arg(path)};
    QImage image = TransparentImage(canvas.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, canvas.viewTarget);
    return image;
}
