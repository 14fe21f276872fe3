// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// How the fuzz targets turn bytes into the readers' input, and how they report
// a broken property. Not part of the library.
#ifndef BASIC_TOOLS_SHARED_FUZZ_FUZZ_SUPPORT_H
#define BASIC_TOOLS_SHARED_FUZZ_FUZZ_SUPPORT_H

#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/read/svgread.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QXmlAttributes>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// Bytes below 0x80 stand for themselves and other bytes for their Latin-1
// character, except that 0xFF followed by two bytes is that UTF-16 code unit
// (big-endian): dictionary words stay plain bytes while every code unit, lone
// surrogates included, can be reached. "a\xFF\xD8\x00" gives "a" and U+D800.
QString Text(const uint8_t* data, size_t size);

// The k-th line of the text is the value of names[k]; an empty line leaves
// the name out. Lines after those are "name=value" pairs appended as they
// stand, so that unknown and repeated names occur too.
QXmlAttributes AttributesFromLines(const QStringList& names, const QString& text);

// "name=value" entries joined by "; ", for comparing and for messages.
QString Describe(const COMSvgQt::Attributes& attributes);

// Drops Qt's warnings (the readers hand odd values to Qt, which warns on
// every run); a fatal message still aborts.
void QuietQt();

// QuietQt, then an offscreen QGuiApplication that lives as long as the
// process, as a host's does, and is never destroyed: Qt 6's
// ~QGuiApplication, run among the exit handlers, removes the application
// fonts that @font-face added through a font cache already gone, and crashes.
void StartGuiApplication(int* argc, char*** argv);

// Limits far below the defaults, so that a document that reaches them (a
// use that multiplies, a large layer) still runs in a fraction of libFuzzer's
// timeout under the sanitizers, and the fuzzer tries many more inputs.
COMSvgRead::DocumentOptions SmallDocumentOptions();

// Fails unless a conformant reader's status is consistent: ok with no
// offset, or an error at an offset within the text.
void CheckReadStatus(const char* reader, const COMSvgRead::ReadStatus& status, const QString& text);

// Reports a broken property with the values that show it and aborts, which
// libFuzzer records as a crash with its input.
[[noreturn]] void Fail(const char* property, const QString& detail);

// A value as QDataStream writes it: equal bytes for equal values, NaN fields
// included, where operator== would call them different.
template <class T>
QByteArray Bytes(const T& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

// The reader, run from start on the attributes as the library's own list and
// as QXmlStreamAttributes, leaves what it left from the QXmlAttributes form
// (fromXml). The library's list keeps the first of repeated names, the one the
// other two forms find.
template <class Target, class Read>
void CheckListForms(const char* property, const Target& start, const QXmlAttributes& attributes,
                    const Target& fromXml, Read read)
{
    Pairs pairs;
    for (int i = 0; i < attributes.count(); ++i)
        pairs.append({attributes.qName(i), attributes.value(i)});
    Target fromList = start;
    read(&fromList, libraryAttributes(pairs));
    Target fromStream = start;
    read(&fromStream, streamAttributes(pairs));
    const QByteArray expected = Bytes(fromXml);
    if (Bytes(fromList) != expected || Bytes(fromStream) != expected)
        Fail(property, QString::fromLatin1(expected.toHex()) + QLatin1String("\nlist:   ") +
                           QString::fromLatin1(Bytes(fromList).toHex()) +
                           QLatin1String("\nstream: ") +
                           QString::fromLatin1(Bytes(fromStream).toHex()));
}

} // namespace Fuzz

#endif // BASIC_TOOLS_SHARED_FUZZ_FUZZ_SUPPORT_H
