// Attribute lists for the readers' tests, built from name-value pairs.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/xmlattributes_p.h>

#include <QList>
#include <QString>

#include <utility>

using Pairs = QList<std::pair<QString, QString>>;

inline QXmlAttributes xmlAttributes(const Pairs& pairs)
{
    QXmlAttributes result = COMSvgQt::Internal::EmptyXmlAttributes();
    for (const auto& pair : pairs)
        result.append(pair.first, QString(), QString(), pair.second);
    return result;
}

// What a writer gave, as a reader sees it.
inline QXmlAttributes xmlAttributes(const COMSvgQt::Attributes& attributes)
{
    Pairs pairs;
    for (const QString& name : attributes.keys())
        pairs.append({name, attributes.value(name)});
    return xmlAttributes(pairs);
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H
