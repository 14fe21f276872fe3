#include "comsvgqt.h"
#include "xmlattributes_p.h"

#include <QDebug>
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

bool COMSvgQt::Attributes::operator==(const Attributes& other) const
{
    return m_values == other.m_values;
}

bool COMSvgQt::Attributes::operator!=(const Attributes& other) const
{
    return !(*this == other);
}

QDebug COMSvgQt::operator<<(QDebug debug, const Attributes& attributes)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "COMSvgQt::Attributes(";
    const QStringList names = attributes.keys();
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0)
            debug << ", ";
        debug.noquote() << names.at(i);
        debug.quote() << '=' << attributes.value(names.at(i));
    }
    debug << ')';
    return debug;
}

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
QXmlAttributes COMSvgQt::GetXmlAttributes(const QDomNamedNodeMap& attributes)
{
    QXmlAttributes result = COMSvgQt::Internal::EmptyXmlAttributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode item = attributes.item(i);
        result.append(item.nodeName(), QString(), QString(), item.nodeValue());
    }
    return result;
}
#endif

COMSvgQt::Attributes COMSvgQt::GetAttributes(const QDomNamedNodeMap& attributes)
{
    Attributes result;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode item = attributes.item(i);
        result.append(item.nodeName(), item.nodeValue());
    }
    return result;
}
