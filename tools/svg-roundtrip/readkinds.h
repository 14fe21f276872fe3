// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The kinds of `svg-roundtrip read`: each reads one text with the library's
// conformant readers and prints the reading as one JSON object on one line.
#ifndef SVG_ROUNDTRIP_READKINDS_H
#define SVG_ROUNDTRIP_READKINDS_H

#include <QByteArray>
#include <QColor>
#include <QString>

#include <vector>

// The command line's context for relative values.
struct ReadOptions
{
    double fontSize = 16;            // px, for em and ex (and the parent's font size)
    double reference = 100;          // px, for percentages
    QColor currentColor = Qt::black; // the parent's `color`
};

// One kind: its name on the command line and the JSON object (no newline) of
// the reading of a text. Every object begins with "ok" and "error" (see
// jsonStatus); on an error, a value that a reader keeps up to the error (path
// elements, points, numbers) is given, and every other value is null.
struct ReadKind
{
    const char* name;
    QByteArray (*read)(const QString& text, const ReadOptions& options);
};

// Path data, transforms, points, numbers and lengths (readgeometry.cpp).
std::vector<ReadKind> geometryReadKinds();
// Colours, paint, opacity, dash arrays, style and an element's presentation
// (readpresentation.cpp).
std::vector<ReadKind> presentationReadKinds();

// JSON text: a number that reads back to the same double (null when not
// finite), a string literal, a boolean.
QByteArray jsonNumber(double value);
QByteArray jsonString(const QString& text);
inline QByteArray jsonBool(bool value)
{
    return value ? "true" : "false";
}
// `"ok":true,"error":null`, or `"ok":false,"error":OFFSET` with the offset of
// the first character not read (UTF-16 code units): the fields every reading
// begins with, without braces.
QByteArray jsonStatus(bool ok, qint64 errorOffset);

#endif // SVG_ROUNDTRIP_READKINDS_H
