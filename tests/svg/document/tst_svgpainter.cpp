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
    void failedDocumentPaintsNothing();
    void masksBounded();
    void patternsBounded();
    void filtersBounded();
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

QTEST_MAIN(TestSvgPainter)
#include "tst_svgpainter.moc"
