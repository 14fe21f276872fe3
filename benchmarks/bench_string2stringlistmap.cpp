// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Merging one key whose two lists hold n strings each, half of them shared:
// the library's merge (an open-addressing table of positions, seeded as QSet
// is) against the plain one that scans the list per string, the same merge
// with a QSet<QString> (the library keeps its own table only while it is at
// least 1.3 times as fast), and the bare set: n + n / 2 insertions into a
// QSet without any list, the bound of a merge by hashing.
// The colliding rows merge strings of "Aa" and "BB" blocks, which Qt 5's
// unseeded qHash maps to one value: their time per string stays that of the
// ordinary rows when the hash is seeded.
#include "literalmerge.h"

#include <basic_tools_shared/common/comstring2stringlistmap.h>

#include <QHash>
#include <QSet>

#include <benchmark/benchmark.h>
#include <utility>

namespace {

using Map = QMap<QString, QStringList>;

// Strings start + 0 .. start + n - 1.
QStringList items(int start, int n)
{
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("item-%1").arg(start + i));
    return list;
}

// The strings start .. start + n - 1 written in binary, 17 blocks each.
QStringList blocks(int start, int n, QLatin1String zero, QLatin1String one)
{
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString string;
        for (int bit = 16; bit >= 0; --bit)
            string += ((start + i) >> bit) & 1 ? one : zero;
        list.append(string);
    }
    return list;
}

// "Aa" and "BB": all of one unseeded hash.
QStringList colliding(int start, int n)
{
    return blocks(start, n, QLatin1String("Aa"), QLatin1String("BB"));
}

// "Aa" and "Bc": as long, of many hashes.
QStringList ordinaryBlocks(int start, int n)
{
    return blocks(start, n, QLatin1String("Aa"), QLatin1String("Bc"));
}

Map oneKey(const QStringList& list)
{
    return Map{{QStringLiteral("key"), list}};
}

// The merge with a QSet<QString> of the entry's strings in place of the
// library's table of positions: the well-kept peer, seeded per process too.
Map setMerge(Map& map, const Map& other)
{
    for (auto entry = other.cbegin(); entry != other.cend(); ++entry) {
        const auto existing = map.find(entry.key());
        if (existing == map.end()) {
            map.insert(entry.key(), entry.value());
            continue;
        }
        QStringList& list = existing.value();
        QSet<QString> present;
        present.reserve(list.size() + entry.value().size());
        for (const QString& string : std::as_const(list))
            present.insert(string);
        for (const QString& string : entry.value()) {
            if (!present.contains(string)) {
                present.insert(string);
                list.append(string);
            }
        }
    }
    return map;
}

void libraryMerge(benchmark::State& state, QStringList (*strings)(int, int))
{
    const int n = int(state.range(0));
    COMString2StringListMap map;
    map.insert(QStringLiteral("key"), strings(0, n));
    const Map other = oneKey(strings(n / 2, n));
    // A figure counts only for the plain merge's result; its scan is too slow
    // to check the largest size.
    if (n <= 10000) {
        Map expected = map.getMap();
        if (COMString2StringListMap(map).merge(other) != literalMerge(expected, other)) {
            state.SkipWithError("merge differs from the plain scan of the list");
            return;
        }
    }
    for (auto _ : state) {
        COMString2StringListMap target = map;
        benchmark::DoNotOptimize(target.merge(other));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void libraryMerge(benchmark::State& state)
{
    libraryMerge(state, items);
}

void collidingMerge(benchmark::State& state)
{
    libraryMerge(state, colliding);
}

void blockMerge(benchmark::State& state)
{
    libraryMerge(state, ordinaryBlocks);
}

// A merge of the benchmark's own on plain maps.
void mergeOfList(benchmark::State& state, Map (*merge)(Map&, const Map&))
{
    const int n = int(state.range(0));
    const Map map = oneKey(items(0, n));
    const Map other = oneKey(items(n / 2, n));
    for (auto _ : state) {
        Map target = map;
        benchmark::DoNotOptimize(merge(target, other));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void setMergeOfList(benchmark::State& state)
{
    mergeOfList(state, setMerge);
}

void bareSet(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QStringList list = items(0, n);
    const QStringList other = items(n / 2, n);
    for (auto _ : state) {
        QSet<QString> set;
        set.reserve(n + n / 2);
        for (const QString& string : list)
            set.insert(string);
        for (const QString& string : other)
            set.insert(string);
        benchmark::DoNotOptimize(set.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void literalMergeOfList(benchmark::State& state)
{
    mergeOfList(state, literalMerge);
}

} // namespace

BENCHMARK(libraryMerge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(setMergeOfList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(bareSet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// 2^17 distinct colliding strings at most.
BENCHMARK(collidingMerge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(blockMerge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// At 100,000 strings the scan takes minutes.
BENCHMARK(literalMergeOfList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
