// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "document/documentfixtures.h"

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgpainter.h>
#include <basic_tools_shared/svg/write/svgwritedocument.h>

#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <QtTest>

using namespace COMSvgRead;
using namespace COMSvgWrite;
using Kind = DocumentNode::Kind;

Q_DECLARE_METATYPE(COMSvgWrite::DocumentWriteResult::Status)

namespace {

Document load(const QByteArray& data)
{
    DocumentOptions options;
    options.setLanguages({"en"});
    return Document::fromData(data, {}, options);
}

QString matrix(const QTransform& t)
{
    return QString::asprintf("[%.17g %.17g %.17g %.17g %.17g %.17g]", t.m11(), t.m12(), t.m21(),
                             t.m22(), t.dx(), t.dy());
}

QString pathText(const QPainterPath& path)
{
    QString text = path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        text += QString::asprintf(" %d:%.17g,%.17g", int(e.type), e.x, e.y);
    }
    return text;
}

QString brushText(const QBrush& brush)
{
    QString text = QString::number(int(brush.style()));
    if (brush.style() == Qt::SolidPattern)
        text += ' ' + QString::number(brush.color().rgba(), 16);
    if (const QGradient* g = brush.gradient()) {
        text += ' ' + matrix(brush.transform()) + QString::number(int(g->spread()));
        if (g->type() == QGradient::LinearGradient) {
            const auto* l = static_cast<const QLinearGradient*>(g);
            text += QString::asprintf(" %.17g,%.17g %.17g,%.17g", l->start().x(), l->start().y(),
                                      l->finalStop().x(), l->finalStop().y());
        } else {
            const auto* r = static_cast<const QRadialGradient*>(g);
            text += QString::asprintf(" %.17g,%.17g r%.17g %.17g,%.17g fr%.17g", r->center().x(),
                                      r->center().y(), r->centerRadius(), r->focalPoint().x(),
                                      r->focalPoint().y(), r->focalRadius());
        }
        for (const QGradientStop& stop : g->stops())
            text +=
                QString::asprintf(" %.17g:", stop.first) + QString::number(stop.second.rgba(), 16);
    }
    return text;
}

QString penText(const QPen& pen)
{
    if (pen.style() == Qt::NoPen)
        return "none";
    QString text = brushText(pen.brush()) + QString::asprintf(" w%.17g", pen.widthF()) +
                   QString(" c%1 j%2 m%3 cosmetic%4")
                       .arg(int(pen.capStyle()))
                       .arg(int(pen.joinStyle()))
                       .arg(pen.miterLimit())
                       .arg(pen.isCosmetic());
    if (pen.style() != Qt::SolidLine) {
        for (const qreal dash : pen.dashPattern())
            text += QString::asprintf(" %.17g", dash);
        text += QString::asprintf(" @%.17g", pen.dashOffset());
    }
    return text;
}

// A viewport's clip: its edges come back from a nested svg's x + width,
// which may differ from the original edge in the last bit.
QString clipText(const QPainterPath& clip)
{
    const QRectF box = clip.boundingRect();
    return QString::asprintf("%.14g,%.14g %.14gx%.14g", box.x(), box.y(), box.width(),
                             box.height()) +
           QString::number(clip.elementCount());
}

// The opacity of a paint that paints: none paints nothing at any opacity.
QString opacityText(const QBrush& paint, double opacity)
{
    return paint.style() == Qt::NoBrush ? QString() : QString::asprintf(" %.17g", opacity);
}

// The drawing a tree stands for, without what the writer may change: groups
// that only move their children (their transforms go into the world
// transform of each node below), the node ids, the root's own placement.
void flatten(const DocumentNode& node, const QTransform& world, int depth, QStringList* lines)
{
    const QString indent(depth * 2, ' ');
    switch (node.kind()) {
    case Kind::Group: {
        const QTransform inner = node.transform() * world;
        QVector<DocumentNode> children = node.children();
        QPainterPath clip = node.clipPath();
        bool clipped = node.hasClip();
        // A group and the one group in it that only clips are one layer.
        if (!clipped && children.size() == 1 && children.first().kind() == Kind::Group) {
            const DocumentNode only = children.first();
            if (only.hasClip() && only.transform().isIdentity() && only.opacity() == 1 &&
                only.blendMode() == DocumentNode::BlendMode::Normal && !only.isolated()) {
                clipped = true;
                clip = only.clipPath();
                children = only.children();
            }
        }
        const bool layer = node.opacity() < 1 || clipped ||
                           node.blendMode() != DocumentNode::BlendMode::Normal || node.isolated();
        if (layer)
            *lines << indent + QString("layer %1 opacity %2 blend %3 isolate %4 clip %5")
                                   .arg(matrix(inner))
                                   .arg(node.opacity(), 0, 'g', 17)
                                   .arg(int(node.blendMode()))
                                   .arg(node.isolated())
                                   .arg(clipped ? clipText(clip) : QString());
        for (const DocumentNode& child : children)
            flatten(child, inner, depth + (layer ? 1 : 0), lines);
        break;
    }
    case Kind::Path:
        *lines << indent + "path " + matrix(world) + ' ' + pathText(node.path()) + " fill " +
                      brushText(node.brush()) + opacityText(node.brush(), node.fillOpacity()) +
                      " stroke " + penText(node.pen()) +
                      opacityText(node.pen().style() == Qt::NoPen ? QBrush() : node.pen().brush(),
                                  node.strokeOpacity()) +
                      " order " + QString::number(int(node.paintOrder()));
        break;
    case Kind::Text:
        for (const DocumentNode& run : node.children()) {
            const QFont font = run.font();
            *lines << indent + "run " + matrix(world) + " \"" + run.text() + "\"" +
                          QString::asprintf(" at %.17g,%.17g", run.position().x(),
                                            run.position().y()) +
                          " font " + font.families().join(',') +
                          QString::asprintf(" %.17g %d %d", font.pointSizeF(), int(font.weight()),
                                            int(font.style())) +
                          " fill " + brushText(run.brush()) + " stroke " + penText(run.pen());
        }
        break;
    default:
        break;
    }
}

QString flat(const Document& document)
{
    QStringList lines;
    lines << QString("size %1x%2").arg(document.size().width()).arg(document.size().height());
    flatten(document.root(), QTransform(), 0, &lines);
    return lines.join('\n');
}

bool wellFormed(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Documents of what the writer has to carry: nested transforms and
// opacities, viewports, gradients shared and not, dashes, fill rules,
// cosmetic strokes, paint order, blend modes and text.
QByteArray generatedDocument(QRandomGenerator* random)
{
    const auto number = [random] {
        return QByteArray::number(random->bounded(-2000, 2000) / 16.0);
    };
    const auto positive = [random] { return QByteArray::number(random->bounded(1, 400) / 8.0); };
    const char* const colours[] = {"red",  "#123456",  "rgb(10 20 30 / 50%)",
                                   "none", "url(#lg)", "url(#rg)"};
    QByteArray body =
        "<defs><linearGradient id=\"lg\" x2=\"0.5\" spreadMethod=\"reflect\"><stop offset=\".2\" "
        "stop-color=\"lime\"/><stop offset=\"1\" stop-color=\"navy\" stop-opacity=\".5\"/>"
        "</linearGradient><radialGradient id=\"rg\" gradientUnits=\"userSpaceOnUse\" cx=\"10\" "
        "r=\"30\" fx=\"12\" fr=\"2\"><stop stop-color=\"#fa0\"/><stop offset=\"1\"/>"
        "</radialGradient></defs>";
    const int count = 1 + random->bounded(8);
    int open = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray style = QByteArray(" fill=\"") + colours[random->bounded(6)] +
                                 "\" stroke=\"" + colours[random->bounded(6)] +
                                 "\" stroke-width=\"" + positive() + "\"";
        switch (random->bounded(8)) {
        case 0:
            body += "<g transform=\"rotate(" + number() + " " + number() + " " + number() +
                    ") scale(" + positive() + ")\" opacity=\"0." +
                    QByteArray::number(random->bounded(1, 10)) + "\">";
            ++open;
            break;
        case 1:
            body += "<svg x=\"" + number() + "\" width=\"" + positive() + "\" height=\"" +
                    positive() + "\" viewBox=\"0 0 10 10\"><g>";
            open += 0;
            body += "<circle r=\"" + positive() + "\" cx=\"5\" cy=\"5\"" + style + "/></g></svg>";
            break;
        case 2:
            body += "<rect x=\"" + number() + "\" y=\"" + number() + "\" width=\"" + positive() +
                    "\" height=\"" + positive() + "\" rx=\"2\"" + style +
                    " stroke-dasharray=\"3 1 2\" stroke-dashoffset=\"1.5\" "
                    "stroke-linejoin=\"round\"/>";
            break;
        case 3:
            body += "<path d=\"M" + number() + " " + number() + "L" + number() + " " + number() +
                    "Q" + number() + " " + number() + " " + number() + " " + number() + "z\"" +
                    style + " fill-rule=\"evenodd\" stroke-linecap=\"square\"/>";
            break;
        case 4:
            body += "<ellipse rx=\"" + positive() + "\" ry=\"" + positive() + "\"" + style +
                    " vector-effect=\"non-scaling-stroke\" paint-order=\"stroke\" "
                    "fill-opacity=\".25\" stroke-opacity=\".75\"/>";
            break;
        case 5:
            body += "<text x=\"" + number() + "\" y=\"" + number() +
                    "\" font-family=\"DejaVu Sans\" font-size=\"" + positive() +
                    "\" font-weight=\"bold\">a <tspan font-style=\"italic\" fill=\"red\">b "
                    "c</tspan></text>";
            break;
        case 6:
            body += "<polyline points=\"" + number() + "," + number() + " " + number() + "," +
                    number() + "\"" + style + " style=\"mix-blend-mode:screen\"/>";
            break;
        default:
            if (open > 0) {
                body += "</g>";
                --open;
            }
            break;
        }
    }
    while (open-- > 0)
        body += "</g>";
    return svg(body, random->bounded(2) ? "width=\"200\" height=\"100\""
                                        : "viewBox=\"-50 -50 100 80\" width=\"300\"");
}

} // namespace

class TestSvgWriteDocument : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void golden_data();
    void golden();
    void sharesDefs();
    void options();
    void refused_data();
    void refused();
};

void TestSvgWriteDocument::roundTrip_data()
{
    QTest::addColumn<QByteArray>("document");
    for (const DocumentFixture& fixture : documentFixtures())
        QTest::newRow(fixture.name) << fixture.document;
    QRandomGenerator random(29);
    for (int i = 0; i < 300; ++i)
        QTest::addRow("generated %d", i) << generatedDocument(&random);
}

// Read back, the written document is the same drawing, to the bits at the
// shortest round trip, and paints the same pixels.
void TestSvgWriteDocument::roundTrip()
{
    QFETCH(QByteArray, document);
    const Document original = load(document);
    QCOMPARE(original.status(), Document::Status::Ok);
    DocumentWriteResult result;
    const QByteArray written = writeDocument(original, {}, &result);
    QVERIFY2(result.isOk(), qPrintable(result.errorString()));
    QVERIFY(wellFormed(written));
    const Document back = load(written);
    QVERIFY2(back.status() == Document::Status::Ok, written.constData());
    if (!back.warnings().isEmpty())
        QFAIL(qPrintable(back.warnings().first().toString() + '\n' + written));
    const QStringList flatBack = flat(back).split('\n');
    const QStringList flatOriginal = flat(original).split('\n');
    QCOMPARE(flatBack.size(), flatOriginal.size());
    for (int i = 0; i < flatBack.size(); ++i)
        QCOMPARE(flatBack.at(i), flatOriginal.at(i));
    QCOMPARE(renderDocument(back, QSize(100, 80)), renderDocument(original, QSize(100, 80)));
}

void TestSvgWriteDocument::golden_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("square") << svg("<rect width=\"10\" height=\"10\" fill=\"red\"/>",
                                   "width=\"10\" height=\"10\"")
                            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                                          "height=\"10\"><path d=\"M0 0H10V10H0z\" "
                                          "fill=\"red\"/></svg>");
    // Groups that only group go; the view box stays at its default placement.
    QTest::newRow("plain groups")
        << svg("<g><g class=\"x\"><line x2=\"4\" stroke=\"#00f\" stroke-width=\".5\"/></g></g>",
               "viewBox=\"0 0 8 4\" width=\"16\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"4\" "
                      "viewBox=\"0 0 8 4\"><path d=\"M0 0H4\" fill=\"none\" stroke=\"#00f\" "
                      "stroke-width=\".5\"/></svg>");
    QTest::newRow("group and text")
        << svg("<g transform=\"translate(1 2)\" opacity=\".5\"><text y=\"10\" "
               "font-family=\"DejaVu Sans\" font-size=\"8\">hi</text></g>",
               "width=\"20\" height=\"20\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><g "
                      "transform=\"translate(1 2)\" opacity=\".5\"><text y=\"10\" "
                      "font-family=\"DejaVu Sans\" font-size=\"8\">hi</text></g></svg>");
    // The initial font size differs between readers (12 px in rsvg-convert and QtSvg).
    QTest::newRow("text at the initial size")
        << svg("<text y=\"10\" font-family=\"DejaVu Sans\">hi</text>", "width=\"20\" height=\"20\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><text "
                      "y=\"10\" font-family=\"DejaVu Sans\" font-size=\"16\">hi</text></svg>");
}

void TestSvgWriteDocument::golden()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, expected);
    QCOMPARE(writeDocument(load(document)), expected);
}

// One gradient used by two paths, and two equal ones, are written once.
void TestSvgWriteDocument::sharesDefs()
{
    const QByteArray document =
        svg("<linearGradient id=\"a\"><stop stop-color=\"red\"/><stop offset=\"1\"/>"
            "</linearGradient><linearGradient id=\"b\"><stop stop-color=\"red\"/>"
            "<stop offset=\"1\"/></linearGradient>"
            "<rect width=\"10\" height=\"10\" fill=\"url(#a)\"/>"
            "<rect width=\"10\" height=\"10\" fill=\"url(#b)\" stroke=\"url(#a)\"/>"
            "<rect width=\"20\" height=\"10\" fill=\"url(#a)\"/>");
    const QByteArray written = writeDocument(load(document));
    // The third box is another placement of the bounding-box units.
    QCOMPARE(written.count("<linearGradient"), 2);
    QCOMPARE(written.count("<defs>"), 1);
    QVERIFY(written.indexOf("<defs>") < written.indexOf("<path"));
    QCOMPARE(flat(load(written)), flat(load(document)));
}

void TestSvgWriteDocument::options()
{
    const QByteArray document =
        svg("<text id=\"t\" x=\"3\" y=\"20\" font-family=\"DejaVu Sans\">ab</text>"
            "<circle id=\"c\" r=\"3.14159265\" cx=\"10\" cy=\"10\" fill=\"#0f0\"/>");
    const Document loaded = load(document);

    DocumentWriteOptions options;
    QVERIFY(!writeDocument(loaded, options).contains("id=\""));
    options.setKeepIds(true);
    QVERIFY(writeDocument(loaded, options).contains("id=\"c\""));

    options.setTextForm(DocumentWriteOptions::TextForm::Outlines);
    const QByteArray outlines = writeDocument(loaded, options);
    QVERIFY(!outlines.contains("<text"));
    QCOMPARE(outlines.count("<path"), 2);
    QCOMPARE(renderDocument(load(outlines), QSize(100, 50)),
             renderDocument(loaded, QSize(100, 50)));

    WriteOptions values;
    values.setDecimalPlaces(1);
    values.setStyleSyntax(WriteOptions::StyleSyntax::StyleAttribute);
    options.setValueOptions(values);
    const QByteArray rounded = writeDocument(loaded, options);
    QVERIFY(rounded.size() < outlines.size());
    QVERIFY(rounded.contains("style=\"fill:"));
    QVERIFY(!rounded.contains("fill=\""));
    QVERIFY(wellFormed(rounded));
}

void TestSvgWriteDocument::refused_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<DocumentWriteResult::Status>("status");
    QTest::newRow("not loaded") << QByteArray("<html/>") << DocumentWriteResult::Status::NotLoaded;
    QTest::newRow("clip-path reference")
        << svg("<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath>"
               "<rect width=\"9\" height=\"9\" clip-path=\"url(#c)\"/>")
        << DocumentWriteResult::Status::UnresolvedReference;
    QTest::newRow("mask reference")
        << svg("<mask id=\"m\"><rect width=\"5\" height=\"5\" fill=\"#fff\"/></mask>"
               "<g mask=\"url(#m)\"><rect width=\"9\" height=\"9\"/></g>")
        << DocumentWriteResult::Status::UnresolvedReference;
    // What the writer does not write yet is refused, never left out.
    QTest::newRow("image")
        << svg("<image width=\"4\" height=\"4\" "
               "href=\"data:image/"
               "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/"
               "iZk9HQAAAABJRU5ErkJggg==\"/>")
        << DocumentWriteResult::Status::Unsupported;
}

void TestSvgWriteDocument::refused()
{
    QFETCH(QByteArray, document);
    QFETCH(DocumentWriteResult::Status, status);
    DocumentWriteResult result;
    QCOMPARE(writeDocument(load(document), {}, &result), QByteArray());
    QCOMPARE(result.status(), status);
    QVERIFY(!result.errorString().isEmpty());
}

QTEST_MAIN(TestSvgWriteDocument)
#include "tst_svgwritedocument.moc"
