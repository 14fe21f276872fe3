// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The fast path of the parse stage: one pass of its own tokenizer over the
// bytes as they are, after a check of the encoding and the characters, reads
// the markup, checks what XML requires of it (references, duplicate
// attributes, matching end tags, one document element, the limits) and
// builds the same tree as the exact path.
//
// Why the trees are equal: the fast path only takes UTF-8 documents without
// an internal DTD subset, so no entity but the five predefined ones can be
// referenced and no attribute gets a default; it then hands out the text as
// QXmlStreamReader does (line ends normalized, attribute whitespace made
// blanks, the references replaced, CDATA sections as text). Whatever it
// cannot vouch for (a name of other than ASCII name characters, a DOCTYPE
// beyond an external identifier, any markup it does not know) goes to the
// exact path, refusals included, so that every refusal is the exact path's.
// The test compares both paths over the committed samples, edge cases,
// generated documents and randomly mutated ones.
#include "svgxmltree_p.h"

#include <basic_tools_shared/svg/xmlbounds_p.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;
using Limit = DocumentLimits::Limit;

namespace {

constexpr std::string_view SvgNamespace("http://www.w3.org/2000/svg");
constexpr std::string_view XlinkNamespace("http://www.w3.org/1999/xlink");
constexpr std::string_view XmlNamespace("http://www.w3.org/XML/1998/namespace");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Well-formed UTF-8 of XML characters only: no control character but tab,
// line feed and carriage return, no surrogate, no U+FFFE or U+FFFF
// (XML 1.0, 2.2). QXmlStreamReader refuses the rest.
bool validXmlUtf8(const unsigned char* p, const unsigned char* end)
{
    while (p < end) {
        // Eight ASCII bytes at or above 0x20 at once: (v - 0x20..) sets the
        // high bit of a byte below 0x20, and ~v keeps it clear above 0x7f.
        if (end - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            const std::uint64_t high = 0x8080808080808080ull;
            if (((v | ((v - 0x2020202020202020ull) & ~v)) & high) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            ++p;
            continue;
        }
        int length;
        char32_t code;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            code = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            code = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3f);
        }
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
            code == 0xfffe || code == 0xffff)
            return false;
        p += length;
    }
    return true;
}

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) ||
           (c >= 0xe000 && c <= 0xfffd) || (c >= 0x10000 && c <= 0x10ffff);
}

// The character a reference names, at `p` after its "&", into `*out`; the
// byte after its ";", or null for a reference XML refuses (XML 1.0, 4.1):
// a predefined entity or a character reference to an XML character.
const char* decodeReference(const char* p, const char* end, char16_t** out)
{
    const char* const semicolon =
        static_cast<const char*>(std::memchr(p, ';', std::size_t(end - p)));
    if (!semicolon)
        return nullptr;
    const std::string_view name(p, std::size_t(semicolon - p));
    char32_t code = 0;
    if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() > 1 && name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8)
            return nullptr;
        for (const char d : digits) {
            const int value = d >= '0' && d <= '9'          ? d - '0'
                              : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                              : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                            : -1;
            if (value < 0)
                return nullptr;
            code = code * (hex ? 16 : 10) + char32_t(value);
        }
        if (!isXmlChar(code))
            return nullptr;
    } else if (name == "lt") {
        code = '<';
    } else if (name == "gt") {
        code = '>';
    } else if (name == "amp") {
        code = '&';
    } else if (name == "apos") {
        code = '\'';
    } else if (name == "quot") {
        code = '"';
    } else {
        return nullptr;
    }
    if (QChar::requiresSurrogates(code)) {
        *(*out)++ = QChar::highSurrogate(code);
        *(*out)++ = QChar::lowSurrogate(code);
    } else {
        *(*out)++ = char16_t(code);
    }
    return semicolon + 1;
}

// How a run of the text is read into UTF-16: an attribute value with its
// blanks made spaces (XML 1.0, 3.3.3), character data, or a CDATA section
// without references; line ends as one line feed in the last two (2.11), as
// one space in the first.
enum class Run { Attribute, Text, CData };

// The UTF-16 of a run of the text with its references replaced, written at
// `out` (room for one unit per byte is enough: a sequence of n bytes is at
// most n units, a reference and "\r\n" more bytes than units); the end of
// what is written, or null for a "<" in an attribute or a reference XML
// refuses. The bytes are well-formed UTF-8 (validXmlUtf8 read the whole
// text), so a lead byte tells the length of its sequence and no check is
// repeated.
char16_t* decodeRun(const char* p, const char* end, char16_t* out, Run run)
{
    const char16_t lineEnd = run == Run::Attribute ? u' ' : u'\n';
    while (p < end) {
        // Eight printable ASCII bytes but "&" and "<" at once, each its own
        // unit: (v - 0x20..) sets the high bit of a byte below 0x20, ~v keeps
        // it clear above 0x7f, and v ^ "&&&&&&&&" (or "<") is zero in a byte
        // that is one (the same test of a zero byte).
        if (end - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            constexpr std::uint64_t Ones = 0x0101010101010101ull;
            constexpr std::uint64_t High = 0x8080808080808080ull;
            const std::uint64_t amp = v ^ (Ones * '&');
            const std::uint64_t less = v ^ (Ones * '<');
            if (((v | ((v - Ones * 0x20) & ~v) | ((amp - Ones) & ~amp) | ((less - Ones) & ~less)) &
                 High) == 0) {
                for (int i = 0; i < 8; ++i)
                    out[i] = char16_t(static_cast<unsigned char>(p[i]));
                out += 8;
                p += 8;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            switch (c) {
            case '&':
                if (run == Run::CData)
                    break;
                p = decodeReference(p + 1, end, &out);
                if (!p)
                    return nullptr;
                continue;
            case '<':
                if (run == Run::Attribute)
                    return nullptr;
                break;
            case '\r':
                *out++ = lineEnd;
                p += p + 1 < end && p[1] == '\n' ? 2 : 1;
                continue;
            case '\n':
            case '\t':
                if (run == Run::Attribute) {
                    *out++ = u' ';
                    ++p;
                    continue;
                }
                break;
            default:
                break;
            }
            *out++ = char16_t(c);
            ++p;
            continue;
        }
        const auto at = [p](int i) { return char32_t(static_cast<unsigned char>(p[i]) & 0x3f); };
        if (c < 0xe0) {
            *out++ = char16_t(((c & 0x1f) << 6) | at(1));
            p += 2;
        } else if (c < 0xf0) {
            *out++ = char16_t(((c & 0x0f) << 12) | (at(1) << 6) | at(2));
            p += 3;
        } else {
            const char32_t code = (char32_t(c & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
            p += 4;
        }
    }
    return out;
}

// Elements whose character data the resolution reads (as the exact path).
bool keepsText(const QString& name)
{
    return name == QLatin1String("text") || name == QLatin1String("tspan") ||
           name == QLatin1String("style") || name == QLatin1String("a") ||
           name == QLatin1String("textPath");
}

// The prolog the fast path takes: an optional declaration of version 1.0 in
// UTF-8, and no internal DTD subset (its entities and attribute defaults are
// the exact path's).
bool plainProlog(std::string_view text)
{
    if (text.substr(0, 5) == "<?xml" && text.size() > 5 && isBlank(text[5])) {
        const std::size_t close = text.find("?>");
        if (close == std::string_view::npos)
            return false;
        std::string declaration(text.substr(0, close));
        std::transform(declaration.begin(), declaration.end(), declaration.begin(),
                       [](char c) { return c == '\'' ? '"' : char(c | 0x20); });
        declaration.erase(std::remove_if(declaration.begin(), declaration.end(), isBlank),
                          declaration.end());
        if (declaration.find("version=\"1.0\"") == std::string::npos)
            return false;
        const std::size_t encoding = declaration.find("encoding=");
        if (encoding != std::string::npos &&
            declaration.compare(encoding, 16, "encoding=\"utf-8\"") != 0)
            return false;
    }
    // One pass over the "<!" of the text, which are few, instead of a search
    // for each of "<!DOCTYPE", "<!ENTITY" and "<!ATTLIST" stopping at every
    // "<": the first "<!DOCTYPE" is the one looked into, as a search would
    // find, and any "<!ENTITY" or "<!ATTLIST" refuses, wherever it is.
    bool doctypeSeen = false;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin;
         (p = static_cast<const char*>(std::memchr(p, '!', std::size_t(end - p))));) {
        const std::string_view at(p + 1, std::size_t(end - p - 1));
        ++p;
        if (p - begin < 2 || p[-2] != '<')
            continue;
        if (at.substr(0, 6) == "ENTITY" || at.substr(0, 7) == "ATTLIST")
            return false;
        if (doctypeSeen || at.substr(0, 7) != "DOCTYPE")
            continue;
        doctypeSeen = true;
        char quote = 0;
        for (const char c : at) {
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                return false;
            } else if (c == '>') {
                break;
            }
        }
    }
    return true;
}

// The element and attribute names SVG files mostly use, as static strings
// (QStringLiteral: no allocation, no reference count), or null for another
// name. The same text as QString::fromUtf8 of the name gives: the names are
// ASCII.
const QString* knownName(std::string_view name)
{
#define BTS_NAME(text)                                                                             \
    {                                                                                              \
        std::string_view(text), QStringLiteral(text)                                               \
    }
    static const std::unordered_map<std::string_view, QString> names{
        BTS_NAME("svg"),
        BTS_NAME("g"),
        BTS_NAME("defs"),
        BTS_NAME("use"),
        BTS_NAME("symbol"),
        BTS_NAME("path"),
        BTS_NAME("rect"),
        BTS_NAME("circle"),
        BTS_NAME("ellipse"),
        BTS_NAME("line"),
        BTS_NAME("polyline"),
        BTS_NAME("polygon"),
        BTS_NAME("text"),
        BTS_NAME("tspan"),
        BTS_NAME("textPath"),
        BTS_NAME("image"),
        BTS_NAME("a"),
        BTS_NAME("switch"),
        BTS_NAME("linearGradient"),
        BTS_NAME("radialGradient"),
        BTS_NAME("stop"),
        BTS_NAME("pattern"),
        BTS_NAME("clipPath"),
        BTS_NAME("mask"),
        BTS_NAME("marker"),
        BTS_NAME("filter"),
        BTS_NAME("style"),
        BTS_NAME("title"),
        BTS_NAME("desc"),
        BTS_NAME("metadata"),
        BTS_NAME("id"),
        BTS_NAME("class"),
        BTS_NAME("transform"),
        BTS_NAME("d"),
        BTS_NAME("x"),
        BTS_NAME("y"),
        BTS_NAME("width"),
        BTS_NAME("height"),
        BTS_NAME("rx"),
        BTS_NAME("ry"),
        BTS_NAME("cx"),
        BTS_NAME("cy"),
        BTS_NAME("r"),
        BTS_NAME("fx"),
        BTS_NAME("fy"),
        BTS_NAME("x1"),
        BTS_NAME("y1"),
        BTS_NAME("x2"),
        BTS_NAME("y2"),
        BTS_NAME("points"),
        BTS_NAME("fill"),
        BTS_NAME("fill-opacity"),
        BTS_NAME("fill-rule"),
        BTS_NAME("stroke"),
        BTS_NAME("stroke-width"),
        BTS_NAME("stroke-linecap"),
        BTS_NAME("stroke-linejoin"),
        BTS_NAME("stroke-miterlimit"),
        BTS_NAME("stroke-dasharray"),
        BTS_NAME("stroke-dashoffset"),
        BTS_NAME("stroke-opacity"),
        BTS_NAME("opacity"),
        BTS_NAME("color"),
        BTS_NAME("display"),
        BTS_NAME("visibility"),
        BTS_NAME("font-family"),
        BTS_NAME("font-size"),
        BTS_NAME("font-weight"),
        BTS_NAME("font-style"),
        BTS_NAME("text-anchor"),
        BTS_NAME("viewBox"),
        BTS_NAME("preserveAspectRatio"),
        BTS_NAME("version"),
        BTS_NAME("offset"),
        BTS_NAME("stop-color"),
        BTS_NAME("stop-opacity"),
        BTS_NAME("gradientUnits"),
        BTS_NAME("gradientTransform"),
        BTS_NAME("spreadMethod"),
        BTS_NAME("href"),
        BTS_NAME("clip-path"),
        BTS_NAME("clip-rule"),
        BTS_NAME("marker-start"),
        BTS_NAME("marker-mid"),
        BTS_NAME("marker-end"),
        BTS_NAME("overflow"),
        BTS_NAME("patternUnits"),
        BTS_NAME("patternContentUnits"),
        BTS_NAME("patternTransform"),
        BTS_NAME("xlink:href"),
        BTS_NAME("xml:space"),
    };
#undef BTS_NAME
    const auto found = names.find(name);
    return found == names.end() ? nullptr : &found->second;
}

// Up to this many attributes, duplicates are looked for pair by pair.
constexpr int SmallAttributeCount = 8;

// The names the fast path takes: ASCII letters, digits, "_", "-", "." and
// one inner ":" at most, not begun by a digit, "-" or "."; any other name
// (XML allows many more characters) is the exact path's to read.
bool nameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool nameCharacter(char c)
{
    return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// A purpose-built tokenizer over the untouched bytes with the walk that
// builds the tree in the same pass. It takes a document only when it is sure
// the exact path reads it to the same tree: everything it does not know (a
// name of other characters, a DOCTYPE beyond the external identifier, an
// unknown reference, any doubt about well-formedness) returns false, and
// the exact path reads the document, refusals and their lines included.
// Nothing of the text is copied but the values, into the tree's text.
class FastParser
{
public:
    FastParser(std::string_view text, const DocumentLimits& limits)
        : m_text(text), m_end(text.data() + text.size()),
          m_hasCarriageReturn(std::memchr(text.data(), '\r', text.size())), m_limits(limits),
          m_maxAttributes(std::min<qint64>(limits.limit(Limit::AttributesPerElement),
                                           COMSvgQt::Internal::MaxAttributesPerElement))
    {}

    bool run()
    {
        // The values are parts of the text, each at most as long in UTF-16
        // as in UTF-8: a first block of half the text holds them when they
        // are at most half of it, and a second one of what the text has left
        // after the value that fills the first (attributeValue) holds the
        // rest, so that the blocks together hold less than the text itself.
        m_tree.text.setFirstBlockSize(qsizetype(m_text.size() / 2 + 1));
        // Every element starts with a "<": room for them all at once, so
        // that the tree never grows by copying.
        const std::size_t tags =
            std::min<std::size_t>(std::count(m_text.begin(), m_text.end(), '<'),
                                  std::size_t(m_limits.limit(Limit::Elements)) + 1);
        m_tree.elements.reserve(int(tags));
        // Each element but the first is a child, and few texts are kept.
        m_children.reserve(tags);
        const char* p = m_text.data();
        if (m_text.substr(0, 5) == "<?xml" && m_text.size() > 5 && isBlank(m_text[5])) {
            p = declaration(p + 5);
            if (!p)
                return false;
        }
        bool doctype = false;
        bool root = false;
        while (p < m_end) {
            if (*p != '<') {
                const char* const next = find(p, '<');
                for (const char* c = p; c < next; ++c) {
                    if (!isBlank(*c))
                        return false;
                }
                p = next;
                continue;
            }
            if (startsWith(p, "<!--")) {
                p = comment(p);
            } else if (startsWith(p, "<?")) {
                p = instruction(p);
            } else if (startsWith(p, "<!DOCTYPE")) {
                if (doctype || root)
                    return false;
                doctype = true;
                p = doctypeDeclaration(p + 9);
            } else {
                if (root || p + 1 >= m_end || !nameStart(p[1]))
                    return false;
                root = true;
                p = element(p);
            }
            if (!p)
                return false;
        }
        if (!root)
            return false;
        finishChildren();
        return true;
    }

    XmlTree take() { return std::move(m_tree); }

private:
    struct Open
    {
        std::string_view name; // qualified, as the end tag must repeat it
        int element;           // -1 inside an element of another namespace
        int bindings;          // namespace bindings before this element's own
        int lastText;          // the text run the next text joins, or -1
        bool keepsText;
    };
    struct Attribute
    {
        std::string_view name;
        const char* value; // between the quotes
        const char* valueEnd;
    };
    // A child in document order: an element, or a text run of m_texts.
    struct Child
    {
        int owner;
        int element;
        int text;
    };

    bool startsWith(const char* p, std::string_view prefix) const
    {
        return std::size_t(m_end - p) >= prefix.size() &&
               std::memcmp(p, prefix.data(), prefix.size()) == 0;
    }
    const char* find(const char* from, char c) const
    {
        const void* found = std::memchr(from, c, std::size_t(m_end - from));
        return found ? static_cast<const char*>(found) : m_end;
    }
    const char* find(const char* from, std::string_view what) const
    {
        const std::string_view rest(from, std::size_t(m_end - from));
        const std::size_t at = rest.find(what);
        return at == std::string_view::npos ? nullptr : from + at;
    }
    const char* skipBlanks(const char* p) const
    {
        while (p < m_end && isBlank(*p))
            ++p;
        return p;
    }
    // A name at p, or an empty view.
    std::string_view name(const char* p) const
    {
        if (p >= m_end || !nameStart(*p))
            return {};
        const char* q = p + 1;
        while (q < m_end && nameCharacter(*q))
            ++q;
        const std::string_view found(p, std::size_t(q - p));
        const std::size_t colon = found.find(':');
        if (colon != std::string_view::npos &&
            (colon + 1 == found.size() || !nameStart(found[colon + 1]) ||
             found.find(':', colon + 1) != std::string_view::npos))
            return {};
        if (q < m_end && static_cast<unsigned char>(*q) >= 0x80)
            return {}; // a name that goes on in other characters
        return found;
    }

    // A quoted value at p: its bounds, and the byte after the closing quote.
    const char* quoted(const char* p, const char** value, const char** valueEnd) const
    {
        if (p >= m_end || (*p != '"' && *p != '\''))
            return nullptr;
        const char* const close = find(p + 1, *p);
        if (close == m_end)
            return nullptr;
        *value = p + 1;
        *valueEnd = close;
        return close + 1;
    }

    // The declaration after "<?xml" and a blank: version 1.0, then the
    // encoding UTF-8 and standalone, each optional, in that order (XML 1.0,
    // 2.8); what plainProlog let through, read to its end.
    const char* declaration(const char* p) const
    {
        static constexpr std::string_view Names[] = {"version", "encoding", "standalone"};
        std::size_t next = 0;
        while (true) {
            const char* const before = p;
            p = skipBlanks(p);
            if (startsWith(p, "?>"))
                return next > 0 ? p + 2 : nullptr;
            if (p == before)
                return nullptr;
            const std::string_view found = name(p);
            while (next < 3 && found != Names[next]) {
                if (next == 0)
                    return nullptr;
                ++next;
            }
            if (next == 3)
                return nullptr;
            p = skipBlanks(p + found.size());
            if (p >= m_end || *p != '=')
                return nullptr;
            const char* value = nullptr;
            const char* valueEnd = nullptr;
            p = quoted(skipBlanks(p + 1), &value, &valueEnd);
            if (!p)
                return nullptr;
            std::string lower(value, std::size_t(valueEnd - value));
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](char c) { return char(c | 0x20); });
            const bool known =
                next == 0   ? std::string_view(value, std::size_t(valueEnd - value)) == "1.0"
                : next == 1 ? lower == "utf-8"
                            : (std::string_view(value, std::size_t(valueEnd - value)) == "yes" ||
                               std::string_view(value, std::size_t(valueEnd - value)) == "no");
            if (!known)
                return nullptr;
            ++next;
        }
    }

    // "<!DOCTYPE" Name (SYSTEM "..." | PUBLIC "..." "...")? ">", the form
    // SVG files use (XML 1.0, 2.8); an internal subset was the exact path's
    // already (plainProlog).
    const char* doctypeDeclaration(const char* p) const
    {
        const char* q = skipBlanks(p);
        if (q == p)
            return nullptr;
        const std::string_view root = name(q);
        if (root.empty())
            return nullptr;
        p = q + root.size();
        q = skipBlanks(p);
        if (q < m_end && *q != '>') {
            if (q == p)
                return nullptr;
            const std::string_view keyword = name(q);
            const int literals = keyword == "SYSTEM" ? 1 : keyword == "PUBLIC" ? 2 : 0;
            if (literals == 0)
                return nullptr;
            p = q + keyword.size();
            for (int i = 0; i < literals; ++i) {
                q = skipBlanks(p);
                if (q == p)
                    return nullptr;
                const char* value = nullptr;
                const char* valueEnd = nullptr;
                p = quoted(q, &value, &valueEnd);
                if (!p)
                    return nullptr;
                // A public identifier of PubidChar (XML 1.0, 2.3), a system
                // one of the characters such names commonly hold; a "&",
                // refused by QXmlStreamReader, or any other character is the
                // exact path's.
                const bool publicId = literals == 2 && i == 0;
                for (const char* c = value; c < valueEnd; ++c) {
                    const char* const allowed =
                        publicId ? " -'()+,./:=?;!*#@$_%" : " -()+,./:=?;#_%[]~";
                    const bool alphanumeric = (*c >= 'a' && *c <= 'z') ||
                                              (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
                    if (!alphanumeric && (*c == 0 || !std::strchr(allowed, *c)))
                        return nullptr;
                }
            }
            q = skipBlanks(p);
        }
        return q < m_end && *q == '>' ? q + 1 : nullptr;
    }

    // QXmlStreamReader refuses "--" inside a comment and one ending in "-".
    const char* comment(const char* p) const
    {
        const char* const close = find(p + 4, "-->");
        if (!close)
            return nullptr;
        const std::string_view value(p + 4, std::size_t(close - p - 4));
        if (value.find("--") != std::string_view::npos || (!value.empty() && value.back() == '-'))
            return nullptr;
        return close + 3;
    }

    // "xml" in any case is reserved as a target (XML 1.0, 2.6), the
    // declaration at the very start excepted (run reads it).
    const char* instruction(const char* p) const
    {
        const std::string_view target = name(p + 2);
        if (target.empty() || target.find(':') != std::string_view::npos ||
            (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
             (target[2] | 0x20) == 'l'))
            return nullptr;
        const char* q = p + 2 + target.size();
        if (q < m_end && !isBlank(*q) && !startsWith(q, "?>"))
            return nullptr;
        const char* const close = find(q, "?>");
        return close ? close + 2 : nullptr;
    }

    // Lines end at "\n", "\r\n" and a lone "\r". Without a "\r" in the text
    // the lines are its line feeds, counted by memchr's stride.
    void advanceLines(std::size_t to)
    {
        to = std::min(to, m_text.size());
        if (!m_hasCarriageReturn) {
            const char* p = m_text.data() + m_lineAt;
            const char* const end = m_text.data() + std::max(to, m_lineAt);
            while ((p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p))))) {
                ++m_line;
                ++p;
            }
            m_lineAt = std::max(to, m_lineAt);
            return;
        }
        for (; m_lineAt < to; ++m_lineAt) {
            const char c = m_text[m_lineAt];
            if (c == '\n' ||
                (c == '\r' && (m_lineAt + 1 >= m_text.size() || m_text[m_lineAt + 1] != '\n')))
                ++m_line;
        }
    }

    using Names = std::unordered_map<std::string_view, QString>;

    // Interned: a name SVG files commonly use is a static string
    // (knownName), which neither a document allocates nor its copies count
    // references of; any other distinct name is one shared QString (the keys
    // are views of the text, which outlives the parser).
    static const QString& intern(std::string_view name, Names* names, QLatin1String prefix)
    {
        if (prefix.size() == 0) {
            if (const QString* known = knownName(name))
                return *known;
        }
        auto found = names->find(name);
        if (found == names->end()) {
            const std::string whole =
                std::string(prefix.data(), std::size_t(prefix.size())) + std::string(name);
            const QString* known = knownName(whole);
            found = names
                        ->emplace(name, known ? *known
                                              : prefix + QString::fromUtf8(name.data(),
                                                                           qsizetype(name.size())))
                        .first;
        }
        return found->second;
    }
    const QString& intern(std::string_view name)
    {
        return intern(name, &m_names, QLatin1String(""));
    }

    std::string_view uriOf(std::string_view prefix) const
    {
        if (prefix == "xml")
            return XmlNamespace;
        for (auto it = m_bindings.crbegin(); it != m_bindings.crend(); ++it) {
            if (it->first == prefix)
                return it->second;
        }
        return {};
    }

    // The value as the exact path gives it, kept in the tree's text; false
    // for a "<" or a reference that XML refuses.
    bool attributeValue(const Attribute& attribute, QStringView* value)
    {
        const qsizetype length = attribute.valueEnd - attribute.value;
        char16_t* const begin = m_tree.text.reserve(length, m_end - attribute.value);
        char16_t* const end = decodeRun(attribute.value, attribute.valueEnd, begin, Run::Attribute);
        if (!end)
            return false;
        *value = m_tree.text.commit(end - begin);
        return true;
    }

    // A value or a text run that is not kept is still checked.
    bool valid(const char* p, const char* end, Run run)
    {
        if (!std::memchr(p, '&', std::size_t(end - p)))
            return run != Run::Attribute || !std::memchr(p, '<', std::size_t(end - p));
        m_scratch.resize(std::size_t(end - p));
        return decodeRun(p, end, &m_scratch[0], run) != nullptr;
    }

    // An attribute given twice (XML 1.0, 3.1).
    bool hasDuplicate()
    {
        const std::size_t count = m_attributes.size();
        // A few are compared pair by pair, which finds what the sort below
        // does (two equal names) without ordering them.
        if (count <= SmallAttributeCount) {
            for (std::size_t a = 0; a < count; ++a) {
                for (std::size_t b = a + 1; b < count; ++b) {
                    if (m_attributes[a].name == m_attributes[b].name)
                        return true;
                }
            }
            return false;
        }
        m_attributeNames.clear();
        for (const Attribute& a : m_attributes)
            m_attributeNames.push_back(a.name);
        std::sort(m_attributeNames.begin(), m_attributeNames.end());
        return std::adjacent_find(m_attributeNames.begin(), m_attributeNames.end()) !=
               m_attributeNames.end();
    }

    // The start tag's attributes into m_attributes and the byte after its
    // ">" or "/>" (`empty` then true), or null.
    const char* startTag(const char* p, bool* empty)
    {
        m_attributes.clear();
        while (true) {
            const char* const before = p;
            p = skipBlanks(p);
            if (p >= m_end)
                return nullptr;
            if (*p == '>') {
                *empty = false;
                return p;
            }
            if (*p == '/') {
                if (p + 1 >= m_end || p[1] != '>')
                    return nullptr;
                *empty = true;
                return p + 1;
            }
            // XML 1.0, 3.1: attributes are apart by blanks.
            if (p == before)
                return nullptr;
            Attribute attribute;
            attribute.name = name(p);
            if (attribute.name.empty())
                return nullptr;
            p = skipBlanks(p + attribute.name.size());
            if (p >= m_end || *p != '=')
                return nullptr;
            p = quoted(skipBlanks(p + 1), &attribute.value, &attribute.valueEnd);
            if (!p)
                return nullptr;
            if (qint64(m_attributes.size()) >= m_maxAttributes)
                return nullptr;
            m_attributes.push_back(attribute);
        }
    }

    // Opens the element whose attributes m_attributes holds, its start tag
    // ending at `tagEnd`: false when the exact path must read the document.
    bool open(std::string_view qualified, const char* tagEnd)
    {
        if (int(m_stack.size()) >= m_limits.limit(Limit::NestingDepth) ||
            ++m_elementCount > m_limits.limit(Limit::Elements))
            return false;
        const int bindingsBefore = int(m_bindings.size());
        for (const Attribute& a : m_attributes) {
            const std::string_view name = a.name;
            const bool binding = name == "xmlns" || name.substr(0, 6) == "xmlns:";
            if (!binding)
                continue;
            // A reference or a blank in a namespace name is the exact path's
            // to read.
            const std::string_view value(a.value, std::size_t(a.valueEnd - a.value));
            if (value.find_first_of("&<\t\n\r") != std::string_view::npos)
                return false;
            m_bindings.emplace_back(name == "xmlns" ? std::string_view() : name.substr(6), value);
        }
        if (m_attributes.size() > 1 && hasDuplicate())
            return false;
        advanceLines(std::size_t(tagEnd - m_text.data()));
        const int line = m_line;
        const bool insideForeign = !m_stack.empty() && m_stack.back().element < 0;
        const std::size_t colon = qualified.find(':');
        const std::string_view prefix =
            colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
        const std::string_view local =
            colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
        const std::string_view uri = uriOf(prefix);
        const bool svg = uri == SvgNamespace || (uri.empty() && prefix.empty());
        if (m_tree.elements.isEmpty() && !(svg && local == "svg"))
            return false; // not SVG: the exact path says so
        if (insideForeign || !svg) {
            for (const Attribute& a : m_attributes) {
                if (!valid(a.value, a.valueEnd, Run::Attribute))
                    return false;
            }
            m_stack.push_back({qualified, -1, bindingsBefore, -1, false});
            return true;
        }
        XmlElement element;
        element.name = intern(local);
        element.line = line;
        element.parent = m_stack.empty() ? -1 : m_stack.back().element;
        element.attributes.reserve(int(m_attributes.size()));
        for (const Attribute& a : m_attributes) {
            const std::string_view name = a.name;
            const std::size_t at = name.find(':');
            XmlAttribute kept;
            if (at == std::string_view::npos) {
                if (name != "xmlns")
                    kept.name = intern(name);
            } else if (name.substr(0, 6) != "xmlns:") {
                const std::string_view attributeUri = uriOf(name.substr(0, at));
                const std::string_view rest = name.substr(at + 1);
                if (attributeUri == XlinkNamespace)
                    kept.name = intern(rest, &m_xlinkNames, QLatin1String("xlink:"));
                else if (attributeUri == XmlNamespace)
                    kept.name = intern(rest, &m_xmlNames, QLatin1String("xml:"));
                else if (attributeUri == SvgNamespace)
                    kept.name = intern(rest);
            }
            if (kept.name.isNull()) {
                if (!valid(a.value, a.valueEnd, Run::Attribute))
                    return false;
                continue;
            }
            if (!attributeValue(a, &kept.value))
                return false;
            element.attributes.append(std::move(kept));
        }
        const int index = int(m_tree.elements.size());
        if (element.parent >= 0) {
            m_children.push_back({element.parent, index, -1});
            m_stack.back().lastText = -1;
        }
        const bool text = keepsText(element.name);
        m_tree.elements.append(std::move(element));
        m_stack.push_back({qualified, index, bindingsBefore, -1, text});
        return true;
    }

    void close()
    {
        m_bindings.resize(std::size_t(m_stack.back().bindings));
        m_stack.pop_back();
    }

    // Character data or a CDATA section inside the open element.
    bool text(const char* p, const char* end, Run run)
    {
        Open& top = m_stack.back();
        if (top.element < 0 || !top.keepsText)
            return run == Run::CData || valid(p, end, run);
        QString value(qsizetype(end - p), Qt::Uninitialized);
        auto* const begin = reinterpret_cast<char16_t*>(value.data());
        char16_t* const last = decodeRun(p, end, begin, run);
        if (!last)
            return false;
        value.resize(qsizetype(last - begin));
        // Text around a comment or an instruction is one run, as the exact
        // path joins the reader's tokens.
        if (top.lastText >= 0) {
            m_texts[std::size_t(top.lastText)] += value;
        } else {
            top.lastText = int(m_texts.size());
            m_children.push_back({top.element, -1, top.lastText});
            m_texts.push_back(std::move(value));
        }
        return true;
    }

    // The document element and all inside it, from its "<": the byte after
    // its end, or null. Depth first without recursion: the nesting limit,
    // not the stack, bounds the depth.
    const char* element(const char* p)
    {
        do {
            if (*p != '<') {
                const char* const next = find(p, '<');
                const std::string_view run(p, std::size_t(next - p));
                if (run.find("]]>") != std::string_view::npos || !text(p, next, Run::Text))
                    return nullptr;
                p = next;
                continue;
            }
            if (p + 1 >= m_end)
                return nullptr;
            switch (p[1]) {
            case '/': {
                const std::string_view closing = name(p + 2);
                if (closing.empty() || closing != m_stack.back().name)
                    return nullptr;
                p = skipBlanks(p + 2 + closing.size());
                if (p >= m_end || *p != '>')
                    return nullptr;
                ++p;
                close();
                break;
            }
            case '!':
                if (startsWith(p, "<!--")) {
                    p = comment(p);
                } else if (startsWith(p, "<![CDATA[")) {
                    const char* const close = find(p + 9, "]]>");
                    if (!close || !text(p + 9, close, Run::CData))
                        return nullptr;
                    p = close + 3;
                } else {
                    return nullptr;
                }
                break;
            case '?':
                p = instruction(p);
                break;
            default: {
                const std::string_view qualified = name(p + 1);
                if (qualified.empty())
                    return nullptr;
                bool empty = false;
                const char* const tagEnd = startTag(p + 1 + qualified.size(), &empty);
                if (!tagEnd || !open(qualified, tagEnd))
                    return nullptr;
                p = tagEnd + 1;
                if (empty)
                    close();
                break;
            }
            }
            if (!p)
                return nullptr;
        } while (!m_stack.empty() && p < m_end);
        return m_stack.empty() ? p : nullptr;
    }

    // Each element's children at once, in their order, into room of their
    // number.
    void finishChildren()
    {
        m_childCounts.assign(std::size_t(m_tree.elements.size()), 0);
        for (const Child& child : m_children)
            ++m_childCounts[std::size_t(child.owner)];
        for (int i = 0; i < m_tree.elements.size(); ++i) {
            if (const int count = m_childCounts[std::size_t(i)])
                m_tree.elements[i].children.reserve(count);
        }
        for (Child& child : m_children) {
            XmlChild made;
            made.element = child.element;
            if (child.text >= 0)
                made.text = std::move(m_texts[std::size_t(child.text)]);
            m_tree.elements[child.owner].children.append(std::move(made));
        }
    }

    const std::string_view m_text;
    const char* const m_end;
    const bool m_hasCarriageReturn;
    const DocumentLimits& m_limits;
    const qint64 m_maxAttributes;
    qint64 m_elementCount = 0;
    std::size_t m_lineAt = 0;
    int m_line = 1;
    std::vector<Open> m_stack;
    std::vector<Attribute> m_attributes;
    std::vector<std::pair<std::string_view, std::string_view>> m_bindings;
    std::vector<Child> m_children;
    std::vector<QString> m_texts;
    std::vector<int> m_childCounts;
    std::u16string m_scratch;
    Names m_names;
    Names m_xlinkNames;
    Names m_xmlNames;
    std::vector<std::string_view> m_attributeNames;
    XmlTree m_tree;
};

} // namespace

bool COMSvgRead::Internal::parseXmlFast(const QByteArray& data, const DocumentLimits& limits,
                                        XmlTree* tree)
{
    // A UTF-8 byte-order mark is left out; any other encoding is the exact
    // path's.
    const qsizetype skip = data.startsWith("\xef\xbb\xbf") ? 3 : 0;
    const std::string_view text(data.constData() + skip, std::size_t(data.size() - skip));
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (text.empty() || !validXmlUtf8(bytes, bytes + text.size()) || !plainProlog(text))
        return false;
    FastParser parser(text, limits);
    if (!parser.run())
        return false;
    *tree = parser.take();
    return true;
}

XmlTree COMSvgRead::Internal::parseXml(const QByteArray& data, const DocumentLimits& limits)
{
    XmlTree tree;
    if (parseXmlFast(data, limits, &tree))
        return tree;
    return parseXmlExact(data, limits);
}
