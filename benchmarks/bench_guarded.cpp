// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Guarded objects of one proxy destroyed one by one, in the order they were
// attached: each must leave its proxy in constant time, so ten times the
// objects take ten times as long.
#include <basic_tools_shared/guarded/zorguardedobject.h>

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

class CountingProxy : public ZORGenericProxy
{
public:
    void guardedObjectDestroyed() override { ++calls; }

    long calls = 0;
};

void guardedObjectsDestroyed(benchmark::State& state)
{
    const auto count = std::size_t(state.range(0));
    CountingProxy proxy;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<ZORGuardedObject>> objects(count);
        for (std::unique_ptr<ZORGuardedObject>& object : objects) {
            object = std::make_unique<ZORGuardedObject>();
            object->setProxy(&proxy);
        }
        state.ResumeTiming();
        for (std::unique_ptr<ZORGuardedObject>& object : objects)
            object.reset();
    }
    if (proxy.calls != long(count) * long(state.iterations()))
        state.SkipWithError("a destroyed object did not tell its proxy");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(guardedObjectsDestroyed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
