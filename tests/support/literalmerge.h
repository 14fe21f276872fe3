// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: the merge of string-list maps written the plain way,
// a scan of the entry's list per string, as the reference that the library's
// merge is compared with in tests and benchmarks.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALMERGE_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALMERGE_H

#include <basic_tools_shared/common/comstringconversions.h>

#include <QMap>
#include <QString>
#include <QStringList>

inline QMap<QString, QStringList> literalMerge(QMap<QString, QStringList>& map,
                                               const QMap<QString, QStringList>& other)
{
    for (auto entry = other.cbegin(); entry != other.cend(); ++entry) {
        auto existing = map.find(entry.key());
        if (existing == map.end()) {
            map.insert(entry.key(), entry.value());
            continue;
        }
        for (const QString& string : entry.value()) {
            if (!isValid(existing.value().indexOf(string, 0)))
                existing.value().append(string);
        }
    }
    return map;
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALMERGE_H
