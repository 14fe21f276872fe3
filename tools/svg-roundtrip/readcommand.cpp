// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "readcommand.h"

#include "document.h"
#include "readkinds.h"

#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char ReadUsage[] =
    "usage: svg-roundtrip read KIND [TEXT] [--font-size PX] [--reference PX]\n"
    "                          [--current-color COLOR]\n"
    "  prints the reading of TEXT as one JSON object on one line; without TEXT,\n"
    "  reads standard input, one JSON string literal per line (at most 64 MiB),\n"
    "  and prints one object per line. --font-size (default 16) is the px of em\n"
    "  and ex, --reference (default 100) the px of 100%, --current-color\n"
    "  (default #000000) the colour of currentColor.\n"
    "  kinds:";

struct ReadUsageError
{
    QString message;
};

struct HelpWanted
{};

std::vector<ReadKind> allKinds()
{
    std::vector<ReadKind> kinds = geometryReadKinds();
    for (const ReadKind& kind : presentationReadKinds())
        kinds.push_back(kind);
    return kinds;
}

double pxOption(const QString& name, const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        throw ReadUsageError{
            QString("%1 takes a number of px, 0 or more, not '%2'").arg(name, text)};
    return value;
}

// Each line a JSON string literal; nothing else.
bool stringLiteral(const QByteArray& line, QString* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + line + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    const QJsonArray array = document.array();
    if (array.size() != 1 || !array.at(0).isString())
        return false;
    *text = array.at(0).toString();
    return true;
}

// Standard input a line at a time, read in chunks. A line (its newline not
// counted) may have MaximumDocumentSize bytes, as a document may: a longer one,
// or a device such as /dev/zero that never ends its line, stops the command
// after at most one chunk more. A last line without its newline counts too.
class LineReader
{
public:
    // The next line, without its newline; false at the end of the input.
    bool next(QByteArray* line)
    {
        line->clear();
        for (;;) {
            const char* const begin = m_buffer.constData() + m_at;
            const qsizetype available = m_buffer.size() - m_at;
            const void* const newline = std::memchr(begin, '\n', size_t(available));
            const qsizetype length =
                newline ? qsizetype(static_cast<const char*>(newline) - begin) : available;
            if (qint64(line->size()) + length > SvgRoundtrip::MaximumDocumentSize)
                throw SvgRoundtrip::Failure{
                    QString("line %1 of standard input is refused: a line may have at most %2 MiB")
                        .arg(m_number + 1)
                        .arg(SvgRoundtrip::MaximumDocumentSize >> 20)};
            line->append(begin, int(length));
            if (newline) {
                m_at += length + 1;
                ++m_number;
                return true;
            }
            if (m_ended) {
                m_number += line->isEmpty() ? 0 : 1;
                return !line->isEmpty();
            }
            m_buffer.resize(Chunk);
            const std::size_t got = std::fread(m_buffer.data(), 1, Chunk, stdin);
            m_buffer.resize(int(got));
            m_at = 0;
            m_ended = got == 0;
        }
    }
    // The line last returned, from 1.
    qint64 number() const { return m_number; }

private:
    static constexpr int Chunk = 1 << 16;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    qint64 m_number = 0;
    bool m_ended = false;
};

void printLine(const QByteArray& json)
{
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int run(const QStringList& arguments)
{
    ReadOptions options;
    QStringList positional;
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "-5" is a text to read; options are long.
        if (optionsEnded || !argument.startsWith("--")) {
            positional << argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const int equals = argument.indexOf('=');
        const QString name = argument.left(equals);
        QString value;
        if (equals >= 0)
            value = argument.mid(equals + 1);
        else if (i + 1 < arguments.size() && name != "--help")
            value = arguments[++i];
        else if (name != "--help")
            throw ReadUsageError{QString("the option %1 needs a value").arg(name)};
        if (name == "--help")
            throw HelpWanted();
        if (name == "--font-size") {
            options.fontSize = pxOption(name, value);
        } else if (name == "--reference") {
            options.reference = pxOption(name, value);
        } else if (name == "--current-color") {
            // A CSS colour, as the texts read: QColor(QString) would take
            // "#rrggbbaa" as #aarrggbb.
            options.currentColor = COMSvgRead::readColor(value).value_or(QColor());
            if (!options.currentColor.isValid())
                throw ReadUsageError{
                    QString("--current-color takes a colour, not '%1'").arg(value)};
        } else {
            throw ReadUsageError{QString("unknown option '%1' for read").arg(name)};
        }
    }
    if (positional.isEmpty() || positional.size() > 2)
        throw ReadUsageError{"read takes a kind and at most one text"};
    const std::vector<ReadKind> kinds = allKinds();
    const ReadKind* kind = nullptr;
    for (const ReadKind& known : kinds) {
        if (positional[0] == QLatin1String(known.name))
            kind = &known;
    }
    if (!kind)
        throw ReadUsageError{QString("unknown kind '%1' for read").arg(positional[0])};

    if (positional.size() == 2) {
        printLine(kind->read(positional[1], options));
        return 0;
    }
    LineReader lines;
    QByteArray bytes;
    while (lines.next(&bytes)) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        QString text;
        if (!stringLiteral(bytes, &text))
            throw ReadUsageError{QString("line %1 of standard input is not a JSON string literal")
                                     .arg(lines.number())};
        printLine(kind->read(text, options));
    }
    return 0;
}

void printUsage(std::FILE* stream)
{
    std::fputs(ReadUsage, stream);
    for (const ReadKind& kind : allKinds())
        std::fprintf(stream, " %s", kind.name);
    std::fputc('\n', stream);
}

} // namespace

int SvgRoundtrip::ReadCommand(const QStringList& arguments)
{
    try {
        return run(arguments);
    } catch (const HelpWanted&) {
        printUsage(stdout);
        return 0;
    } catch (const ReadUsageError& error) {
        std::fprintf(stderr, "svg-roundtrip: %s\n", qPrintable(error.message));
        printUsage(stderr);
        return 2;
    }
}
