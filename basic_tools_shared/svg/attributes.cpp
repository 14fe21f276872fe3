// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "attributes_p.h"
#include "comsvgqt.h"

#include <QDebug>
#include <QDomNamedNodeMap>
#include <QDomNode>

#include <new>

// Holds attribute names and values in one container, m_values, which lookup, comparison and debug
// output all read. GetAttributes fills such a list from a DOM attribute map through append, giving
// either the whole map or an empty list.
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
    // Puts the caller's spacing and quoting settings back on return, since the lines below change
    // both.
    const QDebugStateSaver saver(debug);
    debug.nospace() << "COMSvgQt::Attributes(";
    const QStringList names = attributes.keys();
    for (int i = 0; i < names.size(); ++i) {
        if (i > 0)
            debug << ", ";
        // Names go out bare and values quoted, so fill with the value red prints as fill="red".
        debug.noquote() << names.at(i);
        debug.quote() << '=' << attributes.value(names.at(i));
    }
    debug << ')';
    return debug;
}

COMSvgQt::Attributes COMSvgQt::GetAttributes(const QDomNamedNodeMap& attributes)
{
    const int count = attributes.count();
    // Tested before the first item is read: 1024 attributes are still copied, 1025 give an empty
    // list.
    if (count > Internal::MaxXmlAttributes)
        return Attributes();
    try {
        Attributes result;
        for (int i = 0; i < count; ++i) {
            const QDomNode item = attributes.item(i);
            result.append(item.nodeName(), item.nodeValue());
        }
        return result;
    } catch (const std::bad_alloc&) {
        // The partly filled result is dropped, so callers never get a truncated list.
        return Attributes();
    }
}
