// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "simplify.h"

#include "cli.h"
#include "library.h"
#include "survey.h"

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/write/svgwritedocument.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <cstdio>
#include <optional>
#include <vector>
#if defined(Q_OS_WIN)
#include <io.h>
// The Windows C runtime declares this function in io.h under the underscored name, so the alias
// lets SimplifyFolder call it by one name on every platform.
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace {

using namespace SvgRoundtrip;
using WriteStatus = COMSvgWrite::DocumentWriteResult::Status;

// As WriteOptions::setSignificantDigits allows.
constexpr int MaximumPrecision = 17;
constexpr int MaximumJobs = 64;

// Filled once by Simplify and then passed by const reference, so in the folder form all jobs read
// the same instance and none may change it.
struct SimplifyOptions
{
    LoadOptions load;
    int precision = 0; // significant digits; 0: the shortest round trip
    COMSvgWrite::DocumentWriteOptions::Profile profile =
        COMSvgWrite::DocumentWriteOptions::Profile::Plain;
};

// The text ends up in the refusal message and, through Refusal::reason, as the key under which
// SimplifyFolder counts refusals. Two statuses given the same text would be summed as one line.
QString StatusName(WriteStatus status)
{
    switch (status) {
    case WriteStatus::Ok:
        return "ok";
    case WriteStatus::NotLoaded:
        return "not loaded";
    case WriteStatus::Unexpressible:
        return "unexpressible";
    case WriteStatus::UnresolvedReference:
        return "unresolved reference";
    // Leaves the switch for the shared return at the end, so that every path returns a text. With
    // no default label, a compiler can point out a status added later.
    case WriteStatus::Unsupported:
        break;
    }
    return "unsupported";
}

// Why a file was not written, for the folder's summary: the writer's status,
// or "does not load" for a file the library does not read.
struct Refusal
{
    // The key the summary counts by, so it holds no path or line. While it is empty, no refusal
    // has been recorded, which SimplifyForFolder relies on.
    QString reason;
    QString message;
};

struct Written
{
    QByteArray svg;
    QStringList warnings; // of the library's reading
};

// The document written back, or the refusal as a Failure: "'a.svg' is not
// written (unsupported): a clip path or mask (line 4)".
Written SimplifyBytes(const QByteArray& bytes, const QString& path, const SimplifyOptions& options,
                      Refusal* refusal = nullptr)
{
    COMSvgRead::Document document;
    try {
        document = LoadLibraryDocument(bytes, path, options.load);
    } catch (const Failure& failure) {
        // The reason is stored before the rethrow because the exception alone does not tell a
        // document that fails to load from a file that fails to be read. The bare throw passes on
        // the same Failure with its status unchanged.
        if (refusal)
            *refusal = {"does not load", failure.message};
        throw;
    }
    COMSvgWrite::DocumentWriteOptions writeOptions;
    COMSvgWrite::WriteOptions values;
    // With a precision of 0 the setter is not called and the writer's default number format stays.
    if (options.precision > 0)
        values.setSignificantDigits(options.precision);
    writeOptions.setValueOptions(values);
    writeOptions.setProfile(options.profile);
    // Filled in by writeDocument, so the status may be looked at only after that call. The bytes
    // it returns are dropped when the status is not Ok.
    COMSvgWrite::DocumentWriteResult result;
    Written written{COMSvgWrite::writeDocument(document, writeOptions, &result),
                    WarningsOf(document)};
    if (!result.isOk()) {
        // The three texts go into one arg call, which replaces all the markers in a single pass,
        // so a "%2" inside a path stays plain text. The line number is appended as a separate
        // string for the same reason.
        QString message = QString("'%1' is not written (%2): %3")
                              .arg(path, StatusName(result.status()), result.errorString());
        if (result.line() > 0)
            message += QString(" (line %1)").arg(result.line());
        if (refusal)
            *refusal = {StatusName(result.status()), message};
        throw Failure{message};
    }
    return written;
}

// The result of one file, in one of three states: written with both sizes, refused with a reason,
// or lost because its output failed. A job fills it and the reporting callback and the summary
// read it later.
struct Outcome
{
    bool written = false;
    qint64 before = 0;
    qint64 after = 0;
    Refusal refusal;
    QStringList warnings;
    std::optional<Failure> lost; // an output that could not be written
};

// Turns each Failure into data in the Outcome, so that a bad file does not stop the folder's run.
// Exceptions of other types still pass through.
Outcome SimplifyForFolder(const QString& in, const QString& out, const SimplifyOptions& options)
{
    Outcome outcome;
    try {
        const QByteArray bytes = ReadFile(in);
        outcome.before = bytes.size();
        const Written written = SimplifyBytes(bytes, in, options, &outcome.refusal);
        outcome.warnings = written.warnings;
        // The name under the output folder may contain subfolders, such as "a/b.svg", which must
        // exist before the file is written. mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(QFileInfo(out).absolutePath()))
            throw Failure{
                QString("cannot create the folder '%1'").arg(QFileInfo(out).absolutePath()),
                ExitOutputFailed};
        WriteFile(out, written.svg);
        // Set only once WriteFile has returned, so a failed write is never counted as written.
        outcome.written = true;
        outcome.after = written.svg.size();
    } catch (const Failure& failure) {
        // Failures of the output are kept apart because they end the whole run. For the others,
        // SimplifyBytes has already stored a reason if loading or writing back was refused; an
        // empty reason means that ReadFile failed before it was called.
        if (failure.status == ExitOutputFailed)
            outcome.lost = failure;
        else if (outcome.refusal.reason.isEmpty())
            outcome.refusal = {"does not read", failure.message};
    }
    return outcome;
}

QString Share(qint64 part, qint64 whole)
{
    // The division is done in double, so 1 of 3 gives "33.33%" rather than 0. A whole of 0, as
    // when no file was written, gives "-" instead of a division by zero.
    return whole > 0 ? QString::number(100.0 * double(part) / double(whole), 'f', 2) + '%'
                     : QString("-");
}

int SimplifyFolder(const QString& folder, const QString& output, const SimplifyOptions& options,
                   int jobs)
{
    const QString in = QFileInfo(folder).absoluteFilePath();
    const QString out = QFileInfo(output).absoluteFilePath();
    // cleanPath removes trailing slashes and resolves "." and "..", so "icons/" and
    // "icons/../icons" are both recognised as "icons".
    if (QDir::cleanPath(in) == QDir::cleanPath(out))
        throw UsageError{"the output folder is the input folder: the files would be replaced"};
    if (QFileInfo(output).exists() && !QFileInfo(output).isDir())
        throw UsageError{QString("'%1' is not a folder").arg(output)};
    // The list is complete before any output is written, so results placed in a subfolder of the
    // input do not join this run.
    const QStringList files = SvgFilesUnder(folder);
    if (files.isEmpty())
        throw Failure{QString("the folder '%1' holds no .svg file").arg(folder)};
    if (!QDir().mkpath(out))
        throw Failure{QString("cannot create the folder '%1'").arg(output), ExitOutputFailed};

    const QDir base(in);
    // The path relative to the input folder, used for both the output path and the printed lines:
    // "icons/a/b.svg" under "icons" gives "a/b.svg". Both sides are made absolute first, so the
    // result does not depend on how the folder was typed.
    const auto nameOf = [&base](const QString& file) {
        return base.relativeFilePath(QFileInfo(file).absoluteFilePath());
    };
    // Sized in full before the jobs start, so no element moves while they run and each job writes
    // only the slot of its own index.
    std::vector<Outcome> outcomes(size_t(files.size()));
    // A line per file is printed only when the results go to a file or pipe; on a terminal the
    // progress and the summary are all that appears.
    const bool listing = isatty(fileno(ResultStream())) == 0;
    Progress progress(files.size());
    progress.update(0);
    try {
        RunInOrder(
            int(files.size()), jobs,
            [&](int i) {
                outcomes[size_t(i)] =
                    SimplifyForFolder(files[i], QDir(out).filePath(nameOf(files[i])), options);
            },
            [&](int i) {
                const Outcome& outcome = outcomes[size_t(i)];
                // An output that cannot be written ends the run here, while a refused file is only
                // reported and counted.
                if (outcome.lost)
                    throw *outcome.lost;
                if (listing) {
                    progress.clear();
                    if (outcome.written)
                        Print(QString("%1 %2 -> %3 bytes")
                                  .arg(nameOf(files[i]))
                                  .arg(outcome.before)
                                  .arg(outcome.after));
                    else
                        Print(QString("refused %1: %2")
                                  .arg(nameOf(files[i]), outcome.refusal.message));
                }
                // Using i + 1 as the number of files done is right only because the reports come
                // in index order.
                progress.update(i + 1);
            });
    } catch (const Failure&) {
        // The progress is removed before the failure travels on, so that the caller's message does
        // not land behind it.
        progress.clear();
        throw;
    }
    progress.clear();

    qint64 written = 0;
    qint64 before = 0;
    qint64 after = 0;
    QMap<QString, int> refused;
    QList<QStringList> warnings;
    for (const Outcome& outcome : outcomes) {
        // Refused files are left out of both byte sums; otherwise their input size would count
        // with no output against it and distort the share.
        if (!outcome.written) {
            ++refused[outcome.refusal.reason];
            continue;
        }
        ++written;
        before += outcome.before;
        after += outcome.after;
        // Adds the file's list as one element, so WarnSummed still sees which warnings belong
        // together.
        warnings << outcome.warnings;
    }
    Print(QString("files            %1").arg(files.size()));
    Print(QString("written          %1 (%2)").arg(written).arg(Share(written, files.size())));
    Print(QString("refused          %1").arg(files.size() - written));
    // QMap iterates in key order, so the reasons are printed alphabetically. The width of -22 pads
    // the reason on the right and lines up the counts.
    for (auto it = refused.cbegin(); it != refused.cend(); ++it)
        Print(QString("  %1 %2").arg(it.key() + ':', -22).arg(it.value()));
    Print(QString("bytes            %1 before, %2 after (%3), of the files written")
              .arg(before)
              .arg(after)
              .arg(Share(after, before)));
    WarnSummed(warnings);
    return ExitDone;
}

} // namespace

int SvgRoundtrip::Simplify(const QStringList& arguments)
{
    const Arguments parsed = Parse(
        "simplify", arguments, "IN.svg OUT.svg | FOLDER OUTFOLDER",
        "Read the document through the library's document layer and write it back as plain "
        "SVG: no style sheet, no use, no inheritance, every length in px, numbers at their "
        "shortest. With --for qtsvg, only what QSvgRenderer draws right. A document with what "
        "the writer cannot express is refused with the reason, exit status 2. For a folder, "
        "every SVG "
        "file under it is written to the same name under OUTFOLDER, with the progress and a "
        "summary as compare gives them; refused files are counted there, and the exit status "
        "is 0.",
        QList<Option>{
            {"precision",
             "Write numbers rounded to N significant digits, 1 to 17 (default: the "
             "shortest text that reads back to the same number).",
             "N"},
            {"for",
             "Write for one reader: qtsvg (QSvgRenderer of QtSvg 5.15 and Qt 6.4): attributes "
             "only; clip paths and nested viewports flattened into the geometry they clip; "
             "masks, filters, patterns, blend modes and group opacity over overlapping paints "
             "as images painted by the library at the document's size; paint-order as two "
             "shapes; text that QtSvg lays out otherwise as outlines.",
             "READER"},
            {"jobs", "For a folder: the number of files written at once (default 1).", "N"}} +
            LoadOptionList,
        2, 2,
        {{{"IN.svg", "The document ('-': standard input)."},
          {"OUT.svg", "The document written ('-': standard output)."},
          {"FOLDER", "A folder: its SVG files and those of its subfolders are written."},
          {"OUTFOLDER", "Where they are written, under the same names (created when missing)."}}});
    // Help returns before the positional arguments are read, since they need not be present then.
    if (parsed.help)
        return ExitDone;
    SimplifyOptions options;
    options.precision = IntegerOption(parsed, "precision", 0, MaximumPrecision, "precision");
    // The comparison is exact, so "QtSvg" is refused as well. Without the option the Plain profile
    // remains.
    if (parsed.options.contains("for")) {
        if (parsed.options.value("for") != "qtsvg")
            throw UsageError{
                QString("the reader must be qtsvg, not '%1'").arg(parsed.options.value("for"))};
        options.profile = COMSvgWrite::DocumentWriteOptions::Profile::QtSvg;
    }
    const int jobs = IntegerOption(parsed, "jobs", 1, MaximumJobs, "number of jobs");
    options.load = LoadOptionsOf(parsed);
    const QString in = parsed.positional[0];
    const QString out = parsed.positional[1];
    // The test for a standard stream keeps "-" meaning standard input even where a folder of that
    // name exists.
    if (QFileInfo(in).isDir() && !IsStandardStream(in))
        return SimplifyFolder(in, out, options, jobs);
    if (parsed.options.contains("jobs"))
        throw UsageError{"the option --jobs is for a folder"};
    // The whole result is in memory before the output is opened, so a refused document leaves an
    // existing OUT.svg untouched. No Refusal is passed, as the thrown Failure already carries the
    // message.
    const Written written = SimplifyBytes(ReadFile(in), in, options);
    for (const QString& warning : written.warnings)
        Warn(warning);
    WriteFile(out, written.svg);
    return ExitDone;
}
