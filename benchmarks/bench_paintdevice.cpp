// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Painting through QPainter into the library's SVG paint device against into
// QSvgGenerator: the real icons and drawings as the library's painter draws
// them, recorded once and played into each writer. Each row also counts the
// bytes written, and the library's row its size against QSvgGenerator's, at
// the shortest round trip and at QSvgGenerator's six significant digits.
#include "paintedsamples.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <map>
#include <string>

namespace {

const std::vector<PaintedSample>& samples(const std::string& name)
{
    static std::map<std::string, std::vector<PaintedSample>> cache;
    auto found = cache.find(name);
    if (found == cache.end())
        found = cache
                    .emplace(name, paintedSamples(QStringLiteral(BTS_BENCHMARK_DATA "/") +
                                                  QString::fromStdString(name)))
                    .first;
    return found->second;
}

template <typename Write>
qint64 writeAll(const std::vector<PaintedSample>& in, Write write)
{
    qint64 bytes = 0;
    for (const PaintedSample& sample : in)
        bytes += write(sample).size();
    return bytes;
}

void registerRows()
{
    for (const std::string name : {"icons", "drawings"}) {
        benchmark::RegisterBenchmark(
            ("PaintWrite/Library/" + name).c_str(),
            [name](benchmark::State& state) {
                const auto& in = samples(name);
                if (in.empty()) {
                    state.SkipWithError("no sample files");
                    return;
                }
                qint64 bytes = 0;
                for (auto _ : state)
                    bytes = writeAll(
                        in, [](const PaintedSample& s) { return writeWithPaintDevice(s); });
                const qint64 peer = writeAll(in, writeWithSvgGenerator);
                state.counters["bytes"] = double(bytes);
                state.counters["size_vs_qsvggenerator"] = double(bytes) / double(peer);
                const qint64 six =
                    writeAll(in, [](const PaintedSample& s) { return writeWithPaintDevice(s, 6); });
                state.counters["size6_vs_qsvggenerator"] = double(six) / double(peer);
                state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
            })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PaintWrite/QSvgGenerator/" + name).c_str(),
                                     [name](benchmark::State& state) {
                                         const auto& in = samples(name);
                                         if (in.empty()) {
                                             state.SkipWithError("no sample files");
                                             return;
                                         }
                                         qint64 bytes = 0;
                                         for (auto _ : state)
                                             bytes = writeAll(in, writeWithSvgGenerator);
                                         state.counters["bytes"] = double(bytes);
                                         state.SetItemsProcessed(std::int64_t(state.iterations()) *
                                                                 std::int64_t(in.size()));
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const bool Registered = (registerRows(), true);

} // namespace
