// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "textscan.h"

#include <QByteArray>

#include <cstring>

namespace {

bool IsNameByte(char c)
{
    // XML 1.0, 2.3: ASCII name characters; every byte of a multi-byte UTF-8
    // character is 0x80 or above and counts as one too.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || (static_cast<unsigned char>(c) & 0x80);
}

bool StartsWithNoCase(const char* text, std::size_t size, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (size < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// A local name (past its last ':') that may bring text into the tree: text
// and its relatives (textPath, and SVG Tiny's textArea, told by the same
// start), and every name with "image" in it (image, feImage): an image may be
// an SVG document with text of its own, loaded with the document.
bool MayBringText(const char* name, std::size_t size)
{
    if (StartsWithNoCase(name, size, "text"))
        return true;
    for (std::size_t i = 0; i + 5 <= size; ++i) {
        if (StartsWithNoCase(name + i, size - i, "image"))
            return true;
    }
    return false;
}

} // namespace

// The argument: the loader builds a Text node only from an element named
// text (any prefix bound to SVG's namespace), found in the document's own
// markup, in markup that an internal entity expands to, or in an SVG image it
// loads. Markup starts with the byte '<' in every encoding whose markup is
// ASCII (UTF-8, Latin-1, and the multi-byte ones, whose trail bytes lie at
// 0x40 and above); the others (UTF-16, UTF-32, EBCDIC) have a NUL byte or do
// not start with '<'. So: a document that starts with '<' (after a UTF-8 byte
// order mark and blanks), holds no NUL byte and no entity declaration, and
// none of whose names after a '<' is text or image as MayBringText tells,
// lays out no text. Comments, CDATA and processing instructions are scanned
// as if they were markup, which only errs towards fonts.
bool SvgRoundtrip::MayHoldText(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    const std::size_t size = std::size_t(bytes.size());
    std::size_t start = 0;
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        start = 3;
    while (start < size && (data[start] == ' ' || data[start] == '\t' || data[start] == '\n' ||
                            data[start] == '\r'))
        ++start;
    if (start == size || data[start] != '<' || std::memchr(data, 0, size) != nullptr)
        return true;
    for (const char* at = static_cast<const char*>(std::memchr(data + start, '<', size - start));
         at != nullptr;) {
        const char* end = data + size;
        const char* name = at + 1;
        if (name < end && *name == '!' &&
            StartsWithNoCase(name, std::size_t(end - name), "!entity"))
            return true;
        const char* stop = name;
        while (stop < end && IsNameByte(*stop))
            ++stop;
        const char* local = stop;
        while (local > name && local[-1] != ':')
            --local;
        if (MayBringText(local, std::size_t(stop - local)))
            return true;
        at = stop < end ? static_cast<const char*>(std::memchr(stop, '<', std::size_t(end - stop)))
                        : nullptr;
    }
    return false;
}
