// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The command line's plumbing, shared by every command: exit statuses and
// messages, the commands' parser and help, files and the standard streams
// ("-"), checked output and progress.
#ifndef SVG_ROUNDTRIP_CLI_H
#define SVG_ROUNDTRIP_CLI_H

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <utility>

class QImage;

namespace SvgRoundtrip {

// The exit statuses, as the help, the README and the man page give them.
constexpr int ExitDone = 0;
// compare: more pixels differ than the threshold, or too few files are at most at it.
constexpr int ExitAboveThreshold = 1;
// An output (standard output or a file) could not be written.
constexpr int ExitOutputFailed = 1;
// A usage error, or input that does not read or is refused.
constexpr int ExitBadInput = 2;

// What stops a command: its message is printed as one line on standard error,
// and the program exits with the status.
struct Failure
{
    QString message;
    int status = ExitBadInput;
};

// A command line that does not fit: its message is printed as one line, then
// a line that names the command's help; the exit status is ExitBadInput.
struct UsageError
{
    QString message;
};

// One line on standard error, after the program name.
void Warn(const QString& message);

// "-" names standard input where a file is read and standard output where
// one is written.
bool IsStandardStream(const QString& path);

// The most a document may have; larger files, and devices such as /dev/zero
// that give more, are refused before more than this is read.
constexpr qint64 MaximumDocumentSize = qint64(64) << 20;

// The whole file ("-": standard input), at most MaximumDocumentSize bytes.
QByteArray ReadFile(const QString& path);
// "-" is standard output, flushed and checked. A regular file (or a new one)
// is replaced through a temporary file, so a failed write leaves no partial
// output. Anything else that exists is written in place and never replaced:
// a device such as /dev/null or /dev/stdout, a pipe, and the target of a
// symbolic link (a link to nothing is refused). A write that fails is a
// Failure of status ExitOutputFailed.
void WriteFile(const QString& path, const QByteArray& bytes);
// The format follows the file suffix (PNG without one, and for "-"); written
// as above.
void SaveImage(const QImage& image, const QString& path);
// SaveImage as a command's last act, which may leave Qt's image plug-ins
// unknown to the process from then on (see there).
void SaveLastImage(const QImage& image, const QString& path);

// Where the lines of a command's results go: standard output, unless a
// command writes an image or a file there (then standard error).
std::FILE* ResultStream();
void SendResultsToStandardError();
// One line of results, flushed; a lost line is a Failure of status
// ExitOutputFailed.
void Print(const QString& line);
void PrintBytes(const QByteArray& bytes);
// Flushes standard output: a Failure of status ExitOutputFailed when anything
// written to it was lost (a full disk, /dev/full). Called before the program
// exits.
void CheckStandardOutput();

// The text's paragraphs (lines) wrapped at the width of a terminal's help:
// words on lines of at most 79 characters, each line after a paragraph's
// first indented by the indent.
QString Wrapped(const QString& text, int indent = 0);

// "1 file", "2 files".
QString Counted(qint64 count, const QString& one, const QString& many);

// One option of a command.
struct Option
{
    QString name;
    QString description;
    QString valueName; // empty for a switch
};

// One positional argument of a command, for its help.
struct Positional
{
    QString name;
    QString description;
};

// What a command's help shows beside its options.
struct CommandHelp
{
    CommandHelp() = default;
    CommandHelp(QList<Positional> positionals, QString epilog = QString(), bool dashTexts = false)
        : positionals(std::move(positionals)), epilog(std::move(epilog)), dashTexts(dashTexts)
    {}

    QList<Positional> positionals;
    // Lines after the options and arguments, such as the kinds of `read`.
    QString epilog;
    // Arguments that begin with a single "-" (such as "-5") are texts, not
    // options; options are then long (--name), apart from -h.
    bool dashTexts = false;
};

struct Arguments
{
    QStringList positional;
    QMap<QString, QString> options; // a switch maps to an empty value
    // Every value of an option given more than once (--font-dir A --font-dir B).
    QMap<QString, QStringList> values;
    bool help = false; // --help or --version was answered
};

// The command's arguments through QCommandLineParser. --help and --version
// are answered here (help then holds true). An unknown option, a missing
// value or a count of positional arguments outside minimum..maximum is a
// UsageError.
Arguments Parse(const QString& command, const QStringList& arguments, const QString& syntax,
                const QString& description, const QList<Option>& known, int minimum, int maximum,
                const CommandHelp& help = CommandHelp());

// The option's value as a whole number from 1 to the maximum (the fallback
// when it is not given); any other text is a UsageError that names what it
// is: "the number of jobs must be a whole number from 1 to 64, not 'x'".
int IntegerOption(const Arguments& arguments, const QString& name, int fallback, int maximum,
                  const char* what);
// The same for a percentage from 0 to 100.
double PercentOption(const Arguments& arguments, const QString& name, double fallback,
                     const char* what);

// While set, a command's --help prints its section of `--help-all`: the
// usage line ending in a colon, then the description, the options and the
// arguments indented, as help2man makes a subsection of them.
void SetHelpAllSections(bool on);

// A bar with the share done and the time left, on standard error when that
// is a terminal; nothing otherwise.
class Progress
{
public:
    explicit Progress(qint64 total);
    bool shown() const { return m_shown; }
    void update(qint64 done);
    // Removes the bar, so that a line can be printed where it was.
    void clear();

private:
    qint64 m_total;
    bool m_shown;
    bool m_drawn = false;
    QElapsedTimer m_timer;
};

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_CLI_H
