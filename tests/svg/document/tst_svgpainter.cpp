// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/svg/document/svgpainter.h>

#include <QPainter>
#include <QtTest>

using namespace COMSvgRead;

namespace {

// The share of pixels, in percent, at which a premultiplied channel differs
// by more than the tolerance: antialiased edges of two renderers differ by
// less.
double differingPercent(const QImage& first, const QImage& second, int tolerance = 40)
{
    if (first.size() != second.size())
        return 100;
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max(
                {std::abs(qAlpha(p[x]) - qAlpha(q[x])), std::abs(qRed(p[x]) - qRed(q[x])),
                 std::abs(qGreen(p[x]) - qGreen(q[x])), std::abs(qBlue(p[x]) - qBlue(q[x]))});
            differing += d > tolerance;
        }
    }
    return 100.0 * differing / (qint64(a.width()) * a.height());
}

} // namespace

class TestSvgPainter : public QObject
{
    Q_OBJECT

private slots:
    void matchesRsvg_data();
    void matchesRsvg();
    void targetRectangle();
    void layerOnlyWhereNeeded();
    void layerOfWhatTheGroupPaints_data();
    void layerOfWhatTheGroupPaints();
    void failedDocumentPaintsNothing();
    void masksBounded();
    void patternsBounded();
    void filtersBounded();
    void turbulenceReference_data();
    void turbulenceReference();
    void turbulenceAndLightingBounded();
    void spotConeAntialiased();
    void filterPrimitivesBounded_data();
    void filterPrimitivesBounded();
};

void TestSvgPainter::matchesRsvg_data()
{
    QTest::addColumn<QString>("path");
    // The tool's structure fixtures, then one folder per feature.
    const QStringList folders{STRUCTURE_DIR,           FIXTURES_DIR "/masking",
                              FIXTURES_DIR "/images",  FIXTURES_DIR "/blending",
                              FIXTURES_DIR "/markers", FIXTURES_DIR "/patterns",
                              FIXTURES_DIR "/text",    FIXTURES_DIR "/filters",
                              FIXTURES_DIR "/painting"};
    for (const QString& path : folders) {
        const QDir folder(path);
        const QStringList names = folder.entryList({"*.svg"}, QDir::Files, QDir::Name);
        QVERIFY2(names.size() >= 2, qPrintable(path));
        for (const QString& name : names)
            QTest::newRow(qPrintable(folder.dirName() + '/' + name)) << folder.filePath(name);
    }
}

// Each fixture shows one feature; the PNG beside it is rsvg-convert's. A
// fixture whose comment cites a standard where rsvg-convert departs from it
// has a PNG made from a copy that paints what the standard asks.
void TestSvgPainter::matchesRsvg()
{
    QFETCH(QString, path);
    const QImage expected(path.chopped(4) + ".png");
    QVERIFY(!expected.isNull());
    DocumentOptions options;
    options.setResourceFolder(QFileInfo(path).absolutePath());
    const Document document = Document::fromFile(path, options);
    QCOMPARE(document.status(), Document::Status::Ok);
    const QImage painted = renderDocument(document);
    QCOMPARE(painted.size(), expected.size());
    const double difference = differingPercent(painted, expected);
    if (difference > 0.5)
        painted.save(QDir::temp().filePath(QFileInfo(path).completeBaseName() + "-painted.png"));
    QVERIFY2(difference <= 0.5, qPrintable(QString("%1% of the pixels differ").arg(difference)));
}

void TestSvgPainter::targetRectangle()
{
    const Document document = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
        "<rect width='5' height='10' fill='#ff0000'/><rect x='5' width='50' height='10' "
        "fill='#0000ff'/></svg>");
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QVERIFY(paintDocument(document, &painter, QRectF(20, 0, 20, 20)));
    painter.end();
    QCOMPARE(image.pixel(5, 10), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(25, 10), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(35, 10), qRgb(0, 0, 255));
    // The target clips: the wide rectangle stops at its edge.
    QCOMPARE(renderDocument(document, QSize(20, 20)).pixel(19, 19), qRgb(0, 0, 255));
}

// Two overlapping shapes in a translucent group are composed first; one
// shape takes the opacity into its paint.
void TestSvgPainter::layerOnlyWhereNeeded()
{
    const Document group = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><g opacity='0.5'>"
        "<rect width='10' height='10' fill='#ff0000'/><rect width='10' height='10' "
        "fill='#0000ff'/></g></svg>");
    const QRgb composed = renderDocument(group).pixel(5, 5);
    QVERIFY(qAlpha(composed) >= 127 && qAlpha(composed) <= 128);
    QCOMPARE(qRed(composed), 0);
    const Document both = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
        "height='10' fill='#ff0000' stroke='#0000ff' stroke-width='4' opacity='0.5'/></svg>");
    // Where the stroke lies over the fill, the fill does not show through.
    const QRgb edge = renderDocument(both).pixel(0, 5);
    QCOMPARE(qRed(edge), 0);
    QVERIFY(qAlpha(edge) >= 127 && qAlpha(edge) <= 129);
}

// A group's layer for its opacity covers what its children paint, not the
// whole device: a stroke's miter, a square cap and a cosmetic stroke reach
// past the path, and the layer holds them. The group of the shape and a
// small mark apart from it (two children: the opacity needs a layer)
// paints as the two, each alone in a group, paint with the opacity in
// their paint; a small translucent group on a large device fits limits far
// below the device's pixels.
void TestSvgPainter::layerOfWhatTheGroupPaints_data()
{
    QTest::addColumn<QByteArray>("transform");
    QTest::addColumn<QByteArray>("shape");
    // Inside the shape's bounds (or beside a line's), where it paints nothing.
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("miter") << QByteArray()
                           << QByteArray("<path d='M100 300 L110 100 L120 300' fill='none' "
                                         "stroke='#0000ff' stroke-width='12' "
                                         "stroke-miterlimit='40'/>")
                           << QByteArray("<rect x='109' y='296' width='2' height='2'/>");
    QTest::newRow("square caps, rotated and scaled")
        << QByteArray(" transform='translate(200 200) rotate(30) scale(3)'")
        << QByteArray("<path d='M-20 0 L20 0' stroke='#00ff00' stroke-width='10' "
                      "stroke-linecap='square'/>")
        << QByteArray("<rect x='0' y='30' width='1' height='1'/>");
    QTest::newRow("non-scaling stroke under a small scale")
        << QByteArray(" transform='translate(100 100) scale(0.05)'")
        << QByteArray("<rect width='400' height='400' fill='none' stroke='#ff0000' "
                      "stroke-width='16' vector-effect='non-scaling-stroke'/>")
        << QByteArray("<rect x='190' y='190' width='20' height='20'/>");
    QTest::newRow("nested group and an image")
        << QByteArray(" transform='translate(50 60)'")
        << QByteArray("<g transform='scale(4)'><image width='10' height='10' "
                      "href='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAf"
                      "FcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=='/></g>")
        << QByteArray("<rect x='60' y='0' width='2' height='2'/>");
}

void TestSvgPainter::layerOfWhatTheGroupPaints()
{
    QFETCH(QByteArray, transform);
    QFETCH(QByteArray, shape);
    QFETCH(QByteArray, mark);
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400'>";
    const QByteArray group = "<g opacity='0.5'" + transform + ">";
    const Document layered = Document::fromData(svg + group + shape + mark + "</g></svg>");
    const Document direct =
        Document::fromData(svg + group + shape + "</g>" + group + mark + "</g></svg>");
    QCOMPARE(layered.status(), Document::Status::Ok);
    QCOMPARE(direct.status(), Document::Status::Ok);
    const QImage expected = renderDocument(direct);
    const QImage painted = renderDocument(layered);
    QCOMPARE(painted.size(), expected.size());
    int shown = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = painted.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            shown += qAlpha(b) > 0;
            if (std::abs(qAlpha(a) - qAlpha(b)) > 2 || std::abs(qRed(a) - qRed(b)) > 2 ||
                std::abs(qGreen(a) - qGreen(b)) > 2 || std::abs(qBlue(a) - qBlue(b)) > 2)
                QFAIL(qPrintable(QString("pixel (%1, %2): %3 where the shape alone paints %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(a, 8, 16, QChar('0'))
                                     .arg(b, 8, 16, QChar('0'))));
        }
    }
    QVERIFY(shown > 0);

    // Two overlapping squares of 20 units (at most 82 x 82 pixels here):
    // under limits of 100 x 100 pixels, a sixteenth of the device, the group
    // still takes its layer, and the red one does not show through the blue
    // one.
    const Document overlapping = Document::fromData(
        svg + "<g opacity='0.5'" + transform +
        "><rect x='10' y='10' width='20' height='20' fill='#ff0000'/><rect x='10' y='10' "
        "width='20' height='20' fill='#0000ff'/></g></svg>");
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    for (const auto limit :
         {DocumentLimits::Limit::LayerPixels, DocumentLimits::Limit::LayerPixelsInAll}) {
        DocumentLimits limits;
        limits.setLimit(limit, 100 * 100);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QVERIFY(paintDocument(overlapping, &painter, QRectF(0, 0, 400, 400), limits));
        painter.end();
        QCOMPARE(image, renderDocument(overlapping));
    }
}

void TestSvgPainter::failedDocumentPaintsNothing()
{
    const Document broken = Document::fromData("<svg");
    QVERIFY(renderDocument(broken).isNull());
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QVERIFY(!paintDocument(broken, &painter, QRectF(0, 0, 4, 4)));
    QVERIFY(renderDocument(Document::fromData("<svg xmlns='http://www.w3.org/2000/svg'/>"),
                           QSize(20000, 10))
                .isNull());
}

// Each mask holds a layer while its content paints: a chain of masks, each
// inside the content of the last, stops at the layer limits, painting
// nothing rather than what a mask hides.
void TestSvgPainter::masksBounded()
{
    QByteArray masks;
    constexpr int Depth = 64;
    for (int i = 0; i < Depth; ++i)
        masks += QByteArray("<mask id='m") + QByteArray::number(i) +
                 "'><rect width='40' height='40' fill='white'" +
                 (i + 1 < Depth ? " mask='url(#m" + QByteArray::number(i + 1) + ")'" : "") +
                 "/></mask>";
    const Document document = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>" + masks +
        "<rect width='40' height='40' fill='#0000ff' mask='url(#m0)'/></svg>");
    QCOMPARE(document.status(), Document::Status::Ok);
    QCOMPARE(renderDocument(document).pixel(20, 20), qRgb(0, 0, 255));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    for (const auto limit :
         {DocumentLimits::Limit::LayerPixels, DocumentLimits::Limit::LayerPixelsInAll}) {
        DocumentLimits limits;
        // Room for the layers of 10 masks, not 64.
        limits.setLimit(limit, 20 * 40 * 40);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QVERIFY(paintDocument(document, &painter, QRectF(0, 0, 40, 40), limits));
        painter.end();
        QCOMPARE(image.pixel(20, 20), qRgba(0, 0, 0, 0));
    }
}

// A pattern's tile is a layer while the shape paints: a chain of patterns,
// each filling the tile of the last, stops at the layer limits, as does a
// tile larger than they allow.
void TestSvgPainter::patternsBounded()
{
    QByteArray patterns;
    constexpr int Depth = 64;
    for (int i = 0; i < Depth; ++i)
        patterns += QByteArray("<pattern id='p") + QByteArray::number(i) +
                    "' patternUnits='userSpaceOnUse' width='40' height='40'><rect width='40' "
                    "height='40' fill='" +
                    (i + 1 < Depth ? "url(#p" + QByteArray::number(i + 1) + ")" : "#0000ff") +
                    "'/></pattern>";
    const Document chain =
        Document::fromData("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>" +
                           patterns + "<rect width='40' height='40' fill='url(#p0)'/></svg>");
    QCOMPARE(chain.status(), Document::Status::Ok);
    QCOMPARE(renderDocument(chain).pixel(20, 20), qRgb(0, 0, 255));
    // One tile of 200 x 200 device pixels.
    const Document large = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 4 4'>"
        "<pattern id='p' patternUnits='userSpaceOnUse' width='20' height='20'><rect "
        "width='20' height='20' fill='#0000ff'/></pattern><rect width='4' height='4' "
        "fill='url(#p)'/></svg>");
    QCOMPARE(renderDocument(large).pixel(20, 20), qRgb(0, 0, 255));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    for (const auto limit :
         {DocumentLimits::Limit::LayerPixels, DocumentLimits::Limit::LayerPixelsInAll}) {
        DocumentLimits limits;
        // Room for 10 tiles of the chain, and less than the large tile.
        limits.setLimit(limit, 10 * 40 * 40);
        for (const Document* document : {&chain, &large}) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            QVERIFY(paintDocument(*document, &painter, QRectF(0, 0, 40, 40), limits));
            painter.end();
            QCOMPARE(image.pixel(20, 20), qRgba(0, 0, 0, 0));
        }
    }
}

// Each result of a filter is a layer of its region: 64 groups inside each
// other, each filtered, stop at the layer limits, and so does one filter
// whose buffers pass them; what does not fit is not painted.
void TestSvgPainter::filtersBounded()
{
    QByteArray groups;
    constexpr int Depth = 64;
    for (int i = 0; i < Depth; ++i)
        groups += "<g filter='url(#f)'>";
    groups += "<rect width='40' height='40' fill='#0000ff'/>";
    for (int i = 0; i < Depth; ++i)
        groups += "</g>";
    const QByteArray filter = "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' "
                              "width='40' height='40'><feOffset dx='0'/><feOffset "
                              "dx='0'/><feMerge><feMergeNode in='SourceGraphic'/>"
                              "<feMergeNode/></feMerge></filter>";
    const Document chain =
        Document::fromData("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>" +
                           filter + groups + "</svg>");
    const Document single = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>" + filter +
        "<rect width='40' height='40' fill='#0000ff' filter='url(#f)'/></svg>");
    for (const Document* document : {&chain, &single}) {
        QCOMPARE(document->status(), Document::Status::Ok);
        QCOMPARE(renderDocument(*document).pixel(20, 20), qRgb(0, 0, 255));
    }
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    for (const auto limit :
         {DocumentLimits::Limit::LayerPixels, DocumentLimits::Limit::LayerPixelsInAll}) {
        DocumentLimits limits;
        // Room for the group's layer and two buffers, not the five the
        // filter takes (the source, two results, the merge, a scratch one).
        limits.setLimit(limit, 3 * 40 * 40);
        for (const Document* document : {&chain, &single}) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            QVERIFY(paintDocument(*document, &painter, QRectF(0, 0, 40, 40), limits));
            painter.end();
            QCOMPARE(image.pixel(20, 20), qRgba(0, 0, 0, 0));
        }
    }
}

void TestSvgPainter::turbulenceReference_data()
{
    QTest::addColumn<bool>("fractal");
    QTest::addColumn<bool>("stitch");
    QTest::addColumn<QPoint>("at");
    // The premultiplied red, green and blue and the alpha that Filter
    // Effects 1's reference code for feTurbulence gives (compiled as it
    // stands there, its channels scaled to 0-255 and clamped) for seed 5,
    // baseFrequency 0.045 0.07, numOctaves 3 and, stitching, the tile 0 0
    // 64 64.
    QTest::addColumn<QVector<double>>("expected");
    QTest::newRow("turbulence (17, 33)")
        << false << false << QPoint(17, 33) << QVector<double>{20.700, 4.530, 9.348, 68.956};
    QTest::newRow("turbulence (63, 63)")
        << false << false << QPoint(63, 63) << QVector<double>{13.843, 50.905, 57.519, 99.078};
    QTest::newRow("turbulence (63, 20)")
        << false << false << QPoint(63, 20) << QVector<double>{19.958, 20.064, 13.117, 45.513};
    QTest::newRow("fractalNoise (17, 33)")
        << true << false << QPoint(17, 33) << QVector<double>{54.111, 47.925, 46.064, 94.855};
    QTest::newRow("fractalNoise (63, 63)")
        << true << false << QPoint(63, 63) << QVector<double>{62.241, 31.040, 100.902, 127.680};
    QTest::newRow("fractalNoise (63, 20)")
        << true << false << QPoint(63, 20) << QVector<double>{42.658, 67.945, 37.330, 104.888};
    QTest::newRow("turbulence stitch (17, 33)")
        << false << true << QPoint(17, 33) << QVector<double>{15.838, 9.573, 12.702, 62.333};
    QTest::newRow("turbulence stitch (63, 63)")
        << false << true << QPoint(63, 63) << QVector<double>{4.986, 7.792, 8.775, 40.855};
    QTest::newRow("turbulence stitch (63, 20)")
        << false << true << QPoint(63, 20) << QVector<double>{18.832, 47.464, 20.278, 106.580};
    QTest::newRow("fractalNoise stitch (17, 33)")
        << true << true << QPoint(17, 33) << QVector<double>{59.695, 43.810, 62.307, 103.520};
    QTest::newRow("fractalNoise stitch (63, 63)")
        << true << true << QPoint(63, 63) << QVector<double>{64.938, 88.071, 58.077, 147.927};
    QTest::newRow("fractalNoise stitch (63, 20)")
        << true << true << QPoint(63, 20) << QVector<double>{78.725, 97.955, 86.540, 145.414};
}

// In sRGB the noise's channels are the pixel's own: each lies within one
// step of the reference's value.
void TestSvgPainter::turbulenceReference()
{
    QFETCH(bool, fractal);
    QFETCH(bool, stitch);
    QFETCH(QPoint, at);
    QFETCH(QVector<double>, expected);
    const QByteArray type = fractal ? "fractalNoise" : "turbulence";
    const QByteArray stitchTiles = stitch ? "stitch" : "noStitch";
    const Document document = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><filter id='f' "
        "filterUnits='userSpaceOnUse' x='0' y='0' width='64' height='64' "
        "color-interpolation-filters='sRGB'><feTurbulence type='" +
        type + "' stitchTiles='" + stitchTiles +
        "' baseFrequency='0.045 0.07' numOctaves='3' seed='5'/></filter><rect width='64' "
        "height='64' filter='url(#f)'/></svg>");
    QCOMPARE(document.status(), Document::Status::Ok);
    const QRgb pixel = renderDocument(document).pixel(at);
    const int channels[] = {qRed(pixel), qGreen(pixel), qBlue(pixel), qAlpha(pixel)};
    for (int c = 0; c < 4; ++c)
        QVERIFY2(
            std::abs(channels[c] - expected[c]) <= 1,
            qPrintable(QString("channel %1: %2, not %3").arg(c).arg(channels[c]).arg(expected[c])));
}

// Turbulence and lighting take a buffer of their region like every
// primitive, refused past the limits; numOctaves is bounded, so that a
// huge count paints as quickly as a few dozen octaves, and alike.
// Filter Effects 1, feSpotLight: the cone's edge is smoothed. Over a flat
// surface the lit pixels are 226 to 255 and the unlit ones 0; a ring of
// pixels on the edge lies between (rsvg-convert cuts it hard).
void TestSvgPainter::spotConeAntialiased()
{
    const Document document = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'><filter id='s' "
        "filterUnits='userSpaceOnUse' x='0' y='0' width='200' height='100'><feDiffuseLighting "
        "surfaceScale='0' color-interpolation-filters='sRGB'><feSpotLight x='100' y='50' "
        "z='100' pointsAtX='100' pointsAtY='50' pointsAtZ='0' limitingConeAngle='20'/>"
        "</feDiffuseLighting></filter><rect width='200' height='100' filter='url(#s)'/></svg>");
    QCOMPARE(document.status(), Document::Status::Ok);
    const QImage painted = renderDocument(document);
    int partial = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const int red = qRed(painted.pixel(x, y));
            partial += red > 10 && red < 215;
        }
    }
    QVERIFY2(partial > 100, qPrintable(QString::number(partial)));
    QCOMPARE(qRed(painted.pixel(100, 50)), 255);
    QCOMPARE(qRed(painted.pixel(100, 5)), 0);
}

void TestSvgPainter::turbulenceAndLightingBounded()
{
    const auto document = [](const QByteArray& primitive) {
        return Document::fromData(
            "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><filter id='f' "
            "filterUnits='userSpaceOnUse' x='0' y='0' width='40' height='40'>" +
            primitive + "</filter><rect width='40' height='40' filter='url(#f)'/></svg>");
    };
    const Document huge =
        document("<feTurbulence baseFrequency='0.1' numOctaves='2000000000' seed='2'/>");
    const Document bounded =
        document("<feTurbulence baseFrequency='0.1' numOctaves='24' seed='2'/>");
    const Document lit =
        document("<feDiffuseLighting><fePointLight x='20' y='20' z='10'/></feDiffuseLighting>");
    QCOMPARE(huge.status(), Document::Status::Ok);
    const QImage noise = renderDocument(huge);
    QVERIFY(qAlpha(noise.pixel(13, 27)) > 0);
    QCOMPARE(noise, renderDocument(bounded));
    // A flat surface under a light above its middle: lit white there.
    QCOMPARE(renderDocument(lit).pixel(20, 20), qRgb(255, 255, 255));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    DocumentLimits limits;
    // Room for the group's layer and one buffer, not the result's and a
    // scratch one beside it.
    limits.setLimit(DocumentLimits::Limit::LayerPixels, 2 * 40 * 40);
    for (const Document* each : {&huge, &lit}) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QVERIFY(paintDocument(*each, &painter, QRectF(0, 0, 40, 40), limits));
        painter.end();
        QCOMPARE(image.pixel(20, 20), qRgba(0, 0, 0, 0));
    }
}

void TestSvgPainter::filterPrimitivesBounded_data()
{
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("pixel");
    // A window wider than the region takes the transparent edge beyond it,
    // and a dilation spreads the square everywhere.
    QTest::newRow("erode 1e9") << QByteArray("<feMorphology radius='1e9'/>") << QPoint(15, 15)
                               << qRgba(0, 0, 0, 0);
    QTest::newRow("dilate 1e9 1") << QByteArray("<feMorphology operator='dilate' radius='1e9 1'/>")
                                  << QPoint(0, 15) << qRgb(0, 0, 255);
    // An order above the cap passes the input through.
    QTest::newRow("convolve order 1000")
        << QByteArray("<feConvolveMatrix order='1000' kernelMatrix='1'/>") << QPoint(15, 15)
        << qRgb(0, 0, 255);
    QTest::newRow("displacement scale 1e300")
        << QByteArray("<feDisplacementMap in2='SourceGraphic' scale='1e300' "
                      "xChannelSelector='B'/>")
        << QPoint(15, 15) << qRgba(0, 0, 0, 0);
    QTest::newRow("drop shadow far and wide")
        << QByteArray("<feDropShadow dx='1e12' stdDeviation='1e9'/>") << QPoint(15, 15)
        << qRgb(0, 0, 255);
    QTest::newRow("blur 1e9") << QByteArray("<feGaussianBlur stdDeviation='1e9'/>")
                              << QPoint(15, 15) << qRgba(0, 0, 0, 0);
    QTest::newRow("tile of an empty subregion")
        << QByteArray("<feOffset width='0'/><feTile/>") << QPoint(15, 15) << qRgba(0, 0, 0, 0);
}

// Hostile numbers end in time and paint what the primitive's bounds give.
void TestSvgPainter::filterPrimitivesBounded()
{
    QFETCH(QByteArray, filter);
    QFETCH(QPoint, at);
    QFETCH(QRgb, pixel);
    const Document document = Document::fromData(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><filter id='f' "
        "filterUnits='userSpaceOnUse' x='0' y='0' width='40' height='40'>" +
        filter +
        "</filter><rect x='10' y='10' width='10' height='10' fill='#0000ff' "
        "filter='url(#f)'/></svg>");
    QCOMPARE(document.status(), Document::Status::Ok);
    QCOMPARE(renderDocument(document).pixel(at), pixel);
}

QTEST_MAIN(TestSvgPainter)
#include "tst_svgpainter.moc"
