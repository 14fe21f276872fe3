// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The dialect's functions typed with QXmlAttributes. On Qt 6 they make the
// companion library (basic_tools_shared_qt6_core5compat), which reaches the
// main library through its exported functions only.

#include "attributes_p.h"
#include "comsvgqt.h"
#include "xmlattributes_p.h"
#include "xmlbounds_p.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QDomNodeList>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <new>
#include <utility>

namespace {

// Qt's DOM parser recurses once per element level (and takes time quadratic in
// the depth), so a deeply nested text would overflow the stack. Deeper
// documents are refused, at the depth where libxml2 stops by default.
constexpr int MaxElementDepth = 256;

// The element name GetTransformAttributes looks for. The main library's
// vocabulary (vocabulary_p.h) is hidden inside it, out of the companion's reach.
QLatin1String groupElement()
{
    return QLatin1String("g");
}

// The same list as the stream reader's: same names, values and order. Its
// value() gives the first attribute of a name, as QXmlAttributes::value does,
// so each reader sees the values it would see in the QXmlAttributes.
QXmlStreamAttributes streamAttributes(const QXmlAttributes& attributes)
{
    QXmlStreamAttributes result;
    const int count = attributes.count();
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(attributes.qName(i), attributes.value(i));
    return result;
}

// One pass of the stream reader over the whole text: the qualified names of
// the first "g" below the root, in written order, or nothing when the text is
// not well-formed XML, nests too deep anywhere, or grows past the expansion
// bound through its attribute defaults. The reader is iterative: any depth
// is safe here.
bool FindGroupAttributeNames(const QString& document, QStringList* names)
{
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    COMSvgQt::Internal::ExpandedTextCounter counter(document.size());
    int depth = 0;
    bool found = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > MaxElementDepth)
                return false;
            if (!found && depth > 1 && reader.qualifiedName() == groupElement()) {
                found = true;
                const QXmlStreamAttributes attributes = reader.attributes();
                for (const QXmlStreamAttribute& attribute : attributes)
                    names->append(attribute.qualifiedName().toString());
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
        if (!counter.add(reader))
            return false;
    }
    return found && !reader.hasError();
}

} // namespace

QXmlAttributes COMSvgQt::GetXmlAttributes(const QDomNamedNodeMap& attributes)
{
    QXmlAttributes result = COMSvgQt::Internal::EmptyXmlAttributes();
    const int count = attributes.count();
    if (count > Internal::MaxXmlAttributes)
        return result;
    try {
        for (int i = 0; i < count; ++i) {
            const QDomNode item = attributes.item(i);
            result.append(item.nodeName(), QString(), QString(), item.nodeValue());
        }
    } catch (const std::bad_alloc&) {
        return COMSvgQt::Internal::EmptyXmlAttributes();
    }
    return result;
}

void COMSvgQt::GetBrush(QBrush* brush, const QXmlAttributes& attributes)
{
    if (brush)
        GetBrush(brush, streamAttributes(attributes));
}

void COMSvgQt::GetTransform(QTransform* transform, const QXmlAttributes& attributes)
{
    if (transform)
        GetTransform(transform, streamAttributes(attributes));
}

void COMSvgQt::GetPen(QPen* pen, const QXmlAttributes& attributes)
{
    if (pen)
        GetPen(pen, streamAttributes(attributes));
}

void COMSvgQt::GetFont(QFont* font, const QXmlAttributes& attributes)
{
    if (font)
        GetFont(font, streamAttributes(attributes));
}

QXmlAttributes COMSvgQt::GetTransformAttributes(const QString& document)
{
    QXmlAttributes result = COMSvgQt::Internal::EmptyXmlAttributes();

    try {
        QStringList names;
        if (!Internal::EntityExpansionWithinBound(document) ||
            !Internal::AttributeCountWithinBound(document) ||
            !Internal::AttributeDefaultWorkWithinBound(document) ||
            !FindGroupAttributeNames(document, &names))
            return result;
        QDomDocument dom;
        // A failed parse keeps the part read before the fault; that part is no
        // answer.
        if (!dom.setContent(document, false))
            return result;
        const QDomNodeList groups = dom.documentElement().elementsByTagName(groupElement());
        if (groups.isEmpty())
            return result;
        // The values as Qt's DOM reads them (on Qt 5 without the normalisation
        // of blanks in attribute values), found by name: QDomNamedNodeMap::item
        // walks the map, namedItem does not. The names come in written order.
        const QDomNamedNodeMap map = groups.at(0).attributes();
        for (const QString& name : std::as_const(names)) {
            const QDomNode item = map.namedItem(name);
            if (!item.isNull())
                result.append(name, QString(), QString(), item.nodeValue());
        }
        // Only a DOM that adds attributes of its own (none known) reaches this.
        if (result.count() != map.count())
            return GetXmlAttributes(map);
        return result;
    } catch (const std::bad_alloc&) {
        return COMSvgQt::Internal::EmptyXmlAttributes();
    }
}
