// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "cli.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#if defined(Q_OS_WIN)
#include <io.h>
// Windows' C runtime has this function under the underscored name; Progress calls it by the POSIX
// one.
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace {

using SvgRoundtrip::ExitOutputFailed;
using SvgRoundtrip::Failure;

// Where Print and PrintBytes write. WriteFile and SaveImage send "-" to stdout whatever this
// holds, so a document on standard output can be kept apart from the results.
std::FILE* Results = stdout;
// Read by Parse when help is asked for: on, it prints a section of the joint help instead of the
// command's own page.
bool HelpAllSections = false;
// The first error of standard output (errno), 0 while none.
int StandardOutputError = 0;

// Shared by Put and CheckStandardOutput, so that a failure found at once and one found at the end
// give the same message and exit code.
[[noreturn]] void FailStandardOutput(int error)
{
    throw Failure{QString("cannot write to standard output: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(error))),
                  ExitOutputFailed};
}

// Writes and flushes; the stream's error state keeps a failure for the end.
void Put(std::FILE* stream, const char* data, size_t size)
{
    // Cleared first, because a failing call that sets no errno would otherwise be reported with
    // the cause of some earlier one. If it is still 0 afterwards, EIO stands in.
    errno = 0;
    const bool written = std::fwrite(data, 1, size, stream) == size && std::fflush(stream) == 0;
    if (!written && stream == stdout) {
        // Later failures throw the first error again, as that one names the original cause. A
        // failed write to standard error is passed over: there is no further stream to report it
        // on.
        if (StandardOutputError == 0)
            StandardOutputError = errno != 0 ? errno : EIO;
        FailStandardOutput(StandardOutputError);
    }
}

// See WriteFile.
class Output
{
public:
    // Opens the target at once, so an unwritable path fails before anything is written. A regular
    // or new file goes through QSaveFile, which leaves the old contents in place until commit().
    explicit Output(const QString& path) : m_path(path)
    {
        const QFileInfo info(path);
        // exists() follows the link, so the two tests together mean a link whose target is gone.
        if (info.isSymLink() && !info.exists())
            fail("it is a symbolic link to a missing file");
        // QSaveFile would replace what a link points to, or a device node.
        if (info.isSymLink() || (info.exists() && !info.isFile() && !info.isDir()))
            m_file = std::make_unique<QFile>(path);
        else
            m_file = std::make_unique<QSaveFile>(path);
        if (!m_file->open(QIODevice::WriteOnly))
            fail(m_file->errorString());
    }

    // The Output keeps ownership: the pointer must not be deleted or used after the Output is
    // gone.
    QIODevice* device() const { return m_file.get(); }

    // Must be the last step after all writes. If an exception skips it, QSaveFile discards the new
    // contents and the old file stays; a link's target or a device has by then been written to
    // directly.
    void commit()
    {
        if (auto* save = qobject_cast<QSaveFile*>(m_file.get())) {
            if (!save->commit())
                fail(save->errorString());
            return;
        }
        // A device may report a full disk only when it is closed.
        if (!m_file->flush())
            fail(m_file->errorString());
        // close() returns nothing, so error() has to be asked afterwards.
        m_file->close();
        if (m_file->error() != QFileDevice::NoError)
            fail(m_file->errorString());
    }

    [[noreturn]] void fail(const QString& reason) const
    {
        throw Failure{QString("cannot write '%1': %2").arg(m_path, reason), ExitOutputFailed};
    }

private:
    QString m_path;
    std::unique_ptr<QFileDevice> m_file;
};

// Reads to the end, or throws `tooLarge`, which the caller prepares so that the message can name
// its source. `name` is used only for read errors.
QByteArray ReadAtMost(QIODevice* device, const QString& name, const Failure& tooLarge)
{
    // A device or a pipe tells no size: it is read up to one byte past the limit.
    QByteArray bytes;
    constexpr qint64 Chunk = 1 << 20;
    for (;;) {
        // The last request is cut to one byte past the limit. With exactly the limit read, one
        // more byte is asked for: if it comes, the document is too large; if nothing comes, it
        // just fits.
        const QByteArray chunk = device->read(
            std::min(Chunk, SvgRoundtrip::MaximumDocumentSize + 1 - qint64(bytes.size())));
        // An empty chunk means the end or an error; the error() check after the loop tells them
        // apart, so that a broken read does not pass as a short document.
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > SvgRoundtrip::MaximumDocumentSize)
            throw tooLarge;
    }
    auto* file = qobject_cast<QFileDevice*>(device);
    if (file && file->error() != QFileDevice::NoError)
        throw Failure{QString("cannot read %1: %2").arg(name, file->errorString())};
    return bytes;
}

// A section of --help-all from Qt's help of a command (see SetHelpAllSections):
// the description is wrapped again, indented.
QString HelpAllSection(const QString& usage, const QString& qtHelp, const QString& description,
                       const QString& epilog)
{
    // The two blanks put in front indent the first line of a paragraph, and the indent of 2 given
    // to Wrapped does the same for its continuation lines.
    const auto indented = [](const QString& text) {
        QString out;
        for (const QString& paragraph : text.split('\n'))
            out += SvgRoundtrip::Wrapped("  " + paragraph, 2) + '\n';
        return out;
    };
    QString section = usage + ":\n" + indented(description) + '\n';
    // Qt's text: the usage line, the description, then its options and arguments.
    const QStringList lines = qtHelp.split('\n');
    // Starts after the usage line and moves to the first blank line, which passes over Qt's copy
    // of the description; the section already has its own.
    int i = 1;
    while (i < lines.size() && !lines[i].isEmpty())
        ++i;
    // Stays set over continuation lines, which begin with three or more blanks, so the wrapped
    // description of a dropped option is dropped with it.
    bool skipping = false;
    for (; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line == "Options:" || line == "Arguments:")
            continue;
        if (line.isEmpty()) {
            if (!section.endsWith("\n\n"))
                section += '\n';
            continue;
        }
        // Every command's --help and --version are the program's, shown once.
        if (!line.startsWith("   "))
            skipping = line.startsWith("  -h, --help") || line.startsWith("  --version");
        if (!skipping)
            section += line + '\n';
    }
    // Not indented: help2man makes a paragraph of it, not a part of the last argument.
    if (!epilog.isEmpty())
        section += (section.endsWith("\n\n") ? "" : "\n") + SvgRoundtrip::Wrapped(epilog) + '\n';
    // Ends in a blank line in either case, so that sections can be printed one after another.
    return section.endsWith("\n\n") ? section : section + '\n';
}

// Puts the positional arguments after "--", so that QCommandLineParser takes
// a text such as "-5" as one; options keep their values.
QStringList TextsAfterOptions(const QStringList& arguments,
                              const QList<SvgRoundtrip::Option>& known)
{
    // {"numbers", "-5", "--font-size", "10"} becomes {"--font-size", "10", "--", "numbers", "-5"}.
    // The order within the options and within the texts is kept.
    QStringList options;
    QStringList texts;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A "--" from the user ends the options: what follows is text, even if it looks like an
        // option.
        if (argument == "--") {
            texts += arguments.mid(i + 1);
            break;
        }
        const bool longOption = argument.startsWith("--");
        // With a single dash only "-h" is an option; "-5" and a lone "-" are texts.
        if (!longOption && argument != "-h") {
            texts << argument;
            continue;
        }
        options << argument;
        // For "--font-size=10" the name is "font-size=10", which matches no known option, so the
        // next argument is not taken as its value; the parser splits the pair itself.
        const QString name = argument.mid(2);
        const bool takesValue = std::any_of(known.cbegin(), known.cend(), [&](const auto& option) {
            return option.name == name && !option.valueName.isEmpty();
        });
        // Has to be caught here: the "--" added at the end would otherwise be taken as the missing
        // value.
        if (takesValue && i + 1 == arguments.size())
            throw SvgRoundtrip::UsageError{QString("the option %1 needs a value").arg(argument)};
        // The value is taken whatever it looks like, so "--reference -1" keeps its "-1" for the
        // command to judge.
        if (takesValue)
            options << arguments[++i];
    }
    return options + QStringList{"--"} + texts;
}

// Hours appear only from 3600 seconds on: 75 gives "1:15" and 3725 gives "1:02:05".
QString FormatDuration(qint64 seconds)
{
    if (seconds >= 3600)
        return QString("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QChar('0'))
            .arg(seconds % 60, 2, 10, QChar('0'));
    return QString("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
}

} // namespace

// Goes to standard error whatever stream the results use, and throws nothing if the write fails.
void SvgRoundtrip::Warn(const QString& message)
{
    std::fprintf(stderr, "svg-roundtrip: %s\n", qPrintable(message));
}

// The one test for "-" in reading and writing; a file of that name has to be given as "./-".
bool SvgRoundtrip::IsStandardStream(const QString& path)
{
    return path == QLatin1String("-");
}

QByteArray SvgRoundtrip::ReadFile(const QString& path)
{
    // Made before the branches so that the early size check and ReadAtMost refuse with the same
    // words. The shift by 20 turns bytes into MiB.
    const Failure tooLarge{QString("'%1' is refused: a document may have at most %2 MiB")
                               .arg(path)
                               .arg(MaximumDocumentSize >> 20)};
    if (IsStandardStream(path)) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            throw Failure{QString("cannot read standard input: %1").arg(in.errorString())};
        return ReadAtMost(&in, "standard input", tooLarge);
    }
    const QFileInfo info(path);
    if (info.isDir())
        throw Failure{QString("cannot read '%1': it is a directory").arg(path)};
    // A regular file tells its size, so one that is too large is refused unread. ReadAtMost still
    // checks, for devices and for a file that grows meanwhile.
    if (info.isFile() && info.size() > MaximumDocumentSize)
        throw tooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QString("cannot read '%1': %2").arg(path, file.errorString())};
    return ReadAtMost(&file, "'" + path + "'", tooLarge);
}

// A short write throws before commit(), so an existing regular file keeps its old contents.
void SvgRoundtrip::WriteFile(const QString& path, const QByteArray& bytes)
{
    if (IsStandardStream(path)) {
        Put(stdout, bytes.constData(), size_t(bytes.size()));
        return;
    }
    Output output(path);
    if (output.device()->write(bytes) != bytes.size())
        output.fail(output.device()->errorString());
    output.commit();
}

namespace {

// "a/icon.JPG" gives "jpg"; "icon" and "-" give "png". Lower case is needed because Qt lists its
// formats that way.
QByteArray ImageFormatOf(const QString& path)
{
    const QByteArray format = SvgRoundtrip::IsStandardStream(path)
                                  ? QByteArray()
                                  : QFileInfo(path).suffix().toLower().toLatin1();
    return format.isEmpty() ? QByteArrayLiteral("png") : format;
}

} // namespace

void SvgRoundtrip::SaveImage(const QImage& image, const QString& path)
{
    const QByteArray format = ImageFormatOf(path);
    // PNG is not looked up, since asking for the supported formats would load the plug-ins that
    // SaveLastImage avoids. The test comes before the output is opened, so an unknown suffix
    // leaves no file behind.
    if (format != "png" && !QImageWriter::supportedImageFormats().contains(format))
        throw Failure{QString("cannot write '%1': no image format for the suffix '.%2'")
                          .arg(path, QString::fromLatin1(format))};
    // The image is encoded in memory first, so a failing encoder puts no partial image on standard
    // output.
    if (IsStandardStream(path)) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (!writer.write(image))
            throw Failure{QString("cannot write the image: %1").arg(writer.errorString()),
                          ExitOutputFailed};
        WriteFile(path, buffer.data());
        return;
    }
    Output output(path);
    QImageWriter writer(output.device(), format);
    if (!writer.write(image))
        output.fail(writer.errorString());
    output.commit();
}

// Call it only when no other image work follows: for PNG it empties the plug-in folders of the
// whole process, and a plug-in not loaded by then is no longer found.
void SvgRoundtrip::SaveLastImage(const QImage& image, const QString& path)
{
    // QImageWriter loads every image plug-in (JPEG, GIF, ICO, SVG ...) to ask
    // whether it writes the format in place of Qt's built-in writers, which
    // costs more than painting and writing a small icon. PNG is built into
    // QtGui and none of Qt's plug-ins writes it: with no plug-in folder known
    // the writer takes its own. Images the document holds were decoded as it
    // loaded, with the plug-ins.
    if (ImageFormatOf(path) == "png")
        QCoreApplication::setLibraryPaths(QStringList());
    SaveImage(image, path);
}

// Gives the stream in force now; a pointer fetched before SendResultsToStandardError still means
// standard output.
std::FILE* SvgRoundtrip::ResultStream()
{
    return Results;
}

// Nothing here switches back. Call it before the first result is printed, or the results are split
// over two streams.
void SvgRoundtrip::SendResultsToStandardError()
{
    Results = stderr;
}

// Adds the newline and converts to the locale's encoding; PrintBytes writes its bytes unchanged.
void SvgRoundtrip::Print(const QString& line)
{
    PrintBytes((line + '\n').toLocal8Bit());
}

void SvgRoundtrip::PrintBytes(const QByteArray& bytes)
{
    Put(Results, bytes.constData(), size_t(bytes.size()));
}

// The check for the end of a run. It also finds failures of writes that did not go through Put,
// and throws again an error that Put recorded.
void SvgRoundtrip::CheckStandardOutput()
{
    errno = 0;
    if (std::fflush(stdout) != 0 && StandardOutputError == 0)
        StandardOutputError = errno != 0 ? errno : EIO;
    // The stream's error flag outlives the errno of the call that set it, so only a general EIO
    // can be given.
    if (StandardOutputError == 0 && std::ferror(stdout))
        StandardOutputError = EIO;
    if (StandardOutputError != 0)
        FailStandardOutput(StandardOutputError);
}

// Breaks each paragraph of the text at blanks to fit 79 columns; `indent` applies to continuation
// lines only, as the first keeps its own leading blanks.
QString SvgRoundtrip::Wrapped(const QString& text, int indent)
{
    constexpr int Width = 79;
    // Each word with the blanks before it, kept within a line (columns).
    static const QRegularExpression words(" *[^ ]+");
    QStringList out;
    for (const QString& paragraph : text.split('\n')) {
        QString line;
        for (auto it = words.globalMatch(paragraph); it.hasNext();) {
            const QString spaced = it.next().captured();
            // A line of 74 columns still takes " word", which makes 79. The test for a line with
            // only blanks keeps a word longer than the width from leaving an empty line before it.
            if (!line.trimmed().isEmpty() && line.size() + spaced.size() > Width) {
                out << line;
                line = QString(indent, ' ') + spaced.trimmed();
            } else {
                line += spaced;
            }
        }
        // Also runs for an empty paragraph, which keeps the blank lines of the text.
        out << line;
    }
    return out.join('\n');
}

// Both bounds are allowed. The fallback is returned unchecked, and `what` names the quantity in
// the error message.
double SvgRoundtrip::PercentOption(const Arguments& arguments, const QString& name, double fallback,
                                   const char* what)
{
    if (!arguments.options.contains(name))
        return fallback;
    bool ok = false;
    const QString text = arguments.options.value(name);
    const double value = text.toDouble(&ok);
    // Written so that "nan" fails too.
    if (!ok || !(value >= 0 && value <= 100))
        throw UsageError{
            QString("the %1 must be a percentage from 0 to 100, not '%2'").arg(what, text)};
    return value;
}

// The fallback is not held to the range from 1 to `maximum`, so a caller can use a value outside
// it for "not given".
int SvgRoundtrip::IntegerOption(const Arguments& arguments, const QString& name, int fallback,
                                int maximum, const char* what)
{
    if (!arguments.options.contains(name))
        return fallback;
    bool ok = false;
    const QString text = arguments.options.value(name);
    // toInt clears `ok` for a fraction such as "2.5" and for a number too large for int, so
    // neither is silently cut.
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > maximum)
        throw UsageError{QString("the %1 must be a whole number from 1 to %2, not '%3'")
                             .arg(what)
                             .arg(maximum)
                             .arg(text)};
    return value;
}

// Only 1 takes the singular; 0 takes `many`.
QString SvgRoundtrip::Counted(qint64 count, const QString& one, const QString& many)
{
    return QString("%1 %2").arg(count).arg(count == 1 ? one : many);
}

// Takes effect in later calls of Parse, so it has to be set before them.
void SvgRoundtrip::SetHelpAllSections(bool on)
{
    HelpAllSections = on;
}

// Errors in the options come first, then help and version, then the number of texts. When `help`
// is set in the result, the output is already printed and the other fields are empty, so callers
// must test it before using them.
SvgRoundtrip::Arguments SvgRoundtrip::Parse(const QString& command, const QStringList& arguments,
                                            const QString& syntax, const QString& description,
                                            const QList<Option>& known, int minimum, int maximum,
                                            const CommandHelp& help)
{
    QCommandLineParser parser;
    // Without this mode "-size" would be read as the four options -s, -i, -z and -e; with it, as
    // one long option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Wrapped(description));
    const QCommandLineOption helpOption({"h", "help"}, "Show this help.");
    const QCommandLineOption versionOption("version", "Show the program's version.");
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    for (const Option& option : known) {
        parser.addOption(
            option.valueName.isEmpty()
                ? QCommandLineOption(option.name, option.description)
                : QCommandLineOption(option.name, option.description, option.valueName));
    }
    for (const Positional& positional : help.positionals)
        parser.addPositionalArgument(positional.name, positional.description);
    const QStringList parsed = help.dashTexts ? TextsAfterOptions(arguments, known) : arguments;
    // parse() reports failure, where process() would print and exit by itself; that lets errors
    // leave as UsageError. The first element stands for the program name, which the parser skips.
    if (!parser.parse(QStringList{"svg-roundtrip"} + parsed)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.first();
            throw UsageError{QString("unknown option '%1%2' for %3")
                                 .arg(name.size() == 1 ? "-" : "--", name, command)};
        }
        // The parser tells which option had a missing or unwanted value only in its error text.
        // The quotes in the search keep an option from matching another whose name merely contains
        // it.
        for (const Option& option : known) {
            const QString quoted = "'--" + option.name + "'";
            if (parser.errorText().contains(quoted) ||
                parser.errorText().contains("'" + option.name + "'"))
                throw UsageError{option.valueName.isEmpty()
                                     ? QString("the option --%1 takes no value").arg(option.name)
                                     : QString("the option --%1 needs a value").arg(option.name)};
        }
        QString error = parser.errorText();
        if (error.endsWith('.'))
            error.chop(1);
        throw UsageError{error};
    }
    Arguments result;
    // Comes before the count of texts, so help works without the arguments the command otherwise
    // requires.
    if (parser.isSet(helpOption)) {
        // Qt's first line names the program by its path and knows no commands.
        const QString usage = QString("svg-roundtrip %1 [options] %2").arg(command, syntax);
        const QString text = parser.helpText();
        const QString out =
            HelpAllSections
                ? HelpAllSection(usage, text, description, help.epilog)
                : "Usage: " + usage + '\n' + text.mid(text.indexOf('\n') + 1) +
                      (help.epilog.isEmpty() ? QString() : '\n' + Wrapped(help.epilog) + '\n');
        PrintBytes(out.toLocal8Bit());
        result.help = true;
        return result;
    }
    if (parser.isSet(versionOption)) {
        Print("svg-roundtrip " SVG_ROUNDTRIP_VERSION);
        result.help = true;
        return result;
    }
    result.positional = parser.positionalArguments();
    for (const Option& option : known) {
        if (parser.isSet(option.name)) {
            // For an option given twice, as 10 and then 20, `options` holds the last value, 20,
            // and `values` holds both in order. A flag has an empty value, so test for its
            // presence with contains().
            result.options.insert(option.name, parser.value(option.name));
            result.values.insert(option.name, parser.values(option.name));
        }
    }
    if (result.positional.size() < minimum || result.positional.size() > maximum)
        throw UsageError{QString("wrong number of arguments for %1").arg(command)};
    return result;
}

// A total of 0 is raised to 1 because update() divides by it. Nothing is drawn unless standard
// error is a terminal, which keeps control codes out of logs.
SvgRoundtrip::Progress::Progress(qint64 total)
    : m_total(std::max<qint64>(total, 1)), m_shown(isatty(fileno(stderr)) != 0)
{
    m_timer.start();
}

// `done` must lie between 0 and the total. For 5 of 20 the bar has 30 * 5 / 20 = 7 marks and 23
// dots, at 25%.
void SvgRoundtrip::Progress::update(qint64 done)
{
    if (!m_shown)
        return;
    constexpr int Width = 30;
    const int filled = int(Width * done / m_total);
    QString line = QString("\r[%1%2] %3% %4/%5")
                       .arg(QString(filled, '#'), QString(Width - filled, '.'))
                       .arg(int(100 * done / m_total), 3)
                       .arg(done)
                       .arg(m_total);
    // No estimate at 0, which would divide by zero, nor at the end. After 10 seconds for 5 of 20,
    // an item takes 2 seconds and the 15 left give "0:30 left"; the 0.5 rounds to the nearest
    // second.
    if (done > 0 && done < m_total) {
        const double perItem = double(m_timer.elapsed()) / 1000 / double(done);
        line += ", " + FormatDuration(qint64(perItem * double(m_total - done) + 0.5)) + " left";
    }
    // The line starts with a carriage return to overwrite the previous one, and the closing code
    // erases what a longer previous line leaves behind.
    std::fputs(qPrintable(line + "\033[K"), stderr);
    std::fflush(stderr);
    m_drawn = true;
}

// Call it before writing other text to standard error, which would otherwise continue on the bar's
// line. It does nothing when no bar is drawn.
void SvgRoundtrip::Progress::clear()
{
    if (!m_drawn)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_drawn = false;
}
