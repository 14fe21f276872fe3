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
#include <QVector>

namespace COMSvgRead {
namespace Internal {

// One attribute: a name without a namespace as written, "xlink:href" and
// "xml:space" for those of the XLink and XML namespaces; other namespaced
// attributes are dropped.
struct XmlAttribute
{
    QString name;
    QString value;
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
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name == attributeName)
                return attribute.value;
        }
        return QString();
    }
    bool hasAttribute(QLatin1String attributeName) const
    {
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name == attributeName)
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

// The whole document: element 0 is the document element when ok.
struct XmlTree
{
    Document::Status status = Document::Status::Ok;
    QString error;
    int errorLine = 0;
    QVector<XmlElement> elements;
};

// Reads the bytes. Namespaces go by URI (elements of no namespace count as
// SVG, as renderers read a file without xmlns); the document element must be
// "svg". Refused: text that is not well-formed XML (with its line), more
// elements, deeper nesting or more attributes on one element than the limits
// allow, and entities or DTD attribute defaults that add more than the
// expansion bound (xmlbounds_p.h). The stage is separate from resolution so
// that the tokenizer can change alone.
//
// Two paths give the same tree. The fast one (pugixml, parsing a copy in
// place) takes UTF-8 documents without an internal DTD subset, which is
// nearly every SVG file; it hands everything else, and every document it
// would refuse, to the exact one, so that a refusal and its message and line
// are always the exact path's.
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
