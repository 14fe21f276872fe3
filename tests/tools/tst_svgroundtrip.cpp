// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comparison.h"
#include "textscan.h"

#include <basic_tools_shared/svg/document/svgdocument.h>

#include <QDomDocument>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tuple>
#include <unistd.h>

using SvgRoundtrip::CaptionHeight;
using SvgRoundtrip::ComparePixels;
using SvgRoundtrip::PixelTolerance;

using Scene = std::function<void(QPainter&)>;
// Runs the program svg-roundtrip as a child process on small documents and checks its exit status,
// its messages and its images. Fixtures are written into one temporary folder, which is also the
// child's working folder; run and runWith start the program, and render turns a document into an
// image. Pictures are judged with ComparePixels against QPainter, Qt's SVG renderer, rsvg-convert
// or stored images. initTestCase must come first, as it checks the tools and finds the icon
// plug-in. A few tests call the comparison and the text scan directly, without a child process.
Q_DECLARE_METATYPE(Scene)

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The macros that GCC defines when it builds with a sanitizer.
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang answers through __has_feature instead. The question is nested in an #if of its own,
// because a compiler that does not know __has_feature could not parse the call.
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// Every scene draws within these 200 x 150 units, 30,000 pixels in all, so a threshold of 0.05%
// allows 15 differing pixels.
const QSize SceneSize(200, 150);
// Percent of differing pixels allowed: QPainter paints a scene and its SVG
// alike to the pixel, so a wrong cap on a pen 4 wide already shows; a rewrite
// keeps two decimals of every number.
constexpr double SceneThreshold = 0.05;
// Ten times the scenes' allowance: in a picture of 30,000 pixels, 150 may differ after rounding.
constexpr double RewriteThreshold = 0.5;
// A text, since it is passed on the command line: here the program itself judges the difference
// and answers with its exit status.
constexpr char PeerThreshold[] = "0.1";

// The outcome of one child process. When the child crashes or does not end in time, run and
// runWith return this as it was made, so -1 with empty texts stands for no proper end.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes; // standard output as it came, for an image written there
};

QByteArray MinimalSvg(const QByteArray& body,
                      const QByteArray& root = "width=\"100\" height=\"50\"")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" + body + "</svg>";
}

// A red square inside groups nested so that the document has depth levels of
// elements in all.
QByteArray NestedSvg(int depth)
{
    // The root and the rectangle are levels too: a depth of 1000 leaves 998 groups.
    const int groups = depth - 2;
    return MinimalSvg(QByteArray("<g>").repeated(groups) +
                      "<rect width=\"10\" height=\"10\" fill=\"red\"/>" +
                      QByteArray("</g>").repeated(groups));
}

// A document of about 1.8 MB whose entity of 4,000 characters is referred to
// 600,000 times, in the text of an element or in an attribute: 2.4 billion
// characters once expanded.
QByteArray EntityBlowup(bool inAttribute)
{
    // Three bytes for each reference, 1.8 million in all. The size on disk stays far below the
    // limit for a document, so what is tested is the expansion.
    const QByteArray references = QByteArray("&e;").repeated(600000);
    const QByteArray body =
        inAttribute ? "<g transform=\"" + references + "\"/>" : "<text>" + references + "</text>";
    return "<!DOCTYPE svg [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>" + MinimalSvg(body);
}

// A file of the size given that takes no room on the disk.
void WriteSparse(const QString& path, qint64 size)
{
    QFile file(path);
    // resize() sets the length without writing any data. qFatal ends the whole run, because a
    // QVERIFY in a helper would return from the helper alone and let the test go on without its
    // file.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        qFatal("cannot make the sparse file %s", qPrintable(path));
}

// stat() follows links, so a link to a device counts as one as well.
bool IsCharacterDevice(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

// lstat() looks at the link itself, so this holds for a link whose target does not exist, too.
bool IsSymbolicLink(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A square image of one colour, written as PNG.
void WriteSquare(const QString& path, QColor color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    if (!image.save(path, "PNG"))
        qFatal("cannot write the image %s", qPrintable(path));
}

// Whether any pixel of the image is close to the colour.
bool Shows(const QImage& image, QColor color)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor pixel = argb.pixelColor(x, y);
            // The pixel must be nearly opaque and each channel less than 40 away. Qt::green is
            // pure (0, 255, 0): it matches what SVG calls "lime", but not SVG's darker "green".
            if (pixel.alpha() > 200 && std::abs(pixel.red() - color.red()) < 40 &&
                std::abs(pixel.green() - color.green()) < 40 &&
                std::abs(pixel.blue() - color.blue()) < 40)
                return true;
        }
    }
    return false;
}

// The reference for generatedScenes: the scene drawn straight onto a transparent image of the
// scene's size, with antialiasing on.
QImage Paint(const Scene& scene)
{
    QImage image(SceneSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene(painter);
    return image;
}

// The scene as QSvgGenerator writes it, at 90 dots per inch: one user unit
// per pixel, as the library counts lengths.
QByteArray Generate(const Scene& scene)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(90);
    generator.setSize(SceneSize);
    // A view box as large as the document keeps one unit of the scene equal to one user unit.
    generator.setViewBox(QRect(QPoint(0, 0), SceneSize));
    QPainter painter(&generator);
    scene(painter);
    // The generator completes its document when painting ends, so the buffer must not be read
    // before this.
    painter.end();
    return buffer.data();
}

// Twelve lines on a grid, a cap style for each column and a width for each row. The lines slope a
// little, so that the ends are not aligned with the pixels. The last one runs from (139, 116) to
// (179, 128.5) and stays inside the scene.
void LinesAndCaps(QPainter& painter)
{
    const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    const int widths[] = {1, 2, 4, 7};
    for (int c = 0; c < 3; ++c) {
        for (int w = 0; w < 4; ++w) {
            painter.setPen(QPen(QColor(20 + 70 * c, 40, 160), widths[w], Qt::SolidLine, caps[c]));
            const qreal x = 15 + 62 * c;
            const qreal y = 20 + 32 * w;
            painter.drawLine(QPointF(x, y), QPointF(x + 40, y + 12.5));
        }
    }
}

// A wide pen on sharp corners makes the three joins easy to tell apart. The flat caps are the same
// in each column, so the columns differ in their joins and in nothing else but place.
void Joins(QPainter& painter)
{
    const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
    for (int j = 0; j < 3; ++j) {
        painter.setPen(QPen(Qt::darkGreen, 6, Qt::SolidLine, Qt::FlatCap, joins[j]));
        const qreal x = 20 + 60 * j;
        const QPointF zigzag[] = {{x, 120}, {x + 12, 30}, {x + 24, 110}, {x + 40, 40}};
        painter.drawPolyline(zigzag, 4);
    }
}

// One filled path that mixes a cubic and a quadratic curve, and one open curve without a brush.
// QPainterPath stores a quadratic curve as a cubic one.
void Curves(QPainter& painter)
{
    QPainterPath path;
    path.moveTo(10, 130);
    path.cubicTo(40, 10, 80, 140, 110, 40);
    path.quadTo(140, 0, 190, 120);
    painter.setPen(QPen(QColor(200, 60, 30), 3));
    painter.setBrush(QColor(250, 200, 60));
    painter.drawPath(path);
    QPainterPath open;
    open.moveTo(20, 20);
    open.quadTo(100, 90, 180, 15);
    painter.setPen(QPen(Qt::blue, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(open);
}

// Translucent shapes over opaque ones show whether the opacity reaches the right shape. The edge
// at 110.25 falls between pixels and needs antialiasing to come out alike.
void RectanglesAndEllipses(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(30, 120, 200));
    painter.drawRect(QRectF(10, 10, 80, 60));
    painter.setBrush(QColor(230, 40, 40, 110));
    painter.drawEllipse(QRectF(50, 35, 110, 80));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 160, 60, 200));
    painter.drawEllipse(QPointF(160, 40), 30, 22.5);
    painter.drawRect(QRectF(100.5, 110.25, 90, 30));
}

void Polylines(QPainter& painter)
{
    // A star whose sides cross. The even-odd rule leaves its middle empty, while the same star
    // filled by the winding rule below is solid, so a lost fill rule changes many pixels.
    const QPointF star[] = {{50, 10}, {70, 130}, {10, 50}, {95, 50}, {30, 130}};
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(250, 150, 0));
    painter.drawPolygon(star, 5, Qt::OddEvenFill);
    // QSvgGenerator writes every polygon as "evenodd"; a path keeps its fill rule.
    QPainterPath other;
    other.setFillRule(Qt::WindingFill);
    other.addPolygon(QPolygonF({{150, 10}, {170, 130}, {110, 50}, {195, 50}, {130, 130}}));
    other.closeSubpath();
    painter.setBrush(QColor(0, 150, 250, 160));
    painter.drawPath(other);
    const QPointF wave[] = {{10, 140}, {60, 120}, {110, 145}, {190, 118}};
    painter.setPen(QPen(Qt::magenta, 4));
    painter.drawPolyline(wave, 4);
}

void Transforms(QPainter& painter)
{
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(90, 60, 200));
    painter.translate(50, 40);
    painter.rotate(30);
    painter.drawRect(QRectF(-20, -15, 40, 30));
    // Back to the identity before the next shape. translate, rotate and scale build on what is in
    // force, so without this the ellipse would be rotated as well.
    painter.resetTransform();
    painter.translate(140, 40);
    painter.scale(1.5, 0.75);
    painter.drawEllipse(QPointF(0, 0), 25, 25);
    painter.resetTransform();
    // A shear: x becomes x + 0.5 y + 40 and y becomes y + 95. The lower edge of the rectangle, at
    // y = 40, is thus pushed 20 units to the right.
    painter.setTransform(QTransform(1, 0, 0.5, 1, 40, 95));
    painter.setBrush(QColor(200, 90, 60, 150));
    painter.drawRect(QRectF(0, 0, 60, 40));
    painter.resetTransform();
    painter.translate(160, 115);
    painter.rotate(-90);
    painter.drawLine(QPointF(-25, 0), QPointF(25, 20));
}

// Wide translucent lines. A polyline is stroked as one shape; if its two sides were painted one
// over the other, the corner would come out darker.
void TranslucentPens(QPainter& painter)
{
    painter.setPen(QPen(QColor(0, 0, 200, 120), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF vee[] = {{20, 20}, {100, 130}, {180, 20}};
    painter.drawPolyline(vee, 3);
    painter.setPen(QPen(QColor(200, 0, 0, 80), 16, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(10, 75), QPointF(190, 75));
}

QString Text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace

// The functions ending in _data write fixtures as well as rows. They run right before their test,
// so a row can refer to files by names relative to the temporary folder.
class TestSvgRoundtrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void generatedScenes_data();
    void generatedScenes();
    void rewriteRendersAlike_data();
    void rewriteRendersAlike();
    void rewriteWritesLibraryForms();
    void rewriteKeepsWhatTheDialectMisreads_data();
    void rewriteKeepsWhatTheDialectMisreads();
    void matchesQtRenderer_data();
    void matchesQtRenderer();
    void compareSample();
    void differenceImage();
    void compareReportsDifference();
    void warnsOncePerUnsupportedElement();
    void structureMatchesRsvg_data();
    void structureMatchesRsvg();
    void useCycles();
    void costBounded_data();
    void costBounded();
    void compareWithRsvg();
    void qtRendererOnlyWhenUsed();
    void compareFolder();
    void helpAndVersion_data();
    void helpAndVersion();
    void rewriteKeepsAttributeOrder();
    void warnsOncePerUnsupportedKind_data();
    void warnsOncePerUnsupportedKind();
    void readsInheritedValuesOnce();
    void followsReferencesInsideTheFolder();
    void refusesDefaultReferences_data();
    void refusesDefaultReferences();
    void writesIntoDevicesAndLinks();
    void standardStreams_data();
    void standardStreams();
    void lostOutput_data();
    void lostOutput();
    void icon_data();
    void icon();
    void iconFromNamedPlugin();
    void demo();
    void deepNesting();
    void badInput_data();
    void badInput();
    void pixelDifference();
    void tree();
    void renderSizes_data();
    void renderSizes();
    void loadOptions();
    void simplifyRendersAlike_data();
    void simplifyRendersAlike();
    void simplifyRefuses_data();
    void simplifyRefuses();
    void simplifyStandardStreams();
    void simplifyFolder();
    void compareAgainst_data();
    void compareAgainst();
    void textScan_data();
    void textScan();
    void textScanOverGeneratedDocuments();
    void rendersTextInEveryForm_data();
    void rendersTextInEveryForm();

private:
    // The environment is taken by value because run changes it. An empty working directory stands
    // for the temporary folder.
    Run run(const QStringList& arguments, const QString& workingDirectory = QString(),
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
            int timeoutMilliseconds = 60000);
    // Standard input is the input; standard output goes to the file when one is named.
    Run runWith(const QStringList& arguments, const QByteArray& input,
                const QString& outputFile = QString());
    QString write(const QString& name, const QByteArray& bytes);
    QImage render(const QString& svgPath, bool dialect = false);

    // One folder for the whole run, deleted together with this object. Tests share it, so a
    // fixture written under a name used before replaces the older file.
    QTemporaryDir m_dir;
    // Counts the scene files, so that each row of generatedScenes keeps a file of its own, which
    // can be told apart in a warning.
    int m_scenes = 0;
    // The path of Qt's own SVG icon plug-in, filled in by initTestCase and copied by
    // iconFromNamedPlugin.
    QString m_plugin;
};

// Runs the program to its end and collects both streams. It checks nothing itself: the tests judge
// the exit code, where -1 means a crash or a timeout.
Run TestSvgRoundtrip::run(const QStringList& arguments, const QString& workingDirectory,
                          QProcessEnvironment environment, int timeoutMilliseconds)
{
    QProcess process;
    // The offscreen platform lets a child that starts a GUI application run without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // As in a headless root shell: Qt's note about the missing runtime folder
    // must not reach standard error.
    environment.remove("XDG_RUNTIME_DIR");
    process.setProcessEnvironment(environment);
    // Relative names in the arguments are looked up from here, which lets the tables say
    // "good.svg".
    process.setWorkingDirectory(workingDirectory.isEmpty() ? m_dir.path() : workingDirectory);
    process.start(SVG_ROUNDTRIP, arguments);
    Run result;
    // Returns the untouched result. A child that is still running is killed when the QProcess is
    // destroyed on the way out.
    if (!process.waitForFinished(timeoutMilliseconds) ||
        process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    // The bytes are kept beside the decoded text, as a PNG on standard output would not survive
    // the decoding.
    result.outBytes = process.readAllStandardOutput();
    result.out = Text(result.outBytes);
    result.err = Text(process.readAllStandardError());
    return result;
}

// Like run, but with data on standard input and, on request, standard output sent to a file. With
// such a file nothing arrives here, so out and outBytes stay empty.
Run TestSvgRoundtrip::runWith(const QStringList& arguments, const QByteArray& input,
                              const QString& outputFile)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("XDG_RUNTIME_DIR");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    // Has to be set before the start, as the child gets its streams when it is created.
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(SVG_ROUNDTRIP, arguments);
    process.write(input);
    // Marks the end of the input. A command that reads "-" to the end would otherwise wait until
    // the timeout.
    process.closeWriteChannel();
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.outBytes = process.readAllStandardOutput();
    result.out = Text(result.outBytes);
    result.err = Text(process.readAllStandardError());
    return result;
}

// Writes a fixture, replacing any older one, and returns its full path. A name such as
// "refs/doc.svg" needs its folder to exist already, since opening a file creates none.
QString TestSvgRoundtrip::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // Ends the run at once: a test on a fixture that was cut short would blame the program for it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

// The program's rendering of the file (through the dialect readers or the
// conformant ones), or a null image when it failed.
QImage TestSvgRoundtrip::render(const QString& svgPath, bool dialect)
{
    // Into the scratch folder: the sample lies in the source tree.
    const QString png = m_dir.filePath(QFileInfo(svgPath).fileName() + ".png");
    // Removes the picture of an earlier call, so that it cannot be taken for the result of this
    // one.
    QFile::remove(png);
    QStringList arguments{"render", svgPath, png};
    if (dialect)
        arguments << "--dialect";
    const Run result = run(arguments);
    if (result.exitCode != 0) {
        // Puts the program's own message into the test log. The caller sees just a null image,
        // which would not tell why.
        qWarning("render %s: exit %d: %s", qPrintable(svgPath), result.exitCode,
                 qPrintable(result.err));
        return QImage();
    }
    return QImage(png);
}

// Checks what the other tests take for granted: the program, the sample, the scratch folder, Qt's
// icon plug-in and rsvg-convert. If one is absent, Qt Test skips the rest and the message names
// what to install or build.
void TestSvgRoundtrip::initTestCase()
{
    QVERIFY2(QFileInfo(SVG_ROUNDTRIP).isExecutable(),
             "the program svg-roundtrip is not built: build the target svg-roundtrip");
    QVERIFY2(QFileInfo(SAMPLE_SVG).isFile(), "the bundled sample is missing");
    QVERIFY(m_dir.isValid());
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 has path() where Qt 5 has location().
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
#else
    const QString plugins = QLibraryInfo::location(QLibraryInfo::PluginsPath);
#endif
    // The plug-in lies in a fixed subfolder of the plug-in folder of the Qt that this test is
    // built with.
    m_plugin = plugins + "/iconengines/libqsvgicon.so";
    QVERIFY2(QFileInfo(m_plugin).isFile(),
             qPrintable(m_plugin + " is missing: install Qt's SVG module (scripts/deps build)"));
    QVERIFY2(!QStandardPaths::findExecutable("rsvg-convert").isEmpty(),
             "rsvg-convert is missing: install librsvg2-bin (scripts/deps build)");
}

void TestSvgRoundtrip::generatedScenes_data()
{
    // Scene is declared as a metatype further up, since a test table can hold nothing else. The
    // rows wrap the functions in Scene(...) because a value must have exactly the type of its
    // column.
    QTest::addColumn<Scene>("scene");
    QTest::newRow("lines of four widths with flat, square and round caps") << Scene(LinesAndCaps);
    QTest::newRow("miter, bevel and round joins") << Scene(Joins);
    QTest::newRow("cubic and quadratic curves") << Scene(Curves);
    QTest::newRow("rectangles and ellipses, opaque and translucent")
        << Scene(RectanglesAndEllipses);
    QTest::newRow("polylines and polygons of both fill rules") << Scene(Polylines);
    QTest::newRow("rotated, scaled and sheared shapes") << Scene(Transforms);
    QTest::newRow("translucent wide pens") << Scene(TranslucentPens);
}

// Draws a scene twice: QPainter paints it directly, and the program renders what QSvgGenerator
// wrote of it. Both pictures must agree to within 15 of 30,000 pixels.
void TestSvgRoundtrip::generatedScenes()
{
    QFETCH(Scene, scene);
    const QString path = write(QString("scene%1.svg").arg(++m_scenes), Generate(scene));
    // QSvgGenerator at 90 dots per inch writes the dialect's lengths.
    const QImage rendered = render(path, true);
    QVERIFY(!rendered.isNull());
    const QImage painted = Paint(scene);
    // Checked first for a clear message: ComparePixels counts images of unlike sizes as wholly
    // different.
    QCOMPARE(rendered.size(), painted.size());
    const SvgRoundtrip::PixelDifference difference =
        ComparePixels(rendered, painted, PixelTolerance);
    QVERIFY2(difference.percent() <= SceneThreshold,
             qPrintable(QString("%1% of the pixels differ").arg(difference.percent())));
    // Enough is painted that a blank rendering could not pass.
    QImage blank(SceneSize, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    // More than 5% of the scene must differ from an empty image. Otherwise two empty pictures
    // would agree and prove nothing.
    QVERIFY(ComparePixels(painted, blank, PixelTolerance).percent() > 5);
}

void TestSvgRoundtrip::rewriteRendersAlike_data()
{
    // The generated documents are written while the table is filled, so the column carries paths
    // and the test treats them like the bundled sample.
    QTest::addColumn<QString>("path");
    QTest::newRow("sample.svg") << QString(SAMPLE_SVG);
    QTest::newRow("generated curves") << write("rewrite-curves.svg", Generate(Curves));
    QTest::newRow("generated transforms") << write("rewrite-transforms.svg", Generate(Transforms));
    QTest::newRow("generated polylines") << write("rewrite-polylines.svg", Generate(Polylines));
    QTest::newRow("generated caps") << write("rewrite-caps.svg", Generate(LinesAndCaps));
}

// Rewrites a document and renders both versions the same way. Comparing the two renderings leaves
// out what the program paints unlike other renderers, so a difference comes from the rewriting
// alone.
void TestSvgRoundtrip::rewriteRendersAlike()
{
    QFETCH(QString, path);
    // completeBaseName drops the last suffix: sample.svg gives sample.rewritten.svg, in the
    // scratch folder.
    const QString rewritten = m_dir.filePath(QFileInfo(path).completeBaseName() + ".rewritten.svg");
    const Run result = run({"rewrite", path, rewritten});
    QCOMPARE(result.exitCode, 0);
    // Nothing in these documents may call for a warning.
    QCOMPARE(result.err, QString());
    // The rewrite is the dialect's round trip.
    const QImage original = render(path, true);
    const QImage again = render(rewritten, true);
    QVERIFY(!original.isNull());
    QVERIFY(!again.isNull());
    const SvgRoundtrip::PixelDifference difference = ComparePixels(original, again, PixelTolerance);
    QVERIFY2(difference.percent() <= RewriteThreshold,
             qPrintable(QString("%1% of the pixels differ").arg(difference.percent())));
}

void TestSvgRoundtrip::rewriteKeepsWhatTheDialectMisreads_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("written");
    // The warning as it would read for a single value; the test puts it into the plural. An empty
    // text means that no warning may appear.
    QTest::addColumn<QString>("warning");
    // The dialect reads no blank-separated path data: it would write
    // "M0.00,0.00" and lose the geometry.
    QTest::newRow("d=\"M 10 10 L 20 20 Z\"")
        << QByteArray("<path d=\"M 10 10 L 20 20 Z\"/>") << "d"
        << "M 10 10 L 20 20 Z"
        << "kept one 'd' value as it was: the dialect reads it otherwise than SVG does (the "
           "first at line 2)";
    // It would give 1.00,0.00 2.00,0.00 ...
    QTest::newRow("points=\"1 2 3 4\"") << QByteArray("<polyline points=\"1 2 3 4\"/>") << "points"
                                        << "1 2 3 4"
                                        << "kept one 'points' value as it was";
    QTest::newRow("d the dialect reads") << QByteArray("<path d=\"M0,0 L10,10\"/>") << "d"
                                         << "M0.00,0.00 L10.00,10.00" << QString();
}

void TestSvgRoundtrip::rewriteKeepsWhatTheDialectMisreads()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, attribute);
    QFETCH(QString, written);
    QFETCH(QString, warning);
    const QString input = write("misread.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n" +
                                                   element + element + "\n</svg>");
    const QString output = m_dir.filePath("misread.rewritten.svg");
    const Run result = run({"rewrite", input, output});
    QCOMPARE(result.exitCode, 0);
    if (warning.isEmpty()) {
        QCOMPARE(result.err, QString());
    } else {
        // Once per attribute name, with the count of both elements.
        QCOMPARE(result.err.count('\n'), 1);
        // Turns the row's wording into that for two values: "kept one 'd' value as it was: the
        // dialect reads it" becomes "kept 2 'd' values as they were: the dialect reads them".
        // replace() changes the local text itself, which is not needed afterwards.
        QVERIFY2(result.err.contains(warning.replace("one '", "2 '")
                                         .replace("value as it was", "values as they were")
                                         .replace("reads it", "reads them")),
                 qPrintable(result.err));
    }
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    const QDomNodeList elements = document.documentElement().childNodes();
    int checked = 0;
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement e = elements.at(i).toElement();
        // toElement() gives a null element for text and other nodes, which are passed over.
        if (e.isNull())
            continue;
        QCOMPARE(e.attribute(attribute), written);
        ++checked;
    }
    // Without the count, an output that lost its elements would pass, as the loop would have
    // nothing to check.
    QCOMPARE(checked, 2);
}

void TestSvgRoundtrip::rewriteWritesLibraryForms()
{
    // The cubic is a raised quadratic with control point (15, 15).
    const QString input =
        write("forms.svg",
              MinimalSvg("<g stroke=\"red\" stroke-width=\"3\">"
                         "<path d=\"M0,0 C10,10 20,10 30,0\" transform=\"translate(10,20)\" "
                         "stroke-width=\"2.4\" fill=\"none\"/>"
                         "<polyline points=\"1,2  3.5,4\" fill=\"blue\" fill-opacity=\".5\"/>"
                         "<text font-size=\"12\">a</text></g>"));
    const QString output = m_dir.filePath("forms.rewritten.svg");
    QCOMPARE(run({"rewrite", input, output}).exitCode, 0);
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    // Finds the first element of a name. Each name that is looked up occurs once in the fixture,
    // so the first is the right one.
    const auto element = [&document](const char* tagName) {
        return document.elementsByTagName(tagName).at(0).toElement();
    };

    const QDomElement path = element("path");
    // From the control point (15, 15) the raised curve has its first at 2/3 of the way from (0,
    // 0), which is (10, 10), and its second at 2/3 of the way from (30, 0), which is (20, 10). The
    // writer undoes this and finds the quadratic again.
    QCOMPARE(path.attribute("d"), QString("M0.00,0.00 Q15.00,15.00 30.00,0.00"));
    // translate(10,20) is written as a full matrix, with the translation in the last two places.
    QCOMPARE(path.attribute("transform"), QString("matrix(1.00 0.00 0.00 1.00 10.00 20.00)"));
    // The pen in force: the group's colour, the element's width as a whole number.
    QCOMPARE(path.attribute("stroke"), QString("#ff0000"));
    QCOMPARE(path.attribute("stroke-opacity"), QString("1.00"));
    // The element's own 2.4 overrides the group's 3, and the fraction is dropped.
    QCOMPARE(path.attribute("stroke-width"), QString("2"));
    QCOMPARE(path.attribute("stroke-linecap"), QString("butt"));
    QCOMPARE(path.attribute("stroke-linejoin"), QString("miter"));
    QCOMPARE(path.attribute("stroke-miterlimit"), QString("4.00"));
    QCOMPARE(path.attribute("fill"), QString("none"));
    // There is no brush, so there is no opacity of one to write.
    QVERIFY(!path.hasAttribute("fill-opacity"));

    const QDomElement polyline = element("polyline");
    // The two blanks between the points count as one separator, and the numbers get two decimals.
    QCOMPARE(polyline.attribute("points"), QString("1.00,2.00 3.50,4.00"));
    QCOMPARE(polyline.attribute("fill"), QString("#0000ff"));
    QCOMPARE(polyline.attribute("fill-opacity"), QString("0.50"));
    // Setting no stroke attribute of its own, it keeps inheriting the group's.
    QVERIFY(!polyline.hasAttribute("stroke"));

    // 12 pixels at 90 dots per inch are 12 x 72 / 90 = 9.6 points.
    QCOMPARE(element("text").attribute("font-size"), QString("9.6pt"));
    QCOMPARE(element("text").text(), QString("a"));
}

void TestSvgRoundtrip::matchesQtRenderer_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("stroke and fill inherited and overridden")
        << MinimalSvg("<g stroke=\"navy\" stroke-width=\"4\" fill=\"gold\">"
                      "<rect x=\"5\" y=\"5\" width=\"40\" height=\"40\"/>"
                      "<g fill=\"tomato\"><circle cx=\"70\" cy=\"25\" r=\"18\" stroke-width=\"2\"/>"
                      "</g></g>");
    // Nested transforms apply from the inside out, so a wrong order moves the shapes. rotate(20 20
    // 20) turns by 20 degrees about the point (20, 20).
    QTest::newRow("nested translate, rotate about a centre, scale and matrix")
        << MinimalSvg("<g transform=\"translate(10,5)\"><g transform=\"rotate(20 20 20)\">"
                      "<rect width=\"30\" height=\"15\" fill=\"teal\"/>"
                      "<g transform=\"scale(1.5,0.5) matrix(1 0 0.3 1 20 40)\">"
                      "<ellipse cx=\"10\" cy=\"10\" rx=\"10\" ry=\"6\" fill=\"purple\"/>"
                      "</g></g></g>");
    // The scale is 300 / 100 = 3, and the view box's corner (50, 25) comes to lie at the image's
    // corner, so the rectangle that starts there ends up at (0, 0).
    QTest::newRow("viewBox with an origin, scaled up")
        << MinimalSvg("<rect x=\"50\" y=\"25\" width=\"40\" height=\"20\" fill=\"green\"/>"
                      "<circle cx=\"120\" cy=\"55\" r=\"15\" fill=\"orange\"/>",
                      "width=\"300\" height=\"150\" viewBox=\"50 25 100 50\"");
    // The scale is the smaller of 120 / 100 and 120 / 50, so 1.2. The drawing is then 120 x 60,
    // with 30 free pixels above and below.
    QTest::newRow("viewBox fitted into a square, centred")
        << MinimalSvg("<rect width=\"100\" height=\"50\" fill=\"steelblue\"/>",
                      "width=\"120\" height=\"120\" viewBox=\"0 0 100 50\"");
    // 30 to 15 is the same ratio as 80 to 40, so nothing is left free at the sides, and the row
    // tests the conversion of millimetres.
    QTest::newRow("width and height in millimetres")
        << MinimalSvg("<line x1=\"5\" y1=\"5\" x2=\"75\" y2=\"35\" stroke=\"black\" "
                      "stroke-width=\"3\"/>",
                      "width=\"30mm\" height=\"15mm\" viewBox=\"0 0 80 40\"");
    // Dash lengths in SVG are user units, not multiples of the width.
    QTest::newRow("dashes of a wide pen with an offset")
        << MinimalSvg("<line x1=\"5\" y1=\"25\" x2=\"95\" y2=\"25\" stroke=\"black\" "
                      "stroke-width=\"6\" stroke-dasharray=\"12,4\" stroke-dashoffset=\"5\"/>");
    // Three lengths are used twice over: 10 on, 4 off, 2 on, 10 off, 4 on, 2 off, and then again
    // from the start.
    QTest::newRow("odd dash list, repeated")
        << MinimalSvg("<line x1=\"5\" y1=\"25\" x2=\"95\" y2=\"25\" stroke=\"black\" "
                      "stroke-width=\"4\" stroke-dasharray=\"10,4,2\"/>");
    // The same list with a blank in front and two in the middle. Neither may produce an empty or a
    // zero length.
    QTest::newRow("odd dash list separated by blanks")
        << MinimalSvg("<line x1=\"5\" y1=\"25\" x2=\"95\" y2=\"25\" stroke=\"black\" "
                      "stroke-width=\"4\" stroke-dasharray=\" 10 4  2\"/>");
    // "none" on the line has to undo the dashes that it would inherit from the group.
    QTest::newRow("stroke-dasharray none under a dashed group")
        << MinimalSvg("<g stroke=\"black\" stroke-width=\"4\" stroke-dasharray=\"6,6\">"
                      "<line x1=\"5\" y1=\"25\" x2=\"95\" y2=\"25\" stroke-dasharray=\"none\"/>"
                      "</g>");
    // Nothing at all is painted here: the inherited opacities must not bring back a fill or a
    // stroke that is "none".
    QTest::newRow("fill none and stroke none under opacities")
        << MinimalSvg("<g fill-opacity=\"0.5\" stroke-opacity=\"0.5\" stroke-width=\"6\">"
                      "<rect x=\"10\" y=\"10\" width=\"80\" height=\"30\" fill=\"none\" "
                      "stroke=\"none\"/></g>");
    // Inner and outer square run the same way round. The even-odd rule therefore cuts a hole,
    // while nonzero, the initial rule that the second path uses, fills the whole square.
    QTest::newRow("fill rules evenodd and nonzero")
        << MinimalSvg("<path d=\"M5,5 L45,5 L45,45 L5,45 L5,5 M15,15 L35,15 L35,35 L15,35 "
                      "L15,15\" fill=\"black\" fill-rule=\"evenodd\"/>"
                      "<path d=\"M55,5 L95,5 L95,45 L55,45 L55,5 M65,15 L85,15 L85,35 L65,35 "
                      "L65,15\" fill=\"black\"/>");
    QTest::newRow("line, polyline and polygon")
        << MinimalSvg("<line x1=\"5\" y1=\"45\" x2=\"30\" y2=\"5\" stroke=\"red\" "
                      "stroke-width=\"2\" stroke-linecap=\"round\"/>"
                      "<polyline points=\"35,45 50,5 65,45\" fill=\"khaki\" stroke=\"black\"/>"
                      "<polygon points=\"70,45 85,5 98,45\" fill=\"plum\" stroke=\"black\" "
                      "stroke-linejoin=\"bevel\" stroke-width=\"3\"/>");
    // Entities of a few characters, referred to a few times, are read.
    QTest::newRow("internal entities")
        << "<!DOCTYPE svg [<!ENTITY c \"teal\"><!ENTITY w \"&#x34;0\">]>" +
               MinimalSvg("<rect width=\"&w;\" height=\"&w;\" fill=\"&c;\"/>"
                          "<circle cx=\"70\" cy=\"25\" r=\"20\" fill=\"&c;\"/>");
    // With a byte-order mark the bounds read UTF-16 as Qt does.
    const QString utf16 = "<!DOCTYPE svg [<!ENTITY c \"teal\">]>" +
                          Text(MinimalSvg("<rect width=\"40\" height=\"40\" fill=\"&c;\"/>"));
    // The two bytes ff fe announce little-endian UTF-16, which is how utf16() holds the text on
    // such a machine. size() counts units of two bytes, hence the factor.
    QTest::newRow("UTF-16 with a byte-order mark and an entity")
        << QByteArray("\xff\xfe") +
               QByteArray(reinterpret_cast<const char*>(utf16.utf16()), 2 * utf16.size());
    // With rx alone given, ry takes the same value.
    QTest::newRow("rounded rectangle")
        << MinimalSvg("<rect x=\"10\" y=\"5\" width=\"80\" height=\"40\" rx=\"12\" "
                      "fill=\"slateblue\"/>");
}

// Lets the program paint the document with the library and with Qt's renderer and judge the
// difference itself: its status is 0 when at most 0.1% of the pixels differ.
void TestSvgRoundtrip::matchesQtRenderer()
{
    QFETCH(QByteArray, document);
    const QString path = write("peer.svg", document);
    const QString diff = m_dir.filePath("peer-diff.png");
    const Run result = run({"compare", path, diff, "--threshold", PeerThreshold});
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
    // Each feature in the table is supported, so no warning may appear.
    QCOMPARE(result.err, QString());
    QVERIFY(QFileInfo(diff).isFile());
}

void TestSvgRoundtrip::compareSample()
{
    const QString diff = m_dir.filePath("sample-diff.png");
    const Run result = run({"compare", SAMPLE_SVG, diff});
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
    // The expression is anchored at both ends: the result line is the whole of standard output,
    // with two decimals in both percentages.
    QVERIFY(QRegularExpression("^\\d+\\.\\d\\d% of the pixels differ from Qt's SVG renderer "
                               "\\(threshold 2\\.00%\\)\n$")
                .match(result.out)
                .hasMatch());
    // Library, Qt's renderer and the differences, side by side under their
    // captions; the sample is tall enough to keep its size.
    QCOMPARE(QImage(diff).size(), QSize(3 * 400, 300 + CaptionHeight));
}

void TestSvgRoundtrip::differenceImage()
{
    // A black square at (10, 10) in a document of 100 x 50, and a red one
    // that the dialect does not read (it reads no "style").
    const QString path = write("small.svg", MinimalSvg("<rect x=\"10\" y=\"10\" width=\"10\" "
                                                       "height=\"10\"/><rect x=\"50\" width=\"20\" "
                                                       "height=\"10\" style=\"fill:red\"/>"));
    const QString diff = m_dir.filePath("small-diff.png");
    // By default a small document is scaled to panels at least 256 pixels tall.
    QCOMPARE(run({"compare", path, diff}).exitCode, 0);
    // The scale is the smallest whole one that reaches 256: 5 x 50 = 250 is too small, 6 x 50 =
    // 300 is enough. The same factor widens the three panels of 100.
    QCOMPARE(QImage(diff).size(), QSize(3 * 100 * 6, 50 * 6 + CaptionHeight));

    // The red square has 20 x 10 = 200 of the 5,000 pixels, so 4% differ. That is above the
    // default threshold of 2%, hence status 1.
    QCOMPARE(run({"compare", path, diff, "--scale", "2", "--dialect"}).exitCode, 1);
    const QImage image = QImage(diff).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(600, 100 + CaptionHeight));
    // Each pixel is a square of 2 x 2: the black square covers (20, 20) to (39, 39).
    QCOMPARE(image.pixel(20, CaptionHeight + 20), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(39, CaptionHeight + 39), qRgb(0, 0, 0));
    // The first pixel beyond the square's corner is the white ground of the panel.
    QCOMPARE(image.pixel(40, CaptionHeight + 40), qRgb(255, 255, 255));
    // The dialect paints the second square in its initial black, the
    // reference in red; the differences show it in red.
    QCOMPARE(image.pixel(100, CaptionHeight + 2), qRgb(0, 0, 0));
    // At the scale 2 a panel is 200 wide, so the second begins at x = 200 and the third at 400.
    // The square at x = 50 lies 100 further in.
    QCOMPARE(image.pixel(200 + 100, CaptionHeight + 2), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(400 + 100, CaptionHeight + 2), qRgb(255, 0, 0));
    // Row 30 is row 15 of the document, below the square of height 10. Where nothing differs the
    // third panel stays white.
    QCOMPARE(image.pixel(400 + 100, CaptionHeight + 30), qRgb(255, 255, 255));
    // A caption over each panel: dark text on the white strip.
    for (int panel = 0; panel < 3; ++panel)
        QVERIFY2(Shows(image.copy(panel * 200, 0, 200, CaptionHeight), Qt::black),
                 qPrintable(QString("panel %1").arg(panel)));
}

// The rectangle fills the canvas, so reading its style or not decides about every pixel: 100% with
// the dialect, 0% without it.
void TestSvgRoundtrip::compareReportsDifference()
{
    // The dialect reads no "style" attribute; Qt's renderer paints this red.
    const QString path =
        write("styled.svg", MinimalSvg("<rect width=\"100\" height=\"50\" style=\"fill:red\"/>"));
    const Run above = run({"compare", path, "--dialect"});
    QCOMPARE(above.exitCode, 1);
    QVERIFY2(above.out.startsWith("100.00% of the pixels differ"), qPrintable(above.out));
    // The threshold is inclusive: 100% of differing pixels is not more than 100.
    QCOMPARE(run({"compare", path, "--dialect", "--threshold=100"}).exitCode, 0);
    const Run conformant = run({"compare", path});
    QCOMPARE(conformant.exitCode, 0);
    QVERIFY2(conformant.out.startsWith("0.00% of the pixels differ from Qt's SVG renderer"),
             qPrintable(conformant.out));
}

void TestSvgRoundtrip::warnsOncePerUnsupportedElement()
{
    const QString path =
        write("unsupported.svg",
              MinimalSvg("<title>t</title><defs><rect width=\"9\" height=\"9\"/></defs>\n"
                         "<foreignObject width=\"10\" height=\"10\"/>\n"
                         "<animate attributeName=\"x\"><set/></animate><use/>\n"
                         "<foreignObject width=\"10\" height=\"10\"/><x:note xmlns:x=\"urn:x\"/>\n"
                         "<rect width=\"20\" height=\"20\" fill=\"red\"/>"));
    const Run result = run({"render", path, m_dir.filePath("unsupported.png")});
    QCOMPARE(result.exitCode, 0);
    // What an unsupported element holds is not counted apart; an element of
    // another namespace is no SVG and passed over silently.
    QCOMPARE(result.err,
             QString("svg-roundtrip: skipping 2 unsupported elements <foreignObject>, the first at "
                     "line 2\n"
                     "svg-roundtrip: skipping unsupported element <animate> at line 3\n"));
    const QImage image(m_dir.filePath("unsupported.png"));
    QCOMPARE(image.size(), QSize(100, 50));
    QCOMPARE(image.pixel(10, 10), qRgb(255, 0, 0));
    // Nothing supported covers this point, so it stays transparent; the rectangle in <defs> is not
    // painted either.
    QCOMPARE(qAlpha(image.pixel(50, 30)), 0);
}

void TestSvgRoundtrip::structureMatchesRsvg_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(STRUCTURE_DIR);
    const QStringList names = folder.entryList({"*.svg"}, QDir::Files, QDir::Name);
    // An empty or wrong folder would give a table without rows, and the test would then check
    // nothing.
    QVERIFY(names.size() >= 7);
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

// Each fixture shows one structure feature; its PNG beside it is
// rsvg-convert's rendering.
void TestSvgRoundtrip::structureMatchesRsvg()
{
    QFETCH(QString, path);
    // Takes off the four characters of ".svg" to find the picture beside it.
    const QImage expected(path.chopped(4) + ".png");
    QVERIFY(!expected.isNull());
    const QImage rendered = render(path);
    QVERIFY(!rendered.isNull());
    QCOMPARE(rendered.size(), expected.size());
    const double difference = ComparePixels(rendered, expected, PixelTolerance).percent();
    QVERIFY2(difference <= 0.5, qPrintable(QString("%1% of the pixels differ").arg(difference)));
    // The feature matters: without it (the dialect's reading) the picture differs.
    const QImage dialect = render(path, true);
    QVERIFY(!dialect.isNull());
    // The bound of 2% is well above the 0.5% allowed before, so a fixture whose feature hardly
    // shows would fail here.
    QVERIFY(ComparePixels(dialect, expected, PixelTolerance).percent() > 2);
}

void TestSvgRoundtrip::useCycles()
{
    // A group that uses itself, and two uses that refer to each other.
    const QString path = write(
        "cycles.svg",
        MinimalSvg("<g id=\"a\"><rect width=\"10\" height=\"10\" fill=\"red\"/>\n"
                   "<use href=\"#a\" x=\"20\"/></g>\n"
                   "<use id=\"b\" href=\"#c\" y=\"20\"/><use id=\"c\" href=\"#b\" x=\"20\"/>"));
    // Refusing a reference is no error: the status stays 0 and the rest of the document is
    // painted.
    const Run result = run({"render", path, m_dir.filePath("cycles.png")});
    QCOMPARE(result.exitCode, 0);
    // #a in its group; #c in #b and #b in #c, each found from both ends.
    QCOMPARE(result.err, QString("svg-roundtrip: refusing 3 <use> elements that would contain "
                                 "themselves, the first of #a at line 2\n"));
    const QImage image(m_dir.filePath("cycles.png"));
    // The group's own rectangle is there. At (25, 5), where the refused copy would stand 20 to the
    // right, nothing is painted.
    QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(image.pixel(25, 5)), 0);
}

void TestSvgRoundtrip::costBounded_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("warning");

    // Ten levels, each using the one below ten times: 10^10 rectangles.
    QByteArray defs = "<rect id=\"l0\" width=\"1\" height=\"1\"/>";
    // Level n holds ten uses of level n - 1. The document grows by ten elements a level while the
    // resolved tree grows tenfold, until the bound of 250,000 nodes stops it.
    for (int level = 1; level <= 10; ++level) {
        defs += QString("<g id=\"l%1\">").arg(level).toUtf8();
        for (int i = 0; i < 10; ++i)
            defs += QString("<use href=\"#l%1\" x=\"%2\"/>").arg(level - 1).arg(i).toUtf8();
        defs += "</g>";
    }
    QTest::newRow("use of use, ten levels of ten")
        << MinimalSvg("<defs>" + defs + "</defs><use href=\"#l10\"/>")
        << "the document makes more than 250000 nodes";

    QByteArray rules;
    // Every rule matches every element and sets other values, so neither the rules nor their
    // results can be merged as equal. 4096 rules on 20,000 elements would be some 82 million
    // matches, about ten times the bound.
    for (int i = 0; i < 4096; ++i)
        rules += QString("* { stroke-width: %1; fill: #%2 }\n")
                     .arg(i % 5 + 1)
                     .arg(i, 6, 16, QChar('0'))
                     .toUtf8();
    QByteArray rectangles;
    // Places the squares on a grid of 100 columns and 50 rows. The pattern starts again after
    // 5,000 squares, so the text consists of four equal parts.
    for (int i = 0; i < 20000; ++i)
        rectangles += QString("<rect x=\"%1\" y=\"%2\" width=\"1\" height=\"1\"/>")
                          .arg(i % 100)
                          .arg(i / 100 % 50)
                          .toUtf8();
    // Each element matching every rule: 60 s before the sheet was bounded.
    QTest::newRow("4096 universal rules, 20000 elements")
        << MinimalSvg("<style>" + rules + "</style>" + rectangles)
        << "the style sheets take more than 8388608 units of work to apply";

    QByteArray stops;
    // Offsets rise evenly from 0 towards 1 and each stop has a colour of its own.
    for (int i = 0; i < 20000; ++i)
        stops += QString("<stop offset=\"%1\" stop-color=\"#%2\"/>")
                     .arg(i / 20000.0)
                     .arg(i, 6, 16, QChar('0'))
                     .toUtf8();
    // A quarter of the text is exactly one round of the grid, 5,000 whole elements, so the cut
    // does not fall inside a tag.
    QByteArray filled = rectangles.left(rectangles.size() / 4);
    // Each element ends in "/>", so putting the fill before that gives every shape a reference to
    // the one gradient.
    filled.replace("/>", " fill=\"url(#g)\"/>");
    // The gradient made anew for each shape: past two minutes before.
    QTest::newRow("20000 stops, 5000 shapes")
        << MinimalSvg("<linearGradient id=\"g\">" + stops + "</linearGradient>" + filled)
        << QString();

    // Each at-rule's search for a semicolon ran to the end: 60 s before.
    QTest::newRow("400000 at-rule blocks without a semicolon")
        << MinimalSvg("<style>" + QByteArray("@media x {a{fill:red}}\n").repeated(400000) +
                      "</style><rect width=\"5\" height=\"5\"/>")
        << QString();

    // Each rule's second class looked up in the element's list: 18 s before.
    QByteArray classes = "c0";
    // Builds one class attribute with the 100,000 names c0 to c99999.
    for (int i = 1; i < 100000; ++i)
        classes += " c" + QByteArray::number(i);
    QByteArray twoClassRules;
    // The first class of each rule is in every element's list and the second in none. The rule
    // cannot be dismissed by its first class, so the second has to be looked up.
    for (int i = 0; i < 4000; ++i)
        twoClassRules += ".c0.z" + QByteArray::number(i) + "{fill:red}";
    QTest::newRow("4000 rules of two classes, 30 elements of 100000 classes")
        << MinimalSvg("<style>" + twoClassRules + "</style>" +
                      ("<rect class=\"" + classes + "\" width=\"1\" height=\"1\"/>").repeated(30))
        << QString();

    // Some 60 bytes of outline for each character: 600 MB for these before,
    // 4 GB for a text at the input size limit.
    QTest::newRow("a text of 10 million characters")
        << MinimalSvg("<text y=\"20\">" + QByteArray(10000000, 'x') + "</text>")
        << "the document's text is longer than 200000 characters";

    // One warning for them all: 40000 lines of warnings before.
    QTest::newRow("40000 uses of their own group")
        << MinimalSvg("<g id=\"a\">" + QByteArray("<use href=\"#a\"/>\n").repeated(40000) + "</g>")
        << "refusing 40000 <use> elements that would contain themselves, the first of #a at "
           "line 1";

    // A layer of the whole canvas for each: 40 s before they were bounded.
    // Past the layer bound the painter multiplies a group's opacity into what
    // it paints, without a warning.
    QTest::newRow("10000 translucent groups on 4 megapixels")
        << MinimalSvg(QByteArray("<g opacity=\".5\"><rect width=\"10\" height=\"10\"/>"
                                 "<rect x=\"5\" width=\"10\" height=\"10\"/></g>")
                          .repeated(10000),
                      "width=\"2000\" height=\"2000\"")
        << QString();
}

// Documents whose cost would grow with a product of their parts: painted in
// bounded time, the rest left out with a warning.
void TestSvgRoundtrip::costBounded()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, warning);
    // Leaves out one row whose cost is in the allocations themselves, where the factor below would
    // not be a fair measure.
    if (Sanitized && QByteArray(QTest::currentDataTag()).contains("100000 classes"))
        QSKIP("millions of allocations: not timed under a sanitizer's allocator");
    const QString path = write("costly.svg", document);
    // A sanitizer's allocator, which unwinds the stack at each allocation,
    // makes every element some hundred times dearer.
    const int slowdown = Sanitized ? 40 : 1;
    QElapsedTimer timer;
    timer.start();
    // The child may run for 60 s, four times the limit checked below. A slow run thus ends and
    // reports its time instead of being cut off as a timeout.
    const Run result = run({"render", path, m_dir.filePath("costly.png")}, QString(),
                           QProcessEnvironment::systemEnvironment(), slowdown * 60000);
    // Leaving out what goes over a bound is not a failure.
    QCOMPARE(result.exitCode, 0);
    // contains() is true for an empty text, so rows without an expected warning accept whatever is
    // printed.
    QVERIFY2(result.err.contains(warning), qPrintable(result.err));
    // Fifteen seconds, or ten minutes under a sanitizer, where the factor is 40. The time includes
    // the start of the process.
    QVERIFY2(timer.elapsed() < slowdown * 15000, qPrintable(QString::number(timer.elapsed())));
}

void TestSvgRoundtrip::compareWithRsvg()
{
    const QString path = QDir(STRUCTURE_DIR).filePath("use.svg");
    // Names the other renderer as the reference; the result line must name it too, which the
    // expression below checks.
    const Run result = run({"compare", path, "--reference", "rsvg"});
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
    QVERIFY2(QRegularExpression("^0\\.\\d\\d% of the pixels differ from rsvg-convert "
                                "\\(threshold 2\\.00%\\)\n$")
                 .match(result.out)
                 .hasMatch(),
             qPrintable(result.out));
    // Without the program on the search path.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the search path to the scratch folder, which holds no rsvg-convert. The program
    // itself is started by its path and is still found.
    environment.insert("PATH", m_dir.path());
    const Run missing = run({"compare", path, "--reference", "rsvg"}, QString(), environment);
    // 2 for a comparison that could not be made, as against 1 for pictures that differ.
    QCOMPARE(missing.exitCode, 2);
    QCOMPARE(missing.err, QString("svg-roundtrip: rsvg-convert is not installed: install Debian's "
                                  "librsvg2-bin, or compare with --reference qt\n"));
}

// Qt's renderer is a module beside the program, loaded only by what paints
// with it: a copy of the program without the module renders, and its compare
// says what is missing.
void TestSvgRoundtrip::qtRendererOnlyWhenUsed()
{
    const QString folder = m_dir.filePath("alone");
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + "/svg-roundtrip";
    // Copies the program alone, without the module that lies beside the original.
    QVERIFY(QFile::copy(SVG_ROUNDTRIP, program));
    // A small version of run for the copy, since run starts the original. It returns the exit code
    // and standard error, or -1 when the time ran out.
    const auto runCopy = [&](const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("XDG_RUNTIME_DIR");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.start(program, arguments);
        const bool finished = process.waitForFinished(60000);
        return std::make_tuple(finished ? process.exitCode() : -1,
                               QString::fromLocal8Bit(process.readAllStandardError()));
    };
    // Rendering does not need the module, so it must work in this folder.
    const auto [rendered, renderErrors] = runCopy({"render", SAMPLE_SVG, "out.png"});
    QVERIFY2(rendered == 0, qPrintable(renderErrors));
    QVERIFY(!QImage(folder + "/out.png").isNull());
    // The same copy fails as soon as Qt's renderer is wanted. Just the beginning of the message is
    // compared, because the reason after it comes from the system.
    const auto [compared, compareErrors] = runCopy({"compare", SAMPLE_SVG});
    QCOMPARE(compared, 2);
    QVERIFY2(compareErrors.startsWith("svg-roundtrip: cannot load Qt's SVG renderer, the module "
                                      "svg-roundtrip-qtsvg.so of this program: "),
             qPrintable(compareErrors));
}

void TestSvgRoundtrip::compareFolder()
{
    const QString folder = m_dir.filePath("folder");
    QVERIFY(QDir().mkpath(folder + "/sub"));
    // Two fixtures in a subfolder, which shows that folders are searched in depth and files are
    // named by their path below the start.
    for (const QString& name : QStringList{"group-opacity.svg", "use.svg"})
        QVERIFY(QFile::copy(QDir(STRUCTURE_DIR).filePath(name), folder + "/sub/" + name));
    // A drop shadow, which rsvg-convert 2.54 leaves unpainted, and an element
    // the library warns of.
    QFile pattern(folder + "/pattern.svg");
    QVERIFY(pattern.open(QIODevice::WriteOnly));
    pattern.write(MinimalSvg("<filter id=\"f\"><feDropShadow/></filter><foreignObject/>"
                             "<rect width=\"100\" height=\"50\" filter=\"url(#f)\"/>"));
    pattern.close();
    // A link that is followed would be counted as a fourth file.
    QVERIFY(QFile::link(folder + "/pattern.svg", folder + "/link.svg"));
    // A file that is no SVG and must not appear in the list.
    QFile text(folder + "/notes.txt");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();

    const QString histogram = m_dir.filePath("histogram.png");
    // The picture argument becomes a histogram over the files when the input is a folder.
    const Run result = run({"compare", folder, histogram, "--reference", "rsvg"});
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
    const QStringList lines = result.out.split('\n');
    // One plain line per file in order (not a terminal), the link not followed.
    QVERIFY2(lines.value(0).endsWith("% pattern.svg"), qPrintable(result.out));
    // Padded to a fixed width, so that the percentages stand in one column.
    QCOMPARE(lines.value(1), QString("  0.00% sub/group-opacity.svg"));
    QCOMPARE(lines.value(2), QString("  0.00% sub/use.svg"));
    QCOMPARE(lines.value(3), QString("files            3"));
    // With two files at 0% and one above, the middle value is 0.
    QCOMPARE(lines.value(4), QString("median           0.00% of the pixels differ"));
    QVERIFY(lines.value(5).startsWith("90th percentile  "));
    // Two of the three files are within the threshold: 66.67%.
    QCOMPARE(lines.value(6), QString("at most 2.00%     66.67% of the files"));
    QCOMPARE(lines.value(7), QString("worst:"));
    QVERIFY(lines.value(8).endsWith("pattern.svg"));
    // Warnings are summed over the files rather than printed for each.
    QCOMPARE(result.err, QString("svg-roundtrip: <foreignObject>: once in 1 file\n"));
    QCOMPARE(QImage(histogram).size(), QSize(720, 360));

    // Named relative to the working folder, the files are still named
    // relative to the folder.
    const Run relative = run({"compare", "folder", "--reference", "rsvg"});
    QCOMPARE(relative.out.section('\n', 2, 2), QString("  0.00% sub/use.svg"));

    const Run strict = run({"compare", folder, "--reference", "rsvg", "--min-share", "70"});
    // 66.67% is less than the 70% asked for, so the run fails. With 66 it passes, and three
    // workers and the "--name=value" form of the options change nothing about that.
    QCOMPARE(strict.exitCode, 1);
    QCOMPARE(run({"compare", folder, "--reference=rsvg", "--min-share=66", "--jobs=3"}).exitCode,
             0);
}

void TestSvgRoundtrip::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The first line is all that the table fixes; the rest of a help text can be reworded without
    // touching it.
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("--version") << QStringList{"--version"} << "svg-roundtrip 1.3.0";
    QTest::newRow("render --version")
        << QStringList{"render", "--version"} << "svg-roundtrip 1.3.0";
    QTest::newRow("read --version") << QStringList{"read", "--version"} << "svg-roundtrip 1.3.0";
    QTest::newRow("--help") << QStringList{"--help"}
                            << "Usage: svg-roundtrip [COMMAND [OPTIONS] ARGUMENTS]";
    QTest::newRow("--help-all") << QStringList{"--help-all"}
                                << "Usage: svg-roundtrip [COMMAND [OPTIONS] ARGUMENTS]";
    QTest::newRow("render --help") << QStringList{"render", "--help"}
                                   << "Usage: svg-roundtrip render [options] IN.svg OUT.png";
    QTest::newRow("rewrite -h") << QStringList{"rewrite", "-h"}
                                << "Usage: svg-roundtrip rewrite [options] IN.svg OUT.svg";
    QTest::newRow("compare --help")
        << QStringList{"compare", "--help"}
        << "Usage: svg-roundtrip compare [options] IN.svg|FOLDER [DIFF.png|HISTOGRAM.png]";
    QTest::newRow("simplify --help")
        << QStringList{"simplify", "--help"}
        << "Usage: svg-roundtrip simplify [options] IN.svg OUT.svg | FOLDER OUTFOLDER";
    QTest::newRow("icon --help") << QStringList{"icon", "--help"}
                                 << "Usage: svg-roundtrip icon [options] IN.svg OUT.png";
    QTest::newRow("read -h") << QStringList{"read", "-h"}
                             << "Usage: svg-roundtrip read [options] KIND [TEXT|-]";
}

void TestSvgRoundtrip::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const Run result = run(arguments);
    // Help and version are successful runs, printed on standard output and not on standard error.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out.section('\n', 0, 0), firstLine);
    // Every line fits a terminal of 80 columns.
    for (const QString& line : result.out.split('\n'))
        QVERIFY2(line.size() <= 80, qPrintable(line));
}

void TestSvgRoundtrip::rewriteKeepsAttributeOrder()
{
    QByteArray attributes;
    // Numbered downwards from data-39 to data-0, an order that neither sorting by name nor adding
    // in sequence would produce by chance.
    for (int i = 0; i < 40; ++i)
        attributes += QString(" data-%1=\"%1\"").arg(39 - i).toUtf8();
    const QString input = write(
        "order.svg", "<?xml version=\"1.0\"?>\n<!-- kept -->\n" +
                         MinimalSvg("<rect" + attributes +
                                    " width=\"10\" height=\"10\" fill=\"red\"/><!-- also -->"));
    // Qt's hash seed decides the DOM's attribute order from run to run.
    QByteArray outputs[2];
    for (int seed = 0; seed < 2; ++seed) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // One run with a fixed seed and one with the seed left as the environment has it, which
        // normally differs between processes. An order that depends on hashing would show as two
        // unlike files.
        if (seed == 0)
            environment.insert("QT_HASH_SEED", "0");
        const QString output = m_dir.filePath(QString("order%1.svg").arg(seed));
        QCOMPARE(run({"rewrite", input, output}, QString(), environment).exitCode, 0);
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        outputs[seed] = file.readAll();
    }
    // Byte for byte, so the same input gives the same file on each run.
    QCOMPARE(outputs[0], outputs[1]);
    const QString text = QString::fromUtf8(outputs[0]);
    // The declaration is written anew, with the encoding of the output.
    QVERIFY2(
        text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept -->\n<svg xmlns="),
        qPrintable(text));
    QVERIFY(text.contains("<!-- also -->"));
    // The source's attributes in its order, then the writers' additions by name.
    QVERIFY2(text.contains("<rect" + QString::fromUtf8(attributes) +
                           " width=\"10\" height=\"10\" fill=\"#ff0000\" fill-opacity=\"1.00\"/>"),
             qPrintable(text));
}

void TestSvgRoundtrip::warnsOncePerUnsupportedKind_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("render") << QString("render");
    // Rewriting walks a copy of the document, which must keep the lines.
    QTest::newRow("rewrite") << QString("rewrite");
}

void TestSvgRoundtrip::warnsOncePerUnsupportedKind()
{
    QFETCH(QString, command);
    const QString path =
        write("many-unsupported.svg",
              MinimalSvg("\n<image width=\"10\" height=\"10\"/>\n" +
                         QByteArray("<use/>").repeated(20000) +
                         "\n<rect width=\"20\" height=\"20\" fill=\"red\"/>\n<foo/>\n<use/>"));
    const QString out = m_dir.filePath(command == "render" ? "many.png" : "many.svg");
    // The dialect's walk: rewrite's, and render's with --dialect.
    QStringList arguments{command, path, out};
    // For render the dialect has to be asked for; rewrite uses it on its own.
    if (command == "render")
        arguments << "--dialect";
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 0);
    // The lines come in the order in which the kinds first appear, and not by name or by count.
    QCOMPARE(
        result.err,
        QString("svg-roundtrip: skipping unsupported element <image> at line 2\n"
                "svg-roundtrip: skipping 20001 unsupported elements <use>, the first at line 3\n"
                "svg-roundtrip: skipping unsupported element <foo> at line 5\n"));
}

void TestSvgRoundtrip::readsInheritedValuesOnce()
{
    // An opacity out of range makes Qt's QColor warn each time it is read: a
    // value set on a group is read once, not again for each of its children.
    QByteArray children;
    // Twenty bars, each 4 wide with 1 free pixel between them. They set nothing of their own and
    // inherit the pen and the brush from the group.
    for (int i = 0; i < 20; ++i)
        children +=
            QString("<rect x=\"%1\" y=\"10\" width=\"4\" height=\"30\"/>").arg(5 * i).toUtf8();
    const QString path = write(
        "inherited-once.svg",
        MinimalSvg("<g stroke=\"blue\" stroke-opacity=\"2\" stroke-width=\"2\" fill=\"lime\">" +
                   children + "</g>"));
    const QString png = m_dir.filePath("inherited-once.png");
    const Run result = run({"render", path, png, "--dialect"});
    QCOMPARE(result.exitCode, 0);
    // One line for the group. Reading the value again for each bar would make twenty or more.
    QCOMPARE(result.err.count('\n'), 1);
    const QImage image(png);
    // The second bar runs from x = 5 to 9 and its outline covers 1 to each side, from 4 to 6.
    // Pixel 7 is inside and shows the fill, pixel 5 belongs to the outline.
    QCOMPARE(image.pixel(7, 25), qRgb(0, 255, 0));
    // The opacity is clamped to 1: the outlines are opaque blue.
    QCOMPARE(image.pixel(5, 25), qRgb(0, 0, 255));
}

void TestSvgRoundtrip::followsReferencesInsideTheFolder()
{
    // The document lies in refs/; the working folder, one above, holds the
    // file it must not read.
    QVERIFY(QDir(m_dir.path()).mkpath("refs/sub"));
    // Red stands for what must not be read. The other files are green and blue, so one look at the
    // colours decides.
    const QString secret = m_dir.filePath("secret.png");
    WriteSquare(secret, Qt::red);
    WriteSquare(m_dir.filePath("refs/inside.png"), Qt::green);
    WriteSquare(m_dir.filePath("refs/sub/below.png"), Qt::blue);
    // QFile::link fails when the name exists already, for example from an earlier call.
    QFile::remove(m_dir.filePath("refs/link.png"));
    // A name inside the folder whose target is outside it: the path alone looks allowed, and it
    // takes following the link to tell.
    QVERIFY(QFile::link(secret, m_dir.filePath("refs/link.png")));
    // Places one image 10 wide; the callers put them 15 apart so that each can be looked at alone.
    const auto image = [](int x, const QString& href) {
        return QString("<image x=\"%1\" y=\"0\" width=\"10\" height=\"10\" xlink:href=\"%2\"/>")
            .arg(x)
            .arg(href)
            .toUtf8();
    };
    // Eight references: two inside the folder, five that lead outside it and one to a file that
    // does not exist there. The five are the path with "..", the absolute one, the file: form, the
    // link and the element with a prefix. "secret.png" does exist in the working folder, which
    // shows that names are resolved from the document's folder.
    const QString path =
        write("refs/doc.svg",
              MinimalSvg(image(0, "inside.png") + image(15, "sub/below.png") +
                             image(30, "../secret.png") + image(45, secret) +
                             image(60, "file://" + secret) + image(75, "secret.png") +
                             image(90, "link.png") +
                             // Qt's renderer reads an element by its local name.
                             image(105, secret).replace("<image", "<s:image"),
                         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                         "xmlns:s=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"10\""));

    const QString diff = m_dir.filePath("refs-diff.png");
    // The dialect's painting warns as it goes, before the reference renders.
    const Run compared = run({"compare", path, diff, "--threshold=100", "--dialect", "--scale=1"});
    QVERIFY2(compared.exitCode == 0, qPrintable(compared.err));
    // Seven images without a prefix and one with it are counted by their tag names, while the
    // references are counted over both.
    QCOMPARE(compared.err,
             QString("svg-roundtrip: skipping 7 unsupported elements <image>, the first at line 1\n"
                     "svg-roundtrip: skipping unsupported element <s:image> at line 1\n"
                     "svg-roundtrip: not following 5 references outside the document's folder, "
                     "the first '../secret.png' at line 1\n"
                     "svg-roundtrip: not following the reference 'secret.png' at line 1: no such "
                     "file in the document's folder\n"));
    // Qt's renderer is the middle panel, under the captions.
    const QImage qt = QImage(diff).copy(120, CaptionHeight, 120, 10);
    QVERIFY(Shows(qt.copy(0, 0, 10, 10), Qt::green));
    QVERIFY(Shows(qt.copy(15, 0, 10, 10), Qt::blue));
    // Looks over the whole panel: no red anywhere, not just at the places of the refused images.
    QVERIFY(!Shows(qt, Qt::red));

    const QString png = m_dir.filePath("refs-icon.png");
    // Through Qt's icon engine, which would read the files.
    const Run icon = run({"icon", path, png, "--size", "120", "--dialect"});
    // The same document through another way of painting, which must keep to the same folder.
    QVERIFY2(icon.exitCode == 0, qPrintable(icon.err));
    const QImage painted(png);
    QVERIFY(Shows(painted, Qt::green));
    QVERIFY(Shows(painted, Qt::blue));
    QVERIFY(!Shows(painted, Qt::red));
}

void TestSvgRoundtrip::refusesDefaultReferences_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each hands the document to Qt's renderer or icon engine.
    QTest::newRow("compare") << QStringList{"compare", "--threshold=100"};
    // Here Qt's renderer paints the document itself and not the reference, so the check must not
    // hang on which side it is used for.
    QTest::newRow("compare --renderer qt")
        << QStringList{"compare", "--renderer", "qt", "--reference", "rsvg", "--threshold=100"};
    QTest::newRow("icon --dialect") << QStringList{"icon", "--dialect"};
}

// Qt's renderer gives an element the attribute defaults of the document's
// DTD, which Qt 5's DOM does not show: a default reference is refused
// before the renderer could open the file.
void TestSvgRoundtrip::refusesDefaultReferences()
{
    QFETCH(QStringList, arguments);
    QVERIFY(QDir(m_dir.path()).mkpath("defaults"));
    // Red again marks a file that must not show up in any picture.
    const QString secret = m_dir.filePath("default-secret.png");
    WriteSquare(secret, Qt::red);
    const QString path = write(
        "defaults/doc.svg",
        "<!DOCTYPE svg [<!ATTLIST image xlink:href CDATA \"" + secret.toUtf8() + "\">]>\n" +
            MinimalSvg("<image width=\"10\" height=\"10\"/>",
                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" height=\"10\""));
    const QString out = m_dir.filePath("defaults-out.png");
    QFile::remove(out);
    // The rows hold the command and its options. The two paths go in after the command, which
    // gives "compare doc.svg out.png --threshold=100".
    arguments.insert(1, path);
    arguments.insert(2, out);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err, QString("svg-roundtrip: '%1' is refused: its DTD gives <image> at line 2 "
                                 "the default reference '%2', which is not followed\n")
                             .arg(path, secret));
    QVERIFY2(!QFileInfo::exists(out) || !Shows(QImage(out), Qt::red), qPrintable(out));
    // The refusal comes before any output is made, so there is no file at all.
    QVERIFY(!QFileInfo::exists(out));

    // The library's painting reads the default too, and opens no file
    // outside its resource folder.
    const Run library = run({"render", path, out});
    QVERIFY2(library.exitCode == 0, qPrintable(library.err));
    QVERIFY(!Shows(QImage(out), Qt::red));
}

void TestSvgRoundtrip::writesIntoDevicesAndLinks()
{
    const QString good = write("device-good.svg", MinimalSvg("<rect width=\"10\" height=\"10\"/>"));
    // As root a device node of our own, alike to /dev/null: a program that
    // wrongly replaces it does no harm to the system's.
    QString device = m_dir.filePath("null");
    QFile::remove(device);
    // Making a node needs root. An ordinary user cannot, and then uses the system's own device,
    // which that user has no right to replace.
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // Others cannot replace the system's /dev/null.
        QVERIFY2(::geteuid() != 0, "run as root, the test needs mknod to make a device node");
        device = "/dev/null";
    }
    QVERIFY(IsCharacterDevice(device));
    const QString toDevice = m_dir.filePath("to-null.png");
    const QString target = m_dir.filePath("target.png");
    const QString toFile = m_dir.filePath("to-file.png");
    const QString dangling = m_dir.filePath("dangling.png");
    // Clears links left by an earlier run, as making one fails when the name is taken.
    // QFile::remove takes away the link and not its target.
    for (const QString& link : {toDevice, toFile, dangling})
        QFile::remove(link);
    // Some old content that is no picture, to see below that it was replaced.
    write("target.png", "old");
    QVERIFY(QFile::link(device, toDevice));
    QVERIFY(QFile::link(target, toFile));
    // A link whose target lies in a folder that does not exist.
    QVERIFY(QFile::link(m_dir.filePath("missing/file.png"), dangling));

    // A program that writes a temporary file and renames it over the output would leave a regular
    // file in place of the device. So the device is checked after each run, given directly and
    // through a link.
    for (const QString& out : {device, toDevice}) {
        const Run result = run({"render", good, out});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(IsCharacterDevice(device), qPrintable(out));
    }
    QVERIFY(IsSymbolicLink(toDevice));
    QCOMPARE(run({"rewrite", good, toDevice}).exitCode, 0);
    QVERIFY(IsCharacterDevice(device));

    // Through a link to a regular file, the file is written, the link kept.
    QCOMPARE(run({"render", good, toFile}).exitCode, 0);
    QVERIFY(IsSymbolicLink(toFile));
    // The new picture has arrived in the target: "old" could not be read as an image of this size.
    QCOMPARE(QImage(target).size(), QSize(100, 50));

    const Run missing = run({"render", good, dangling});
    // Status 1 is for an output that cannot be written. The program must not make the absent
    // folder either, which is checked next.
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.startsWith("svg-roundtrip: cannot write '" + dangling +
                                    "': it is a symbolic link to a missing file"),
             qPrintable(missing.err));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("missing")));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    // /dev/stdout leads to the pipe of this process, again something to write into and not to
    // replace.
    process.start(SVG_ROUNDTRIP, {"render", good, "/dev/stdout"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(QImage::fromData(process.readAllStandardOutput(), "PNG").size(), QSize(100, 50));
}

void TestSvgRoundtrip::standardStreams_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("png");   // the image on standard output
    QTest::addColumn<QString>("err"); // all of standard error

    // The result line with a place for the renderer's name, to be filled in by the row that
    // expects it.
    const QString result = "0.00% of the pixels differ from %1 (threshold 2.00%)\n";
    QTest::newRow("render - -") << QStringList{"render", "-", "-"} << QSize(100, 50) << QString();
    QTest::newRow("render --dialect - -")
        << QStringList{"render", "--dialect", "-", "-"} << QSize(100, 50) << QString();
    // The document is 100 x 50, but an icon is a square of the size asked for.
    QTest::newRow("icon - - --size 32")
        << QStringList{"icon", "-", "-", "--size", "32"} << QSize(32, 32) << QString();
    // Without --size an icon has 64 x 64 pixels.
    QTest::newRow("icon - - --dialect")
        << QStringList{"icon", "-", "-", "--dialect"} << QSize(64, 64) << QString();
    // The image takes standard output, the result line standard error.
    QTest::newRow("compare - -") << QStringList{"compare", "-", "-"}
                                 << QSize(3 * 100 * 6, 50 * 6 + CaptionHeight)
                                 << result.arg("Qt's SVG renderer");
    // rsvg-convert is given the bytes, not a file named "-".
    QTest::newRow("compare - --reference rsvg")
        << QStringList{"compare", "-", "--reference", "rsvg"} << QSize() << QString();
}

// "-" is standard input where a file is read and standard output where one
// is written.
void TestSvgRoundtrip::standardStreams()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, png);
    QFETCH(QString, err);
    const QByteArray document = MinimalSvg("<rect width=\"10\" height=\"10\" fill=\"blue\"/>");
    const Run result = runWith(arguments, document);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.err, err);
    // QSize() is not valid and marks the row that writes no picture, where standard output carries
    // the result line instead.
    if (png.isValid()) {
        // Decodes the raw bytes. Any line of text mixed into standard output would spoil the PNG.
        const QImage image = QImage::fromData(result.outBytes, "PNG");
        QCOMPARE(image.size(), png);
        QVERIFY(Shows(image, Qt::blue));
    } else {
        QCOMPARE(result.out,
                 QString("0.00% of the pixels differ from rsvg-convert (threshold 2.00%)\n"));
    }
}

// An output that cannot be written fails with status 1 and one line, on
// standard output (flushed and checked) as in a file.
void TestSvgRoundtrip::lostOutput_data()
{
    const QString good = write("lost-good.svg", MinimalSvg("<rect width=\"10\" height=\"10\"/>"));
    QVERIFY(QDir(m_dir.path()).mkpath("lost-folder"));
    // Removed first, because QFile::copy does not overwrite.
    QFile::remove(m_dir.filePath("lost-folder/a.svg"));
    QVERIFY(QFile::copy(good, m_dir.filePath("lost-folder/a.svg")));

    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("outputFile");
    QTest::addColumn<QString>("message");

    // Writing to the device /dev/full fails with exactly this system error, which makes a full
    // disk easy to act out.
    const QString full = "cannot write to standard output: No space left on device";
    QTest::newRow("read color red")
        << QStringList{"read", "color", "red"} << QByteArray() << "/dev/full" << full;
    // Lines of standard input: the first lost line stops the command.
    QTest::newRow("read numbers") << QStringList{"read", "numbers"} << QByteArray("\"1\"\n\"2\"\n")
                                  << "/dev/full" << full;
    QTest::newRow("compare lost-good.svg")
        << QStringList{"compare", good} << QByteArray() << "/dev/full" << full;
    // The workers of a folder are stopped and joined.
    QTest::newRow("compare lost-folder --jobs 2")
        << QStringList{"compare", "lost-folder", "--jobs", "2"} << QByteArray() << "/dev/full"
        << full;
    QTest::newRow("render lost-good.svg -")
        << QStringList{"render", good, "-"} << QByteArray() << "/dev/full" << full;
    QTest::newRow("rewrite - -") << QStringList{"rewrite", "-", "-"}
                                 << MinimalSvg("<rect width=\"1\" height=\"1\"/>") << "/dev/full"
                                 << full;
    QTest::newRow("simplify - -") << QStringList{"simplify", "-", "-"}
                                  << MinimalSvg("<rect width=\"1\" height=\"1\"/>") << "/dev/full"
                                  << full;
    QTest::newRow("--help") << QStringList{"--help"} << QByteArray() << "/dev/full" << full;
    // Here the device is named as the output file and not as standard output, so the column stays
    // empty and the message names the path.
    QTest::newRow("render lost-good.svg /dev/full")
        << QStringList{"render", good, "/dev/full"} << QByteArray() << QString()
        << "cannot write '/dev/full': No space left on device";
    QTest::newRow("compare lost-good.svg /dev/full")
        << QStringList{"compare", good, "/dev/full"} << QByteArray() << QString()
        << "cannot write '/dev/full': No space left on device";
}

void TestSvgRoundtrip::lostOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, outputFile);
    QFETCH(QString, message);
    QVERIFY2(QFileInfo::exists("/dev/full"), "the test writes into /dev/full");
    const Run result = runWith(arguments, input, outputFile);
    // Takes the last line with its line break: after splitting at the breaks, the last two fields
    // are that line and the empty rest.
    QCOMPARE(result.exitCode, 1);
    // compare's result line, if printed before the image failed, stands before it.
    QCOMPARE(result.err.section('\n', -2), "svg-roundtrip: " + message + "\n");
}

void TestSvgRoundtrip::icon_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("library") << QStringList();
    QTest::newRow("--dialect") << QStringList{"--dialect"};
}

// N x N pixels, the 4:3 sample fitted into it keeping its aspect ratio and
// centred, on both paths.
void TestSvgRoundtrip::icon()
{
    QFETCH(QStringList, options);
    const QString png = m_dir.filePath("icon.png");
    const Run result = run(QStringList{"icon", SAMPLE_SVG, png, "--size", "48"} + options);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QImage icon(png);
    QCOMPARE(icon.size(), QSize(48, 48));
    QImage expected(icon.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    // The sample is 400 x 300. In a square of 48 it becomes 48 x 36, which leaves (48 - 36) / 2 =
    // 6 rows above and below.
    QSvgRenderer(QString(SAMPLE_SVG)).render(&painter, QRectF(0, 6, 48, 36));
    painter.end();
    // One percent of 48 x 48 is 23 pixels, enough for edges that are smoothed a little
    // differently.
    QVERIFY(ComparePixels(icon, expected, PixelTolerance).percent() <= 1);
    // The bands above and below are transparent.
    for (int x = 0; x < 48; ++x) {
        // Rows 2 and 45 lie well inside the free bands, which are rows 0 to 5 and 42 to 47.
        QCOMPARE(qAlpha(icon.pixel(x, 2)), 0);
        QCOMPARE(qAlpha(icon.pixel(x, 45)), 0);
    }
}

void TestSvgRoundtrip::iconFromNamedPlugin()
{
    // A copy of the plug-in in the working folder, named relative to it.
    const QString copy = m_dir.filePath("plugins/libqsvgicon.so");
    QVERIFY(QDir(m_dir.path()).mkpath("plugins"));
    // The copy is made once and kept, since copying onto an existing file would fail.
    QVERIFY(QFile::exists(copy) || QFile::copy(m_plugin, copy));
    const QString png = m_dir.filePath("named-plugin.png");
    // The path is relative to the child's working folder, which run sets to the temporary folder.
    const Run result = run({"icon", SAMPLE_SVG, png, "--plugin=plugins/libqsvgicon.so"});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(QImage(png).size(), QSize(64, 64));
}

void TestSvgRoundtrip::demo()
{
    const QString folder = m_dir.filePath("demo");
    QVERIFY(QDir().mkpath(folder));
    // Without any arguments the program runs its demonstration. It gets an empty folder of its
    // own, as it writes its results into the working folder.
    const Run result = run({}, folder);
    QVERIFY2(result.exitCode == 0, qPrintable(result.out + result.err));
    QCOMPARE(result.err, QString());
    const QString out = QDir(folder).absoluteFilePath("svg-roundtrip-out") + '/';
    for (const QString& name :
         QStringList{"sample.svg", "render.png", "rewrite.svg", "compare.png", "icon.png"}) {
        // The output names each file by its full path, so that a user can find it from anywhere.
        QVERIFY2(result.out.contains(out + name), qPrintable(name + " missing in " + result.out));
        QVERIFY2(QFileInfo(out + name).size() > 0, qPrintable(name));
    }
    // The percentage itself is left open, but the line must be there.
    QVERIFY(QRegularExpression("\\d+\\.\\d\\d% of the pixels differ from Qt's SVG renderer")
                .match(result.out)
                .hasMatch());
    QCOMPARE(QImage(out + "render.png").size(), QSize(400, 300));
    QCOMPARE(QImage(out + "compare.png").size(), QSize(1200, 300 + CaptionHeight));
    QCOMPARE(QImage(out + "icon.png").size(), QSize(64, 64));
    QFile sample(SAMPLE_SVG);
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QFile written(out + "sample.svg");
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The demo's copy of the sample must equal the bundled file byte for byte.
    QCOMPARE(written.readAll(), sample.readAll());
}

void TestSvgRoundtrip::deepNesting()
{
    // Qt's XML classes recurse per level: far deeper documents are refused
    // before they reach them.
    const QString deepest = write("nested.svg", NestedSvg(1000));
    // The deepest document still allowed goes through four commands; one level more is refused in
    // badInput. The output is overwritten each time and rewrite puts SVG text into it, so only the
    // status counts here.
    for (const QString& command : QStringList{"render", "rewrite", "compare", "icon"}) {
        const Run result = run({command, deepest, m_dir.filePath("nested.out.png")});
        QVERIFY2(result.exitCode == 0, qPrintable(command + ": " + result.err));
    }
    const QImage image = render(deepest);
    QVERIFY(!image.isNull());
    // The square lies inside 998 groups and must still be painted.
    QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 0));
}

void TestSvgRoundtrip::badInput_data()
{
    // The fixtures come first, because the rows name them by relative paths. The folder also
    // serves the expected names: messages quote a path as it was given.
    write("good.svg", MinimalSvg("<rect width=\"10\" height=\"10\"/>"));
    write("notxml.svg", "<svg><rect></svg>");
    write("empty.svg", "");
    write("toodeep.svg", NestedSvg(1001));
    write("deeper.svg", NestedSvg(200000));
    // Ten levels of entities, each ten of the one below: 10^10 characters.
    QByteArray entities = "<!ENTITY e0 \"lol\">";
    // Each entity consists of ten references to the one before: e1 is "&e0;" ten times. The text
    // of the document grows by a line a level while its expansion grows tenfold.
    for (int i = 1; i < 10; ++i)
        entities += QString("<!ENTITY e%1 \"%2\">")
                        .arg(i)
                        .arg(QString("&e%1;").arg(i - 1).repeated(10))
                        .toUtf8();
    write("entities.svg", "<!DOCTYPE svg [" + entities + "]>" + MinimalSvg("<text>&e9;</text>"));
    write("blowup.svg", EntityBlowup(false));
    write("blowup-attribute.svg", EntityBlowup(true));
    // One byte over the limit, and far over it.
    WriteSparse(m_dir.filePath("limit.svg"), 64 * 1024 * 1024 + 1);
    // Far too large to be read whole, yet it costs no room on the disk.
    WriteSparse(m_dir.filePath("gigabyte.svg"), 1100 * 1000 * 1000);
    // 100 references to one file of 700 kB in the folder: 93 MB once inlined.
    write("big.bin", QByteArray(700 * 1000, 'x'));
    write("many-images.svg",
          MinimalSvg(
              QByteArray("<image width=\"1\" height=\"1\" xlink:href=\"big.bin\"/>").repeated(100),
              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" height=\"10\""));
    // UTF-16 without a byte-order mark: neither the bounds nor the library
    // read the encoding.
    const QString utf16 =
        "<!DOCTYPE svg [<!ENTITY e \"x\">]>" + Text(MinimalSvg("<text>&e;</text>"));
    // The same kind of text as in matchesQtRenderer_data, but without the two leading bytes that
    // tell the encoding.
    write("utf16.svg", QByteArray(reinterpret_cast<const char*>(utf16.utf16()), 2 * utf16.size()));
    write("page.svg", "<html><body/></html>");
    // Well-formed and tiny as a file; the size it asks for is what must be refused.
    write("huge.svg", MinimalSvg("", "width=\"100000\" height=\"10\""));
    QDir(m_dir.path()).mkpath("folder.svg");

    write("wide.svg", MinimalSvg("", "width=\"5000\" height=\"10\""));

    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("usage");
    QTest::addColumn<int>("status");

    // A usage error is followed by a line that names the command's help; an
    // output that cannot be written has status 1, the rest 2.
    const auto row = [](const char* arguments, const char* message, bool usage, int status = 2) {
        QTest::newRow(arguments) << QString(arguments).split(' ') << QString(message) << usage
                                 << status;
    };
    row("render missing.svg out.png", "cannot read 'missing.svg': No such file or directory",
        false);
    row("render folder.svg out.png", "cannot read 'folder.svg': it is a directory", false);
    // Ends at the colon, since the parser's own words follow.
    row("rewrite notxml.svg out.svg", "'notxml.svg' is not XML: ", false);
    row("render empty.svg out.png", "'empty.svg' is refused: not well-formed XML: ", false);
    row("render entities.svg out.png",
        "'entities.svg' is refused: its entities expand to more than", false);
    row("render blowup.svg out.png", "'blowup.svg' is refused: its entities expand to more than",
        false);
    row("icon blowup.svg out.png", "'blowup.svg' is refused: its entities expand to more than",
        false);
    row("compare blowup-attribute.svg",
        "'blowup-attribute.svg' is refused: its entities expand to more than", false);
    row("rewrite blowup-attribute.svg out.svg",
        "'blowup-attribute.svg' is refused: its entities expand to more than", false);
    row("render limit.svg out.png", "'limit.svg' is refused: a document may have at most 64 MiB",
        false);
    row("compare gigabyte.svg", "'gigabyte.svg' is refused: a document may have at most 64 MiB",
        false);
    // An endless device has no size to look up, so the bound has to hold while reading.
    row("render /dev/zero out.png", "'/dev/zero' is refused: a document may have at most 64 MiB",
        false);
    row("icon /dev/urandom out.png",
        "'/dev/urandom' is refused: a document may have at most 64 MiB", false);
    row("render utf16.svg out.png", "'utf16.svg' is refused: its encoding is not read", false);
    row("rewrite utf16.svg out.svg", "'utf16.svg' is refused: its encoding is not read", false);
    // Through Qt's icon engine; the library's painting reads no image.
    row("icon many-images.svg out.png --dialect",
        "'many-images.svg' is refused: its images come to more than 64 MiB", false);
    row("render toodeep.svg out.png", "'toodeep.svg' nests elements more than 1000 deep", false);
    row("rewrite deeper.svg out.svg", "'deeper.svg' nests elements more than 1000 deep", false);
    row("icon deeper.svg out.png", "'deeper.svg' nests elements more than 1000 deep", false);
    row("compare page.svg", "'page.svg' is not an SVG document: its root element is <html>", false);
    row("render huge.svg out.png", "the canvas of 100000 x 10 pixels is out of range", false);
    // An output that cannot be written has status 1, while the unknown suffix in the next row is a
    // bad request and has 2.
    row("render good.svg /nonexistent/out.png", "cannot write '/nonexistent/out.png'", false, 1);
    row("render good.svg out.unknownformat",
        "cannot write 'out.unknownformat': no image format for the suffix '.unknownformat'", false);
    row("rewrite good.svg /nonexistent/out.svg", "cannot write '/nonexistent/out.svg'", false, 1);
    // Together with the next row this tries both ends: 0 and 1025 lie just outside the range of 1
    // to 1024.
    row("icon good.svg out.png --size 0", "the icon size must be a whole number from 1", true);
    row("icon good.svg out.png --size 1025", "the icon size must be a whole number from 1", true);
    row("icon good.svg out.png --plugin /nonexistent/libqsvgicon.so",
        "the SVG icon-engine plug-in '/nonexistent/libqsvgicon.so' does not exist", false);
    // A file that is no plug-in at all.
    row("icon good.svg out.png --plugin good.svg",
        "'good.svg' does not load as an SVG icon-engine plug-in", false);
    row("compare good.svg --threshold abc", "the threshold must be a percentage", true);
    // Qt converts "nan" to a number without an error, so asking whether the text is a number is
    // not enough.
    row("compare good.svg --threshold=nan", "the threshold must be a percentage", true);
    row("compare good.svg out.png --scale 0", "the scale must be a whole number from 1 to 16",
        true);
    row("compare good.svg out.png --scale 17", "the scale must be a whole number from 1 to 16",
        true);
    // 2 x 5000 = 10,000 pixels is beyond 8192. The scale alone and the document alone would both
    // be allowed.
    row("compare wide.svg out.png --scale 2",
        "at the scale 2 the panels of 5000 x 10 pixels would be larger than 8192 pixels a side",
        false);
    row("compare good.svg --reference=inkscape", "the reference must be qt or rsvg", true);
    // A switch that is given a value is refused instead of being taken as set.
    row("compare good.svg --dialect=yes", "the option --dialect takes no value", true);
    row("compare good.svg --against folder.svg",
        "--against compares two documents, and 'folder.svg' is a folder", true);
    row("compare good.svg --against good.svg --jobs 2", "the option --jobs is not for --against",
        true);
    row("compare good.svg --against good.svg --renderer inkscape",
        "the renderer must be library, qt or rsvg, not 'inkscape'", true);
    row("compare good.svg --against good.svg --reference inkscape",
        "the reference must be library, qt or rsvg, not 'inkscape'", true);
    row("compare good.svg --against good.svg --renderer qt --dialect",
        "the option --dialect is for the library's painting of both documents, not for "
        "--renderer qt",
        true);
    row("simplify good.svg out.svg --for browsers", "the reader must be qtsvg, not 'browsers'",
        true);
    // Standard input can be read once, so it cannot provide both documents.
    row("compare - --against -", "only one of the two documents can be standard input", true);
    row("simplify good.svg out.svg --precision 0",
        "the precision must be a whole number from 1 to 17, not '0'", true);
    row("simplify good.svg out.svg --precision 18",
        "the precision must be a whole number from 1 to 17, not '18'", true);
    row("simplify good.svg out.svg --jobs 2", "the option --jobs is for a folder", true);
    row("simplify good.svg", "wrong number of arguments for simplify", true);
    row("simplify good.svg /nonexistent/out.svg", "cannot write '/nonexistent/out.svg'", false, 1);
    row("simplify missing.svg out.svg", "cannot read 'missing.svg': No such file or directory",
        false);
    row("read", "wrong number of arguments for read", true);
    // The command is unknown, so the hint points to the program's general help.
    row("frobnicate good.svg", "unknown command 'frobnicate'", true);
    row("render good.svg out.png --fast", "unknown option '--fast' for render", true);
    row("compare good.svg --size 3", "unknown option '--size' for compare", true);
    row("render good.svg", "wrong number of arguments for render", true);
    row("compare good.svg a.png b.png", "wrong number of arguments for compare", true);
    row("compare good.svg --threshold", "the option --threshold needs a value", true);
    row("render good.svg out.png --width 0", "the width must be a whole number from 1 to 8192",
        true);
    // Three ways to set one size: the combination is refused rather than one being preferred
    // silently.
    row("render good.svg out.png --size 10 --height 5",
        "the option --size is not given with --width or --height", true);
    row("render good.svg out.png --dialect --size 10",
        "--width, --height and --size are for the library's painting, not for --dialect", true);
}

void TestSvgRoundtrip::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(bool, usage);
    QFETCH(int, status);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, status);
    // Nothing may reach standard output when a run fails, since a picture might be expected there.
    QCOMPARE(result.out, QString());
    const QStringList lines = result.err.split('\n');
    QVERIFY2(lines.first().startsWith("svg-roundtrip: " + message), qPrintable(result.err));
    if (usage) {
        // The hint repeats the command when it is a known one, as in "Try 'svg-roundtrip render
        // --help'.", and leaves it out otherwise.
        const QString command =
            QStringList{"render", "rewrite", "compare", "icon", "read", "simplify"}.contains(
                arguments[0])
                ? arguments[0] + ' '
                : QString();
        QCOMPARE(lines.value(1), "Try 'svg-roundtrip " + command + "--help'.");
        // Two lines, and the empty text after the last line break.
        QCOMPARE(lines.size(), 3);
    } else {
        QCOMPARE(lines.size(), 2); // one line and its end
    }
    // A failed run leaves no output behind, not even an empty file. This relies on no other test
    // writing these two names into the temporary folder.
    QVERIFY(!QFileInfo::exists(m_dir.filePath("out.png")));
    QVERIFY(!QFileInfo::exists(m_dir.filePath("out.svg")));
}

void TestSvgRoundtrip::pixelDifference()
{
    // 4 x 5 = 20 pixels, so each one is 5%.
    QImage first(4, 5, QImage::Format_ARGB32);
    first.fill(qRgba(10, 20, 30, 255));
    QImage second = first;
    QCOMPARE(ComparePixels(first, second, 0).differing, qint64(0));
    QCOMPARE(ComparePixels(first, second, 0).total, qint64(20));

    // One pixel is changed by 41 in blue and another by 40 in green. With a tolerance of 40 the
    // first counts alone, with 39 both do: a pixel differs when a channel is off by more than the
    // tolerance.
    second.setPixel(1, 2, qRgba(10, 20, 30 + 41, 255));
    second.setPixel(3, 4, qRgba(10, 20 + 40, 30, 255));
    QCOMPARE(ComparePixels(first, second, 40).differing, qint64(1));
    QCOMPARE(ComparePixels(first, second, 39).differing, qint64(2));
    QCOMPARE(ComparePixels(first, second, 40).percent(), 5.0);

    // Fully transparent pixels are equal whatever colour they carry.
    QImage clear(4, 5, QImage::Format_ARGB32);
    clear.fill(qRgba(255, 0, 0, 0));
    QImage otherClear = clear;
    otherClear.fill(qRgba(0, 0, 255, 0));
    QCOMPARE(ComparePixels(clear, otherClear, 0).differing, qint64(0));

    // The images have 20 and 16 pixels. When the sizes differ, every pixel of the larger one
    // counts as different.
    QCOMPARE(ComparePixels(first, first.copy(0, 0, 4, 4), 40).differing, qint64(20));

    const QImage panels = SvgRoundtrip::SideBySide(first, second, 40);
    QCOMPARE(panels.size(), QSize(12, 5));
    // The third panel starts at x = 2 x 4 = 8 and marks a differing pixel in red.
    QCOMPARE(panels.pixel(8 + 1, 2), qRgb(255, 0, 0));
    // This pixel is off by exactly the tolerance and is not marked, in agreement with the count
    // above.
    QVERIFY(panels.pixel(8 + 3, 4) != qRgb(255, 0, 0));
    // The first two panels show the images unchanged, in the order of the arguments.
    QCOMPARE(panels.pixel(1, 2), first.pixel(1, 2));
    QCOMPARE(panels.pixel(4 + 1, 2), second.pixel(1, 2));
}

// The library's resolved tree, its warnings on standard error.
void TestSvgRoundtrip::tree()
{
    const QString path = write("tree.svg", MinimalSvg("<switch><rect systemLanguage=\"de\" "
                                                      "width=\"1\" height=\"1\"/><rect "
                                                      "width=\"2\" height=\"2\"/></switch>"
                                                      "<foreignObject/>"));
    const Run english = run({"tree", path, "--language", "en"});
    QCOMPARE(english.exitCode, 0);
    // The first rectangle asks for German, so an English reader gets the next one, which has no
    // condition. Its size of 2 shows which one was chosen; the shape is listed as a path.
    QVERIFY2(english.out.contains("path d=\"M0 0 L2 0 L2 2 L0 2 L0 0\""), qPrintable(english.out));
    QCOMPARE(english.err,
             QString("svg-roundtrip: skipping unsupported element <foreignObject> at line 1\n"));
    const Run german = run({"tree", path, "--language", "de"});
    // For German the first rectangle fits, and a switch takes the first child that does.
    QVERIFY2(german.out.contains("path d=\"M0 0 L1 0 L1 1 L0 1 L0 0\""), qPrintable(german.out));
    const Run broken = run({"tree", write("broken.svg", "<svg")});
    // A tag that breaks off is refused on reading, with the status for bad input.
    QCOMPARE(broken.exitCode, 2);
    QVERIFY2(broken.err.contains("is refused: not well-formed XML"), qPrintable(broken.err));
}

void TestSvgRoundtrip::renderSizes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("size");
    // Where the drawing lies in the image, the rest transparent.
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("its own size") << QStringList() << QSize(100, 50) << QRect(0, 0, 100, 50);
    QTest::newRow("--width 200") << QStringList{"--width", "200"} << QSize(200, 100)
                                 << QRect(0, 0, 200, 100);
    // One side is enough: the other follows from the ratio, 25 x 100 / 50 = 50.
    QTest::newRow("--height 25") << QStringList{"--height", "25"} << QSize(50, 25)
                                 << QRect(0, 0, 50, 25);
    // Fitted and centred: 60 x 30 from 15 down.
    QTest::newRow("--width 60 --height 60")
        << QStringList{"--width", "60", "--height", "60"} << QSize(60, 60) << QRect(0, 15, 60, 30);
    // --size sets the longer side: 40 wide, and 20 high by the ratio of 2 to 1.
    QTest::newRow("--size 40") << QStringList{"--size", "40"} << QSize(40, 20)
                               << QRect(0, 0, 40, 20);
}

void TestSvgRoundtrip::renderSizes()
{
    QFETCH(QStringList, options);
    QFETCH(QSize, size);
    QFETCH(QRect, drawn);
    const QString path =
        write("sized.svg", MinimalSvg("<rect width=\"100\" height=\"50\" fill=\"red\"/>"));
    const QString png = m_dir.filePath("sized.png");
    // The file name is the same for each row, so the old picture has to go first.
    QFile::remove(png);
    const Run result = run(QStringList{"render", path, png} + options);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QImage image(png);
    QCOMPARE(image.size(), size);
    // Inside the drawing, away from its antialiased edges, and outside it.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Leaves one pixel on both sides of the drawing's edge unjudged, since smoothing may
            // give it any mixture. Further in the colour must be exact, further out the image must
            // be transparent.
            const QRect inner = drawn.adjusted(1, 1, -1, -1);
            if (inner.contains(x, y))
                QCOMPARE(image.pixel(x, y), qRgb(255, 0, 0));
            else if (!drawn.adjusted(-1, -1, 1, 1).contains(x, y))
                QCOMPARE(qAlpha(image.pixel(x, y)), 0);
        }
    }
}

// The library's options through the commands: the language decides a
// switch, folders that do not exist are refused.
void TestSvgRoundtrip::loadOptions()
{
    const QString path =
        write("language.svg", MinimalSvg("<switch><rect systemLanguage=\"de\" width=\"100\" "
                                         "height=\"50\" fill=\"lime\"/><rect width=\"100\" "
                                         "height=\"50\" fill=\"red\"/></switch>"));
    const QString png = m_dir.filePath("language.png");
    for (const QString& command : QStringList{"render", "icon"}) {
        QFile::remove(png);
        // The option is given twice and in both forms. The last one wins: with "fr" in force the
        // red rectangle would be chosen.
        const Run german = run({command, path, png, "--language", "fr", "--language=de"});
        QVERIFY2(german.exitCode == 0, qPrintable(german.err));
        // "lime" in SVG is the pure green that Qt::green stands for.
        QVERIFY2(Shows(QImage(png), Qt::green), qPrintable(command));
        QVERIFY(!Shows(QImage(png), Qt::red));
        QCOMPARE(run({command, path, png, "--language", "en"}).exitCode, 0);
        QVERIFY(Shows(QImage(png), Qt::red));
    }
    // The threshold of 100 makes the result independent of which child Qt's renderer picks; what
    // is tested is that compare takes the option.
    const Run compared = run({"compare", path, "--language", "de", "--threshold=100"});
    QVERIFY2(compared.exitCode == 0, qPrintable(compared.err));

    const Run fonts = run({"render", path, png, "--font-dir", m_dir.filePath("no-fonts")});
    // A folder that does not exist is an error, as leaving it out silently would lead to other
    // fonts without a word.
    QCOMPARE(fonts.exitCode, 2);
    QCOMPARE(
        fonts.err,
        QString("svg-roundtrip: the folder '%1' does not exist\n").arg(m_dir.filePath("no-fonts")));
    QCOMPARE(run({"compare", path, "--resources", m_dir.filePath("no-images")}).exitCode, 2);
    // The dialect's reading takes none of them.
    const Run dialect = run({"render", path, png, "--dialect", "--language", "de"});
    // An option that would have no effect is refused, so that nobody takes the picture for one
    // that respects it.
    QCOMPARE(dialect.exitCode, 2);
    QVERIFY2(dialect.err.startsWith("svg-roundtrip: the option --language is for the library's "
                                    "painting"),
             qPrintable(dialect.err));
}

// Written back by simplify, a document reads back to the same painting in
// the library, with no style sheet, use or class left to resolve.
void TestSvgRoundtrip::simplifyRendersAlike_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<double>("threshold"); // percent of the pixels
    const QStringList names = QDir(STRUCTURE_DIR).entryList({"*.svg"}, QDir::Files, QDir::Name);
    // Guards against a folder that is empty or wrongly set, which would leave out these rows
    // unnoticed.
    QVERIFY(names.size() >= 10);
    // A threshold of 0 allows no pixel beyond the tolerance: with its full digits the written
    // document must draw the same.
    for (const QString& name : names)
        QTest::newRow(qPrintable(name))
            << QDir(STRUCTURE_DIR).filePath(name) << QStringList() << 0.0;
    QTest::newRow("sample.svg") << QString(SAMPLE_SVG) << QStringList() << 0.0;
    // Numbers rounded to 6 digits still draw the sample to within the antialiasing.
    QTest::newRow("sample.svg --precision 6")
        << QString(SAMPLE_SVG) << QStringList{"--precision", "6"} << 0.1;
    QTest::newRow("sample.svg --for qtsvg")
        << QString(SAMPLE_SVG) << QStringList{"--for", "qtsvg"} << 0.0;
}

void TestSvgRoundtrip::simplifyRendersAlike()
{
    // Simplifies the document, looks for leftovers in the text and renders it before and after
    // with the same program. The row for Qt's renderer adds a second comparison.
    QFETCH(QString, path);
    QFETCH(QStringList, options);
    QFETCH(double, threshold);
    const QString written = m_dir.filePath("simplified-" + QFileInfo(path).fileName());
    const Run result = run(QStringList{"simplify", path, written} + options);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.out, QString());
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Looks at the raw text: none of these may remain, because styles and references have been
    // worked into the elements.
    for (const char* resolved : {"<style", "<use", "class=", "href"})
        QVERIFY2(!text.contains(resolved), text.constData());
    const QImage original = render(path);
    const QImage simplified = render(written);
    QVERIFY(!original.isNull() && !simplified.isNull());
    const double percent = ComparePixels(original, simplified, PixelTolerance).percent();
    QVERIFY2(percent <= threshold, qPrintable(QString("%1% differ").arg(percent)));
    // The rest is for the rows that write for a certain reader.
    if (!options.contains("--for"))
        return;
    // Written for QtSvg: Qt's renderer draws it as the library draws the original.
    const Run qt = run({"compare", written, "--against", path, "--renderer", "qt", "--reference",
                        "library", "--threshold", "0.5"});
    QVERIFY2(qt.exitCode == 0, qPrintable(qt.out + qt.err));
}

void TestSvgRoundtrip::simplifyRefuses_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("message");
    // A denormal view box: its placement's scale is infinite.
    QTest::newRow("infinite placement")
        << MinimalSvg("\n<rect width=\"1e-310\" height=\"1e-310\"/>",
                      "width=\"100\" height=\"100\" viewBox=\"0 0 1e-310 1e-310\"")
        << "'refuses.svg' is not written (unexpressible): a transform that is not finite (line "
           "1)";
    QTest::newRow("not XML") << QByteArray("<svg><rect></svg>")
                             << "'refuses.svg' is refused: not well-formed XML: ";
}

// A refused document: its reason on one line, exit status 2, no output.
void TestSvgRoundtrip::simplifyRefuses()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, message);
    const QString path = write("refuses.svg", document);
    const QString output = m_dir.filePath("refuses-out.svg");
    QFile::remove(output);
    // The input is named relative to the working folder, as messages quote the name as it was
    // given.
    const Run result = run({"simplify", "refuses.svg", output});
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.startsWith("svg-roundtrip: " + message), qPrintable(result.err));
    QCOMPARE(result.err.count('\n'), 1);
    QVERIFY(!QFileInfo::exists(output));
}

void TestSvgRoundtrip::simplifyStandardStreams()
{
    const QByteArray document =
        MinimalSvg("<style>rect { fill: blue }</style><rect width=\"10\" height=\"10\"/>");
    // Input and output both go through the standard streams; the document then must be the only
    // thing on standard output.
    const Run result = runWith({"simplify", "-", "-", "--precision", "3"}, document);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.err, QString());
    // The rule has become an attribute on the shape, "blue" the shorter #00f, and the rectangle a
    // path. H and V need one number where a line would need two.
    QCOMPARE(result.out, QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                                 "height=\"50\"><path d=\"M0 0H10V10H0z\" fill=\"#00f\"/></svg>"));
    const Run refused =
        runWith({"simplify", "-", "-"},
                MinimalSvg("<rect width=\"1e-310\" height=\"1e-310\"/>",
                           "width=\"9\" height=\"9\" viewBox=\"0 0 1e-310 1e-310\""));
    // Refused after reading but before writing, so standard output stays empty and a reader at the
    // other end gets no partial document.
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.out, QString());
    QCOMPARE(refused.err, QString("svg-roundtrip: '-' is not written (unexpressible): a "
                                  "transform that is not finite (line 1)\n"));
}

void TestSvgRoundtrip::simplifyFolder()
{
    const QString folder = m_dir.filePath("to-simplify");
    QVERIFY(QDir().mkpath(folder + "/sub"));
    QVERIFY(QFile::copy(QDir(STRUCTURE_DIR).filePath("use.svg"), folder + "/sub/use.svg"));
    // The numbers have needless decimals, so the written file differs from its source in size.
    const QByteArray square = MinimalSvg("<rect width=\"10.000\" height=\"10.000\"/>");
    write("to-simplify/a.svg", square);
    WriteSquare(folder + "/dot.png", Qt::red);
    // An element the reading leaves out, with a warning.
    write("to-simplify/image.svg", MinimalSvg("<image href=\"dot.png\" width=\"8\" "
                                              "height=\"8\"/><foreignObject/>"));
    // Breaks off inside the first tag: this file fails on loading, while infinite.svg loads and
    // fails on writing. The summary counts the two kinds apart.
    write("to-simplify/broken.svg", "<svg");
    // A value that SVG cannot express.
    write("to-simplify/infinite.svg",
          MinimalSvg("<rect width=\"1e-310\" height=\"1e-310\"/>",
                     "width=\"9\" height=\"9\" viewBox=\"0 0 1e-310 1e-310\""));
    write("to-simplify/notes.txt", "not SVG");

    const QString out = m_dir.filePath("simplified");
    // Two workers may finish in any order, yet the lines must come sorted.
    const Run result = run({"simplify", folder, out, "--jobs", "2"});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QStringList lines = result.out.split('\n');
    // The expected sizes are taken from the files themselves, so the test does not depend on how
    // many bytes the writer saves.
    const qint64 useBytes = QFileInfo(folder + "/sub/use.svg").size();
    const qint64 useAfter = QFileInfo(out + "/sub/use.svg").size();
    const qint64 aAfter = QFileInfo(out + "/a.svg").size();
    const qint64 imageBytes = QFileInfo(folder + "/image.svg").size();
    const qint64 imageAfter = QFileInfo(out + "/image.svg").size();
    // One line per file in order, then the summary.
    QCOMPARE(lines.value(0), QString("a.svg %1 -> %2 bytes").arg(square.size()).arg(aAfter));
    // A refused file has its line at its place in the order and does not stop the run, whose
    // status is still 0.
    QVERIFY2(lines.value(1).startsWith("refused broken.svg: '"), qPrintable(result.out));
    QCOMPARE(lines.value(2), QString("image.svg %1 -> %2 bytes").arg(imageBytes).arg(imageAfter));
    QVERIFY2(lines.value(3).startsWith("refused infinite.svg: '") &&
                 lines.value(3).endsWith(
                     "is not written (unexpressible): a transform that is not finite (line 1)"),
             qPrintable(result.out));
    QCOMPARE(lines.value(4), QString("sub/use.svg %1 -> %2 bytes").arg(useBytes).arg(useAfter));
    // Five SVG files, of which three were written: 60%. The text file and the picture are not
    // counted. The byte sums cover the written files alone, so the refused ones do not distort the
    // percentage.
    QCOMPARE(
        lines.mid(5),
        (QStringList{"files            5", "written          3 (60.00%)", "refused          2",
                     "  does not load:         1", "  unexpressible:         1",
                     QString("bytes            %1 before, %2 after (%3%), of the files "
                             "written")
                         .arg(square.size() + useBytes + imageBytes)
                         .arg(aAfter + useAfter + imageAfter)
                         .arg(QString::number(100.0 * double(aAfter + useAfter + imageAfter) /
                                                  double(square.size() + useBytes + imageBytes),
                                              'f', 2)),
                     ""}));
    // The reading's warnings are summed as compare sums them.
    QCOMPARE(result.err, QString("svg-roundtrip: <foreignObject>: once in 1 file\n"));
    // A refused file leaves nothing in the output folder, and files of other kinds are not copied.
    QVERIFY(!QFileInfo::exists(out + "/infinite.svg"));
    QVERIFY(!QFileInfo::exists(out + "/notes.txt"));
    // Checks that the file from the subfolder was written to the same place and still draws alike.
    const double percent =
        ComparePixels(render(folder + "/sub/use.svg"), render(out + "/sub/use.svg"), PixelTolerance)
            .percent();
    QCOMPARE(percent, 0.0);

    // The same folder spelled with a slash at the end. Comparing the two texts would not notice
    // it, and the sources would be overwritten.
    const Run same = run({"simplify", folder, folder + "/"});
    QCOMPARE(same.exitCode, 2);
    QVERIFY2(same.err.startsWith("svg-roundtrip: the output folder is the input folder"),
             qPrintable(same.err));
}

void TestSvgRoundtrip::compareAgainst_data()
{
    // Written under fixed names, which the test itself uses; the rows add nothing but the options
    // and the expected words.
    write("against-a.svg", MinimalSvg("<rect width=\"10\" height=\"10\" fill=\"blue\"/>"));
    // The same drawing written otherwise (its path as the dialect writes one).
    write("against-b.svg", MinimalSvg("<path d=\"M0,0 L10,0 L10,10 L0,10 Z\" fill=\"blue\"/>",
                                      "width=\"100\" height=\"50\" viewBox=\"0 0 100 50\""));
    // Moved: 200 of its 5,000 pixels differ at each place, 400 in all.
    write("against-c.svg", MinimalSvg("<rect x=\"20\" width=\"10\" height=\"10\" fill=\"blue\"/>"));
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("painted");
    QTest::newRow("library") << QStringList() << ", both painted by the library";
    QTest::newRow("--dialect") << QStringList{"--dialect"}
                               << ", both painted by the library's dialect";
    QTest::newRow("--renderer qt")
        << QStringList{"--renderer", "qt"} << ", both painted by Qt's SVG renderer";
    QTest::newRow("--renderer rsvg")
        << QStringList{"--renderer", "rsvg"} << ", both painted by rsvg-convert";
    // The reference paints the second document and is named first in the line, right after that
    // document's name.
    QTest::newRow("--renderer qt --reference rsvg")
        << QStringList{"--renderer", "qt", "--reference", "rsvg"}
        << " painted by rsvg-convert, painted by Qt's SVG renderer";
    // Naming the default as the reference must not change the wording.
    QTest::newRow("--reference library")
        << QStringList{"--reference", "library"} << ", both painted by the library";
}

// Two documents painted by one renderer, or each by its own.
void TestSvgRoundtrip::compareAgainst()
{
    QFETCH(QStringList, options);
    QFETCH(QString, painted);
    // Built in the order of the printed line: the share, the second document, who painted, and the
    // threshold.
    const QString line = "%1 of the pixels differ from %2" + painted + " (threshold %3)\n";
    // The threshold 0 accepts no differing pixel at all, so the two ways of writing the square
    // must be painted alike by each renderer.
    const Run same = run(
        QStringList{"compare", "against-a.svg", "--against", "against-b.svg", "--threshold", "0"} +
        options);
    QVERIFY2(same.exitCode == 0, qPrintable(same.out + same.err));
    QCOMPARE(same.out, line.arg("0.00%", "against-b.svg", "0.00%"));
    const QString diff = m_dir.filePath("against.png");
    const Run moved = run(QStringList{"compare", "against-a.svg", "--against", "against-c.svg",
                                      diff, "--scale", "1"} +
                          options);
    QCOMPARE(moved.exitCode, 1);
    // The square of 10 x 10 is gone from one place and appears at another: 100 + 100 of 5,000
    // pixels make 4%, above the default of 2%.
    QCOMPARE(moved.out, line.arg("4.00%", "against-c.svg", "2.00%"));
    QCOMPARE(moved.err, QString());
    const QImage image(diff);
    QCOMPARE(image.size(), QSize(3 * 100, 50 + CaptionHeight));
    // The first panel shows the first document, so its blue square must be there.
    QVERIFY(Shows(image.copy(0, CaptionHeight, 100, 50), Qt::blue));
}

namespace {

// Walks the tree from the node down and stops at the first text node. The children are held in a
// local list for as long as the iterators point into it.
bool HasTextNode(const COMSvgRead::DocumentNode& node)
{
    if (node.kind() == COMSvgRead::DocumentNode::Kind::Text)
        return true;
    const QVector<COMSvgRead::DocumentNode> children = node.children();
    return std::any_of(children.cbegin(), children.cend(), HasTextNode);
}

// Whether the library's loader lays out text for the document: the general
// path that MayHoldText foretells.
bool LoadsText(const QByteArray& bytes)
{
    // A document that fails to load counts as one without text, so the scan is then free to answer
    // either way.
    const COMSvgRead::Document document = COMSvgRead::Document::fromData(bytes);
    return document.status() == COMSvgRead::Document::Status::Ok && HasTextNode(document.root());
}

// Two large letters, so that enough pixels are painted to tell them from an empty picture.
const QByteArray TextSvg = MinimalSvg("<text x=\"5\" y=\"40\" font-size=\"40\">Wg</text>");

// Packs a document into an image reference. In base64 its tags cannot be seen as plain text, so
// the scan has to deal with the reference itself.
QByteArray DataUri(const QByteArray& svg)
{
    return "data:image/svg+xml;base64," + svg.toBase64();
}

} // namespace

void TestSvgRoundtrip::textScan_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("mayHoldText");
    QTest::newRow("shapes") << MinimalSvg(
                                   "<g><rect width=\"1\" height=\"1\"/><path d=\"M0 0\"/></g>")
                            << false;
    // Words in attributes, comments and character data are no elements.
    QTest::newRow("text-anchor and words")
        << MinimalSvg("<path style=\"text-anchor:middle\" d=\"M0 0\"/><title>text</title>"
                      "<desc>&lt;text&gt;</desc>")
        << false;
    QTest::newRow("text") << TextSvg << true;
    QTest::newRow("svg:text")
        << QByteArray("<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"10\" "
                      "height=\"10\"><svg:text y=\"9\">a</svg:text></svg:svg>")
        << true;
    // The element is spelled out in the DTD and merely referred to in the body.
    QTest::newRow("entity") << "<!DOCTYPE svg [<!ENTITY t \"<text y='9'>a</text>\">]>" +
                                   MinimalSvg("&t;")
                            << true;
    QTest::newRow("SVG image with text")
        << MinimalSvg("<image width=\"10\" height=\"10\" href=\"" + DataUri(TextSvg) + "\"/>")
        << true;
    // The start of an SVG tag in UTF-16, where every second byte is zero. The scan answers that
    // there may be text, the answer that keeps the full start-up.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0s\0v\0g\0") << true;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + TextSvg << true;
    // Not a document at all: in doubt the answer is yes.
    QTest::newRow("not markup") << QByteArray("text") << true;
}

void TestSvgRoundtrip::textScan()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, mayHoldText);
    // Both answers are checked here. The line after it compares with the loader in one direction,
    // since the scan may say yes too often but not no when there is text.
    QCOMPARE(SvgRoundtrip::MayHoldText(document), mayHoldText);
    if (LoadsText(document))
        QVERIFY(SvgRoundtrip::MayHoldText(document));
}

// The scan against the loader: no document that the loader lays text out
// for is told to hold none, and documents of shapes only are told so.
void TestSvgRoundtrip::textScanOverGeneratedDocuments()
{
    // The loop below knows entries 1 and 2 by their numbers, as the opening and the closing group
    // tag, so new pieces belong at the end. Some look like text and are none, such as the comment,
    // the CDATA section and the element of another namespace.
    const QByteArray pieces[] = {
        "<rect width=\"3\" height=\"3\" style=\"text-align:start\"/>",
        "<g transform=\"translate(1 1)\">",
        "</g>",
        "<!-- <text>a</text> -->",
        "<path d=\"M0 0 L5 5\" stroke=\"black\"/>",
        "<text y=\"9\">a<tspan>b</tspan></text>",
        "<svg:text xmlns:svg=\"http://www.w3.org/2000/svg\" y=\"9\">a</svg:text>",
        "<x:text xmlns:x=\"urn:other\">a</x:text>",
        "<image width=\"5\" height=\"5\" href=\"" + DataUri(TextSvg) + "\"/>",
        "<use href=\"#t\"/>",
        "<defs><text id=\"t\" y=\"9\">c</text></defs>",
        "&amp;",
        "&t;",
        "<![CDATA[<text>]]>",
    };
    const int count = int(sizeof pieces / sizeof pieces[0]);
    // A fixed seed makes the same 400 documents in each run, so a failure can be repeated.
    QRandomGenerator random(24);
    int withText = 0;
    int toldWithout = 0;
    for (int i = 0; i < 400; ++i) {
        QByteArray body;
        int open = 0;
        // bounded(1, 8) leaves out the upper end: one to seven pieces.
        for (int n = random.bounded(1, 8); n > 0; --n) {
            const int piece = random.bounded(count);
            // Skips a closing tag when no group is open, which would make the document ill-formed.
            if (piece == 2 && open == 0)
                continue;
            // Keeps count of the open groups; the rest are closed after the loop.
            open += piece == 1 ? 1 : piece == 2 ? -1 : 0;
            body += pieces[piece];
        }
        body += QByteArray("</g>").repeated(open);
        // About one document in four declares the entity. In the others its reference is taken out
        // below, as an undeclared one would not be well-formed.
        const bool entity = random.bounded(4) == 0;
        const QByteArray document =
            (entity ? QByteArray("<!DOCTYPE svg [<!ENTITY t \"<text y='9'>e</text>\">]>")
                    : QByteArray()) +
            MinimalSvg(entity ? body : QByteArray(body).replace("&t;", ""));
        const bool text = LoadsText(document);
        const bool told = SvgRoundtrip::MayHoldText(document);
        // Fails just for the harmful mistake: the loader finds text and the scan denied it. The
        // document is printed, so it can be tried alone.
        QVERIFY2(told || !text, document.constData());
        withText += text ? 1 : 0;
        toldWithout += told ? 0 : 1;
    }
    // Both kinds were generated.
    QVERIFY2(withText > 20 && toldWithout > 20,
             qPrintable(QString("%1 with text, %2 told without").arg(withText).arg(toldWithout)));
}

// The forms in which textScan expects a yes, now with the same two letters, painted for real.
void TestSvgRoundtrip::rendersTextInEveryForm_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("text") << TextSvg;
    QTest::newRow("svg:text") << QByteArray(
        "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"100\" "
        "height=\"50\"><svg:text x=\"5\" y=\"40\" font-size=\"40\">Wg"
        "</svg:text></svg:svg>");
    QTest::newRow("entity") << "<!DOCTYPE svg [<!ENTITY t \"<text x='5' y='40' "
                               "font-size='40'>Wg</text>\">]>" +
                                   MinimalSvg("&t;");
    QTest::newRow("SVG image with text")
        << MinimalSvg("<image width=\"100\" height=\"50\" href=\"" + DataUri(TextSvg) + "\"/>");
}

// Text needs the GUI application that render and icon start only for
// documents that may hold it: each form paints its glyphs.
void TestSvgRoundtrip::rendersTextInEveryForm()
{
    QFETCH(QByteArray, document);
    const QString path = write("text.svg", document);
    // The two commands decide by the scan how to start. A wrong no would show as a failure or as a
    // picture without letters.
    for (const QString& command : {QString("render"), QString("icon")}) {
        const QString png = m_dir.filePath("text.png");
        // The picture of the other command must not be taken for this one's.
        QFile::remove(png);
        const Run result = run({command, path, png});
        QVERIFY2(result.exitCode == 0, qPrintable(command + ": " + result.err));
        const QImage image(png);
        QVERIFY(!image.isNull());
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        // The letters alone put something on the transparent ground, so more than 50 painted
        // pixels mean glyphs and not a few stray dots.
        QVERIFY2(painted > 50, qPrintable(QString("%1: %2 pixels").arg(command).arg(painted)));
    }
}

// Unlike the other test programs this one needs a GUI application: it loads documents with text in
// its own process, which needs Qt's fonts.
QTEST_MAIN(TestSvgRoundtrip)
#include "tst_svgroundtrip.moc"
