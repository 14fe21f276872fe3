// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The fast path of the parse stage: pugixml tokenizes a copy of the bytes in
// place, and one walk checks what pugixml does not (the encoding, characters,
// entity and character references, duplicate attributes, one document
// element, the limits) and builds the same tree as the exact path.
//
// Why the trees are equal: the fast path only takes UTF-8 documents without
// an internal DTD subset, so no entity but the five predefined ones can be
// referenced and no attribute gets a default; both readers then hand out the
// same text (line ends normalized, attribute whitespace made blanks, the
// references replaced, CDATA sections as text). Whatever it cannot vouch for
// goes to the exact path, refusals included, so that every refusal is the
// exact path's. The test compares both paths over the committed samples and
// over edge cases.
#include "svgxmltree_p.h"

#include <basic_tools_shared/svg/xmlbounds_p.h>

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>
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

// Replaces the predefined entities and the character references of the
// text; false for any other reference or a malformed one (XML 1.0, 4.1).
bool replaceReferences(QString* text)
{
    QString out;
    out.reserve(text->size());
    const QChar* p = text->constData();
    const QChar* const end = p + text->size();
    while (p < end) {
        if (*p != QLatin1Char('&')) {
            out += *p++;
            continue;
        }
        const QChar* semicolon = std::find(p + 1, end, QLatin1Char(';'));
        if (semicolon == end)
            return false;
        const QStringView name(p + 1, semicolon - p - 1);
        if (name.startsWith(QLatin1Char('#'))) {
            const bool hex = name.startsWith(QLatin1String("#x"));
            const QStringView digits = name.mid(hex ? 2 : 1);
            if (digits.isEmpty() || digits.size() > 8)
                return false;
            char32_t code = 0;
            for (QChar d : digits) {
                const int value =
                    d >= QLatin1Char('0') && d <= QLatin1Char('9')          ? d.unicode() - '0'
                    : hex && d >= QLatin1Char('a') && d <= QLatin1Char('f') ? d.unicode() - 'a' + 10
                    : hex && d >= QLatin1Char('A') && d <= QLatin1Char('F') ? d.unicode() - 'A' + 10
                                                                            : -1;
                if (value < 0)
                    return false;
                code = code * (hex ? 16 : 10) + char32_t(value);
            }
            if (!isXmlChar(code))
                return false;
            if (QChar::requiresSurrogates(code)) {
                out += QChar(QChar::highSurrogate(code));
                out += QChar(QChar::lowSurrogate(code));
            } else {
                out += QChar(ushort(code));
            }
        } else if (name == QLatin1String("lt")) {
            out += QLatin1Char('<');
        } else if (name == QLatin1String("gt")) {
            out += QLatin1Char('>');
        } else if (name == QLatin1String("amp")) {
            out += QLatin1Char('&');
        } else if (name == QLatin1String("apos")) {
            out += QLatin1Char('\'');
        } else if (name == QLatin1String("quot")) {
            out += QLatin1Char('"');
        } else {
            return false;
        }
        p = semicolon + 1;
    }
    *text = std::move(out);
    return true;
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

class FastParser
{
public:
    FastParser(const QByteArray& original, const DocumentLimits& limits)
        : m_text(original.constData(), std::size_t(original.size())),
          m_hasCarriageReturn(
              std::memchr(original.constData(), '\r', std::size_t(original.size()))),
          m_limits(limits),
          m_maxAttributes(std::min<qint64>(limits.limit(Limit::AttributesPerElement),
                                           COMSvgQt::Internal::MaxAttributesPerElement))
    {}

    bool run(const pugi::xml_document& document, const char* buffer)
    {
        m_buffer = buffer;
        // Every element starts with a "<": room for them all at once, so
        // that the tree never grows by copying.
        m_tree.elements.reserve(
            int(std::min<std::size_t>(std::count(m_text.begin(), m_text.end(), '<'),
                                      std::size_t(m_limits.limit(Limit::Elements)) + 1)));
        int elements = 0;
        for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
            switch (node.type()) {
            case pugi::node_element:
                if (++elements > 1)
                    return false;
                break;
            case pugi::node_pcdata:
                if (!blank(node.value()))
                    return false;
                break;
            case pugi::node_comment:
                if (!comment(node.value()))
                    return false;
                break;
            case pugi::node_pi:
                if (!instruction(node.name()))
                    return false;
                break;
            case pugi::node_declaration:
                // Only at the very start (plainProlog read it there).
                if (node != document.first_child() || m_text.substr(0, 5) != "<?xml")
                    return false;
                break;
            default:
                return false;
            }
        }
        return elements == 1 && element(document.document_element());
    }

    XmlTree take() { return std::move(m_tree); }

private:
    struct Open
    {
        pugi::xml_node node;
        pugi::xml_node next; // the child to visit next
        int element;         // -1 inside an element of another namespace
        int bindings;
    };

    static bool blank(const char* text)
    {
        for (; *text; ++text) {
            if (!isBlank(*text))
                return false;
        }
        return true;
    }

    // QXmlStreamReader refuses "--" inside a comment and one ending in "-".
    static bool comment(const char* text)
    {
        const std::string_view value(text);
        return value.find("--") == std::string_view::npos && (value.empty() || value.back() != '-');
    }

    // "xml" in any case is reserved as a target (XML 1.0, 2.6).
    static bool instruction(const char* target)
    {
        return !(std::strlen(target) == 3 && (target[0] | 0x20) == 'x' &&
                 (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l');
    }

    // The line QXmlStreamReader reports for a start tag: the one its ">"
    // is on. The tag is read in the untouched bytes from the name on.
    // Found with memchr, as the walk byte by byte finds it: the first ">"
    // ahead ends the tag unless a quote comes before it, whose value is then
    // stepped over to its closing quote (a value may hold a ">").
    int lineOfTagEnd(const pugi::xml_node& node)
    {
        const char* const begin = m_text.data();
        const char* const end = begin + m_text.size();
        const char* p = begin + (node.name() - m_buffer);
        const auto find = [end](const char* from, char c, const char* to = nullptr) {
            const char* const stop = to ? to : end;
            return from < stop
                       ? static_cast<const char*>(std::memchr(from, c, std::size_t(stop - from)))
                       : nullptr;
        };
        const char* at = nullptr;
        while (p && p < end) {
            const char* const close = find(p, '>');
            if (!close)
                break;
            const char* const doubleQuote = find(p, '"', close);
            const char* const singleQuote = find(p, '\'', doubleQuote ? doubleQuote : close);
            const char* const quote = singleQuote ? singleQuote : doubleQuote;
            if (!quote) {
                at = close;
                break;
            }
            const char* const closing = find(quote + 1, *quote);
            p = closing ? closing + 1 : nullptr;
        }
        advanceLines(at ? std::size_t(at - begin) : m_text.size());
        return m_line;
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

    // Interned: each distinct name is one shared QString (the keys are views
    // of the buffer, which outlives the parser); a name SVG files commonly use
    // is a static one (knownName), which neither a document allocates nor its
    // copies count references of.
    static const QString& intern(std::string_view name, Names* names, QLatin1String prefix)
    {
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

    // The value as the exact path gives it; false for a "<" or a reference
    // that XML refuses.
    static bool attributeValue(const char* raw, QString* value)
    {
        const std::size_t length = std::strlen(raw);
        if (std::memchr(raw, '<', length))
            return false;
        *value = QString::fromUtf8(raw, qsizetype(length));
        return !std::memchr(raw, '&', length) || replaceReferences(value);
    }

    static bool textValue(const char* raw, bool cdata, QString* value)
    {
        const std::size_t length = std::strlen(raw);
        const std::string_view text(raw, length);
        if (cdata) {
            *value = QString::fromUtf8(raw, qsizetype(length));
            return true;
        }
        if (text.find("]]>") != std::string_view::npos)
            return false;
        *value = QString::fromUtf8(raw, qsizetype(length));
        return !std::memchr(raw, '&', length) || replaceReferences(value);
    }

    // An attribute given twice (XML 1.0, 3.1), which pugixml takes.
    bool hasDuplicate(const pugi::xml_node& node, int count)
    {
        // A few are compared pair by pair, which finds what the sort below
        // does (two equal names) without ordering them.
        if (count <= SmallAttributeCount) {
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
                    if (std::strcmp(a.name(), b.name()) == 0)
                        return true;
                }
            }
            return false;
        }
        m_attributeNames.clear();
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            m_attributeNames.emplace_back(a.name());
        std::sort(m_attributeNames.begin(), m_attributeNames.end());
        return std::adjacent_find(m_attributeNames.begin(), m_attributeNames.end()) !=
               m_attributeNames.end();
    }

    // An attribute that is dropped is still checked.
    static bool validAttribute(const char* raw)
    {
        const std::size_t length = std::strlen(raw);
        if (!std::memchr(raw, '&', length))
            return !std::memchr(raw, '<', length);
        QString value;
        return attributeValue(raw, &value);
    }

    // Opens the element: false when the exact path must read the document.
    bool open(const pugi::xml_node& node, std::vector<Open>* stack)
    {
        if (int(stack->size()) >= m_limits.limit(Limit::NestingDepth) ||
            ++m_elementCount > m_limits.limit(Limit::Elements))
            return false;
        int count = 0;
        const int bindingsBefore = int(m_bindings.size());
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            if (++count > m_maxAttributes)
                return false;
            const std::string_view name(a.name());
            const bool binding = name == "xmlns" || name.substr(0, 6) == "xmlns:";
            // A reference in a namespace name is the exact path's to replace.
            if (binding && std::strpbrk(a.value(), "&<"))
                return false;
            if (name == "xmlns")
                m_bindings.emplace_back(std::string_view(), a.value());
            else if (binding)
                m_bindings.emplace_back(name.substr(6), a.value());
        }
        if (count > 1 && hasDuplicate(node, count))
            return false;
        const int line = lineOfTagEnd(node);
        const bool insideForeign = !stack->empty() && stack->back().element < 0;
        const std::string_view qualified(node.name());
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
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                if (!validAttribute(a.value()))
                    return false;
            }
            stack->push_back({node, node.first_child(), -1, bindingsBefore});
            return true;
        }
        XmlElement element;
        element.name = intern(local);
        element.line = line;
        element.parent = stack->empty() ? -1 : stack->back().element;
        element.attributes.reserve(count);
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name(a.name());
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
                if (!validAttribute(a.value()))
                    return false;
                continue;
            }
            if (!attributeValue(a.value(), &kept.value))
                return false;
            element.attributes.append(std::move(kept));
        }
        // Room for the children at once: at most one each for the child
        // elements, and for the text nodes where text is kept.
        const bool text = keepsText(element.name);
        int children = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            const pugi::xml_node_type type = child.type();
            children += type == pugi::node_element ||
                        (text && (type == pugi::node_pcdata || type == pugi::node_cdata));
        }
        if (children > 0)
            element.children.reserve(children);
        const int index = int(m_tree.elements.size());
        if (element.parent >= 0) {
            XmlChild child;
            child.element = index;
            m_tree.elements[element.parent].children.append(child);
        }
        m_tree.elements.append(std::move(element));
        stack->push_back({node, node.first_child(), index, bindingsBefore});
        return true;
    }

    bool text(const pugi::xml_node& node, int owner)
    {
        const bool cdata = node.type() == pugi::node_cdata;
        QString value;
        if (!textValue(node.value(), cdata, &value))
            return false;
        if (owner < 0)
            return true;
        XmlElement& element = m_tree.elements[owner];
        if (!keepsText(element.name))
            return true;
        // Text around a comment or an instruction is one run, as the exact
        // path joins the reader's tokens.
        if (!element.children.isEmpty() && element.children.back().element < 0)
            element.children.back().text += value;
        else
            element.children.append({-1, std::move(value)});
        return true;
    }

    // Depth first without recursion: the nesting limit, not the stack, bounds
    // the depth.
    bool element(const pugi::xml_node& root)
    {
        std::vector<Open> stack;
        if (!open(root, &stack))
            return false;
        while (!stack.empty()) {
            Open& top = stack.back();
            const pugi::xml_node node = top.next;
            if (!node) {
                m_bindings.resize(std::size_t(top.bindings));
                stack.pop_back();
                continue;
            }
            top.next = node.next_sibling();
            const int owner = top.element;
            switch (node.type()) {
            case pugi::node_element:
                if (!open(node, &stack))
                    return false;
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (!text(node, owner))
                    return false;
                break;
            case pugi::node_comment:
                if (!comment(node.value()))
                    return false;
                break;
            case pugi::node_pi:
                if (!instruction(node.name()))
                    return false;
                break;
            default:
                return false;
            }
        }
        return true;
    }

    std::string_view m_text;
    const bool m_hasCarriageReturn;
    const char* m_buffer = nullptr;
    const DocumentLimits& m_limits;
    const qint64 m_maxAttributes;
    qint64 m_elementCount = 0;
    std::size_t m_lineAt = 0;
    int m_line = 1;
    std::vector<std::pair<std::string_view, std::string_view>> m_bindings;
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
    const QByteArray text = data.mid(skip);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    // pugixml drops text at the very end of a fragment: the document must
    // end in markup.
    int last = int(text.size()) - 1;
    while (last >= 0 && isBlank(text.at(last)))
        --last;
    if (last < 0 || text.at(last) != '>' || !validXmlUtf8(bytes, bytes + text.size()) ||
        !plainProlog(std::string_view(text.constData(), std::size_t(text.size()))))
        return false;
    // pugixml writes into the buffer: a copy of its own, the text kept
    // untouched for the lines. As a fragment it keeps the text and the
    // elements at the top, which the walk allows only as XML does.
    QByteArray buffer(text.constData(), text.size());
    pugi::xml_document document;
    const unsigned int options = pugi::parse_cdata | pugi::parse_eol | pugi::parse_wconv_attribute |
                                 pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_declaration | pugi::parse_fragment;
    if (!document.load_buffer_inplace(buffer.data(), std::size_t(buffer.size()), options,
                                      pugi::encoding_utf8))
        return false;
    FastParser parser(text, limits);
    if (!parser.run(document, buffer.constData()))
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
