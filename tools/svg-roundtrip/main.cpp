// svg-roundtrip: renders, rewrites and compares SVG documents through the
// library's attribute conversions, and makes icons through its icon loader.
#include "comparison.h"
#include "document.h"
#include "readcommand.h"
#include "references.h"
#include "render.h"
#include "rewrite.h"

#include <basic_tools_shared/gui/guisvgiconloader.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMap>
#include <QPixmap>

#include <cstdio>

namespace {

using namespace SvgRoundtrip;

// Percent of the pixels that may differ from Qt's renderer.
constexpr double DefaultThreshold = 2;
constexpr int DefaultIconSize = 64;
constexpr int MaximumIconSize = 1024;
const char DemoFolder[] = "svg-roundtrip-out";
const char SampleResource[] = ":/svg-roundtrip/sample.svg";

const char Usage[] = "usage:\n"
                     "  svg-roundtrip\n"
                     "      render, rewrite, compare and make an icon of the bundled sample,\n"
                     "      into the folder svg-roundtrip-out of the current directory\n"
                     "  svg-roundtrip render IN.svg OUT.png\n"
                     "      paint the document through the library's readers\n"
                     "  svg-roundtrip rewrite IN.svg OUT.svg\n"
                     "      write the document back through the library's writers\n"
                     "  svg-roundtrip compare IN.svg [DIFF.png] [--threshold PERCENT]\n"
                     "      compare the painting with Qt's SVG renderer and write both and their\n"
                     "      differences side by side; exit status 1 when more than PERCENT\n"
                     "      (default 2) of the pixels differ\n"
                     "  svg-roundtrip icon IN.svg OUT.png [--size N] [--plugin PATH]\n"
                     "      an icon of N x N pixels (default 64) through Qt's SVG icon-engine\n"
                     "      plug-in, found under Qt's plug-in folder unless PATH names it\n"
                     "  svg-roundtrip read KIND [TEXT] [OPTIONS]\n"
                     "      print the conformant reading of TEXT as JSON (read --help for more)\n"
                     "Exit status: 0 done, 1 compare above its threshold, 2 bad input.\n";

// A command line that does not fit: the message is followed by the usage.
struct UsageError
{
    QString message;
};

struct Arguments
{
    QStringList positional;
    QMap<QString, QString> options;
};

Arguments Parse(const QString& command, const QStringList& arguments,
                const QStringList& knownOptions, int minimum, int maximum)
{
    Arguments parsed;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith('-') || argument == "-") {
            parsed.positional << argument;
            continue;
        }
        const int equals = argument.indexOf('=');
        const QString name = argument.left(equals);
        if (!knownOptions.contains(name))
            throw UsageError{QString("unknown option '%1' for %2").arg(name, command)};
        if (equals >= 0)
            parsed.options.insert(name, argument.mid(equals + 1));
        else if (i + 1 < arguments.size())
            parsed.options.insert(name, arguments[++i]);
        else
            throw UsageError{QString("the option %1 needs a value").arg(name)};
    }
    if (parsed.positional.size() < minimum || parsed.positional.size() > maximum)
        throw UsageError{QString("wrong number of arguments for %1").arg(command)};
    return parsed;
}

void Print(const QString& line)
{
    std::fputs(qPrintable(line + '\n'), stdout);
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString Percent(double value)
{
    return QString::number(value, 'f', 2) + '%';
}

QString DefaultPluginPath()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
#else
    const QString plugins = QLibraryInfo::location(QLibraryInfo::PluginsPath);
#endif
#if defined(Q_OS_WIN)
    return plugins + "/iconengines/qsvgicon.dll";
#elif defined(Q_OS_MACOS)
    return plugins + "/iconengines/libqsvgicon.dylib";
#else
    return plugins + "/iconengines/libqsvgicon.so";
#endif
}

QImage MakeIcon(const QByteArray& svg, int size, const QString& plugin)
{
    if (!QFileInfo(plugin).isFile())
        throw Failure{QString("the SVG icon-engine plug-in '%1' does not exist (install Qt's "
                              "SVG module, libqt%2svg%2, or name the plug-in with --plugin)")
                          .arg(plugin)
                          .arg(QT_VERSION_MAJOR)};
    GUISvgIconLoader& loader = GUISvgIconLoader::getInstance();
    // Qt looks a relative plug-in name up in its library paths, not here.
    loader.loadSvgIconEnginePlugin(QFileInfo(plugin).absoluteFilePath());
    const QIcon icon = loader.iconFromString(QString::fromUtf8(svg));
    if (icon.isNull())
        throw Failure{QString("'%1' does not load as an SVG icon-engine plug-in").arg(plugin)};
    const QPixmap pixmap = icon.pixmap(QSize(size, size));
    if (pixmap.isNull())
        throw Failure{QString("the icon engine of '%1' painted nothing").arg(plugin)};
    return pixmap.toImage();
}

double ThresholdOption(const Arguments& arguments)
{
    if (!arguments.options.contains("--threshold"))
        return DefaultThreshold;
    bool ok = false;
    const QString text = arguments.options.value("--threshold");
    const double threshold = text.toDouble(&ok);
    // Written so that "nan" fails too.
    if (!ok || !(threshold >= 0 && threshold <= 100))
        throw Failure{
            QString("the threshold must be a percentage from 0 to 100, not '%1'").arg(text)};
    return threshold;
}

int SizeOption(const Arguments& arguments)
{
    if (!arguments.options.contains("--size"))
        return DefaultIconSize;
    bool ok = false;
    const QString text = arguments.options.value("--size");
    const int size = text.toInt(&ok);
    if (!ok || size < 1 || size > MaximumIconSize)
        throw Failure{QString("the icon size must be a whole number from 1 to %1, not '%2'")
                          .arg(MaximumIconSize)
                          .arg(text)};
    return size;
}

struct Comparison
{
    QImage library;
    QImage qt;
    PixelDifference difference;
};

Comparison CompareWithQt(const QByteArray& bytes, const QDomDocument& document, const QString& path)
{
    const Canvas canvas = CanvasOf(document.documentElement());
    Comparison comparison{RenderDocument(document, canvas), QImage(), PixelDifference()};
    comparison.qt = RenderWithQt(ConfineReferences(document, bytes, path), canvas, path);
    comparison.difference = ComparePixels(comparison.library, comparison.qt, PixelTolerance);
    return comparison;
}

QString DifferenceText(const PixelDifference& difference)
{
    return QString("%1 of the pixels differ").arg(Percent(difference.percent()));
}

int Render(const QStringList& arguments)
{
    const Arguments parsed = Parse("render", arguments, {}, 2, 2);
    const QDomDocument document = LoadDocument(parsed.positional[0]);
    SaveImage(RenderDocument(document, CanvasOf(document.documentElement())), parsed.positional[1]);
    return 0;
}

int Rewrite(const QStringList& arguments)
{
    const Arguments parsed = Parse("rewrite", arguments, {}, 2, 2);
    QDomDocument document = LoadDocument(parsed.positional[0]);
    WriteFile(parsed.positional[1], RewriteDocument(document));
    return 0;
}

int Compare(const QStringList& arguments)
{
    const Arguments parsed = Parse("compare", arguments, {"--threshold"}, 1, 2);
    const double threshold = ThresholdOption(parsed);
    const QString path = parsed.positional[0];
    const QByteArray bytes = ReadFile(path);
    const Comparison comparison = CompareWithQt(bytes, ParseDocument(bytes, path), path);
    if (parsed.positional.size() == 2)
        SaveImage(SideBySide(comparison.library, comparison.qt, PixelTolerance),
                  parsed.positional[1]);
    Print(QString("%1 from Qt's SVG renderer (threshold %2)")
              .arg(DifferenceText(comparison.difference), Percent(threshold)));
    return comparison.difference.percent() <= threshold ? 0 : 1;
}

int Icon(const QStringList& arguments)
{
    const Arguments parsed = Parse("icon", arguments, {"--size", "--plugin"}, 2, 2);
    const int size = SizeOption(parsed);
    const QString plugin = parsed.options.value("--plugin", DefaultPluginPath());
    const QString path = parsed.positional[0];
    const QByteArray bytes = ReadFile(path);
    const QByteArray confined = ConfineReferences(ParseDocument(bytes, path), bytes, path);
    SaveImage(MakeIcon(confined, size, plugin), parsed.positional[1]);
    return 0;
}

// Every command on the bundled sample.
int Demo()
{
    const QDir folder(QDir::current().absoluteFilePath(DemoFolder));
    if (!folder.mkpath("."))
        throw Failure{QString("cannot create the folder '%1'").arg(Shown(folder.path()))};
    QFile resource(SampleResource);
    if (!resource.open(QIODevice::ReadOnly))
        throw Failure{"the bundled sample is missing from the program"};
    const QByteArray bytes = resource.readAll();

    const QString samplePath = folder.filePath("sample.svg");
    const QString renderPath = folder.filePath("render.png");
    const QString rewritePath = folder.filePath("rewrite.svg");
    const QString comparePath = folder.filePath("compare.png");
    const QString iconPath = folder.filePath("icon.png");

    WriteFile(samplePath, bytes);
    QDomDocument document = ParseDocument(bytes, samplePath);
    const QByteArray confined = ConfineReferences(document, bytes, samplePath);
    const Comparison comparison = CompareWithQt(bytes, document, samplePath);
    SaveImage(comparison.library, renderPath);

    const QByteArray rewritten = RewriteDocument(document);
    WriteFile(rewritePath, rewritten);
    const QDomDocument reread = ParseDocument(rewritten, rewritePath);
    const PixelDifference rewriteDifference =
        ComparePixels(comparison.library,
                      RenderDocument(reread, CanvasOf(reread.documentElement())), PixelTolerance);

    SaveImage(SideBySide(comparison.library, comparison.qt, PixelTolerance), comparePath);
    const QImage icon = MakeIcon(confined, DefaultIconSize, DefaultPluginPath());
    SaveImage(icon, iconPath);

    Print(QString("sample   %1").arg(Shown(samplePath)));
    Print(QString("render   %1 (%2 x %3 pixels)")
              .arg(Shown(renderPath))
              .arg(comparison.library.width())
              .arg(comparison.library.height()));
    Print(QString("rewrite  %1 (rendered again, %2 from the render)")
              .arg(Shown(rewritePath), DifferenceText(rewriteDifference)));
    Print(QString("compare  %1 (library | Qt's SVG renderer | differences in red)")
              .arg(Shown(comparePath)));
    Print(QString("         %1 from Qt's SVG renderer (threshold %2)")
              .arg(DifferenceText(comparison.difference), Percent(DefaultThreshold)));
    Print(QString("icon     %1 (%2 x %3 pixels)")
              .arg(Shown(iconPath))
              .arg(icon.width())
              .arg(icon.height()));
    return comparison.difference.percent() <= DefaultThreshold ? 0 : 1;
}

int Run(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return Demo();
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == "-h" || command == "--help" || command == "help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    using Command = int (*)(const QStringList&);
    static const QMap<QString, Command> commands{{"render", Render},
                                                 {"rewrite", Rewrite},
                                                 {"compare", Compare},
                                                 {"icon", Icon},
                                                 {"read", ReadCommand}};
    const Command run = commands.value(command, nullptr);
    if (run == nullptr)
        throw UsageError{QString("unknown command '%1'").arg(command)};
    return run(rest);
}

QtMessageHandler PreviousMessageHandler = nullptr;

// Qt notes on standard error that the runtime folder is not set, which is
// usual for a headless root shell; the program uses no such folder, and the
// note would stand before its own one-line messages.
void QuietStartup(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    PreviousMessageHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    // QPainter on images needs a GUI application; a headless machine has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Qt would take options of its own, such as -plugin, from a full command line.
    int qtArgumentCount = 1;
    PreviousMessageHandler = qInstallMessageHandler(QuietStartup);
    QGuiApplication application(qtArgumentCount, argv);
    qInstallMessageHandler(PreviousMessageHandler);
    try {
        return Run(arguments);
    } catch (const UsageError& error) {
        Warn(error.message);
        std::fputs(Usage, stderr);
    } catch (const Failure& failure) {
        Warn(failure.message);
    }
    return 2;
}
