#include "comsvgqt.h"
#include "xmlattributes_p.h"

#include <QDomNamedNodeMap>
#include <QDomNode>

COMSvgQt::Attributes::Attributes() = default;

COMSvgQt::Attributes::Attributes(const Attributes& other) = default;

COMSvgQt::Attributes::~Attributes() = default;

COMSvgQt::Attributes& COMSvgQt::Attributes::operator=(const Attributes& other) = default;

void COMSvgQt::Attributes::append(const QString& name, const QString& value)
{
    m_values.insert(name, value);
}

QString COMSvgQt::Attributes::value(const QString& name) const
{
    return m_values.value(name);
}

QStringList COMSvgQt::Attributes::keys() const
{
    return m_values.keys();
}

QXmlAttributes COMSvgQt::GetXmlAttributes(const QDomNamedNodeMap& attributes)
{
    QXmlAttributes result = COMSvgQt::Internal::EmptyXmlAttributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode item = attributes.item(i);
        result.append(item.nodeName(), QString(), QString(), item.nodeValue());
    }
    return result;
}
