// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "randompath.h"

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgpainter.h>
#include <basic_tools_shared/svg/write/svgpaintdevice.h>

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace COMSvgRead;
using COMSvgWrite::SvgPaintDevice;
using Kind = DocumentNode::Kind;

namespace {

// Paints with `draw` into a device of 200 x 200 and returns the document.
template <typename Draw>
QByteArray paint(Draw draw, SvgPaintDevice::Status* status = nullptr,
                 QStringList* warnings = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SvgPaintDevice device;
    device.setOutputDevice(&buffer);
    device.setSize(QSizeF(200, 200));
    // The view box equals the size, so one user unit is one pixel and the numbers in a drawing are
    // those in the document.
    device.setViewBox(QRectF(0, 0, 200, 200));
    QPainter painter(&device);
    draw(painter);
    // Ending the painter finishes the document. It has to happen before the status, the warnings
    // and the buffer are read, since the painter's destructor would run only after the return
    // value is made.
    painter.end();
    if (status)
        *status = device.status();
    if (warnings)
        *warnings = device.warnings();
    return buffer.data();
}

// Every path node of the tree with its transform to the root's user space.
void collect(const DocumentNode& node, const QTransform& world,
             QVector<QPair<DocumentNode, QTransform>>* out)
{
    // Qt multiplies in the order of application: the node's own transform first, then those of its
    // ancestors.
    const QTransform here = node.transform() * world;
    if (node.kind() == Kind::Path)
        out->append({node, here});
    const QVector<DocumentNode> children = node.children();
    for (const DocumentNode& child : children)
        collect(child, here, out);
}

QVector<QPair<DocumentNode, QTransform>> paths(const QByteArray& svg)
{
    const Document document = Document::fromData(svg);
    QVector<QPair<DocumentNode, QTransform>> out;
    // A document that fails to load gives an empty list, so the callers' checks of the size fail
    // instead of reading a node that is not there.
    if (document.status() == Document::Status::Ok)
        collect(document.root(), QTransform(), &out);
    return out;
}

// All five kinds are affine and invertible, so no outline collapses to a line. The fixed matrix of
// the last case has the determinant 1.25 * 2 + 0.5 * 0.75 = 2.875 and uses all six entries.
QTransform randomTransform(QRandomGenerator* random)
{
    switch (random->bounded(5)) {
    case 0:
        return QTransform();
    case 1:
        return QTransform::fromTranslate(random->bounded(100.0) - 50, random->bounded(100.0) - 50);
    case 2:
        return QTransform().rotate(random->bounded(360.0)).scale(0.5 + random->bounded(2.0), 1.5);
    case 3:
        return QTransform().shear(random->bounded(1.0), 0).translate(3, 4);
    default:
        return QTransform(1.25, 0.5, -0.75, 2, 10.5, -3.25);
    }
}

// Whether the filled areas agree at sample points spread over both bounds.
bool sameArea(const QPainterPath& a, const QPainterPath& b, QString* why)
{
    const QRectF ra = a.boundingRect();
    const QRectF rb = b.boundingRect();
    // The tolerance grows with the coordinates, as the error of written numbers does. Bounds from
    // 0 to 200 in both directions allow 1e-7 * 401, about 0.00004.
    const double tolerance = 1e-7 * (1 + std::fabs(ra.left()) + std::fabs(ra.right()) +
                                     std::fabs(ra.top()) + std::fabs(ra.bottom()));
    if (std::fabs(ra.left() - rb.left()) > tolerance ||
        std::fabs(ra.top() - rb.top()) > tolerance ||
        std::fabs(ra.right() - rb.right()) > tolerance ||
        std::fabs(ra.bottom() - rb.bottom()) > tolerance) {
        *why = QStringLiteral("bounds %1,%2 %3x%4 read back as %5,%6 %7x%8")
                   .arg(ra.x())
                   .arg(ra.y())
                   .arg(ra.width())
                   .arg(ra.height())
                   .arg(rb.x())
                   .arg(rb.y())
                   .arg(rb.width())
                   .arg(rb.height());
        return false;
    }
    // The fixed seed tests the same relative points for every pair of paths. They are spread over
    // the bounds of a, which at this point match those of b within the tolerance.
    QRandomGenerator random(7);
    for (int i = 0; i < 400; ++i) {
        const QPointF p(ra.left() + random.bounded(1.0) * ra.width(),
                        ra.top() + random.bounded(1.0) * ra.height());
        // QPainterPath::contains follows the fill rule, so two equal outlines with different rules
        // can fail here.
        if (a.contains(p) != b.contains(p)) {
            *why = QStringLiteral("point %1,%2 is inside one only").arg(p.x()).arg(p.y());
            return false;
        }
    }
    return true;
}

// How far two images differ: the share of pixels with a channel off by more
// than 48 of 255 (antialiased edges of two rasterisers differ that much).
double differingShare(const QImage& a, const QImage& b)
{
    // Both images are brought to straight 32-bit pixels first. Premultiplied channels would make
    // the same colour look different, and the casts to QRgb below rely on four bytes a pixel.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // Images of different size count as wholly different. The result is otherwise a share from 0
    // to 1 of all pixels, so the images must not be empty.
    if (x.size() != y.size())
        return 1;
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const QRgb u = p[column];
            const QRgb v = q[column];
            if (qAbs(qRed(u) - qRed(v)) > 48 || qAbs(qGreen(u) - qGreen(v)) > 48 ||
                qAbs(qBlue(u) - qBlue(v)) > 48 || qAbs(qAlpha(u) - qAlpha(v)) > 48)
                ++differing;
        }
    }
    return double(differing) / (x.width() * x.height());
}

using Drawing = std::function<void(QPainter&)>;

} // namespace

// Makes the drawing functions storable in a data column, so that a row can carry code to run.
Q_DECLARE_METATYPE(Drawing)
Q_DECLARE_METATYPE(QPainterPath)

class TestSvgPaintDevice : public QObject
{
    Q_OBJECT

private slots:
    void generatedShapesReadBack_data();
    void generatedShapesReadBack();
    void fillThenStrokeIsOneElement();
    void exactOutput();
    void clipOfTheWholeViewIsLeftOut();
    void renderedAsQPainterDraws_data();
    void renderedAsQPainterDraws();
    void imagesReadBackExactly_data();
    void imagesReadBackExactly();
    void repeatedImagesKeepTheirOwnPixels();
    void badInputIsLeftOut_data();
    void badInputIsLeftOut();
    void perspectiveIsDrawnByQPainter();
    void compositionModeIsWarned();
    void outputErrors();
    void titleAndDescription();
    void textAsText();
};

void TestSvgPaintDevice::generatedShapesReadBack_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<double>("penWidth");
    QRandomGenerator random(2027);
    for (int i = 0; i < 150; ++i) {
        // The points lie from -20 up to 180 in both directions, so some outlines leave the view on
        // the left and at the top.
        QPainterPath path = randomPath(&random, 1 + random.bounded(12), [&] {
            return QPointF(random.bounded(200.0) - 20, random.bounded(200.0) - 20);
        });
        path.setFillRule(random.bounded(2) ? Qt::OddEvenFill : Qt::WindingFill);
        if (i % 10 == 0)
            path.addEllipse(QRectF(random.bounded(100.0), 20, 30 + i, 17));
        const QTransform transform = randomTransform(&random);
        // An invalid colour stands for "no fill" and is drawn for about a quarter of the shapes.
        // The alpha is random too, which tests the separate fill opacity.
        const QColor fill = random.bounded(4) == 0
                                ? QColor()
                                : QColor(int(random.bounded(256)), int(random.bounded(256)),
                                         int(random.bounded(256)), int(random.bounded(256)));
        // A negative width stands for "no pen". Real widths run from 0.5 to 6.5, so a width of
        // zero, which Qt treats as cosmetic, does not occur.
        const double penWidth = random.bounded(3) == 0 ? -1 : random.bounded(6.0) + 0.5;
        // An empty outline or one of neither paint draws nothing.
        if ((!fill.isValid() && penWidth < 0) || path.isEmpty())
            continue;
        // The row is named after the loop counter, not the number of rows. Skipped shapes leave
        // gaps, and the name still tells at which step of the generator the shape was made.
        QTest::addRow("case %d", i) << path << transform << fill << penWidth;
    }
}

// Each generated shape painted through QPainter reads back through the
// document loader as one path of the same outline, paint and transform.
void TestSvgPaintDevice::generatedShapesReadBack()
{
    QFETCH(QPainterPath, path);
    QFETCH(QTransform, transform);
    QFETCH(QColor, fill);
    QFETCH(double, penWidth);
    SvgPaintDevice::Status status;
    const QByteArray svg = paint(
        [&](QPainter& painter) {
            painter.setTransform(transform);
            // The absent pen has to be set explicitly, because a new QPainter starts with a black
            // pen and would stroke the outline.
            painter.setPen(penWidth < 0 ? QPen(Qt::NoPen) : QPen(Qt::blue, penWidth));
            painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
            painter.drawPath(path);
        },
        &status);
    QCOMPARE(status, SvgPaintDevice::Status::Ok);
    const auto found = paths(svg);
    // One path is expected even with both fill and pen: drawPath must not be split into a filled
    // and a stroked element.
    QCOMPARE(found.size(), 1);
    const DocumentNode& node = found.first().first;
    const QTransform& world = found.first().second;
    QString why;
    QPainterPath back = world.map(node.path());
    // Without a fill the rule is not written.
    if (!fill.isValid())
        back.setFillRule(path.fillRule());
    QVERIFY2(sameArea(transform.map(path), back, &why), qPrintable(why + "\n" + svg));
    // The matrix is checked apart from the mapped outline. An outline written in already
    // transformed coordinates would pass sameArea(), but its pen would no longer be scaled or
    // sheared with it.
    for (const double v : {world.m11() - transform.m11(), world.m12() - transform.m12(),
                           world.m21() - transform.m21(), world.m22() - transform.m22(),
                           world.dx() - transform.dx(), world.dy() - transform.dy()})
        QVERIFY2(std::fabs(v) < 1e-9, svg.constData());
    if (fill.isValid()) {
        // rgb() leaves the alpha out on both sides, as the document carries it as a separate
        // opacity. That one may be off by half a step of 1/255, which still identifies the 8-bit
        // alpha.
        QCOMPARE(node.brush().color().rgb(), fill.rgb());
        QVERIFY(std::fabs(node.fillOpacity() - fill.alphaF()) < 0.5 / 255 + 1e-9);
    } else {
        QCOMPARE(node.brush().style(), Qt::NoBrush);
    }
    if (penWidth < 0) {
        QCOMPARE(node.pen().style(), Qt::NoPen);
    } else {
        QCOMPARE(node.pen().color(), QColor(Qt::blue));
        QCOMPARE(node.pen().widthF(), penWidth);
        // QPen's defaults: a square cap and a bevel join.
        QCOMPARE(node.pen().capStyle(), Qt::SquareCap);
        QCOMPARE(node.pen().joinStyle(), Qt::BevelJoin);
    }
}

// QPainter::fillPath then strokePath of one outline, as a document painter
// draws a shape, become one element.
void TestSvgPaintDevice::fillThenStrokeIsOneElement()
{
    QPainterPath path;
    path.addRect(10, 10, 50, 20);
    const QByteArray svg = paint([&](QPainter& painter) {
        // Four calls give three elements: the stroke joins the fill before it because the outline
        // is the same. The two moved copies have outlines of their own and stay separate.
        painter.fillPath(path, Qt::red);
        painter.strokePath(path, QPen(Qt::blue, 2));
        painter.fillPath(path.translated(0, 50), Qt::red);
        painter.fillPath(path.translated(0, 100), Qt::red);
    });
    // Counting in the raw text shows what was written; the nodes below show that the loader sees
    // the same three shapes and that only the first has a pen.
    QCOMPARE(svg.count("<path"), 3);
    const auto found = paths(svg);
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(0).first.brush().color(), QColor(Qt::red));
    QCOMPARE(found.at(0).first.pen().color(), QColor(Qt::blue));
    QCOMPARE(found.at(1).first.pen().style(), Qt::NoPen);
    // The two fills of one presentation share a group that carries it.
    QCOMPARE(svg.count("fill=\"red\""), 2);
}

// Pins the output byte by byte, with its short number and colour forms and the closing line break.
// Any change in how the writer shortens or orders attributes has to be made in the expected text
// too.
void TestSvgPaintDevice::exactOutput()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SvgPaintDevice device;
    device.setOutputDevice(&buffer);
    device.setSize(QSizeF(16, 16));
    device.setViewBox(QRectF(0, 0, 16, 16));
    QPainter painter(&device);
    painter.fillRect(QRectF(2, 2, 12, 12), Qt::red);
    // The dash pattern of Qt is in multiples of the pen width, that of SVG in user units: 4 and 2
    // times 0.5 give "2 1". Alpha 128 / 255 becomes ".502", and the bevel join is QPen's default,
    // which SVG has to be told.
    painter.setPen(QPen(QColor(0, 0, 255, 128), 0.5, Qt::DashLine, Qt::RoundCap));
    painter.drawLine(QPointF(0, 8), QPointF(16, 8));
    painter.setTransform(QTransform::fromTranslate(4, 4));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x11, 0x22, 0x33));
    // An ellipse in a square becomes a circle: the box from 0 to 8 gives the centre 4 and the
    // radius 4. Its place comes from the transform, and #112233 is shortened to "#123".
    painter.drawEllipse(QRectF(0, 0, 8, 8));
    painter.end();
    QCOMPARE(device.status(), SvgPaintDevice::Status::Ok);
    QCOMPARE(buffer.data(),
             QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                        "viewBox=\"0 0 16 16\"><path fill=\"red\" d=\"M2 2H14V14H2z\"/>"
                        "<path fill=\"none\" stroke=\"#00f\" stroke-opacity=\".502\" "
                        "stroke-width=\".5\" stroke-linecap=\"round\" stroke-linejoin=\"bevel\" "
                        "stroke-dasharray=\"2 1\" d=\"M0 8H16\"/>"
                        "<circle transform=\"translate(4 4)\" fill=\"#123\" cx=\"4\" cy=\"4\" "
                        "r=\"4\"/></svg>\n"));
}

// A clip that holds the view clips nothing; one that does not is written,
// once for consecutive elements; a bow tie through the view's corners is no
// rectangle.
void TestSvgPaintDevice::clipOfTheWholeViewIsLeftOut()
{
    // Tries a clip that equals the view and one that is larger. Neither may leave any trace in the
    // text, so the check looks for the bare word "clip".
    const QByteArray whole = paint([](QPainter& painter) {
        painter.setClipRect(QRectF(0, 0, 200, 200));
        painter.fillRect(QRectF(10, 10, 20, 20), Qt::red);
        painter.setClipRect(QRectF(-5, -5, 300, 300));
        painter.fillRect(QRectF(10, 10, 20, 20), Qt::blue);
    });
    QVERIFY2(!whole.contains("clip"), whole.constData());
    const QByteArray part = paint([](QPainter& painter) {
        painter.setClipRect(QRectF(0, 0, 100, 200));
        painter.fillRect(QRectF(10, 10, 20, 20), Qt::red);
        painter.fillRect(QRectF(10, 40, 20, 20), Qt::blue);
        // The bow tie touches all four corners, so its bounding box is the whole view although its
        // area is not. A test of the bounds alone would drop this clip.
        QPainterPath bowTie;
        bowTie.moveTo(0, 0);
        bowTie.lineTo(200, 200);
        bowTie.lineTo(200, 0);
        bowTie.lineTo(0, 200);
        bowTie.closeSubpath();
        painter.setClipPath(bowTie);
        painter.fillRect(QRectF(10, 70, 20, 20), Qt::green);
    });
    // Three rectangles are drawn under two clips. Two definitions and two references show that the
    // first two rectangles share one.
    QCOMPARE(part.count("<clipPath"), 2);
    QCOMPARE(part.count("clip-path=\"url("), 2);
}

// Each drawing runs twice, once on an image and once on the SVG device, so it must depend on
// nothing but its painter. State set for one shape stays for the next within a drawing unless it
// is reset there.
void TestSvgPaintDevice::renderedAsQPainterDraws_data()
{
    QTest::addColumn<Drawing>("draw");
    QTest::newRow("linear gradient, repeat") << Drawing([](QPainter& p) {
        // The gradient line is much shorter than the filled square, so the repeated spread is
        // visible on both sides of it.
        QLinearGradient g(20, 20, 80, 60);
        g.setColorAt(0, Qt::red);
        g.setColorAt(0.5, QColor(0, 255, 0, 128));
        g.setColorAt(1, Qt::blue);
        g.setSpread(QGradient::RepeatSpread);
        p.fillRect(QRectF(0, 0, 200, 200), g);
    });
    QTest::newRow("radial gradient in object bounds, brush transform") << Drawing([](QPainter& p) {
        // In object bounds the numbers are shares of the painted shape: the centre 0.5, 0.5 is the
        // middle of the ellipse, and the focal point lies off it at 0.3, 0.4.
        QRadialGradient g(0.5, 0.5, 0.5, 0.3, 0.4);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, Qt::yellow);
        g.setColorAt(1, Qt::darkBlue);
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(20, 30, 150, 100));
        QLinearGradient h(0, 0, 50, 0);
        h.setColorAt(0, Qt::black);
        h.setColorAt(1, Qt::white);
        QBrush brush(h);
        // The rotation turns the gradient line from (0, 0)-(50, 0) to (0, 0)-(0, 50). The strip
        // filled below starts at y 140, past its end, and takes the white of the last stop.
        brush.setTransform(QTransform().rotate(90));
        p.fillRect(QRectF(0, 140, 200, 60), brush);
    });
    // The unit square is the device's in logical coordinates, before the
    // brush's transform and origin, as QPainter paints it on an image.
    QTest::newRow("gradient stretched to the device, transforms, brush origin")
        << Drawing([](QPainter& p) {
               QLinearGradient g(0.1, 0.2, 0.9, 0.7);
               g.setCoordinateMode(QGradient::StretchToDeviceMode);
               g.setColorAt(0, Qt::red);
               g.setColorAt(1, Qt::blue);
               g.setSpread(QGradient::ReflectSpread);
               QBrush brush(g);
               brush.setTransform(QTransform().rotate(30).scale(0.5, 1));
               p.translate(30, 10);
               p.rotate(20);
               p.scale(1.5, 0.8);
               p.setBrushOrigin(7, 3);
               p.fillRect(QRectF(-50, -50, 300, 300), brush);
               QRadialGradient r(0.5, 0.5, 0.25);
               r.setCoordinateMode(QGradient::StretchToDeviceMode);
               r.setColorAt(0, Qt::yellow);
               r.setColorAt(1, Qt::transparent);
               // The second gradient shall fill the plain device, so the transform and the brush
               // origin left by the first one are undone. resetTransform() does not touch the
               // brush origin.
               p.resetTransform();
               p.setBrushOrigin(0, 0);
               p.fillRect(QRectF(0, 0, 200, 200), r);
           });
    QTest::newRow("pen and ellipse stretched to the device") << Drawing([](QPainter& p) {
        QLinearGradient g(0.2, 0, 0.8, 0.3);
        g.setCoordinateMode(QGradient::StretchToDeviceMode);
        g.setColorAt(0, Qt::darkGreen);
        g.setColorAt(1, Qt::magenta);
        QBrush brush(g);
        brush.setTransform(QTransform::fromTranslate(0.1, 0.05));
        p.translate(20, 30);
        p.rotate(-10);
        p.setPen(QPen(brush, 14));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(0, 20), QPointF(170, 60));
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawEllipse(QRectF(10, 80, 150, 70));
        QFont font;
        font.setPixelSize(60);
        font.setBold(true);
        p.setFont(font);
        // The gradient is now the pen's brush, and text is painted with the pen, so the letters
        // show the gradient too.
        p.setPen(QPen(brush, 1));
        p.drawText(QPointF(10, 190), QStringLiteral("WM"));
    });
    QTest::newRow("clip under transforms") << Drawing([](QPainter& p) {
        p.setClipRect(QRectF(20, 20, 100, 100));
        p.translate(50, 50);
        p.rotate(30);
        QPainterPath clip;
        clip.addEllipse(QPointF(0, 0), 60, 40);
        // The rectangle was set before the translation and rotation, the ellipse after them.
        // Intersecting them makes the device combine two clips given in different coordinate
        // systems.
        p.setClipPath(clip, Qt::IntersectClip);
        p.fillRect(QRectF(-100, -100, 200, 200), Qt::darkGreen);
    });
    QTest::newRow("opacity, fill and stroke") << Drawing([](QPainter& p) {
        // QPainter applies the opacity to the fill and the stroke separately, so the fill shines
        // through the inner 6 units of the pen. One opacity for the finished shape would not show
        // that.
        p.setOpacity(0.5);
        p.setBrush(Qt::red);
        p.setPen(QPen(Qt::blue, 12));
        p.drawRect(QRectF(40, 40, 100, 100));
    });
    QTest::newRow("image, scaled, with opacity") << Drawing([](QPainter& p) {
        // Four by three pixels become 160 by 120, forty units for each pixel, so the smoothing
        // between pixels covers much of the picture and has to match as well.
        QImage image(4, 3, QImage::Format_ARGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixelColor(x, y, QColor(x * 80, y * 120, 200));
        p.setOpacity(0.75);
        p.rotate(10);
        p.drawImage(QRectF(30, 20, 160, 120), image);
    });
    QTest::newRow("cosmetic pen under a scale, dashes, polyline") << Drawing([](QPainter& p) {
        p.scale(4, 2);
        QPen pen(Qt::black, 0);
        // A cosmetic pen keeps its width under the scale. The dashed pen after it is not cosmetic
        // and is stretched by 4 and 2, together with its dashes.
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawLine(QPointF(5, 10), QPointF(45, 80));
        p.setPen(QPen(Qt::darkRed, 3, Qt::DashDotLine, Qt::FlatCap, Qt::MiterJoin));
        const QPointF points[] = {{5, 5}, {40, 20}, {10, 60}, {45, 90}};
        p.drawPolyline(points, 4);
    });
    QTest::newRow("polygons by both rules, points") << Drawing([](QPainter& p) {
        // The five-pointed star crosses itself. The odd-even rule leaves its middle open, the
        // winding rule fills it, so the second, translucent polygon shows whether the rule
        // arrived.
        const QPointF star[] = {{100, 10}, {160, 190}, {10, 70}, {190, 70}, {40, 190}};
        p.setBrush(Qt::darkCyan);
        p.drawPolygon(star, 5, Qt::OddEvenFill);
        p.translate(0, 0);
        p.setBrush(QColor(255, 0, 0, 100));
        p.drawPolygon(star, 5, Qt::WindingFill);
        p.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap));
        // A point has no length and shows only through its cap: the round cap of width 8 gives a
        // dot of diameter 8.
        p.drawPoint(QPointF(20, 20));
        p.drawPoint(QPointF(180, 20));
    });
    // QPainter paints these itself on the device, as an image.
    QTest::newRow("hatch brush, conical gradient") << Drawing([](QPainter& p) {
        p.fillRect(QRectF(10, 10, 80, 80), QBrush(Qt::darkBlue, Qt::DiagCrossPattern));
        QConicalGradient g(150, 150, 30);
        g.setColorAt(0, Qt::red);
        g.setColorAt(1, Qt::blue);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(100, 100, 100, 100));
    });
    QTest::newRow("text as outlines") << Drawing([](QPainter& p) {
        QFont font;
        font.setPixelSize(40);
        p.setFont(font);
        p.setPen(Qt::darkMagenta);
        p.drawText(QPointF(10, 100), QStringLiteral("Hi & <ok>"));
    });
}

// What QPainter draws on an image, the document renders alike.
void TestSvgPaintDevice::renderedAsQPainterDraws()
{
    // The same drawing is painted on an image by QPainter and on the device, whose document is
    // then loaded and rendered at the same size. The two images are compared by the share of
    // differing pixels.
    QFETCH(Drawing, draw);
    QImage expected(200, 200, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(painter);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SvgPaintDevice device;
    device.setOutputDevice(&buffer);
    device.setSize(QSizeF(200, 200));
    // Text is written as outlines here, so that the rendering does not depend on how the
    // document's renderer chooses a font.
    device.setTextMode(SvgPaintDevice::TextMode::Outlines);
    {
        // The block ends the painter, and with it the document, before the status and the buffer
        // are read.
        QPainter painter(&device);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(painter);
    }
    QCOMPARE(device.status(), SvgPaintDevice::Status::Ok);
    const Document document = Document::fromData(buffer.data());
    QCOMPARE(document.status(), Document::Status::Ok);
    // A warning from the loader would mean that the device wrote something its counterpart does
    // not understand.
    QVERIFY2(document.warnings().isEmpty(), buffer.data().constData());
    const QImage rendered = renderDocument(document, QSize(200, 200));
    const double share = differingShare(expected, rendered);
    // Measured against what the drawing covers: antialiased edges (the
    // document painter clips without antialiasing) and hinted glyphs differ.
    QImage blank(200, 200, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    const double covered = differingShare(expected, blank);
    // Guards the ratio below: an empty drawing would match an empty rendering. At least 2 percent,
    // more than 800 of the 40000 pixels, must be painted.
    QVERIFY(covered > 0.02);
    // A fifth of the painted share may differ: a drawing that covers half of the image may be off
    // in up to a tenth of all pixels.
    QVERIFY2(share < covered / 5, qPrintable(QString::number(share) + " of " +
                                             QString::number(covered) + "\n" + buffer.data()));
}

void TestSvgPaintDevice::imagesReadBackExactly_data()
{
    QTest::addColumn<QImage>("image");
    // The size expected in the file, which is smaller than the image when transparent margins are
    // cut off.
    QTest::addColumn<QSize>("written");
    // A layer as a document painter hands it over: premultiplied,
    // translucent, mostly transparent; only its painted part is written.
    QImage layer(120, 90, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 10, 90));
        // The ellipse spans x 30.5 to 70.5 and y 20 to 50 and so touches 41 by 30 pixels. The size
        // expected below, 43 by 32, is two more in each direction.
        p.drawEllipse(QRectF(30.5, 20, 40, 30));
    }
    QTest::newRow("translucent layer, cut to its painted part") << layer << QSize(43, 32);
    // Noise takes every row filter; an odd width checks the row length.
    QImage noise(37, 23, QImage::Format_ARGB32);
    QRandomGenerator random(3);
    // Every third row is made opaque by setting its alpha bits; the others keep a random alpha.
    // The fixed seed keeps the pixels the same in each run.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | (y % 3 == 0 ? 0xff000000u : 0));
    QTest::newRow("noise with alpha") << noise << noise.size();
    // This format has no alpha. The factors keep the channels in range: 40 * 6 and 16 * 15 both
    // end at 240.
    QImage opaque(41, 17, QImage::Format_RGB32);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x)
            opaque.setPixel(x, y, qRgb(x * 6, y * 15, (x * y) % 256));
    QTest::newRow("opaque gradient") << opaque << opaque.size();
    QTest::newRow("grayscale") << opaque.convertToFormat(QImage::Format_Grayscale8)
                               << opaque.size();
    QTest::newRow("indexed, with alpha")
        << noise.convertToFormat(QImage::Format_Indexed8) << noise.size();
    QImage pixel(1, 1, QImage::Format_ARGB32);
    // Alpha 4 is almost invisible but not 0, so the cut to the painted part must keep this pixel.
    pixel.setPixel(0, 0, qRgba(1, 2, 3, 4));
    QTest::newRow("one pixel, nearly transparent") << pixel << QSize(1, 1);
}

// An image drawn pixel for pixel reads back as its pixels, where it was.
void TestSvgPaintDevice::imagesReadBackExactly()
{
    QFETCH(QImage, image);
    QFETCH(QSize, written);
    // The image is drawn at a whole-numbered place and unscaled, so no smoothing changes a pixel
    // and an exact comparison is possible.
    const QByteArray svg = paint([&](QPainter& p) { p.drawImage(QPointF(7, 11), image); });
    const Document document = Document::fromData(svg);
    QCOMPARE(document.status(), Document::Status::Ok);
    // Walks the tree without recursion and keeps the image it meets. The order does not matter, as
    // only one was drawn; if none is found, read stays null and the size check fails.
    QVector<DocumentNode> stack{document.root()};
    QImage read;
    while (!stack.isEmpty()) {
        const DocumentNode node = stack.takeLast();
        if (node.kind() == Kind::Image)
            read = node.image();
        stack << node.children();
    }
    QCOMPARE(read.size(), written);
    QImage expected(200, 200, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.drawImage(QPointF(7, 11), image);
    }
    // Both sides are compared as straight ARGB over the whole view, so a shifted image or a stray
    // pixel beside it fails too.
    const QImage rendered =
        renderDocument(document, QSize(200, 200)).convertToFormat(QImage::Format_ARGB32);
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb a = expected.pixel(x, y);
            const QRgb b = rendered.pixel(x, y);
            // Straight alpha in the file: a premultiplied channel comes back
            // within the rounding of undoing and redoing the premultiplication.
            const int tolerance = qAlpha(a) < 255 ? 2 : 0;
            // The tolerance of 2 applies to the colours of translucent pixels only. The alpha has
            // to match exactly everywhere, and an opaque pixel in all its channels.
            if (qAbs(qRed(a) - qRed(b)) > tolerance || qAbs(qGreen(a) - qGreen(b)) > tolerance ||
                qAbs(qBlue(a) - qBlue(b)) > tolerance || qAbs(qAlpha(a) - qAlpha(b)) > 0)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 read back as %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(a, 8, 16, QLatin1Char('0'))
                                     .arg(b, 8, 16, QLatin1Char('0'))));
        }
}

// An image drawn again is encoded once a document; one that differs from it
// in a single pixel is not taken for it.
void TestSvgPaintDevice::repeatedImagesKeepTheirOwnPixels()
{
    QImage first(9, 7, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            first.setPixel(x, y, qRgba(x * 20, y * 30, 90, 255));
    // copy() gives the second image pixels of its own, so changing one of them leaves the first
    // image as it was.
    QImage second = first.copy();
    second.setPixel(4, 3, qRgba(1, 2, 3, 255));
    // Besides the repeated first image, the list ends with a fresh copy of the second: equal
    // pixels in a different QImage, which must also come back right.
    const QVector<QImage> drawn{first, second, first, second.copy()};
    const QByteArray svg = paint([&](QPainter& p) {
        for (int i = 0; i < drawn.size(); ++i)
            p.drawImage(QPointF(20 * i, 0), drawn.at(i));
    });
    const Document document = Document::fromData(svg);
    QCOMPARE(document.status(), Document::Status::Ok);
    QVector<QImage> read;
    QVector<DocumentNode> stack{document.root()};
    // Taking from the front and putting the children before the rest visits the tree in document
    // order. That is needed because the images are matched with the drawn ones by index.
    while (!stack.isEmpty()) {
        const DocumentNode node = stack.takeFirst();
        if (node.kind() == Kind::Image)
            read << node.image().convertToFormat(QImage::Format_ARGB32);
        stack = node.children() + stack;
    }
    QCOMPARE(read.size(), drawn.size());
    for (int i = 0; i < drawn.size(); ++i)
        QCOMPARE(read.at(i), drawn.at(i).convertToFormat(QImage::Format_ARGB32));
}

void TestSvgPaintDevice::badInputIsLeftOut_data()
{
    QTest::addColumn<Drawing>("draw");
    // The lambdas capture these by value, since they run only after this function has returned.
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    // QPainterPath itself drops a point that is not finite.
    QTest::newRow("NaN in a polygon") << Drawing([=](QPainter& p) {
        const QPointF points[] = {{0, 0}, {nan, 10}, {10, 10}};
        p.setBrush(Qt::red);
        p.drawPolygon(points, 3);
    });
    QTest::newRow("infinite line") << Drawing([=](QPainter& p) {
        p.setPen(Qt::red);
        p.drawLine(QLineF(0, 0, inf, 10));
    });
    QTest::newRow("infinite ellipse") << Drawing([=](QPainter& p) {
        p.setBrush(Qt::red);
        p.drawEllipse(QRectF(0, 0, inf, 10));
    });
    QTest::newRow("NaN transform") << Drawing([=](QPainter& p) {
        p.setTransform(QTransform(nan, 0, 0, 1, 0, 0));
        p.fillRect(QRectF(0, 0, 10, 10), Qt::red);
    });
    QTest::newRow("NaN gradient end") << Drawing([=](QPainter& p) {
        QLinearGradient g(0, 0, nan, 10);
        g.setColorAt(0, Qt::red);
        p.fillRect(QRectF(0, 0, 10, 10), g);
    });
    QTest::newRow("NaN image rectangle") << Drawing([=](QPainter& p) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        p.drawImage(QRectF(nan, 0, 10, 10), image);
    });
}

// What SVG cannot express is left out with a warning; the rest loads.
void TestSvgPaintDevice::badInputIsLeftOut()
{
    QFETCH(Drawing, draw);
    SvgPaintDevice::Status status;
    QStringList warnings;
    const QByteArray svg = paint(
        [&](QPainter& painter) {
            // The drawing under test comes first. The transform is then reset, as one row leaves a
            // NaN matrix in the painter, and a green rectangle follows that must survive.
            draw(painter);
            painter.resetTransform();
            painter.fillRect(QRectF(50, 50, 10, 10), Qt::green);
        },
        &status, &warnings);
    // The status reports the loss although the document was written and loads without a warning.
    QCOMPARE(status, SvgPaintDevice::Status::ElementsLeftOut);
    QVERIFY(!warnings.isEmpty());
    // Neither word may appear anywhere in the text, as SVG has no notation for such numbers.
    QVERIFY2(!svg.contains("nan") && !svg.contains("inf"), svg.constData());
    const Document document = Document::fromData(svg);
    QCOMPARE(document.status(), Document::Status::Ok);
    QVERIFY2(document.warnings().isEmpty(), svg.constData());
    const auto found = paths(svg);
    // Exactly one path, the green rectangle, shows both that the bad element is gone and that the
    // drawing went on after it.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().first.brush().color(), QColor(Qt::green));
}

// QPainter maps outlines under a perspective itself on a device without it.
void TestSvgPaintDevice::perspectiveIsDrawnByQPainter()
{
    QTransform perspective;
    // The third and sixth values are the perspective part. A point is divided by 1 + 0.001x +
    // 0.002y, so (10, 10) goes to 15 / 1.03, about 14.56, in both directions.
    perspective.setMatrix(1, 0, 0.001, 0, 1, 0.002, 5, 5, 1);
    QPainterPath path;
    path.addRect(10, 10, 80, 60);
    SvgPaintDevice::Status status;
    const QByteArray svg = paint(
        [&](QPainter& painter) {
            painter.setTransform(perspective);
            painter.fillPath(path, Qt::red);
        },
        &status);
    // Unlike a composition mode, a perspective counts as fully drawn, because the outline arrives
    // already mapped.
    QCOMPARE(status, SvgPaintDevice::Status::Ok);
    const auto found = paths(svg);
    QCOMPARE(found.size(), 1);
    QString why;
    // The expected outline is mapped here with the perspective; the one read back needs only the
    // transform found in the document.
    QVERIFY2(
        sameArea(perspective.map(path), found.first().second.map(found.first().first.path()), &why),
        qPrintable(why));
}

// SVG 1.1 has no composition modes: the element is written as source-over.
void TestSvgPaintDevice::compositionModeIsWarned()
{
    SvgPaintDevice::Status status;
    QStringList warnings;
    const QByteArray svg = paint(
        [](QPainter& painter) {
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.fillRect(QRectF(0, 0, 10, 10), Qt::red);
        },
        &status, &warnings);
    // The status is the same as for a missing element although the rectangle is still written, as
    // the count of one path shows. The single warning tells that the mode was not kept.
    QCOMPARE(status, SvgPaintDevice::Status::ElementsLeftOut);
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(paths(svg).size(), 1);
}

void TestSvgPaintDevice::outputErrors()
{
    // One device goes through all the states in turn: untouched, no output set, a path that cannot
    // be opened, and a good path. Each new painter must replace the status left by the one before.
    SvgPaintDevice device;
    device.setSize(QSizeF(10, 10));
    QCOMPARE(device.status(), SvgPaintDevice::Status::NotStarted);
    {
        // The message has to be announced before begin() is called. The painter is created without
        // a device so that the result of begin() can be checked.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QPainter::begin.*"));
        QPainter painter;
        QVERIFY(!painter.begin(&device));
    }
    QCOMPARE(device.status(), SvgPaintDevice::Status::DeviceError);

    const QTemporaryDir dir;
    // Only the temporary folder exists, not the two folders under it, so the file cannot be
    // created.
    device.setFileName(dir.filePath(QStringLiteral("missing/folder/out.svg")));
    {
        QPainter painter(&device);
        painter.fillRect(QRectF(0, 0, 5, 5), Qt::red);
    }
    QCOMPARE(device.status(), SvgPaintDevice::Status::DeviceError);

    // The same device works again after two failures, with the size set at the start.
    device.setFileName(dir.filePath(QStringLiteral("out.svg")));
    {
        QPainter painter(&device);
        painter.fillRect(QRectF(0, 0, 5, 5), Qt::red);
    }
    QCOMPARE(device.status(), SvgPaintDevice::Status::Ok);
    // Loading from disk needs the finished file, which the end of the painter's block provides.
    const Document document = Document::fromFile(device.fileName());
    QCOMPARE(document.size(), QSizeF(10, 10));
    QFile file(device.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(paths(file.readAll()).size(), 1);
}

void TestSvgPaintDevice::titleAndDescription()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SvgPaintDevice device;
    device.setOutputDevice(&buffer);
    device.setSize(QSizeF(10, 5));
    device.setTitle(QStringLiteral("A & B <c>"));
    device.setDescription(QStringLiteral("\"quoted\" ünïcode"));
    // Begins and ends a painter without drawing anything. The title, the description and the size
    // are written all the same.
    QPainter(&device).end();
    const QByteArray svg = buffer.data();
    // The characters that mean markup are expected as entities. In the description the quotes are
    // escaped too, while the letters beyond ASCII stay as UTF-8.
    QVERIFY2(svg.contains("<title>A &amp; B &lt;c&gt;</title>"), svg.constData());
    QVERIFY2(svg.contains(QStringLiteral("<desc>&quot;quoted&quot; ünïcode</desc>").toUtf8()),
             svg.constData());
    const Document document = Document::fromData(svg);
    QCOMPARE(document.status(), Document::Status::Ok);
    QCOMPARE(document.size(), QSizeF(10, 5));
}

// QPainter::drawText as a text element: its characters, font and colour
// read back.
void TestSvgPaintDevice::textAsText()
{
    // Holds the characters that XML treats specially, with both kinds of quotes, so reading it
    // back also tests the escaping.
    const QString text = QStringLiteral("a < b & \"c\" 'd'");
    const QByteArray svg = paint([&](QPainter& painter) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::darkGreen);
        // The translation is separate from the text position, so that the test can tell whether
        // the two are kept apart in the document.
        painter.translate(5, 0);
        painter.drawText(QPointF(10, 50), text);
    });
    QVERIFY2(svg.contains("<text"), svg.constData());
    const Document document = Document::fromData(svg);
    QCOMPARE(document.status(), Document::Status::Ok);
    QVector<DocumentNode> runs;
    // Visits the tree in document order, which the joined text relies on. It is a std::function
    // because a lambda stored in auto could not call itself by name.
    const std::function<void(const DocumentNode&)> walk = [&](const DocumentNode& node) {
        if (node.kind() == Kind::TextRun)
            runs.append(node);
        const QVector<DocumentNode> children = node.children();
        for (const DocumentNode& child : children)
            walk(child);
    };
    walk(document.root());
    // The text may come back in several runs, so they are joined before comparing. As the text is
    // not empty, a match also proves that runs.first() below exists.
    QString read;
    for (const DocumentNode& run : runs)
        read += run.text();
    QCOMPARE(read, text);
    QCOMPARE(runs.first().font().pixelSize(), 20);
    QCOMPARE(runs.first().font().family(), QStringLiteral("DejaVu Sans"));
    QVERIFY(runs.first().font().bold());
    // The position is still the one passed to drawText, and the translation stands in an attribute
    // of its own, where the zero for y is left out.
    QCOMPARE(runs.first().position(), QPointF(10, 50));
    QVERIFY2(svg.contains("transform=\"translate(5)\""), svg.constData());
    QCOMPARE(runs.first().brush().color(), QColor(Qt::darkGreen));
}

// Creates the application object before the tests run, which Qt needs for the fonts used in
// several of them.
QTEST_MAIN(TestSvgPaintDevice)
#include "tst_svgpaintdevice.moc"
