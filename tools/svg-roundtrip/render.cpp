// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "render.h"

#include "qtsvgmodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

// The pen as QPainter needs it to stroke what SVG describes.
QPen PaintPen(QPen pen, bool cosmetic)
{
    const qreal width = pen.widthF();
    if (pen.color().alpha() == 0 || width <= 0)
        return QPen(Qt::NoPen);
    pen.setCosmetic(cosmetic);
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
    const qreal offset = pen.dashOffset() / width;
    for (qreal& length : pattern)
        length /= width;
    pen.setDashPattern(pattern);
    pen.setDashOffset(offset);
    return pen;
}

// Sets the painter's pen for each element. Children mostly inherit their
// parent's pen and with it one dash pattern, an implicitly shared array: the
// painting pen is then made once, and not set again, which would compare the
// whole pattern. Same array and same other properties mean the same pen, and
// the array is kept alive here, so its address cannot be reused.
class PenSetter
{
public:
    explicit PenSetter(QPainter* painter) : m_painter(painter) {}

    void set(const QPen& pen, bool cosmetic)
    {
        if (m_set && cosmetic == m_cosmetic && Same(pen, m_source))
            return;
        m_painter->setPen(PaintPen(pen, cosmetic));
        m_source = pen;
        m_cosmetic = cosmetic;
        m_set = true;
    }

private:
    static bool Same(const QPen& a, const QPen& b)
    {
        const QVector<qreal> first = a.dashPattern();
        const QVector<qreal> second = b.dashPattern();
        return a.color() == b.color() && a.widthF() == b.widthF() && a.style() == b.style() &&
               a.capStyle() == b.capStyle() && a.joinStyle() == b.joinStyle() &&
               a.miterLimit() == b.miterLimit() && a.dashOffset() == b.dashOffset() &&
               first.size() == second.size() &&
               (first.isEmpty() || first.constData() == second.constData());
    }

    QPainter* m_painter;
    QPen m_source;
    bool m_cosmetic = false;
    bool m_set = false;
};

// Qt's renderer, from the module svg-roundtrip-qtsvg beside the program (the
// build tree) or in its folder of the installed tree, loaded once by the
// first command that paints with it. Linked into the program, Qt's SVG and
// widgets modules would be mapped and bound at every start, which costs a
// render of a small icon more than a millisecond.
SvgRoundtripPaintWithQtFunction* QtPainter()
{
    struct Loaded
    {
        SvgRoundtripPaintWithQtFunction* paint = nullptr;
        QString error;
    };
    static const Loaded loaded = [] {
        Loaded result;
        const QString folder = QCoreApplication::applicationDirPath();
        const QString installed = folder + "/" SVG_ROUNDTRIP_MODULE_DIR "/" SVG_ROUNDTRIP_MODULE;
        const QString built = folder + "/" SVG_ROUNDTRIP_MODULE;
        const QString path = QFileInfo::exists(built) ? built : installed;
        QLibrary module(path);
        // Left loaded to the process's end, as Qt's plug-ins are.
        if (module.load())
            result.paint = reinterpret_cast<SvgRoundtripPaintWithQtFunction*>(
                module.resolve(SVG_ROUNDTRIP_PAINT_WITH_QT));
        if (result.paint == nullptr)
            result.error = module.errorString();
        return result;
    }();
    if (loaded.paint == nullptr)
        throw SvgRoundtrip::Failure{
            QString("cannot load Qt's SVG renderer, the module %1 of this program: %2")
                .arg(SVG_ROUNDTRIP_MODULE, loaded.error)};
    return loaded.paint;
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
    PenSetter pens(&painter);
    Walk(document, canvas, [&painter, &pens](const ElementVisit& visit) {
        const QPainterPath outline = OutlineOf(visit);
        if (outline.isEmpty())
            return;
        painter.setTransform(visit.world);
        pens.set(visit.pen, visit.own.value("vector-effect") == "non-scaling-stroke");
        painter.setBrush(visit.kind == ElementKind::Line ? QBrush() : visit.brush);
        painter.drawPath(outline);
    });
    return image;
}

QImage SvgRoundtrip::RenderWithQt(const QByteArray& bytes, const Canvas& canvas,
                                  const QString& path)
{
    SvgRoundtripPaintWithQtFunction* const paint = QtPainter();
    QImage image = TransparentImage(canvas.size);
    if (!paint(&bytes, &canvas.viewTarget, &image))
        throw Failure{QString("Qt's SVG renderer cannot read '%1'").arg(path)};
    return image;
}
