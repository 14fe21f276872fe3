// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "readkinds.h"

#include <charconv>
#include <cmath>

QByteArray jsonNumber(double value)
{
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value))
        return "null";
    // The shortest text that reads back to the same double.
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer is always large
    // enough and the error code is not tested. to_chars writes no terminating null, hence the
    // explicit length.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer));
}

QByteArray jsonString(const QString& text)
{
    QByteArray json;
    json.reserve(text.size() + 2);
    json += '"';
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = p + text.size();
    static const char Hex[] = "0123456789abcdef";
    const auto escape = [&json](char16_t unit) {
        json += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            json += Hex[(unit >> shift) & 0xF];
    };
    for (; p < end; ++p) {
        const char16_t c = *p;
        if (c == '"' || c == '\\') {
            json += '\\';
            json += char(c);
        } else if (c == '\n') {
            json += "\\n";
        } else if (c == '\t') {
            json += "\\t";
        } else if (c == '\r') {
            json += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (c < 0x80) {
            json += char(c);
        } else if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            // Both halves are converted together, since only the pair has a UTF-8 form, and the
            // low half is then skipped. This test must stay ahead of the one for lone surrogates,
            // which would match the high half too.
            json += QString(reinterpret_cast<const QChar*>(p), 2).toUtf8();
            ++p;
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate has no UTF-8 form; the escape keeps it.
            escape(c);
        } else {
            json += QString(QChar(c)).toUtf8();
        }
    }
    json += '"';
    return json;
}

QByteArray jsonStatus(bool ok, qint64 errorOffset)
{
    // The offset is ignored when ok is true.
    return "\"ok\":" + jsonBool(ok) +
           ",\"error\":" + (ok ? QByteArray("null") : QByteArray::number(errorOffset));
}
