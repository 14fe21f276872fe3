// Merging one key whose two lists hold n strings each, half of them shared:
// the library's merge against the plain one that scans the list per string.
#include "literalmerge.h"

#include <basic_tools_shared/common/comstring2stringlistmap.h>

#include <benchmark/benchmark.h>

namespace {

using Map = QMap<QString, QStringList>;

// Strings start + 0 .. start + n - 1.
Map oneKey(int start, int n)
{
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.append(QStringLiteral("item-%1").arg(start + i));
    return Map{{QStringLiteral("key"), list}};
}

void libraryMerge(benchmark::State& state)
{
    const int n = int(state.range(0));
    COMString2StringListMap map;
    map.insert(QStringLiteral("key"), oneKey(0, n).first());
    const Map other = oneKey(n / 2, n);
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

void literalMergeOfList(benchmark::State& state)
{
    const int n = int(state.range(0));
    const Map map = oneKey(0, n);
    const Map other = oneKey(n / 2, n);
    for (auto _ : state) {
        Map target = map;
        benchmark::DoNotOptimize(literalMerge(target, other));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(libraryMerge)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// At 100,000 strings the scan takes minutes.
BENCHMARK(literalMergeOfList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
