// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// svg-roundtrip: renders, rewrites and compares SVG documents through the
// library's attribute conversions, and makes icons through its icon loader.
#include "comparison.h"
#include "document.h"
#include "readcommand.h"
#include "references.h"
#include "render.h"
#include "rewrite.h"
#include "scene.h"
#include "survey.h"

#include <basic_tools_shared/gui/guisvgiconloader.h>

#include <QCommandLineParser>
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
constexpr int MaximumJobs = 64;
const char DemoFolder[] = "svg-roundtrip-out";
const char SampleResource[] = ":/svg-roundtrip/sample.svg";

const char Usage[] =
    "usage:\n"
    "  svg-roundtrip\n"
    "      render, rewrite, compare and make an icon of the bundled sample,\n"
    "      into the folder svg-roundtrip-out of the current directory\n"
    "  svg-roundtrip render IN.svg OUT.png [--dialect]\n"
    "      paint the document through the library's conformant readers\n"
    "  svg-roundtrip rewrite IN.svg OUT.svg\n"
    "      write the document back through the library's dialect writers\n"
    "  svg-roundtrip compare IN.svg [DIFF.png] [--threshold PERCENT] [--reference qt|rsvg]\n"
    "      compare the painting with a reference renderer and write both and their\n"
    "      differences side by side; exit status 1 when more than PERCENT\n"
    "      (default 2) of the pixels differ\n"
    "  svg-roundtrip compare FOLDER [HISTOGRAM.png] [--min-share PERCENT] ...\n"
    "      compare every SVG file under the folder and summarise; exit status 1 when\n"
    "      fewer than PERCENT (default 0) of the files are at most at the threshold\n"
    "  svg-roundtrip icon IN.svg OUT.png [--size N] [--dialect] [--plugin PATH]\n"
    "      an icon of N x N pixels (default 64); --dialect or --plugin: through Qt's\n"
    "      SVG icon-engine plug-in, as the library's icon loader makes it\n"
    "  svg-roundtrip read KIND [TEXT] [OPTIONS]\n"
    "      print the conformant reading of TEXT as JSON (read --help for more)\n"
    "  svg-roundtrip COMMAND --help, svg-roundtrip --version\n"
    "Exit status: 0 done, 1 compare above its threshold, 2 bad input.\n";

// A command line that does not fit: the message is followed by the usage.
struct UsageError
{
    QString message;
};

struct Option
{
    QString name;
    QString description;
    QString valueName; // empty for a switch
};

struct Arguments
{
    QStringList positional;
    QMap<QString, QString> options; // a switch maps to an empty value
    bool help = false;
};

// The command's arguments through QCommandLineParser; --help and --version
// of the command are answered here (help then holds true).
Arguments Parse(const QString& command, const QStringList& arguments, const QString& syntax,
                const QString& description, const QList<Option>& known, int minimum, int maximum)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption version("version", "Show the program's version.");
    parser.addOption(help);
    parser.addOption(version);
    for (const Option& option : known) {
        parser.addOption(
            option.valueName.isEmpty()
                ? QCommandLineOption(option.name, option.description)
                : QCommandLineOption(option.name, option.description, option.valueName));
    }
    if (!parser.parse(QStringList{"svg-roundtrip"} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            throw UsageError{QString("unknown option '%1%2' for %3")
                                 .arg(name.size() == 1 ? "-" : "--", name, command)};
        }
        for (const Option& option : known) {
            if (parser.errorText().contains("'" + option.name + "'") ||
                parser.errorText().contains("'--" + option.name + "'"))
                throw UsageError{QString("the option --%1 needs a value").arg(option.name)};
        }
        throw UsageError{parser.errorText()};
    }
    Arguments parsed;
    if (parser.isSet(help)) {
        // Qt's first line names the program by its path and knows no commands.
        const QString text = parser.helpText();
        std::fputs(
            qPrintable(QString("Usage: svg-roundtrip %1 [options] %2\n").arg(command, syntax) +
                       text.mid(text.indexOf('\n') + 1)),
            stdout);
        parsed.help = true;
        return parsed;
    }
    if (parser.isSet(version)) {
        std::fputs("svg-roundtrip " SVG_ROUNDTRIP_VERSION "\n", stdout);
        parsed.help = true;
        return parsed;
    }
    parsed.positional = parser.positionalArguments();
    for (const Option& option : known) {
        if (parser.isSet(option.name))
            parsed.options.insert(option.name, parser.value(option.name));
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

double PercentOption(const Arguments& arguments, const QString& name, double fallback,
                     const char* what)
{
    if (!arguments.options.contains(name))
        return fallback;
    bool ok = false;
    const QString text = arguments.options.value(name);
    const double value = text.toDouble(&ok);
    // Written so that "nan" fails too.
    if (!ok || !(value >= 0 && value <= 100))
        throw Failure{
            QString("the %1 must be a percentage from 0 to 100, not '%2'").arg(what, text)};
    return value;
}

int IntegerOption(const Arguments& arguments, const QString& name, int fallback, int maximum,
                  const char* what)
{
    if (!arguments.options.contains(name))
        return fallback;
    bool ok = false;
    const QString text = arguments.options.value(name);
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > maximum)
        throw Failure{QString("the %1 must be a whole number from 1 to %2, not '%3'")
                          .arg(what)
                          .arg(maximum)
                          .arg(text)};
    return value;
}

const Option DialectOption{"dialect",
                           "Read the document with the library's dialect readers (for "
                           "documents the library wrote), not the conformant ones.",
                           QString()};

ComparisonOptions ComparisonOptionsOf(const Arguments& parsed)
{
    ComparisonOptions options;
    options.threshold = PercentOption(parsed, "threshold", DefaultThreshold, "threshold");
    const QString reference = parsed.options.value("reference", "qt");
    if (reference != "qt" && reference != "rsvg")
        throw Failure{QString("the reference must be qt or rsvg, not '%1'").arg(reference)};
    options.reference = reference == "qt" ? Reference::Qt : Reference::Rsvg;
    const QString candidate = parsed.options.value("renderer", "library");
    if (candidate != "library" && candidate != "qt")
        throw Failure{QString("the renderer must be library or qt, not '%1'").arg(candidate)};
    options.candidate = candidate == "qt"                    ? Candidate::Qt
                        : parsed.options.contains("dialect") ? Candidate::Dialect
                                                             : Candidate::Library;
    return options;
}

QString ReferenceName(Reference reference)
{
    return reference == Reference::Qt ? "Qt's SVG renderer" : "rsvg-convert";
}

QString DifferenceText(const PixelDifference& difference)
{
    return QString("%1 of the pixels differ").arg(Percent(difference.percent()));
}

void WarnAll(const QStringList& warnings)
{
    for (const QString& warning : warnings)
        Warn(warning);
}

int Render(const QStringList& arguments)
{
    const Arguments parsed =
        Parse("render", arguments, "IN.svg OUT.png",
              "Paint the document through the library's conformant readers and the cascade.",
              {DialectOption}, 2, 2);
    if (parsed.help)
        return 0;
    const QDomDocument document = LoadDocument(parsed.positional[0]);
    const Candidate candidate =
        parsed.options.contains("dialect") ? Candidate::Dialect : Candidate::Library;
    QStringList warnings;
    const QImage image =
        PaintCandidate(candidate, parsed.positional[0], QByteArray(), document,
                       CanvasFor(candidate, document.documentElement()), &warnings);
    WarnAll(warnings);
    SaveImage(image, parsed.positional[1]);
    return 0;
}

int Rewrite(const QStringList& arguments)
{
    const Arguments parsed =
        Parse("rewrite", arguments, "IN.svg OUT.svg",
              "Write the document back through the library's dialect writers.", {}, 2, 2);
    if (parsed.help)
        return 0;
    const QByteArray bytes = ReadFile(parsed.positional[0]);
    QDomDocument document = ParseDocument(bytes, parsed.positional[0]);
    WriteFile(parsed.positional[1], RewriteDocument(document, bytes));
    return 0;
}

int Compare(const QStringList& arguments)
{
    const Arguments parsed = Parse(
        "compare", arguments, "IN.svg|FOLDER [DIFF.png|HISTOGRAM.png]",
        "Compare the library's painting of a document with a reference renderer, or of every "
        "SVG file under a folder.",
        {{"threshold", "Percent of the pixels that may differ (default 2).", "PERCENT"},
         {"reference", "The reference renderer: qt (default) or rsvg (rsvg-convert).", "NAME"},
         {"renderer", "What is compared with it: library (default) or qt.", "NAME"},
         DialectOption,
         {"min-share",
          "For a folder: exit status 1 when fewer than PERCENT of the files are at most at "
          "the threshold (default 0).",
          "PERCENT"},
         {"jobs", "For a folder: files compared at once (default 1).", "N"}},
        1, 2);
    if (parsed.help)
        return 0;
    const ComparisonOptions options = ComparisonOptionsOf(parsed);
    const QString path = parsed.positional[0];
    if (QFileInfo(path).isDir()) {
        FolderOptions folder;
        folder.comparison = options;
        folder.minimumShare = PercentOption(parsed, "min-share", 0, "minimum share");
        folder.histogram = parsed.positional.value(1);
        folder.jobs = IntegerOption(parsed, "jobs", 1, MaximumJobs, "number of jobs");
        return CompareFolder(path, folder);
    }
    const FileComparison comparison = CompareFile(path, options);
    WarnAll(comparison.warnings);
    if (parsed.positional.size() == 2)
        SaveImage(SideBySide(comparison.candidate, comparison.reference, PixelTolerance),
                  parsed.positional[1]);
    Print(QString("%1 from %2 (threshold %3)")
              .arg(DifferenceText(comparison.difference), ReferenceName(options.reference),
                   Percent(options.threshold)));
    return comparison.difference.percent() <= options.threshold ? 0 : 1;
}

// The library's painting of the document scaled into a square of the size,
// keeping its aspect ratio as the icon engine does.
QImage PaintIcon(const QDomDocument& document, int size, QStringList* warnings)
{
    Canvas canvas = ConformantCanvas(document.documentElement());
    const QSizeF fitted = QSizeF(canvas.size).scaled(size, size, Qt::KeepAspectRatio);
    const QSize pixels(std::max(1, qRound(fitted.width())), std::max(1, qRound(fitted.height())));
    const QTransform scale = QTransform::fromScale(double(pixels.width()) / canvas.size.width(),
                                                   double(pixels.height()) / canvas.size.height());
    canvas.viewTransform *= scale;
    canvas.viewTarget = scale.mapRect(canvas.viewTarget);
    canvas.size = pixels;
    return PaintDocument(document, canvas, warnings);
}

int Icon(const QStringList& arguments)
{
    const Arguments parsed =
        Parse("icon", arguments, "IN.svg OUT.png",
              "An icon of the document, through the library's conformant painting or through Qt's "
              "SVG icon-engine plug-in as the library's icon loader makes it.",
              {{"size", "The icon's side in pixels (default 64).", "N"},
               {"dialect", "Through Qt's SVG icon-engine plug-in, as the library's icon loader.",
                QString()},
               {"plugin",
                "The icon-engine plug-in (implies --dialect; default: under Qt's plug-in "
                "folder).",
                "PATH"}},
              2, 2);
    if (parsed.help)
        return 0;
    const int size = IntegerOption(parsed, "size", DefaultIconSize, MaximumIconSize, "icon size");
    const QByteArray bytes = ReadFile(parsed.positional[0]);
    const QDomDocument document = ParseDocument(bytes, parsed.positional[0]);
    if (parsed.options.contains("dialect") || parsed.options.contains("plugin")) {
        const QString plugin = parsed.options.value("plugin", DefaultPluginPath());
        SaveImage(MakeIcon(ConfineReferences(document, bytes, parsed.positional[0]), size, plugin),
                  parsed.positional[1]);
        return 0;
    }
    QStringList warnings;
    const QImage icon = PaintIcon(document, size, &warnings);
    WarnAll(warnings);
    SaveImage(icon, parsed.positional[1]);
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
    const FileComparison comparison = CompareFile(samplePath, ComparisonOptions());
    WarnAll(comparison.warnings);
    SaveImage(comparison.candidate, renderPath);

    // The rewrite is the dialect's round trip: compared with the dialect's painting.
    QDomDocument document = ParseDocument(bytes, samplePath);
    const QByteArray confined = ConfineReferences(document, bytes, samplePath);
    const QImage dialect = RenderDocument(document, CanvasOf(document.documentElement()));
    const QByteArray rewritten = RewriteDocument(document, bytes);
    WriteFile(rewritePath, rewritten);
    const QDomDocument reread = ParseDocument(rewritten, rewritePath);
    const PixelDifference rewriteDifference = ComparePixels(
        dialect, RenderDocument(reread, CanvasOf(reread.documentElement())), PixelTolerance);

    SaveImage(SideBySide(comparison.candidate, comparison.reference, PixelTolerance), comparePath);
    const QImage icon = MakeIcon(confined, DefaultIconSize, DefaultPluginPath());
    SaveImage(icon, iconPath);

    Print(QString("sample   %1").arg(Shown(samplePath)));
    Print(QString("render   %1 (%2 x %3 pixels)")
              .arg(Shown(renderPath))
              .arg(comparison.candidate.width())
              .arg(comparison.candidate.height()));
    Print(QString("rewrite  %1 (rendered again, %2 from the dialect's render)")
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
    // Every command answers --version alone, the read command's parser too.
    if (command == "--version" || rest == QStringList{"--version"}) {
        std::fputs("svg-roundtrip " SVG_ROUNDTRIP_VERSION "\n", stdout);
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
