// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The dialect's functions typed with QXmlAttributes. On Qt 6 they make the
// companion library (basic_tools_shared_qt6_core5compat), which reaches the
// main library through its exported functions only.

#include "attributelookup_p.h"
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

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// The same names and values as the library's own list, which readers look up
// without copying a value. Appended from the last to the first, so that of two
// attributes of one name the first counts, as in QXmlAttributes::value.
COMSvgQt::Attributes ownAttributes(const QXmlAttributes& attributes)
{
    COMSvgQt::Attributes result;
    for (int i = attributes.count() - 1; i >= 0; --i)
        result.append(attributes.qName(i), attributes.value(i));
    return result;
}
#endif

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

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// On Qt 5 these are the main library's: its readers take the list in place.
void COMSvgQt::Internal::FirstValues(const QXmlAttributes& attributes, const QString* const* names,
                                     QString* values, int count)
{
    // Enough for every reader's list of names.
    constexpr int MaxNames = 16;
    Q_ASSERT(count <= MaxNames);
    bool found[MaxNames] = {};
    int left = count;
    for (int i = 0; i < attributes.count() && left > 0; ++i) {
        const QString name = attributes.qName(i);
        for (int k = 0; k < count; ++k) {
            if (!found[k] && name.size() == names[k]->size() && name == *names[k]) {
                values[k] = attributes.value(i);
                found[k] = true;
                --left;
                break;
            }
        }
    }
    for (int k = 0; k < count; ++k) {
        if (!found[k])
            values[k] = QString();
    }
}

void COMSvgQt::GetBrush(QBrush* brush, const QXmlAttributes& attributes)
{
    Internal::ReadBrush(brush, Internal::AttributeLookup(attributes));
}

void COMSvgQt::GetTransform(QTransform* transform, const QXmlAttributes& attributes)
{
    Internal::ReadTransform(transform, Internal::AttributeLookup(attributes));
}

void COMSvgQt::GetPen(QPen* pen, const QXmlAttributes& attributes)
{
    Internal::ReadPen(pen, Internal::AttributeLookup(attributes));
}

void COMSvgQt::GetFont(QFont* font, const QXmlAttributes& attributes)
{
    Internal::ReadFont(font, Internal::AttributeLookup(attributes));
}
#else
// On Qt 6 the companion reaches the main library's exported readers only:
// they read the same names and values from the library's own list.
void COMSvgQt::GetBrush(QBrush* brush, const QXmlAttributes& attributes)
{
    if (brush)
        GetBrush(brush, ownAttributes(attributes));
}

void COMSvgQt::GetTransform(QTransform* transform, const QXmlAttributes& attributes)
{
    if (transform)
        GetTransform(transform, ownAttributes(attributes));
}

void COMSvgQt::GetPen(QPen* pen, const QXmlAttributes& attributes)
{
    if (pen)
        GetPen(pen, ownAttributes(attributes));
}

void COMSvgQt::GetFont(QFont* font, const QXmlAttributes& attributes)
{
    if (font)
        GetFont(font, ownAttributes(attributes));
}
#endif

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
