// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// svg-roundtrip: renders, rewrites and compares SVG documents through the
// library's attribute conversions, and makes icons through its icon loader.
#include "comparison.h"
#include "document.h"
#include "library.h"
#include "readcommand.h"
#include "references.h"
#include "render.h"
#include "rewrite.h"
#include "simplify.h"
#include "survey.h"
#include "textscan.h"

#include <basic_tools_shared/gui/guisvgiconloader.h>
#include <basic_tools_shared/svg/document/svgdocument.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

using namespace SvgRoundtrip;

// Percent of the pixels that may differ from Qt's renderer.
constexpr double DefaultThreshold = 2;
// Used when icon has no --size, and for the demo's icon. The help text of --size repeats the
// number, so both change together.
constexpr int DefaultIconSize = 64;
// The upper bound for icon's --size, repeated in its help text.
constexpr int MaximumIconSize = 1024;
// The upper bound for compare's --jobs.
constexpr int MaximumJobs = 64;
// As CanvasPixels allows.
constexpr int MaximumImageSide = 8192;
// Taken relative to the current directory. The text of Usage names the same folder.
const char DemoFolder[] = "svg-roundtrip-out";
// A path in Qt's resource system, so the sample is compiled into the program and Demo needs no
// installed file.
const char SampleResource[] = ":/svg-roundtrip/sample.svg";

// The program's help, its paragraphs wrapped (Wrapped); the commands' own
// come from their parsers.
const char Usage[] =
    "Usage: svg-roundtrip [COMMAND [OPTIONS] ARGUMENTS]\n"
    "Paint, rewrite and compare SVG documents through the basic_tools_shared library, make "
    "icons through its icon loader and print its readings of attribute values. Without a "
    "command, render, rewrite, compare and icon run on the bundled sample, into the folder "
    "svg-roundtrip-out of the current directory.\n";

// Kept apart from Usage because Run puts the list of commands between the two.
const char UsageOptions[] =
    "Options:\n"
    "  -h, --help  Show this help.\n"
    "  --version   Show the program's version.\n"
    "\n"
    "A file name '-' stands for standard input where a file is read, and for standard output "
    "where one is written. 'svg-roundtrip COMMAND --help' shows a command's options and "
    "arguments.\n";

// The man page has a section of its own for them.
const char UsageExitStatus[] =
    "\n"
    "Exit status: 0 when done; 1 when compare finds more differing pixels than its threshold "
    "(for a folder: fewer files at most at the threshold than --min-share), or when an output "
    "cannot be written; 2 for a usage error, input that does not read, or a document that "
    "simplify's writer refuses.\n";

// Which application object a command starts. Render and icon start theirs
// once they have read the document: a GUI application only for one that may
// hold text, whose layout needs the font database; painting paths and
// images into a QImage needs none, and the GUI's start (the platform
// plug-in, fontconfig's whole configuration read for QPainter's default
// font) costs more than painting a small icon.
enum class Application { Core, Gui };

// Qt keeps a reference to the count for as long as the application object lives, so it cannot be a
// local variable. The value 1 lets Qt see the program's name alone.
int QtArgumentCount = 1;
// Set by main before any StartApplication call, which hands it to Qt.
char** ProgramArguments = nullptr;

// Declared ahead because Render and Icon call it before its definition.
void StartApplication(Application kind);

// Absolute, so that a printed line can be followed from any folder.
QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Takes a value that is already in percent: 1.5 gives "1.50%". The text is rounded while the exit
// status is not, so 2.004 prints as "2.00%" and still exceeds a threshold of 2.
QString Percent(double value)
{
    return QString::number(value, 'f', 2) + '%';
}

// Builds the path by the platform's naming of plug-in files without checking that it exists;
// MakeIcon does that for this path and for one from --plugin alike.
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

// Needs a GUI application, since it makes a QPixmap. The file is checked first so that a missing
// plug-in gets advice on installing it; the two later checks tell a plug-in that yields no icon
// from one that yields an icon but no pixels. The result can be smaller than the square, which the
// callers mend with CentredInSquare.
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

// Shared by render and compare. Icon declares an option of the same name with its own text,
// because there it selects Qt's icon engine.
const Option DialectOption{"dialect",
                           "Read the document with the library's dialect readers (for "
                           "documents the library wrote) instead of the conformant ones.",
                           QString()};

// Shared by the parsers of render, rewrite, compare, icon and tree, so that their help describes
// the input alike.
const Positional InputDocument{"IN.svg", "The document ('-': standard input)."};

// The dialect's reading and Qt's icon engine take none of the library's options.
void RefuseLoadOptionsWith(const Arguments& parsed, const QString& path)
{
    // Going through LoadOptionList means that an option added there is refused here too. The path
    // argument is not a file but the words that end the message, such as "--dialect".
    for (const Option& option : LoadOptionList) {
        if (parsed.options.contains(option.name))
            throw UsageError{QString("the option --%1 is for the library's painting, not for %2")
                                 .arg(option.name, path)};
    }
}

// For compare without --against. Names are checked here, before any document is read, and anything
// unknown is a UsageError rather than a fall back to the default.
ComparisonOptions ComparisonOptionsOf(const Arguments& parsed)
{
    ComparisonOptions options;
    options.load = LoadOptionsOf(parsed);
    options.threshold = PercentOption(parsed, "threshold", DefaultThreshold, "threshold");
    const QString reference = parsed.options.value("reference", "qt");
    // Only qt and rsvg will do here; "library" as a reference has a meaning with --against alone.
    if (reference != "qt" && reference != "rsvg")
        throw UsageError{QString("the reference must be qt or rsvg, not '%1'").arg(reference)};
    options.reference = reference == "qt" ? Reference::Qt : Reference::Rsvg;
    const QString candidate = parsed.options.value("renderer", "library");
    if (candidate != "library" && candidate != "qt")
        throw UsageError{QString("the renderer must be library or qt, not '%1'").arg(candidate)};
    options.candidate = candidate == "qt"                    ? Candidate::Qt
                        : parsed.options.contains("dialect") ? Candidate::Dialect
                                                             : Candidate::Library;
    // Refused instead of ignored, so that nobody takes a --font-dir to have had an effect on the
    // dialect's painting.
    if (options.candidate == Candidate::Dialect)
        RefuseLoadOptionsWith(parsed, "--dialect");
    return options;
}

// Everything but Qt is named rsvg-convert, so a further reference would need a branch of its own
// here.
QString ReferenceName(Reference reference)
{
    return reference == Reference::Qt ? "Qt's SVG renderer" : "rsvg-convert";
}

// A fragment without a full stop: the callers go on with "from" and what was compared.
QString DifferenceText(const PixelDifference& difference)
{
    return QString("%1 of the pixels differ").arg(Percent(difference.percent()));
}

// The commands call this before they save an image, so the warnings appear even when the saving
// fails.
void WarnAll(const QStringList& warnings)
{
    for (const QString& warning : warnings)
        Warn(warning);
}

QString CandidateName(Candidate candidate)
{
    // Without a default case a compiler can point out an enumerator that is not handled. The Qt
    // case leaves the switch so that the function ends in a return on every path.
    switch (candidate) {
    case Candidate::Library:
        return "library";
    case Candidate::Dialect:
        return "library, dialect";
    case Candidate::Qt:
        break;
    }
    return "Qt's SVG renderer";
}

// DIFF.png: the two paintings and their differences, captioned, at the scale
// (0: the default for the size).
QImage DifferenceImage(const FileComparison& comparison, const PanelCaptions& captions, int scale)
{
    // The larger of the widths and the larger of the heights: 64 x 48 and 48 x 64 give 64 x 64,
    // which holds either painting.
    const QSize size = comparison.candidate.size().expandedTo(comparison.reference.size());
    // 0 is what IntegerOption returns when --scale was not given.
    if (scale == 0)
        scale = DefaultScale(size);
    // Multiplied in 64 bits so that a large scale and side cannot overflow an int, and checked
    // before the panels are made.
    if (qint64(scale) * std::max(size.width(), size.height()) > MaximumPanelSide)
        throw Failure{QString("at the scale %1 the panels of %2 x %3 pixels would be larger than "
                              "%4 pixels a side")
                          .arg(scale)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(MaximumPanelSide)};
    // The candidate comes first here and in the captions; swapping one without the other would
    // label the panels wrongly.
    return LabelledSideBySide(comparison.candidate, comparison.reference, PixelTolerance, scale,
                              captions);
}

PanelCaptions CaptionsOf(const FileComparison& comparison, const QString& first,
                         const QString& second)
{
    // The captions stand in the order of the panels: candidate, reference, differences.
    return {first, second,
            QString("differences in red: %1").arg(Percent(comparison.difference.percent()))};
}

// For a comparison of one document by two renderers, where the renderers' names tell the panels
// apart; with --against the file names do so.
PanelCaptions CaptionsOf(const FileComparison& comparison, const ComparisonOptions& options)
{
    return CaptionsOf(comparison, CandidateName(options.candidate),
                      ReferenceName(options.reference));
}

// compare IN.svg --against OTHER.svg: both painted by --renderer.
int CompareAgainst(const Arguments& parsed)
{
    // These options only have a meaning for a folder, so they are refused rather than silently
    // dropped.
    for (const char* option : {"min-share", "jobs"}) {
        if (parsed.options.contains(option))
            throw UsageError{QString("the option --%1 is not for --against, which compares two "
                                     "documents")
                                 .arg(option)};
    }
    const QString first = parsed.positional[0];
    const QString second = parsed.options.value("against");
    for (const QString& path : {first, second}) {
        // "-" means standard input even when a folder of that name exists, so it is let through.
        if (QFileInfo(path).isDir() && !IsStandardStream(path))
            throw UsageError{
                QString("--against compares two documents, and '%1' is a folder").arg(path)};
    }
    // Standard input can be read only once, so the second document would find nothing left.
    if (IsStandardStream(first) && IsStandardStream(second))
        throw UsageError{"only one of the two documents can be standard input"};
    // Reads a renderer's name for both --renderer and --reference. The option's name goes into the
    // error message, and the wording for the result line is returned through shown.
    const auto rendererOf = [](const QString& name, const char* option, QString* shown) {
        if (name == "qt") {
            *shown = ReferenceName(Reference::Qt);
            return Renderer::Qt;
        }
        if (name == "rsvg") {
            *shown = ReferenceName(Reference::Rsvg);
            return Renderer::Rsvg;
        }
        if (name != "library")
            throw UsageError{QString("the %1 must be library, qt or rsvg, not '%2'")
                                 .arg(QLatin1String(option), name)};
        *shown = "the library";
        return Renderer::Library;
    };
    const QString name = parsed.options.value("renderer", "library");
    QString rendererName;
    Renderer renderer = rendererOf(name, "renderer", &rendererName);
    // The dialect is no name that --renderer accepts: it replaces the library's reading after the
    // names are checked. It stands for both documents, which is why a --reference beside it is
    // refused.
    if (parsed.options.contains("dialect")) {
        if (renderer != Renderer::Library || parsed.options.contains("reference"))
            throw UsageError{"the option --dialect is for the library's painting of both "
                             "documents, not for --renderer " +
                             name + " or --reference"};
        RefuseLoadOptionsWith(parsed, "--dialect");
        renderer = Renderer::Dialect;
        rendererName = "the library's dialect";
    }
    // OTHER.svg painted by another renderer: a rewritten file against its
    // original as a reference paints it.
    QString referenceName = rendererName;
    // Without --reference the second document is painted as the first is. This has to come after
    // the dialect has replaced the renderer, or only the first document would be read with it.
    const Renderer reference =
        parsed.options.contains("reference")
            ? rendererOf(parsed.options.value("reference"), "reference", &referenceName)
            : renderer;
    const double threshold = PercentOption(parsed, "threshold", DefaultThreshold, "threshold");
    // 0 stands for no --scale; DifferenceImage then chooses one from the size of the paintings.
    const int requestedScale = IntegerOption(parsed, "scale", 0, MaximumScale, "scale");
    const FileComparison comparison =
        CompareDocuments(first, second, renderer, reference, LoadOptionsOf(parsed));
    WarnAll(comparison.warnings);
    // DIFF.png is optional; without it only the result line and the exit status are given.
    if (parsed.positional.size() == 2)
        SaveImage(DifferenceImage(comparison,
                                  CaptionsOf(comparison, QFileInfo(first).fileName(),
                                             QFileInfo(second).fileName()),
                                  requestedScale),
                  parsed.positional[1]);
    // The names are compared, not the options, so a --reference that repeats the renderer also
    // gets the shorter line.
    if (referenceName == rendererName)
        Print(QString("%1 from %2, both painted by %3 (threshold %4)")
                  .arg(DifferenceText(comparison.difference), second, rendererName,
                       Percent(threshold)));
    else
        Print(QString("%1 from %2 painted by %3, painted by %4 (threshold %5)")
                  .arg(DifferenceText(comparison.difference), second, referenceName, rendererName,
                       Percent(threshold)));
    // A difference of exactly the threshold still passes.
    return comparison.difference.percent() <= threshold ? 0 : 1;
}

// The image size that render's --width, --height and --size ask for, the
// document's size fitted into it (aspect ratio kept); its own size without
// them.
Canvas RenderCanvas(const COMSvgRead::Document& document, const Arguments& parsed)
{
    // Presence is asked separately because a missing option reads as 0 below, which is no size to
    // paint at.
    const bool hasWidth = parsed.options.contains("width");
    const bool hasHeight = parsed.options.contains("height");
    const QSizeF size = document.size();
    if (parsed.options.contains("size")) {
        const int side = IntegerOption(parsed, "size", 0, MaximumImageSide, "size");
        // Fitted into a square, the longer side takes the size asked for: 400 x 300 at 64 gives 64
        // x 48.
        const QSizeF fitted = size.scaled(side, side, Qt::KeepAspectRatio);
        // Rounding may take a thin side to 0, which CanvasPixels refuses. For 1000 x 2 at 64 the
        // height is 0.128, rounds to 0 and is raised to 1.
        return FittedLibraryCanvas(document, QSize(std::max(1, qRound(fitted.width())),
                                                   std::max(1, qRound(fitted.height()))));
    }
    if (!hasWidth && !hasHeight)
        return LibraryCanvas(document);
    // Both are read before the choice, so each option that was given is checked; one that was not
    // stays 0 and goes unused.
    const int width = IntegerOption(parsed, "width", 0, MaximumImageSide, "width");
    const int height = IntegerOption(parsed, "height", 0, MaximumImageSide, "height");
    // With both sides given the image has exactly that size, and the document is centred in it
    // with transparent margins.
    if (hasWidth && hasHeight)
        return FittedLibraryCanvas(document, QSize(width, height));
    // The other side follows from the aspect ratio.
    if (hasWidth)
        return FittedLibraryCanvas(
            document, QSize(width, std::max(1, qRound(width * size.height() / size.width()))));
    // 400 x 300 at a height of 150 gives a width of 150 * 400 / 300 = 200. MaximumImageSide holds
    // only for the side given; the one worked out here is checked by CanvasPixels.
    return FittedLibraryCanvas(
        document, QSize(std::max(1, qRound(height * size.width() / size.height())), height));
}

// Has two ways through. With --dialect the DOM is loaded and painted by RenderDocument at the
// document's own size; otherwise the library loads the bytes, RenderCanvas settles the size and
// PaintLibrary paints. The application is started here in either case, as main leaves it to this
// command.
int Render(const QStringList& arguments)
{
    const Arguments parsed =
        Parse("render", arguments, "IN.svg OUT.png",
              "Paint the document through the library's document layer, at its own size or fitted "
              "into the size given, its aspect ratio kept (centred when --width and --height both "
              "are given).",
              QList<Option>{{"width", "The image's width in pixels.", "W"},
                            {"height", "The image's height in pixels.", "H"},
                            {"size", "The image's longer side in pixels.", "N"},
                            DialectOption} +
                  LoadOptionList,
              2, 2,
              {{InputDocument,
                {"OUT.png", "The image, in the format of its suffix (PNG without one; '-': PNG "
                            "on standard output)."}}});
    if (parsed.help)
        return 0;
    const QString path = parsed.positional[0];
    // Gathered here because the dialect's branch has no canvas that follows a size.
    const bool sized = parsed.options.contains("width") || parsed.options.contains("height") ||
                       parsed.options.contains("size");
    // --size already settles both sides, so together with either of the others it would be
    // ambiguous.
    if (parsed.options.contains("size") &&
        (parsed.options.contains("width") || parsed.options.contains("height")))
        throw UsageError{"the option --size is not given with --width or --height"};
    if (parsed.options.contains("dialect")) {
        RefuseLoadOptionsWith(parsed, "--dialect");
        if (sized)
            throw UsageError{"--width, --height and --size are for the library's painting, not "
                             "for --dialect"};
        // This branch does not look for text first; it takes the GUI application in any case.
        StartApplication(Application::Gui);
        const QDomDocument document = LoadDocument(path);
        SaveImage(RenderDocument(document, CanvasOf(document.documentElement())),
                  parsed.positional[1]);
        return 0;
    }
    // The options are checked before the input is read, so a wrong folder is reported without
    // waiting for standard input.
    const LoadOptions options = LoadOptionsOf(parsed);
    const QByteArray bytes = ReadFile(path);
    // The kind must be right before the document is loaded: StartApplication does nothing once an
    // application exists, so a core one cannot be exchanged for a GUI one later.
    StartApplication(MayHoldText(bytes) ? Application::Gui : Application::Core);
    const COMSvgRead::Document document = LoadLibraryDocument(bytes, path, options);
    // Comes before the warnings, so a size that is refused ends the command with that one message.
    const Canvas canvas = RenderCanvas(document, parsed);
    WarnAll(WarningsOf(document));
    SaveLastImage(PaintLibrary(document, canvas, path), parsed.positional[1]);
    return 0;
}

int Rewrite(const QStringList& arguments)
{
    const Arguments parsed = Parse(
        "rewrite", arguments, "IN.svg OUT.svg",
        "Write the document back through the library's dialect writers. Path data, "
        "points and transforms that the dialect reads otherwise than SVG does are kept "
        "as they are, with one warning per attribute name.",
        {}, 2, 2, {{InputDocument, {"OUT.svg", "The document written ('-': standard output)."}}});
    if (parsed.help)
        return 0;
    // Read once and used twice, for the DOM and for RewriteDocument: a second read of standard
    // input would give nothing.
    const QByteArray bytes = ReadFile(parsed.positional[0]);
    QDomDocument document = ParseDocument(bytes, parsed.positional[0]);
    // The whole text is made before WriteFile is entered, so a Failure while rewriting leaves an
    // existing output as it was.
    WriteFile(parsed.positional[1], RewriteDocument(document, bytes));
    return 0;
}

// Chooses among three comparisons: two documents with --against, the files of a folder, or one
// document. All of them return the exit status, 0 or 1, while wrong options and unreadable input
// leave by exception.
int Compare(const QStringList& arguments)
{
    const Arguments parsed = Parse(
        "compare", arguments, "IN.svg|FOLDER [DIFF.png|HISTOGRAM.png]",
        "Compare the library's painting of a document, or of every SVG file under a folder, "
        "with a reference renderer, and print the share of the pixels that differ; with "
        "--against, compare two documents, both painted by the renderer. The exit status is 1 "
        "when more than the threshold differ.",
        QList<Option>{
            {"threshold", "Percent of the pixels that may differ (default 2).", "PERCENT"},
            {"reference",
             "The reference renderer: qt (default) or rsvg (rsvg-convert); with --against, "
             "what paints OTHER.svg: library, qt or rsvg (default: --renderer).",
             "NAME"},
            {"renderer",
             "What is compared with it: library (default) or qt; with --against, what paints "
             "both documents: library (default), qt or rsvg.",
             "NAME"},
            {"against",
             "Compare IN.svg with this document ('-': standard input), each painted at its own "
             "size: IN.svg by --renderer, OTHER.svg by --reference.",
             "OTHER.svg"},
            DialectOption,
            {"scale",
             "For a document: draw each pixel of DIFF.png as N x N pixels (default: the least N "
             "that makes the panels 256 pixels tall, at most 16).",
             "N"},
            {"min-share",
             "For a folder: the exit status is 1 when fewer than PERCENT of the files are at "
             "most at the threshold (default 0).",
             "PERCENT"},
            {"jobs", "For a folder: the number of files compared at once (default 1).", "N"}} +
            LoadOptionList,
        1, 2,
        {{InputDocument,
          {"FOLDER", "A folder: its SVG files and those of its subfolders are compared."},
          {"DIFF.png",
           "For a document: the library's painting, the reference's and the differing pixels "
           "(with --against: the paintings of IN.svg and OTHER.svg), side by side and "
           "captioned ('-': PNG on standard output; the result line then goes to standard "
           "error)."},
          {"HISTOGRAM.png",
           "For a folder: the number of files per range of differing pixels ('-' as for "
           "DIFF.png)."}}});
    if (parsed.help)
        return 0;
    // The image takes standard output; the lines of results must not mix with it.
    if (IsStandardStream(parsed.positional.value(1)))
        SendResultsToStandardError();
    // Has to come before ComparisonOptionsOf, which would refuse names that are valid with
    // --against, such as --renderer rsvg or --reference library.
    if (parsed.options.contains("against"))
        return CompareAgainst(parsed);
    const ComparisonOptions options = ComparisonOptionsOf(parsed);
    const QString path = parsed.positional[0];
    // A folder is recognised by what the path is on disk, with "-" kept for standard input. From
    // here on the second argument is a histogram, not a picture of differences.
    if (QFileInfo(path).isDir() && !IsStandardStream(path)) {
        FolderOptions folder;
        folder.comparison = options;
        folder.minimumShare = PercentOption(parsed, "min-share", 0, "minimum share");
        // value(1) gives an empty string when there is no second argument, where positional[1]
        // would read past the end.
        folder.histogram = parsed.positional.value(1);
        folder.jobs = IntegerOption(parsed, "jobs", 1, MaximumJobs, "number of jobs");
        return CompareFolder(path, folder);
    }
    // Read before the comparison, so a bad number is reported before the work of painting.
    const int requestedScale = IntegerOption(parsed, "scale", 0, MaximumScale, "scale");
    const FileComparison comparison = CompareFile(path, options);
    WarnAll(comparison.warnings);
    if (parsed.positional.size() == 2)
        SaveImage(DifferenceImage(comparison, CaptionsOf(comparison, options), requestedScale),
                  parsed.positional[1]);
    Print(QString("%1 from %2 (threshold %3)")
              .arg(DifferenceText(comparison.difference), ReferenceName(options.reference),
                   Percent(options.threshold)));
    // The unrounded share is compared, and one equal to the threshold counts as passed.
    return comparison.difference.percent() <= options.threshold ? 0 : 1;
}

// The library's painting of the document scaled into a square of the size,
// keeping its aspect ratio as the icon engine does.
QImage PaintIcon(const COMSvgRead::Document& document, int size, const QString& path)
{
    const QSizeF fitted = document.size().scaled(size, size, Qt::KeepAspectRatio);
    // Each side is at least 1: for 100 x 1 at 16 the height of 0.16 would otherwise round to 0 and
    // be refused by CanvasPixels.
    const QSize pixels(std::max(1, qRound(fitted.width())), std::max(1, qRound(fitted.height())));
    // The canvas is only as large as the fitted document, not the square; the caller adds the
    // margins.
    return PaintLibrary(document, FittedLibraryCanvas(document, pixels), path);
}

// The image, fitted into a square of the size, centred on transparency: the
// icon engine, like the library's painting above, keeps the document's aspect
// ratio and gives 64 x 48 for a 4:3 document at 64.
QImage CentredInSquare(const QImage& image, int size)
{
    // A picture that already fills the square is returned as it is, without being drawn again.
    if (image.size() == QSize(size, size))
        return image;
    QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    // A smaller picture is enlarged as well: 32 x 24 in a square of 64 becomes 64 x 48, with 8
    // rows free above and below.
    const QSize fitted = image.size().scaled(size, size, Qt::KeepAspectRatio);
    // Matters only where the picture is scaled; without it the enlarged or reduced pixels would be
    // jagged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRect(QPoint((size - fitted.width()) / 2, (size - fitted.height()) / 2), fitted), image);
    // Ended before the image is handed on, since an active painter still refers to it.
    painter.end();
    return square;
}

// Both ways end in CentredInSquare, so the icon is N x N whatever the document's aspect ratio. The
// difference lies in who paints: Qt's plug-in through MakeIcon, or the library through PaintIcon.
int Icon(const QStringList& arguments)
{
    const Arguments parsed =
        Parse("icon", arguments, "IN.svg OUT.png",
              "Make an icon of N x N pixels of the document, fitted into it keeping its aspect "
              "ratio and centred: through the library's conformant painting, or through Qt's "
              "SVG icon-engine plug-in as the library's icon loader makes it.",
              QList<Option>{
                  {"size", "The icon's side in pixels, 1 to 1024 (default 64).", "N"},
                  {"dialect",
                   "Make the icon through Qt's SVG icon-engine plug-in, as the library's icon "
                   "loader does.",
                   QString()},
                  {"plugin",
                   "The icon-engine plug-in to load (implies --dialect; default: the one in Qt's "
                   "plug-in folder).",
                   "PATH"}} +
                  LoadOptionList,
              2, 2,
              {{InputDocument,
                {"OUT.png", "The icon, in the format of its suffix (PNG without one; '-': PNG "
                            "on standard output)."}}});
    if (parsed.help)
        return 0;
    const int size = IntegerOption(parsed, "size", DefaultIconSize, MaximumIconSize, "icon size");
    const QString path = parsed.positional[0];
    // Read before the ways part, because each needs the bytes and standard input gives them once.
    const QByteArray bytes = ReadFile(path);
    // Naming a plug-in is enough to choose Qt's engine, as the library's painting has no use for
    // one.
    if (parsed.options.contains("dialect") || parsed.options.contains("plugin")) {
        StartApplication(Application::Gui);
        RefuseLoadOptionsWith(parsed, "Qt's icon engine");
        const QString plugin = parsed.options.value("plugin", DefaultPluginPath());
        // Worked from the inside out: the bytes are parsed, ConfineReferences gives the SVG for
        // the engine, the plug-in paints it, and the result is centred and saved.
        SaveImage(
            CentredInSquare(
                MakeIcon(ConfineReferences(ParseDocument(bytes, path), bytes, path), size, plugin),
                size),
            parsed.positional[1]);
        return 0;
    }
    // Checked before the application starts, so a folder that does not exist is reported without
    // that cost.
    const LoadOptions options = LoadOptionsOf(parsed);
    // As in Render, the application has to exist before the document is loaded, and its kind stays
    // what it is made here.
    StartApplication(MayHoldText(bytes) ? Application::Gui : Application::Core);
    const COMSvgRead::Document document = LoadLibraryDocument(bytes, path, options);
    WarnAll(WarningsOf(document));
    SaveLastImage(CentredInSquare(PaintIcon(document, size, path), size), parsed.positional[1]);
    return 0;
}

// The library's resolved tree of the document, as Document::dump() gives it.
int Tree(const QStringList& arguments)
{
    // Declares its own two options instead of LoadOptionList: there is no --resources here, and
    // the folders do not pass through the check in LoadOptionsOf.
    const Arguments parsed =
        Parse("tree", arguments, "IN.svg",
              "Print the library's resolved tree of the document, one node a line, indented, "
              "and its warnings on standard error.",
              {{"language", "A language for systemLanguage (repeatable).", "LANG"},
               {"font-dir", "A folder of fonts to load for the document (repeatable).", "DIR"}},
              1, 1, {{InputDocument}});
    if (parsed.help)
        return 0;
    const QString path = parsed.positional[0];
    COMSvgRead::DocumentOptions options;
    // Left unset without --language, so that the library's default holds.
    if (parsed.values.contains("language"))
        options.setLanguages(parsed.values.value("language"));
    options.setFontFolders(parsed.values.value("font-dir"));
    // Standard input has no place on disk, so the document gets an empty URL instead of one for a
    // file called "-".
    const COMSvgRead::Document document = COMSvgRead::Document::fromData(
        ReadFile(path), IsStandardStream(path) ? QUrl() : QUrl::fromLocalFile(path), options);
    // Unlike LoadLibraryDocument this builds its own options, so it has to test the status itself
    // before the tree is used.
    if (document.status() != COMSvgRead::Document::Status::Ok)
        throw Failure{RefusalOf(document, path)};
    for (const COMSvgRead::DocumentWarning& warning : document.warnings())
        Warn(warning.toString());
    PrintBytes(document.dump().toUtf8());
    return 0;
}

// Every command on the bundled sample.
int Demo()
{
    // Runs without options, so every setting is a default: ComparisonOptions as constructed,
    // DefaultThreshold, DefaultIconSize and DefaultPluginPath. Files are written as the steps
    // finish, but the result lines come at the end. A Failure on the way, such as a missing icon
    // plug-in, leaves the earlier files in the folder and prints no results.
    const QDir folder(QDir::current().absoluteFilePath(DemoFolder));
    // mkpath(".") creates the folder itself and succeeds when it already exists, so the demo can
    // be run again over its old files.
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

    // The sample is written out first because CompareFile takes a path, not bytes.
    WriteFile(samplePath, bytes);
    const FileComparison comparison = CompareFile(samplePath, ComparisonOptions());
    WarnAll(comparison.warnings);
    // The comparison has already painted the document, so its picture is saved instead of painting
    // again.
    SaveImage(comparison.candidate, renderPath);

    // The rewrite is the dialect's round trip: compared with the dialect's painting.
    QDomDocument document = ParseDocument(bytes, samplePath);
    const QByteArray confined = ConfineReferences(document, bytes, samplePath);
    // Painted from the document as it was read, before RewriteDocument gets it, so that it can
    // serve as the yardstick for the rewrite.
    const QImage dialect = RenderDocument(document, CanvasOf(document.documentElement()));
    const QByteArray rewritten = RewriteDocument(document, bytes);
    WriteFile(rewritePath, rewritten);
    // Parsed anew from the written bytes, not taken from the DOM in memory, so the comparison
    // covers what a reader of the file would get.
    const QDomDocument reread = ParseDocument(rewritten, rewritePath);
    const PixelDifference rewriteDifference = ComparePixels(
        dialect, RenderDocument(reread, CanvasOf(reread.documentElement())), PixelTolerance);

    // The scale 0 leaves the choice to DefaultScale.
    SaveImage(DifferenceImage(comparison, CaptionsOf(comparison, ComparisonOptions()), 0),
              comparePath);
    // The engine gets the confined bytes, not the sample as it was read.
    const QImage icon =
        CentredInSquare(MakeIcon(confined, DefaultIconSize, DefaultPluginPath()), DefaultIconSize);
    SaveImage(icon, iconPath);

    Print(QString("sample   %1").arg(Shown(samplePath)));
    Print(QString("render   %1 (%2 x %3 pixels)")
              .arg(Shown(renderPath))
              .arg(comparison.candidate.width())
              .arg(comparison.candidate.height()));
    Print(QString("rewrite  %1 (rendered again, %2 from the dialect's render)")
              .arg(Shown(rewritePath), DifferenceText(rewriteDifference)));
    Print(QString("compare  %1 (library, Qt's SVG renderer and the differences in red)")
              .arg(Shown(comparePath)));
    Print(QString("         %1 from Qt's SVG renderer (threshold %2)")
              .arg(DifferenceText(comparison.difference), Percent(DefaultThreshold)));
    Print(QString("icon     %1 (%2 x %3 pixels)")
              .arg(Shown(iconPath))
              .arg(icon.width())
              .arg(icon.height()));
    // Only the difference from Qt's renderer decides the status; that of the rewrite is printed
    // but not judged.
    return comparison.difference.percent() <= DefaultThreshold ? 0 : 1;
}

using Command = int (*)(const QStringList&);

// Ties a command's name to the function that runs it. The function gets the arguments after the
// name and returns the exit status.
struct CommandEntry
{
    // Compared whole and with case by Run, so abbreviations do not match.
    const char* name;
    Command run;
    const char* summary; // for the program's help
};

// The order here is that of the help and of --help-all. A new command needs only an entry, unless
// it starts its own application: then StartsItsOwnApplication has to name it too.
const CommandEntry Commands[] = {
    {"render", Render, "Paint a document into an image through the library's readers."},
    {"rewrite", Rewrite, "Write a document back through the library's dialect writers."},
    {"compare", Compare,
     "Compare the library's painting of a document, or of every SVG file under a folder, with a "
     "reference renderer."},
    {"simplify", Simplify,
     "Write a document, or every SVG file under a folder, back as plain SVG through the "
     "library's document writer."},
    {"icon", Icon, "Make an icon of N x N pixels of a document."},
    {"tree", Tree, "Print the library's resolved tree of a document."},
    {"read", ReadCommand, "Print the library's reading of an attribute value as JSON."},
};

QString CommandList()
{
    QString list = "Commands:\n";
    // The name is padded on the right to 8 columns, so with two spaces on either side the summary
    // starts in column 12, the number given to Wrapped. "simplify" fills the 8 exactly; a longer
    // name would need both numbers raised.
    for (const CommandEntry& entry : Commands)
        list +=
            Wrapped(QString("  %1  %2").arg(QString(entry.name), -8).arg(entry.summary), 12) + '\n';
    return list;
}

// The command a usage error is about, for the line that points to its help.
QString CurrentCommand;

// Settles help and version before looking a command up, so that they work without one. The result
// is the process's exit status, and errors leave as UsageError or Failure for main to report.
int Run(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return Demo();
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == "-h" || command == "--help" || command == "help") {
        // All four texts go in with one arg() call, so a percent sign followed by a digit in one
        // of them would not be filled in by the next.
        PrintBytes(
            Wrapped(
                QString("%1\n%2\n%3%4").arg(Usage, CommandList(), UsageOptions, UsageExitStatus))
                .toLocal8Bit());
        return 0;
    }
    // Not listed: every command's help in one text, from which the build
    // makes the man page with help2man.
    if (command == "--help-all") {
        PrintBytes(
            Wrapped(QString("%1\n%2\n%3\n").arg(Usage, CommandList(), UsageOptions)).toLocal8Bit());
        // Set before the loop, since it concerns the help that the commands print from there on.
        SetHelpAllSections(true);
        // Each command gets --help as its only argument, and its status is dropped.
        for (const CommandEntry& entry : Commands)
            entry.run({"--help"});
        return 0;
    }
    // Every command answers --version alone.
    if (command == "--version" || rest == QStringList{"--version"}) {
        // The version macro is a string literal that the compiler joins to the name.
        Print("svg-roundtrip " SVG_ROUNDTRIP_VERSION);
        return 0;
    }
    for (const CommandEntry& entry : Commands) {
        if (command == QLatin1String(entry.name)) {
            // Set before the command runs, so that a UsageError thrown within it makes main point
            // to this command's help.
            CurrentCommand = command;
            return entry.run(rest);
        }
    }
    // CurrentCommand is still empty here, so the hint that follows names the program's general
    // help.
    throw UsageError{QString("unknown command '%1'").arg(command)};
}

// The version and the help are only text: they need no GUI application (a
// platform plug-in and its fonts).
bool OnlyText(const QStringList& arguments)
{
    // No arguments means the demo, which paints and so needs the GUI.
    if (arguments.isEmpty())
        return false;
    const QString& first = arguments.first();
    // These are the words that Run answers by itself; a new one there belongs here too.
    if (first == "-h" || first == "--help" || first == "help" || first == "--help-all" ||
        first == "--version")
        return true;
    // Only the plain form of a command and one option counts. "compare a.svg --help" is not
    // recognised and starts the GUI application, which costs time but changes nothing in the
    // answer.
    return arguments.size() == 2 &&
           (arguments[1] == "--version" || arguments[1] == "--help" || arguments[1] == "-h");
}

// Kept outside the function because a Qt message handler is a plain function and can carry no
// state of its own.
QtMessageHandler PreviousMessageHandler = nullptr;

// Qt notes on standard error that the runtime folder is not set, which is
// usual for a headless root shell; the program uses no such folder, and the
// note would stand before its own one-line messages.
void QuietStartup(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    // Everything else goes to the handler that was in place before, so other messages look as
    // usual.
    PreviousMessageHandler(type, context, message);
}

// Left to the process's end, never destroyed: Qt's fontconfig database loads
// fontconfig's whole configuration in its destructor only to free it, which
// costs more than a small document's rendering.
void StartApplication(Application kind)
{
    // Qt allows one application object at a time. The first call decides the kind, and later ones
    // have no effect.
    if (QCoreApplication::instance() != nullptr)
        return;
    if (kind == Application::Core) {
        // The pointer need not be kept: QCoreApplication::instance() finds the object.
        new QCoreApplication(QtArgumentCount, ProgramArguments);
        return;
    }
    // QPainter on images needs a GUI application; a headless machine has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // In place only while the application is constructed, which is when the note appears; the
    // former handler is put back straight after.
    PreviousMessageHandler = qInstallMessageHandler(QuietStartup);
    new QGuiApplication(QtArgumentCount, ProgramArguments);
    qInstallMessageHandler(PreviousMessageHandler);
}

// Render and icon on the library's painting start their application once
// they have read the document; every other command starts a GUI application
// before it runs.
bool StartsItsOwnApplication(const QStringList& arguments)
{
    // The demo relies on main to start the application.
    if (arguments.isEmpty())
        return false;
    const QString& first = arguments.first();
    // Has to agree with the commands that call StartApplication: one named here that did not call
    // it would run without an application object.
    return first == "render" || first == "icon";
}

} // namespace

// Collects the arguments, starts the application that fits them and turns what Run throws into one
// line and an exit status. "render --help" is caught by OnlyText before the question whether
// render starts its own application arises.
int main(int argc, char* argv[])
{
    QStringList arguments;
    // Starts at 1 because argv[0] is the program's name. The arguments arrive in the system's
    // 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Qt would take options of its own, such as -plugin, from a full command line.
    ProgramArguments = argv;
    if (OnlyText(arguments))
        StartApplication(Application::Core);
    else if (!StartsItsOwnApplication(arguments))
        StartApplication(Application::Gui);
    try {
        const int status = Run(arguments);
        // Asked after the command has printed, and within the try block so that a Failure from it
        // is reported like any other.
        CheckStandardOutput();
        return status;
    } catch (const UsageError& error) {
        Warn(error.message);
        // With CurrentCommand "render" the line reads "Try 'svg-roundtrip render --help'."; when
        // it is empty, the space goes too and it reads "Try 'svg-roundtrip --help'."
        std::fprintf(stderr, "Try 'svg-roundtrip %s--help'.\n",
                     CurrentCommand.isEmpty() ? "" : qPrintable(CurrentCommand + ' '));
        return ExitBadInput;
    } catch (const Failure& failure) {
        Warn(failure.message);
        // A Failure carries its own status, so the place that throws it decides the exit code.
        return failure.status;
    }
}
