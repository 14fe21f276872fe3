// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "readcommand.h"

#include "cli.h"
#include "document.h"
#include "readkinds.h"

#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::vector<ReadKind> allKinds()
{
    // Geometry kinds come first, and the help and the error for an unknown kind list them in this
    // order.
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
        throw SvgRoundtrip::UsageError{
            QString("--%1 takes a number of px, 0 or more, not '%2'").arg(name, text)};
    return value;
}

// Each line a JSON string literal; nothing else.
bool stringLiteral(const QByteArray& line, QString* text)
{
    QJsonParseError error;
    // The brackets make the line an array, since older Qt parses only an object or an array at the
    // top level. The line "a" becomes ["a"]; an empty line becomes [] and "a","b" an array of two,
    // and both are refused by the size below.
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
        // Each pass takes the buffered bytes up to a newline, or all of them, and reads another
        // chunk only when no newline was found. A line may therefore span many chunks.
        for (;;) {
            const char* const begin = m_buffer.constData() + m_at;
            const qsizetype available = m_buffer.size() - m_at;
            const void* const newline = std::memchr(begin, '\n', size_t(available));
            const qsizetype length =
                newline ? qsizetype(static_cast<const char*>(newline) - begin) : available;
            // Tested before the append, so the line never grows past the limit. The number is one
            // more than m_number, which counts only lines already returned.
            if (qint64(line->size()) + length > SvgRoundtrip::MaximumDocumentSize)
                throw SvgRoundtrip::Failure{
                    QString("line %1 of standard input is refused: a line may have at most %2 MiB")
                        .arg(m_number + 1)
                        .arg(SvgRoundtrip::MaximumDocumentSize >> 20)};
            line->append(begin, int(length));
            if (newline) {
                // Steps over the newline and leaves the rest of the buffer for the next call. With
                // "a\nb\n" buffered, the first call returns "a" and leaves m_at at 2, the second
                // returns "b" and leaves it at 4.
                m_at += length + 1;
                ++m_number;
                return true;
            }
            // Nothing more can come, so what has gathered is an unterminated last line, or the end
            // of the input if empty. Empty lines in the middle return true above, through their
            // newline.
            if (m_ended) {
                m_number += line->isEmpty() ? 0 : 1;
                return !line->isEmpty();
            }
            // The whole buffer has been appended to the line by now, so overwriting it loses
            // nothing. It is grown to give fread room, then cut to the bytes that came. A short
            // read is not the end; only a read of zero bytes is.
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
    // Offset in m_buffer of the first byte not yet handed out.
    qsizetype m_at = 0;
    qint64 m_number = 0;
    bool m_ended = false;
};

void printLine(const QByteArray& json)
{
    SvgRoundtrip::PrintBytes(json + '\n');
}

QString kindNames()
{
    QStringList names;
    for (const ReadKind& kind : allKinds())
        names << QString::fromLatin1(kind.name);
    return names.join(", ");
}

} // namespace

int SvgRoundtrip::ReadCommand(const QStringList& arguments)
{
    const QString epilog =
        "Kinds: " + kindNames() +
        ".\n"
        "A reading is one JSON object on one line. Its \"ok\" is false when the text holds an "
        "error, and its \"error\" is then the offset of the first character not read (in "
        "UTF-16 code units), else null. Path elements, points and numbers read before an error "
        "are kept; any other value that is not read is null. The TEXT of presentation is a "
        "JSON object of an element's attributes, each a string.";
    const Arguments parsed = Parse(
        "read", arguments, "KIND [TEXT|-]",
        "Print the library's conformant reading of TEXT as JSON. Without TEXT, or with '-', "
        "read standard input: one JSON string literal per line (at most 64 MiB), one reading "
        "printed per line.",
        {{"font-size", "The px of em and ex, and the parent's font size (default 16).", "PX"},
         {"reference", "The px of 100% (default 100).", "PX"},
         {"current-color", "The colour of currentColor and the parent's color (default #000000).",
          "COLOR"}},
        1, 2,
        {{{"KIND", "What TEXT is: one of the kinds below."},
          {"TEXT", "The text to read, which may begin with '-': the options of read are long."}},
         epilog,
         true});
    // Help returns before the option values are checked, so a bad value beside it raises no error
    // here.
    if (parsed.help)
        return 0;
    // An absent option keeps the default from ReadOptions. The help text above repeats those
    // defaults, so the two must change together.
    ReadOptions options;
    if (parsed.options.contains("font-size"))
        options.fontSize = pxOption("font-size", parsed.options.value("font-size"));
    if (parsed.options.contains("reference"))
        options.reference = pxOption("reference", parsed.options.value("reference"));
    if (parsed.options.contains("current-color")) {
        const QString value = parsed.options.value("current-color");
        // A CSS colour, as the texts read: QColor(QString) would take
        // "#rrggbbaa" as #aarrggbb.
        options.currentColor = COMSvgRead::readColor(value).value_or(QColor());
        if (!options.currentColor.isValid())
            throw UsageError{QString("--current-color takes a colour, not '%1'").arg(value)};
    }
    // Held in a local because `kind` points into it and is used until the command returns.
    const std::vector<ReadKind> kinds = allKinds();
    const ReadKind* kind = nullptr;
    for (const ReadKind& known : kinds) {
        if (parsed.positional[0] == QLatin1String(known.name))
            kind = &known;
    }
    if (!kind)
        throw UsageError{QString("unknown kind '%1' for read (kinds: %2)")
                             .arg(parsed.positional[0], kindNames())};

    if (parsed.positional.size() == 2 && !IsStandardStream(parsed.positional[1])) {
        // A reading whose "ok" is false is still a result: it is printed and the command returns
        // 0.
        printLine(kind->read(parsed.positional[1], options));
        return 0;
    }
    LineReader lines;
    QByteArray bytes;
    while (lines.next(&bytes)) {
        // LineReader cuts only at the newline, so a CRLF line still ends in a carriage return. It
        // cannot belong to the string, as JSON writes one inside a literal as an escape.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        QString text;
        // Stops at the first bad line, an empty one included; the readings of the lines before it
        // have already been passed on for printing.
        if (!stringLiteral(bytes, &text))
            throw Failure{QString("line %1 of standard input is not a JSON string literal")
                              .arg(lines.number())};
        printLine(kind->read(text, options));
    }
    return 0;
}
