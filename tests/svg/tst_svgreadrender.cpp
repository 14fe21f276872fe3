// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The presentation readers against a renderer: small documents whose style
// attributes, inheritance and invalid values vary are rendered by
// rsvg-convert and painted with QPainter from the computed styles; the images
// must agree within antialiasing.
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>

using namespace COMSvgRead;

namespace {

constexpr int Width = 200;
constexpr int Height = 100;

// Paints rect and path elements of the document, each on a layer of its own
// composited at its opacity, and groups with an opacity below 1 on a layer
// too, as SVG does.
QImage paintWithReaders(const QString& document)
{
    const auto newLayer = [] {
        QImage layer(Width, Height, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        return layer;
    };
    const auto composite = [](QImage* target, const QImage& layer, double opacity) {
        QPainter painter(target);
        painter.setOpacity(opacity);
        painter.drawImage(0, 0, layer);
    };
    // SVG 2, units: the normalised diagonal of the viewport.
    const double reference = std::sqrt((Width * Width + Height * Height) / 2.0);
    struct Level
    {
        ComputedStyle style;
        QTransform ctm;
        QImage layer; // a group's own layer, null when it paints on its parent's
    };
    QVector<Level> stack{Level{ComputedStyle(), QTransform(), newLayer()}};
    const auto target = [&stack]() -> QImage* {
        for (int i = stack.size() - 1; i >= 0; --i) {
            if (!stack[i].layer.isNull())
                return &stack[i].layer;
        }
        return nullptr;
    };
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement()) {
            const Level level = stack.takeLast();
            if (!level.layer.isNull())
                composite(target(), level.layer, level.style.opacity);
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        Level level;
        level.style = computeStyle(attributes, stack.last().style, reference);
        level.ctm = level.style.transform * stack.last().ctm;

        QPainterPath path;
        const auto number = [&](const char* name) {
            return readNumber(attributes.value(QLatin1String(name))).value_or(0);
        };
        const bool rect = reader.name() == QLatin1String("rect");
        if (rect)
            path.addRect(number("x"), number("y"), number("width"), number("height"));
        else if (reader.name() == QLatin1String("path"))
            path = readPathData(attributes.value(QLatin1String("d")).toString());
        if (rect || reader.name() == QLatin1String("path")) {
            path.setFillRule(level.style.fillRule);
            QImage layer = newLayer();
            {
                QPainter painter(&layer);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setTransform(level.ctm);
                painter.fillPath(path, level.style.brush());
                painter.strokePath(path, level.style.pen());
            }
            composite(target(), layer, level.style.opacity);
        } else if (level.style.opacity < 1) {
            level.layer = newLayer();
        }
        stack.append(level);
    }
    return stack.first().layer;
}

// The share of pixels whose largest channel difference exceeds what
// antialiasing gives.
double mismatch(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (x.size() != y.size())
        return 1;
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int difference = std::max({std::abs(qRed(p[column]) - qRed(q[column])),
                                             std::abs(qGreen(p[column]) - qGreen(q[column])),
                                             std::abs(qBlue(p[column]) - qBlue(q[column])),
                                             std::abs(qAlpha(p[column]) - qAlpha(q[column]))});
            if (difference > 64)
                ++differing;
        }
    }
    return double(differing) / (x.width() * x.height());
}

// Edge pixels of antialiased shapes may differ; a wrong width, dash, join or
// colour changes far more than this share.
constexpr double MaximumMismatch = 0.004;

} // namespace

class TestSvgReadRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void render_data();
    void render();

private:
    QString m_rsvg;
    QTemporaryDir m_dir;
};

void TestSvgReadRender::initTestCase()
{
    m_rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    QVERIFY2(!m_rsvg.isEmpty(), "rsvg-convert is missing: install the Debian package librsvg2-bin "
                                "(scripts/deps build)");
    QVERIFY(m_dir.isValid());
}

void TestSvgReadRender::render_data()
{
    QTest::addColumn<QString>("body");

    // SVG 2, presentation attributes: style beats the attribute.
    QTest::newRow("style beats attribute")
        << "<rect x='10' y='10' width='80' height='80' fill='red' style='fill:#0a0'/>";
    // rsvg-convert takes property names in style case-sensitively where CSS
    // does not; the case is left to the cascade's own tests.
    QTest::newRow("comments and !important")
        << "<rect x='10' y='10' width='80' height='80' "
           "style='fill:#00f !important; fill:red; /* x */ stroke:#f80; stroke-width:/**/6'/>";
    // SVG 2, property index: fill and stroke-* inherit.
    QTest::newRow("inherited from a group") << "<g style='fill:#00f;stroke:#f80;stroke-width:6'>"
                                               "<rect x='10' y='10' width='60' height='60'/>"
                                               "<path d='M120 10 l60 30 l-60 40 z'/></g>";
    // An invalid value is ignored: the parent's value counts.
    QTest::newRow("invalid fill inherits")
        << "<g fill='#0a0' stroke='#000' stroke-width='4'>"
           "<rect x='10' y='10' width='80' height='80' fill='bogus' stroke='rgb(1 2)'/></g>";
    QTest::newRow("invalid style declaration falls back to the attribute")
        << "<rect x='10' y='10' width='80' height='80' fill='#0a0' style='fill:rgb(1,2)'/>";
    // SVG 2, stroke dashing: lengths in user units, whatever the width.
    QTest::newRow("dashes at width 8")
        << "<path d='M10 30 H190' stroke='#000' stroke-width='8' stroke-dasharray='20 10'/>"
           "<path d='M10 70 H190' stroke='#000' stroke-width='8' stroke-dasharray='20 10' "
           "stroke-dashoffset='5'/>";
    QTest::newRow("dashes at width 0.5 and 3, negative offset")
        << "<path d='M10 30 H190' stroke='#000' stroke-width='3' stroke-dasharray='7 5' "
           "stroke-dashoffset='-4'/>"
           "<path d='M10 60.5 H190' stroke='#000' stroke-width='0.5' stroke-dasharray='8 8'/>";
    QTest::newRow("odd dash list repeated")
        << "<path d='M10 50 H190' stroke='#000' stroke-width='6' stroke-dasharray='15 5 5'/>";
    QTest::newRow("dasharray none, zeros and negative")
        << "<g stroke-dasharray='12 6' stroke='#000' stroke-width='4'>"
           "<path d='M10 20 H190' stroke-dasharray='none'/>"
           "<path d='M10 45 H190' stroke-dasharray='5,-1'/>"
           "<path d='M10 70 H190' stroke-dasharray='0 0'/></g>";
    // SVG 2, opacity: the element composited once; fill- and
    // stroke-opacity each on its own paint.
    QTest::newRow("opacity against fill-opacity and stroke-opacity")
        << "<rect x='10' y='10' width='70' height='70' fill='#f00' stroke='#00f' "
           "stroke-width='12' opacity='0.5'/>"
           "<rect x='110' y='10' width='70' height='70' fill='#f00' stroke='#00f' "
           "stroke-width='12' fill-opacity='50%' stroke-opacity='.5'/>";
    QTest::newRow("group opacity, not inherited unless asked")
        << "<g opacity='0.5'><rect x='10' y='10' width='80' height='80' fill='#00f'/>"
           "<rect x='110' y='10' width='80' height='80' fill='#00f' opacity='inherit'/></g>";
    // SVG 2, stroke-miterlimit: the zigzags' miter ratio is about 5.1, so
    // the left one is bevelled and the right one mitred, 20 px from each join.
    QTest::newRow("miter limit 4.5 bevels, 6 mitres")
        << "<path d='M5 75 L15 25 L25 75 L35 25 L45 75 L55 25 L65 75 L75 25 L85 75' fill='none' "
           "stroke='#000' stroke-width='8' stroke-miterlimit='4.5'/>"
           "<path d='M105 75 L115 25 L125 75 L135 25 L145 75 L155 25 L165 75 L175 25 L185 75' "
           "fill='none' stroke='#000' stroke-width='8' stroke-miterlimit='6'/>";
    QTest::newRow("joins and caps")
        << "<path d='M20 80 L50 20 L80 80' fill='none' stroke='#000' stroke-width='10' "
           "stroke-linejoin='round' stroke-linecap='round'/>"
           "<path d='M120 80 L150 20 L180 80' fill='none' stroke='#000' stroke-width='10' "
           "style='stroke-linejoin:bevel;stroke-linecap:square'/>";
    QTest::newRow("fill-rule evenodd")
        << "<path d='M50 5 L79 95 L2 39 L98 39 L21 95 z' fill='#000' fill-rule='evenodd'/>"
           "<path d='M150 5 L179 95 L102 39 L198 39 L121 95 z' fill='#000'/>";
    // CSS Color 4: currentColor is the element's own colour.
    QTest::newRow("currentColor")
        << "<g color='#0a0'><rect x='10' y='10' width='50' height='80' fill='currentColor'/>"
           "<g color='#00f'><rect x='70' y='10' width='50' height='80' fill='currentColor'/></g>"
           "</g><g fill='currentColor' color='red'>"
           "<rect x='130' y='10' width='50' height='80' color='#00f'/></g>";
    // SVG 2, paint: a missing paint server uses the fallback, else none.
    QTest::newRow("url fallback")
        << "<rect x='10' y='10' width='80' height='80' fill='url(#nowhere) #0a0'/>"
           "<rect x='110' y='10' width='80' height='80' fill='url(#nowhere)' stroke='#000'/>";
    // CSS Values 3: units at 96 px per inch, em of the font size, % of the
    // normalised diagonal.
    QTest::newRow("stroke-width units")
        << "<path d='M10 20 H190' stroke='#000' stroke-width='3pt'/>"
           "<path d='M10 40 H190' stroke='#000' stroke-width='2mm'/>"
           "<g font-size='20'><path d='M10 60 H190' stroke='#000' stroke-width='0.5em'/></g>"
           "<path d='M10 85 H190' stroke='#000' stroke-width='5%'/>";
    QTest::newRow("colour forms")
        << "<rect x='0' y='0' width='40' height='100' fill='#ff000080'/>"
           "<rect x='40' y='0' width='40' height='100' fill='rgb(0 128 255 / 50%)'/>"
           "<rect x='80' y='0' width='40' height='100' fill='hsl(120, 100%, 25%)'/>"
           "<rect x='120' y='0' width='40' height='100' fill='rgba(10%,20%,30%,0.7)'/>"
           "<rect x='160' y='0' width='40' height='100' fill='LightSeaGreen'/>";
    // SVG 2, transform: items compose from the outermost.
    QTest::newRow("transforms")
        << "<g transform='translate(100 10)'><rect width='40' height='40' fill='#00f' "
           "transform='rotate(30) scale(1.5 1)'/></g>";
}

void TestSvgReadRender::render()
{
    QFETCH(QString, body);

    const QString document =
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2'>%3</svg>")
            .arg(Width)
            .arg(Height)
            .arg(body);
    const QString svgPath = m_dir.filePath(QStringLiteral("in.svg"));
    const QString pngPath = m_dir.filePath(QStringLiteral("out.png"));
    QFile svg(svgPath);
    QVERIFY(svg.open(QIODevice::WriteOnly | QIODevice::Truncate));
    svg.write(document.toUtf8());
    svg.close();
    QFile::remove(pngPath);
    QProcess rsvg;
    rsvg.start(m_rsvg, {QStringLiteral("--format=png"), QStringLiteral("-o"), pngPath, svgPath});
    QVERIFY(rsvg.waitForFinished(30000));
    QCOMPARE(rsvg.exitCode(), 0);
    const QImage rendered(pngPath);
    QCOMPARE(rendered.size(), QSize(Width, Height));

    const QImage painted = paintWithReaders(document);
    const double share = mismatch(painted, rendered);
    if (share > MaximumMismatch) {
        painted.save(m_dir.filePath(QStringLiteral("painted.png")));
        rendered.save(m_dir.filePath(QStringLiteral("rendered.png")));
        m_dir.setAutoRemove(false);
        qWarning("Images kept in %s", qPrintable(m_dir.path()));
    }
    QVERIFY2(share <= MaximumMismatch,
             qPrintable(QStringLiteral("%1% of the pixels differ").arg(share * 100)));
    // The document paints enough that a blank image would fail.
    QImage blank(Width, Height, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    QVERIFY(mismatch(blank, rendered) > 4 * MaximumMismatch);
}

QTEST_MAIN(TestSvgReadRender)
#include "tst_svgreadrender.moc"
