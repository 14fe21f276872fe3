// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "orderedxml.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The next element after `element` in document order, or a null element.
QDomElement NextInDocumentOrder(const QDomElement& element)
{
    // The first child comes next, before any sibling, as its start tag follows the parent's
    // directly in the text.
    const QDomElement child = element.firstChildElement();
    if (!child.isNull())
        return child;
    // The climb starts at the element itself, so its own siblings come before those of its
    // ancestors. In <a><b><c/></b><d/></a>, c has no sibling, so the loop goes up to b and returns
    // d; after d it runs out of parents and the walk ends.
    for (QDomNode node = element; !node.isNull(); node = node.parentNode()) {
        const QDomElement sibling = node.nextSiblingElement();
        if (!sibling.isNull())
            return sibling;
    }
    return QDomElement();
}

} // namespace

QByteArray SvgRoundtrip::WriteInSourceOrder(const QDomDocument& edited, const QByteArray& source,
                                            QStringList added)
{
    added.sort();
    QByteArray out;
    QXmlStreamWriter writer(&out);
    QXmlStreamReader reader(source);
    // Namespace declarations then come as attributes, in their place.
    reader.setNamespaceProcessing(false);
    // This cursor and the reader move in step, one element per start tag. Names are not compared,
    // so an element inserted or removed in the edited document would shift attributes onto the
    // wrong elements.
    QDomElement element = edited.documentElement();
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token != QXmlStreamReader::StartElement) {
            // Malformed source gives an Invalid token, after which atEnd() is true: the loop ends
            // and what was written so far is returned.
            if (token != QXmlStreamReader::Invalid)
                writer.writeCurrentToken(reader);
            // The reader reports no blank text in the prolog.
            if (token == QXmlStreamReader::StartDocument || token == QXmlStreamReader::DTD ||
                (token == QXmlStreamReader::Comment && element == edited.documentElement()))
                writer.writeCharacters("\n");
            continue;
        }
        writer.writeStartElement(reader.qualifiedName().toString());
        QSet<QString> written;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            const QString name = attribute.qualifiedName().toString();
            // Once the edited document has no more elements, the source's attributes are copied
            // unchanged.
            if (element.isNull() || element.hasAttribute(name)) {
                writer.writeAttribute(name, element.isNull() ? attribute.value().toString()
                                                             : element.attribute(name));
                written.insert(name);
            }
        }
        if (!element.isNull()) {
            // An attribute the source element lacked is written only if `added` names it.
            for (const QString& name : added) {
                if (!written.contains(name) && element.hasAttribute(name))
                    writer.writeAttribute(name, element.attribute(name));
            }
            element = NextInDocumentOrder(element);
        }
    }
    return out;
}
