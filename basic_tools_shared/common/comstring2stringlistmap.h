// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// COMString2StringListMap, a map from strings to string lists with a merge.
/// @ingroup common
#ifndef BASIC_TOOLS_SHARED_COMMON_COMSTRING2STRINGLISTMAP_H
#define BASIC_TOOLS_SHARED_COMMON_COMSTRING2STRINGLISTMAP_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

/// A map from string keys (ordered, case-sensitive) to string lists, with a
/// duplicate-free merge. Copies share their data until one side changes.
/// @snippet common.cpp COMString2StringListMap
/// @ingroup common
class BASIC_TOOLS_SHARED_EXPORT COMString2StringListMap
{
public:
    /**@{*/
    /// An empty map; a copy or an assignment shares the data until one side
    /// changes.
    COMString2StringListMap();
    COMString2StringListMap(const COMString2StringListMap& other);
    ~COMString2StringListMap();
    COMString2StringListMap& operator=(const COMString2StringListMap& other);
    /**@}*/

    /// Adds the entry, or replaces the list of a key already present.
    QMap<QString, QStringList>::iterator insert(const QString& key, const QStringList& list);
    /**@{*/
    /// The entry of the key, or end() when there is none.
    QMap<QString, QStringList>::const_iterator find(const QString& key) const;
    QMap<QString, QStringList>::const_iterator end() const;
    /**@}*/

    /// The list of the key; an absent key is first added with an empty list.
    QStringList& operator[](const QString& key);
    /// A copy of the list of the key, empty when it is absent; adds nothing.
    const QStringList operator[](const QString& key) const;

    /// Folds other into this map, key by key in ascending order: a new key takes
    /// other's list as it is; an existing key gets, at the end of its list and in
    /// other's order, each string of other's list that is not yet in its list
    /// (exact comparison). Nothing is removed or reordered, and repeats already
    /// in this map stay. Returns a copy of the merged map. The cost grows
    /// linearly with the lengths of the lists, for any strings: they are
    /// hashed with Qt's per-process random seed (qGlobalQHashSeed), so no fixed
    /// set of strings collides. A process run with QT_HASH_SEED=0 gives up
    /// that protection (Qt 5 then maps strings of "Aa" and "BB" blocks to one
    /// value, and merging them takes quadratic time).
    /// {"a": ["x"]} merged with {"a": ["x", "y", "y"], "b": ["z", "z"]} gives
    /// {"a": ["x", "y"], "b": ["z", "z"]}.
    QMap<QString, QStringList> merge(const QMap<QString, QStringList>& other);

    /// A copy of the whole map.
    QMap<QString, QStringList> getMap() const;

private:
    QMap<QString, QStringList> m_map;
};

/// Qt 5 needs the declaration to carry the map in a QVariant.
Q_DECLARE_METATYPE(COMString2StringListMap)

#endif // BASIC_TOOLS_SHARED_COMMON_COMSTRING2STRINGLISTMAP_H
