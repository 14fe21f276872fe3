// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "attributes_p.h"
#include "comsvgqt.h"
#include "xmlattributes_p.h"

#include <QDebug>
#include <QDomNamedNodeMap>
#include <QDomNode>

#include <new>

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

namespace {

// QDomNamedNodeMap::item(i) walks the map's hash from its start, so reading
// all n items costs n * n / 2 steps: 1024 items take about 13 ms on Qt 5,
// 4096 about 260 ms, 32000 seconds.
constexpr int MaxXmlAttributes = 1024;

} // namespace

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
    const int count = attributes.count();
    if (count > MaxXmlAttributes)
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
#endif

COMSvgQt::Attributes COMSvgQt::GetAttributes(const QDomNamedNodeMap& attributes)
{
    const int count = attributes.count();
    if (count > MaxXmlAttributes)
        return Attributes();
    try {
        Attributes result;
        for (int i = 0; i < count; ++i) {
            const QDomNode item = attributes.item(i);
            result.append(item.nodeName(), item.nodeValue());
        }
        return result;
    } catch (const std::bad_alloc&) {
        return Attributes();
    }
}
