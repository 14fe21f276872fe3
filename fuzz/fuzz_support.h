// How the fuzz targets turn bytes into the readers' input, and how they report
// a broken property. Not part of the library.
#ifndef BASIC_TOOLS_SHARED_FUZZ_FUZZ_SUPPORT_H
#define BASIC_TOOLS_SHARED_FUZZ_FUZZ_SUPPORT_H

#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>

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

// Reports a broken property with the values that show it and aborts, which
// libFuzzer records as a crash with its input.
[[noreturn]] void Fail(const char* property, const QString& detail);

} // namespace Fuzz

#endif // BASIC_TOOLS_SHARED_FUZZ_FUZZ_SUPPORT_H
