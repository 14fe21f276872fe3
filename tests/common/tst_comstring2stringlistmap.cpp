// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "literalmerge.h"

#include <basic_tools_shared/common/comstring2stringlistmap.h>

#include <QRandomGenerator>
#include <QtTest>

using Map = QMap<QString, QStringList>;

namespace {

// Checks a map from strings to string lists, above all how merge() joins the lists of a shared
// key. Fixed rows state the merge rules, while random and hash-colliding input is compared with
// literalMerge(), which serves as the reference and updates its first argument in place. The
// remaining tests cover copies, QVariant storage, lookup and insertion. Plain Map values describe
// input and expected content; they enter the tested class entry by entry through insert() and come
// back through getMap().
COMString2StringListMap fromMap(const Map& map)
{
    COMString2StringListMap result;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        result.insert(entry.key(), entry.value());
    return result;
}

// Few distinct keys, strings from a pool of the given size, so that keys meet
// and strings repeat often; the first strings of the pool are the awkward ones.
Map randomMap(QRandomGenerator& random, int maxLength, int poolSize)
{
    static const QStringList keys{"a", "A", "b", "", "\u00e9"};
    QStringList pool{"x", "X", "y", "", QString(), "x ", "\u20ac", "z"};
    // Filling the pool up to poolSize keeps the index drawn below in range: size 8 adds nothing,
    // size 300 adds the numbers 8 to 299.
    for (int i = pool.size(); i < poolSize; ++i)
        pool.append(QString::number(i));
    Map map;
    const int keyCount = random.bounded(4);
    for (int k = 0; k < keyCount; ++k) {
        QStringList list;
        const int length = random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i)
            list.append(pool.at(random.bounded(poolSize)));
        // A key drawn twice replaces its earlier list, so the map may hold fewer than keyCount
        // entries.
        map.insert(keys.at(random.bounded(keys.size())), list);
    }
    return map;
}

} // namespace

class TestString2StringListMap : public QObject
{
    Q_OBJECT

private slots:
    void merge_data();
    void merge();
    void mergeMatchesScanOfList_data();
    void mergeMatchesScanOfList();
    void mergeOfCollidingStrings();
    void mergeOwnContent();
    void returnedMapsAreCopies();
    void copiesAreIndependent();
    void variant();
    void lookup();
    void insertReplaces();
};

void TestString2StringListMap::merge_data()
{
    QTest::addColumn<Map>("map");
    QTest::addColumn<Map>("other");
    QTest::addColumn<Map>("merged");

    // Key a exists, so its list gains y once; key b is new, so its list is taken whole with the
    // repeated z.
    QTest::newRow("{a: [x]} + {a: [x, y, y], b: [z, z]}")
        << Map{{"a", {"x"}}} << Map{{"a", {"x", "y", "y"}}, {"b", {"z", "z"}}}
        << Map{{"a", {"x", "y"}}, {"b", {"z", "z"}}};
    QTest::newRow("{a: [x]} + {}") << Map{{"a", {"x"}}} << Map() << Map{{"a", {"x"}}};
    // A new key is added even when its list is empty.
    QTest::newRow("{} + {a: []}") << Map() << Map{{"a", {}}} << Map{{"a", {}}};
    QTest::newRow("{a: [x]} + {a: []}") << Map{{"a", {"x"}}} << Map{{"a", {}}} << Map{{"a", {"x"}}};
    // Repeats already in the map stay.
    QTest::newRow("{a: [x, x]} + {a: [x]}")
        << Map{{"a", {"x", "x"}}} << Map{{"a", {"x"}}} << Map{{"a", {"x", "x"}}};
    // Keys and strings are both compared with case: A becomes a key of its own and X is not a
    // repeat of x.
    QTest::newRow("{a: [x]} + {A: [x], a: [X]}")
        << Map{{"a", {"x"}}} << Map{{"A", {"x"}}, {"a", {"X"}}}
        << Map{{"A", {"x"}}, {"a", {"x", "X"}}};
    // Appended at the end in other's order; nothing reordered.
    QTest::newRow("{a: [z, x]} + {a: [y, x, w]}")
        << Map{{"a", {"z", "x"}}} << Map{{"a", {"y", "x", "w"}}}
        << Map{{"a", {"z", "x", "y", "w"}}};
    // An existing key with an empty list still filters repeats, unlike a missing key, whose list
    // is copied as it is.
    QTest::newRow("{a: []} + {a: [x, , x]}")
        << Map{{"a", {}}} << Map{{"a", {"x", "", "x"}}} << Map{{"a", {"x", ""}}};
}

void TestString2StringListMap::merge()
{
    QFETCH(Map, map);
    QFETCH(Map, other);
    QFETCH(Map, merged);
    COMString2StringListMap object = fromMap(map);
    // merge() changes the object and also returns the merged content, so both are compared.
    QCOMPARE(object.merge(other), merged);
    QCOMPARE(object.getMap(), merged);
}

void TestString2StringListMap::mergeMatchesScanOfList_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("poolSize");
    QTest::addColumn<int>("rounds");

    QTest::newRow("short lists, 8 strings") << 6 << 8 << 2000;
    // Long enough to fill several table sizes and collide.
    QTest::newRow("long lists, 300 strings") << 400 << 300 << 200;
}

void TestString2StringListMap::mergeMatchesScanOfList()
{
    QFETCH(int, maxLength);
    QFETCH(int, poolSize);
    QFETCH(int, rounds);
    // The fixed seed gives the same maps on every run, so a failing round can be reproduced.
    QRandomGenerator random(20240611);
    for (int round = 0; round < rounds; ++round) {
        const Map map = randomMap(random, maxLength, poolSize);
        const Map other = randomMap(random, maxLength, poolSize);
        // literalMerge() works on a copy, because the untouched map is still needed to fill the
        // object under test.
        Map expected = map;
        const Map expectedResult = literalMerge(expected, other);
        COMString2StringListMap object = fromMap(map);
        const Map result = object.merge(other);
        QCOMPARE(result, expectedResult);
        QCOMPARE(object.getMap(), expected);
    }
}

void TestString2StringListMap::mergeOfCollidingStrings()
{
    // Strings of "Aa" and "BB" blocks share one hash under Qt 5's unseeded
    // qHash (h = 31 h + c): the merge must still give the plain result. Its
    // time on them is shown by the benchmark.
    auto blocks = [](int start, int count) {
        // Each of the 12 bits of i picks one block, highest bit first, so numbers from 0 to 4095
        // give distinct strings of 24 characters. The blocks collide because 31 * 65 + 97 and 31 *
        // 66 + 66 are both 2112.
        QStringList list;
        for (int i = start; i < start + count; ++i) {
            QString string;
            for (int bit = 11; bit >= 0; --bit)
                string += (i >> bit) & 1 ? QLatin1String("BB") : QLatin1String("Aa");
            list << string;
        }
        return list;
    };
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QCOMPARE(qHash(QStringLiteral("AaAa"), 0U), qHash(QStringLiteral("BBBB"), 0U));
#endif
    QStringList mine = blocks(0, 3000);
    mine << mine.mid(0, 100); // repeats already in this map stay
    // Covers 1500 to 4095, the last number that 12 bits can hold, and so overlaps the 1500 to 2999
    // already in mine.
    QStringList theirs = blocks(1500, 2596);
    theirs << theirs.mid(0, 500);
    const Map map = {{"key", mine}};
    const Map other = {{"key", theirs}, {"new", blocks(0, 10)}};
    Map expected = map;
    literalMerge(expected, other);
    COMString2StringListMap object = fromMap(map);
    QCOMPARE(object.merge(other), expected);
    // The list had 3000 + 100 strings. Only 3000 to 4095 are new, which makes 1096; the 500
    // repeats in theirs add nothing.
    QCOMPARE(object[QStringLiteral("key")].size(), 3100 + 1096);
}

void TestString2StringListMap::mergeOwnContent()
{
    COMString2StringListMap object = fromMap({{"a", {"x", "x", "y"}}, {"b", {}}});
    const Map before = object.getMap();
    // Every string is already present, so nothing may be added: the double x stays double and b
    // stays empty.
    QCOMPARE(object.merge(object.getMap()), before);
    QCOMPARE(object.getMap(), before);
}

void TestString2StringListMap::returnedMapsAreCopies()
{
    COMString2StringListMap object = fromMap({{"a", {"x"}}});
    Map merged = object.merge({{"b", {"y"}}});
    merged["a"].append("changed");
    merged.remove("b");
    Map got = object.getMap();
    got["c"] = QStringList{"new"};
    // Neither the edits to the result of merge() nor the key added to that of getMap() may show
    // here; b stays because merge() itself put it there.
    QCOMPARE(object.getMap(), (Map{{"a", {"x"}}, {"b", {"y"}}}));
}

void TestString2StringListMap::copiesAreIndependent()
{
    COMString2StringListMap original = fromMap({{"a", {"x"}}});
    COMString2StringListMap copy(original);
    COMString2StringListMap assigned;
    assigned = original;
    // The non-const operator[] gives access to the stored list, so this append must separate the
    // copy from the original first.
    copy["a"].append("y");
    assigned.merge({{"b", {"z"}}});
    QCOMPARE(original.getMap(), (Map{{"a", {"x"}}}));
    QCOMPARE(copy.getMap(), (Map{{"a", {"x", "y"}}}));
    QCOMPARE(assigned.getMap(), (Map{{"a", {"x"}}, {"b", {"z"}}}));
}

void TestString2StringListMap::variant()
{
    const Map map{{"a", {"x", "y"}}, {"b", {}}};
    const QVariant variant = QVariant::fromValue(fromMap(map));
    QVERIFY(variant.canConvert<COMString2StringListMap>());
    QCOMPARE(variant.value<COMString2StringListMap>().getMap(), map);
}

void TestString2StringListMap::lookup()
{
    COMString2StringListMap object = fromMap({{"a", {"x"}}});
    // The const reference selects the const overloads of find() and operator[], which must not add
    // a missing key.
    const COMString2StringListMap& constObject = object;

    QVERIFY(constObject.find("b") == constObject.end());
    QVERIFY(constObject["b"].isEmpty());
    QVERIFY(!object.getMap().contains("b"));

    const auto found = constObject.find("a");
    QVERIFY(found != constObject.end());
    QCOMPARE(found.value(), QStringList{"x"});
    QVERIFY(constObject.find("A") == constObject.end());

    object["b"].append("y");
    QCOMPARE(object.getMap(), (Map{{"a", {"x"}}, {"b", {"y"}}}));
    // On a non-const object, merely reading a missing key through operator[] inserts it with an
    // empty list.
    QVERIFY(object["c"].isEmpty());
    QVERIFY(object.getMap().contains("c"));
}

void TestString2StringListMap::insertReplaces()
{
    COMString2StringListMap object = fromMap({{"a", {"x", "y"}}});
    // insert() replaces the whole list instead of merging into it, and returns an iterator to the
    // stored entry.
    const auto it = object.insert("a", {"z"});
    QCOMPARE(it.key(), QStringLiteral("a"));
    QCOMPARE(it.value(), QStringList{"z"});
    QCOMPARE(object.getMap(), (Map{{"a", {"z"}}}));
}

QTEST_GUILESS_MAIN(TestString2StringListMap)
#include "tst_comstring2stringlistmap.moc"
