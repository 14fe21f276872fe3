// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the parse stage of the document
// loader, bytes to a compact tree of SVG elements.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGXMLTREE_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGXMLTREE_P_H

#include <basic_tools_shared/svg/document/svgdocument.h>

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace COMSvgRead {
namespace Internal {

// One attribute: a name without a namespace as written, "xlink:href" and
// "xml:space" for those of the XLink and XML namespaces; other namespaced
// attributes are dropped. The value is a view of its tree's text
// (XmlTree::text), valid while the tree or a copy of it lives: a tree holds
// all its values in a few blocks instead of a string each.
struct XmlAttribute
{
    XmlAttribute() = default;
    XmlAttribute(QString attributeName, QStringView attributeValue)
        : name(std::move(attributeName)), value(attributeValue)
    {}
    // A view of a temporary string would dangle: views of a tree's own text
    // only.
    XmlAttribute(QString, QString&&) = delete;

    QString name;
    QStringView value;
};

// A child of an element: another element (its index) or character data.
struct XmlChild
{
    int element = -1;
    QString text;
};

// An SVG element: its local name, its attributes and its children. Elements
// of other namespaces are not in the tree, nor is anything inside them.
struct XmlElement
{
    QString name;
    int line = 0;
    int parent = -1;
    QVector<XmlAttribute> attributes;
    QVector<XmlChild> children;

    // The attribute's value, or a null string.
    QString attribute(QLatin1String attributeName) const
    {
        return attributeView(attributeName).toString();
    }
    // The same without a copy: a view of the tree's text (a null view when
    // the attribute is absent, an empty one when its value is empty).
    QStringView attributeView(QLatin1String attributeName) const
    {
        // The lengths first, inline: most names differ in it.
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name.size() == attributeName.size() && attribute.name == attributeName)
                return attribute.value;
        }
        return QStringView();
    }
    bool hasAttribute(QLatin1String attributeName) const
    {
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name.size() == attributeName.size() && attribute.name == attributeName)
                return true;
        }
        return false;
    }
};

} // namespace Internal
} // namespace COMSvgRead

// Moved in memory as they are: a growing tree then copies no strings.
Q_DECLARE_TYPEINFO(COMSvgRead::Internal::XmlAttribute, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(COMSvgRead::Internal::XmlChild, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(COMSvgRead::Internal::XmlElement, Q_MOVABLE_TYPE);

namespace COMSvgRead {
namespace Internal {

// The characters of a tree's attribute values, in blocks that never move
// once made, so that views of them stay valid; copies of a store share its
// blocks.
class XmlTextStore
{
public:
    // The first block is made of this many characters, or of what a request
    // needs if more: a reader that knows a bound of all it will keep asks for
    // one block.
    void setFirstBlockSize(qsizetype size) { m_blockSize = std::max<qsizetype>(size, 1); }

    // Room for `size` characters, written at the pointer and kept by commit.
    // `rest`, when known, bounds all that is still to come (this request
    // included): a new block is then made no larger than that.
    char16_t* reserve(qsizetype size, qsizetype rest = -1)
    {
        // A block even for nothing: an empty value is a view of no
        // characters somewhere, never a null one.
        if (size > m_left || !m_at) {
            qsizetype block = m_blockSize;
            if (rest >= 0)
                block = std::min(block, rest);
            block = std::max(block, size);
            // A QString as the block: implicitly shared, so copies of the
            // store share it, and never written through once made, so it
            // never detaches and its characters never move (a shared_ptr
            // would export the standard library's type information).
            QString characters(int(std::max<qsizetype>(block, 1)), Qt::Uninitialized);
            m_at = reinterpret_cast<char16_t*>(characters.data());
            m_blocks.append(std::move(characters));
            m_left = block;
            m_blockSize = std::min<qsizetype>(m_blockSize * 2, 1 << 20);
        }
        return m_at;
    }
    // Keeps the first `size` characters written at reserve()'s pointer.
    QStringView commit(qsizetype size)
    {
        const QStringView kept(m_at, size);
        m_at += size;
        m_left -= size;
        return kept;
    }
    QStringView add(QStringView text)
    {
        char16_t* to = reserve(text.size());
        std::copy(text.utf16(), text.utf16() + text.size(), to);
        return commit(text.size());
    }

private:
    QVector<QString> m_blocks;
    char16_t* m_at = nullptr;
    qsizetype m_left = 0;
    qsizetype m_blockSize = 4096;
};

// The whole document: element 0 is the document element when ok.
struct XmlTree
{
    Document::Status status = Document::Status::Ok;
    QString error;
    int errorLine = 0;
    QVector<XmlElement> elements;
    XmlTextStore text; // the attribute values
};

// Reads the bytes. Namespaces go by URI (elements of no namespace count as
// SVG, as renderers read a file without xmlns); the document element must be
// "svg". Refused: text that is not well-formed XML (with its line), more
// elements, deeper nesting or more attributes on one element than the limits
// allow, and entities or DTD attribute defaults that add more than the
// expansion bound (xmlbounds_p.h). The stage is separate from resolution so
// that the tokenizer can change alone.
//
// Two paths give the same tree. The fast one (a tokenizer of its own, one
// pass over the bytes) takes UTF-8 documents without an internal DTD subset
// whose names are of ASCII name characters, which is nearly every SVG file;
// it hands everything else, and every document it would refuse, to the
// exact one, so that a refusal and its message and line are always the exact
// path's.
XmlTree parseXml(const QByteArray& data, const DocumentLimits& limits);

// The exact path: QXmlStreamReader, with the entity and attribute bounds.
// Internal DTD entities are expanded within the bound; external entities are
// never read.
XmlTree parseXmlExact(const QByteArray& data, const DocumentLimits& limits);

// The fast path: true with the tree when it read the document, false (the
// tree left as it was) when the document needs the exact path.
bool parseXmlFast(const QByteArray& data, const DocumentLimits& limits, XmlTree* tree);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGXMLTREE_P_H
