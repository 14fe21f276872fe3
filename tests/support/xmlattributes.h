// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Attribute lists for the readers' tests and fuzz targets, built from
// name-value pairs, in each of the three forms the readers take.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/xmlattributes_p.h>

#include <QList>
#include <QSet>
#include <QString>
#include <QXmlStreamAttributes>

#include <utility>

using Pairs = QList<std::pair<QString, QString>>;

inline QXmlAttributes xmlAttributes(const Pairs& pairs)
{
    QXmlAttributes result = COMSvgQt::Internal::EmptyXmlAttributes();
    for (const auto& pair : pairs)
        result.append(pair.first, QString(), QString(), pair.second);
    return result;
}

// What a writer gave, as pairs in name order.
inline Pairs pairsOf(const COMSvgQt::Attributes& attributes)
{
    Pairs pairs;
    for (const QString& name : attributes.keys())
        pairs.append({name, attributes.value(name)});
    return pairs;
}

// What a writer gave, as a reader sees it.
inline QXmlAttributes xmlAttributes(const COMSvgQt::Attributes& attributes)
{
    return xmlAttributes(pairsOf(attributes));
}

// The library's own list holds one value per name; the first of repeated
// names is kept, the one the other two forms find.
inline COMSvgQt::Attributes libraryAttributes(const Pairs& pairs)
{
    COMSvgQt::Attributes result;
    QSet<QString> seen;
    for (const auto& pair : pairs) {
        if (!seen.contains(pair.first)) {
            seen.insert(pair.first);
            result.append(pair.first, pair.second);
        }
    }
    return result;
}

inline QXmlStreamAttributes streamAttributes(const Pairs& pairs)
{
    QXmlStreamAttributes result;
    for (const auto& pair : pairs)
        result.append(pair.first, pair.second);
    return result;
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H
