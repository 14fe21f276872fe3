// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgxmltree_p.h"

#include <basic_tools_shared/svg/xmlbounds_p.h>

#include <QXmlStreamReader>

#include <utility>
#include <vector>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;
using Limit = DocumentLimits::Limit;

namespace {

// Turns the bytes of an SVG document into an XmlTree by way of QXmlStreamReader, or into a tree
// without elements that carries a status and an error. parseXmlExact first bounds entity expansion
// and attribute counts on the undivided text, then gives a reader to Parser::run, which passes its
// tokens to start, end and characters. These share a stack of open elements, a list of namespace
// bindings that grows and shrinks with it, and an allowance of characters that the tokens use up.
// The first failure sets the tree's status, which ends the loop. A Parser serves one document,
// since run moves its tree out.
const QLatin1String SvgNamespace("http://www.w3.org/2000/svg");
const QLatin1String XlinkNamespace("http://www.w3.org/1999/xlink");
const QLatin1String XmlNamespace("http://www.w3.org/XML/1998/namespace");

// Elements whose character data the resolution reads.
bool keepsText(const QString& name)
{
    // Names are compared without their prefix. Character data elsewhere, such as the indentation
    // between shapes, never becomes a child.
    return name == QLatin1String("text") || name == QLatin1String("tspan") ||
           name == QLatin1String("style") || name == QLatin1String("a") ||
           name == QLatin1String("textPath");
}

// What QXmlStreamReader hands out: QStringRef in Qt 5, QStringView in Qt 6.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
QStringView viewOf(QStringView text)
{
    return text;
}
#else
QStringView viewOf(const QStringRef& text)
{
    // No copy is made, so the view is good only as long as the characters behind the reference.
    return QStringView(text.unicode(), text.size());
}
#endif

template <typename Text>
QString toString(const Text& text)
{
    return viewOf(text).toString();
}

class Parser
{
public:
    // The allowance is the document's own length plus the expansion budget, so text that merely
    // stands in the document cannot exhaust it. With 1,000 characters and a budget of 5,000,
    // counting fails beyond 6,000. The limits are kept by reference and must outlive the parser.
    Parser(const DocumentLimits& limits, qint64 documentLength)
        : m_limits(limits), m_left(documentLength + expansionBudget(limits, documentLength))
    {}

    static qint64 expansionBudget(const DocumentLimits& limits, qint64 length)
    {
        return std::min(limits.limit(Limit::EntityExpansion),
                        COMSvgQt::Internal::ExpansionBudget(length));
    }

    XmlTree run(QXmlStreamReader& reader)
    {
        // With the reader's own processing off, xmlns declarations arrive as ordinary attributes
        // and names keep their prefixes. start() relies on both, and an undeclared prefix is then
        // no reader error but a foreign name.
        reader.setNamespaceProcessing(false);
        while (!reader.atEnd() && m_tree.status == Document::Status::Ok) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                start(reader);
                break;
            case QXmlStreamReader::EndElement:
                end();
                break;
            case QXmlStreamReader::Characters:
                characters(reader);
                break;
            default:
                // Comments and DTD text draw on the same allowance as character data.
                count(reader.text().size(), reader);
                break;
            }
        }
        // A failure already recorded by a handler keeps its own message; the reader's error counts
        // only when there is none.
        if (m_tree.status == Document::Status::Ok && reader.hasError()) {
            QString error = reader.errorString();
            if (error.endsWith(QLatin1Char('.')))
                error.chop(1);
            fail(Document::Status::NotXml,
                 QStringLiteral("not well-formed XML: %1 at line %2, column %3")
                     .arg(error)
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber()),
                 reader);
        }
        // Keeps the promise that an Ok tree has an element 0.
        if (m_tree.status == Document::Status::Ok && m_tree.elements.isEmpty())
            fail(Document::Status::NotXml, QStringLiteral("the document holds no element"), reader);
        // A half-read tree is not handed out: the elements go, while status, message and line
        // stay.
        if (m_tree.status != Document::Status::Ok)
            m_tree.elements.clear();
        return std::move(m_tree);
    }

private:
    // Foreign elements get an entry too, so that each end tag pops exactly what its start tag
    // pushed.
    struct Open
    {
        int element;  // -1 inside an element of another namespace
        int bindings; // namespace bindings before this element's own
    };

    void fail(Document::Status status, const QString& message, const QXmlStreamReader& reader)
    {
        m_tree.status = status;
        m_tree.error = message;
        m_tree.errorLine = int(reader.lineNumber());
    }

    void count(qint64 size, const QXmlStreamReader& reader)
    {
        m_left -= size;
        if (m_left < 0)
            fail(Document::Status::LimitExceeded,
                 QStringLiteral("its entities and attribute defaults expand to more than %1 "
                                "characters, the most for a document of its size")
                     .arg(m_limit),
                 reader);
    }

    // Searches from the newest binding back, so an inner declaration hides an outer one of the
    // same prefix. The default namespace is stored under an empty prefix and is found the same
    // way. An unbound prefix gives a null string; "xml" needs no declaration.
    QString uriOf(QStringView prefix) const
    {
        if (prefix == QLatin1String("xml"))
            return XmlNamespace;
        for (auto it = m_bindings.crbegin(); it != m_bindings.crend(); ++it) {
            if (it->first == prefix)
                return it->second;
        }
        return QString();
    }

    void start(const QXmlStreamReader& reader)
    {
        const int line = int(reader.lineNumber());
        // Tested before the push, so a limit of 3 accepts three open elements and refuses a fourth
        // inside them. Foreign elements count here and in the total below.
        if (int(m_open.size()) >= m_limits.limit(Limit::NestingDepth)) {
            fail(Document::Status::LimitExceeded,
                 QStringLiteral("it nests elements more than %1 deep")
                     .arg(m_limits.limit(Limit::NestingDepth)),
                 reader);
            return;
        }
        if (++m_elementCount > m_limits.limit(Limit::Elements)) {
            fail(
                Document::Status::LimitExceeded,
                QStringLiteral("it has more than %1 elements").arg(m_limits.limit(Limit::Elements)),
                reader);
            return;
        }
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.size() > m_limits.limit(Limit::AttributesPerElement)) {
            fail(Document::Status::LimitExceeded,
                 QStringLiteral("an element has more than %1 attributes")
                     .arg(m_limits.limit(Limit::AttributesPerElement)),
                 reader);
            return;
        }
        qint64 size = 0;
        // Taken before the loop adds this element's declarations; end() cuts the list back to this
        // size.
        const int bindingsBefore = int(m_bindings.size());
        // All declarations are collected before any name is resolved, because an element may use a
        // prefix that its own tag declares, as in <s:svg xmlns:s="...">, and attributes may
        // precede the declaration they need.
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QStringView name = viewOf(attribute.qualifiedName());
            size += name.size() + attribute.value().size();
            if (name == QLatin1String("xmlns"))
                m_bindings.emplace_back(QString(), toString(attribute.value()));
            else if (name.startsWith(QLatin1String("xmlns:")))
                m_bindings.emplace_back(name.mid(6).toString(), toString(attribute.value()));
        }
        // The values come with entities expanded and with DTD defaults filled in, so this is where
        // such growth is charged.
        count(size, reader);
        if (m_tree.status != Document::Status::Ok)
            return;
        // The -1 passes down from parent to child, so an SVG element inside a foreign one is left
        // out as well.
        const bool insideForeign = !m_open.empty() && m_open.back().element < 0;
        const QStringView qualified = viewOf(reader.qualifiedName());
        const qsizetype colon = qualified.indexOf(QLatin1Char(':'));
        // "s:rect" gives the prefix "s" and the local name "rect"; without a colon the prefix is
        // null and the whole name is local.
        const QStringView prefix = colon < 0 ? QStringView() : qualified.left(colon);
        const QStringView local = colon < 0 ? qualified : qualified.mid(colon + 1);
        const QString uri = uriOf(prefix);
        // No namespace at all counts as SVG; an undeclared prefix is foreign.
        const bool svg = uri == SvgNamespace || (uri.isEmpty() && prefix.isEmpty());
        // The list is empty only until the root is accepted, so this tests the root alone.
        if (m_tree.elements.isEmpty() && !(svg && local == QLatin1String("svg"))) {
            fail(Document::Status::NotSvg,
                 QStringLiteral("it is not an SVG document: its root element is <%1>")
                     .arg(qualified.toString()),
                 reader);
            return;
        }
        if (insideForeign || !svg) {
            m_open.push_back({-1, bindingsBefore});
            return;
        }
        XmlElement element;
        element.name = local.toString();
        element.line = line;
        // Only the root gets -1 here, as children of foreign elements have returned above.
        element.parent = m_open.empty() ? -1 : m_open.back().element;
        element.attributes.reserve(attributes.size());
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QStringView name = viewOf(attribute.qualifiedName());
            const qsizetype at = name.indexOf(QLatin1Char(':'));
            QString kept;
            if (at < 0) {
                if (name == QLatin1String("xmlns"))
                    continue;
                kept = name.toString();
            } else {
                const QString attributeUri = uriOf(name.left(at));
                if (name.startsWith(QLatin1String("xmlns:")))
                    continue;
                // The document's own prefix is replaced by a fixed one, so that lookups need one
                // spelling: with xl bound to the XLink namespace, "xl:href" is kept as
                // "xlink:href".
                if (attributeUri == XlinkNamespace)
                    kept = QStringLiteral("xlink:") + name.mid(at + 1).toString();
                else if (attributeUri == XmlNamespace)
                    kept = QStringLiteral("xml:") + name.mid(at + 1).toString();
                else if (attributeUri == SvgNamespace)
                    kept = name.mid(at + 1).toString();
                else
                    continue;
            }
            // The value is copied into the tree's text store, since a view of the reader's
            // attributes would dangle once they are gone.
            element.attributes.append({kept, m_tree.text.add(viewOf(attribute.value()))});
        }
        // Elements refer to each other by index because the append below may move them all.
        const int index = int(m_tree.elements.size());
        if (element.parent >= 0) {
            XmlChild child;
            child.element = index;
            m_tree.elements[element.parent].children.append(child);
        }
        m_tree.elements.append(std::move(element));
        m_open.push_back({index, bindingsBefore});
    }

    void end()
    {
        if (m_open.empty())
            return;
        // Drops the bindings the closing element declared, which brings back those they hid.
        m_bindings.resize(size_t(m_open.back().bindings));
        m_open.pop_back();
    }

    void characters(const QXmlStreamReader& reader)
    {
        // Counted before the text is judged, so text that is not kept uses the allowance too.
        count(reader.text().size(), reader);
        if (m_open.empty() || m_open.back().element < 0)
            return;
        XmlElement& element = m_tree.elements[m_open.back().element];
        if (!keepsText(element.name))
            return;
        // The reader may split one run of text. "a<!--x-->b" ends as a single child "ab", and a
        // foreign element in between, which leaves no child, does not separate the parts either.
        if (!element.children.isEmpty() && element.children.back().element < 0)
            element.children.back().text += viewOf(reader.text());
        else
            element.children.append({-1, toString(reader.text())});
    }

    const DocumentLimits& m_limits;
    qint64 m_left;
    // The budget quoted in the message of count(); parseXmlExact sets it before run().
    qint64 m_limit = 0;
    qint64 m_elementCount = 0;
    std::vector<Open> m_open;
    std::vector<std::pair<QString, QString>> m_bindings;
    XmlTree m_tree;

    friend XmlTree COMSvgRead::Internal::parseXmlExact(const QByteArray&, const DocumentLimits&);
};

// UTF-16 with a byte-order mark, as QString; nothing for other encodings.
bool decodeUtf16(const QByteArray& data, QString* text)
{
    if (data.size() < 2)
        return false;
    const auto b0 = static_cast<unsigned char>(data[0]);
    const auto b1 = static_cast<unsigned char>(data[1]);
    const bool little = b0 == 0xff && b1 == 0xfe;
    const bool big = b0 == 0xfe && b1 == 0xff;
    if (!little && !big)
        return false;
    text->resize(int((data.size() - 2) / 2));
    for (int i = 0; i < text->size(); ++i) {
        // Little-endian data has the low byte first, big-endian data second: the big-endian bytes
        // 00 3C give U+003C, "<".
        const auto lo = static_cast<unsigned char>(data[2 + 2 * i + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(data[2 + 2 * i + (little ? 1 : 0)]);
        (*text)[i] = QChar(ushort(lo | (hi << 8)));
    }
    return true;
}

} // namespace

XmlTree COMSvgRead::Internal::parseXmlExact(const QByteArray& data, const DocumentLimits& limits)
{
    // The bounds are found in the text before QXmlStreamReader sees it: it
    // compares each attribute with all before it and expands entities
    // without a total. An ASCII-compatible encoding is checked byte by byte
    // (Latin-1 maps each byte to one character: the markup is ASCII, and a
    // longer multi-byte text only errs upward).
    QString utf16;
    const bool isUtf16 = decodeUtf16(data, &utf16);
    // A zero byte this early means a wider encoding without a usable mark, such as 3C 00 for "<"
    // in UTF-16; the byte-wise checks below would not recognise its markup.
    if (!isUtf16 && data.left(4).contains('\0')) {
        XmlTree tree;
        tree.status = Document::Status::NotXml;
        tree.error = QStringLiteral("its encoding is not read (only ASCII-compatible ones and "
                                    "UTF-16 with a byte-order mark)");
        return tree;
    }
    const QString checked = isUtf16 ? utf16 : QString::fromLatin1(data);
    const qint64 length = checked.size();
    Parser parser(limits, length);
    parser.m_limit = Parser::expansionBudget(limits, length);
    // These refusals come before any reader exists, so the error line stays 0.
    const auto refuse = [](Document::Status status, const QString& message) {
        XmlTree tree;
        tree.status = status;
        tree.error = message;
        return tree;
    };
    if (checked.contains(QLatin1String("<!ENTITY"))) {
        COMSvgQt::Internal::XmlBoundsDetail::EntityEstimate estimate(checked, parser.m_limit);
        if (estimate.hasDeclarations() && estimate.referencesIn(checked, 0) > parser.m_limit)
            return refuse(Document::Status::LimitExceeded,
                          QStringLiteral("its entities expand to more than %1 characters, the "
                                         "most for a document of its size")
                              .arg(parser.m_limit));
    }
    // QXmlStreamReader's own cost is quadratic in an element's attributes,
    // whatever the limit: the count before it is at its 1,024. The limit
    // itself is checked exactly on each element the reader gives.
    if (!COMSvgQt::Internal::AttributeCountWithinBound(checked))
        return refuse(Document::Status::LimitExceeded,
                      QStringLiteral("an element has more than %1 attributes")
                          .arg(std::min<qint64>(limits.limit(Limit::AttributesPerElement),
                                                COMSvgQt::Internal::MaxAttributesPerElement)));
    // Decoded UTF-16 is parsed from the same string that was checked. Other input goes in as
    // bytes, so that the reader applies the document's encoding; the Latin-1 string serves the
    // checks only.
    if (isUtf16) {
        QXmlStreamReader reader(utf16);
        return parser.run(reader);
    }
    QXmlStreamReader reader(data);
    return parser.run(reader);
}
