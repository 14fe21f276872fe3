// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// What keeping the readers' captures apart on different threads costs: the
// same match and captures on the shared object itself, on a fresh copy per
// call, and on the thread's own copy that the readers match on (ThreadCopy);
// then the thread's copy and the shared object alternately in one run.
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QRegExp>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <utility>

using namespace COMSvgQt::Internal;

namespace {

enum class Match { Exact, Search };

struct Case
{
    int index;
    const char* name;
    // Taken when the benchmark runs: the patterns are built on first use,
    // from texts that need not exist yet while benchmarks are registered.
    const QRegExp& (*shared)();
    QRegExp& (*threadCopy)();
    Match match;
    QStringList texts;
};

int matchAndCapture(const QRegExp& regExp, Match match, const QString& text)
{
    const bool found = match == Match::Exact ? regExp.exactMatch(text)
                                             : regExp.indexIn(text, 0, QRegExp::CaretAtZero) != -1;
    int length = 0;
    if (found) {
        for (int n = 1; n <= regExp.captureCount(); ++n)
            length += regExp.cap(n).size();
    }
    return length;
}

int onShared(const Case& c, const QString& text)
{
    return matchAndCapture(c.shared(), c.match, text);
}

int onCopyPerCall(const Case& c, const QString& text)
{
    const QRegExp regExp = c.shared();
    return matchAndCapture(regExp, c.match, text);
}

int onCopyPerThread(const Case& c, const QString& text)
{
    return matchAndCapture(c.threadCopy(), c.match, text);
}

using Run = int (*)(const Case&, const QString&);

void registerCase(const Case& c)
{
    const std::pair<const char*, Run> variants[] = {
        {"Shared", onShared}, {"PerCall", onCopyPerCall}, {"PerThread", onCopyPerThread}};
    for (const auto& variant : variants) {
        const Run run = variant.second;
        benchmark::RegisterBenchmark(
            (std::string("RegExpCopy/") + variant.first + "/" + c.name).c_str(),
            [c, run](benchmark::State& state) {
                int i = 0;
                for (auto _ : state) {
                    benchmark::DoNotOptimize(run(c, c.texts.at(i)));
                    if (++i == c.texts.size())
                        i = 0;
                }
                state.SetItemsProcessed(state.iterations());
            });
    }

    // The thread's copy against the shared object in alternating blocks of
    // calls within one run, so that the machine's slow and fast spells fall
    // on both alike; its counter is the ratio of their times.
    benchmark::RegisterBenchmark(
        (std::string("RegExpCopy/Alternating/") + c.name).c_str(), [c](benchmark::State& state) {
            using Clock = std::chrono::steady_clock;
            constexpr int Block = 32;
            Clock::duration shared{}, copy{};
            int i = 0;
            bool sharedFirst = true;
            const auto block = [&c, &i](Run run) {
                const Clock::time_point start = Clock::now();
                for (int k = 0; k < Block; ++k) {
                    benchmark::DoNotOptimize(run(c, c.texts.at(i)));
                    if (++i == c.texts.size())
                        i = 0;
                }
                return Clock::now() - start;
            };
            for (auto _ : state) {
                if (sharedFirst) {
                    shared += block(onShared);
                    copy += block(onCopyPerThread);
                } else {
                    copy += block(onCopyPerThread);
                    shared += block(onShared);
                }
                sharedFirst = !sharedFirst;
            }
            state.SetItemsProcessed(state.iterations() * 2 * Block);
            state.counters["thread_copy_cost"] = double(copy.count()) / double(shared.count());
        });
}

// The texts the readers see: one attribute value each.
[[maybe_unused]] const bool Registered = [] {
    const Case cases[] = {
        {0,
         "rgb",
         RgbRegExp,
         ThreadCopy<RgbRegExp>,
         Match::Exact,
         {"rgb(12, 200, 30)", "rgb(255 0 0)", "rgb(1,2,3)"}},
        {1,
         "length",
         LengthRegExp,
         ThreadCopy<LengthRegExp>,
         Match::Search,
         {"2.5mm", "12", "0.75pt", "1in"}},
        {2,
         "four numbers",
         FourNumbersRegExp,
         ThreadCopy<FourNumbersRegExp>,
         Match::Exact,
         {"0 0 100 50", "-10 -20 110.5 70"}},
        {3,
         "translate",
         TranslateRegExp,
         ThreadCopy<TranslateRegExp>,
         Match::Search,
         {"translate(10,20)", "translate(-5 0.5)"}},
        {4,
         "rotate",
         RotateRegExp,
         ThreadCopy<RotateRegExp>,
         Match::Search,
         {"rotate(30 10 20)", "rotate(-90)"}},
        {5,
         "scale",
         ScaleRegExp,
         ThreadCopy<ScaleRegExp>,
         Match::Search,
         {"scale(2,3)", "scale(0.5 0.5)"}},
        {6,
         "matrix",
         MatrixRegExp,
         ThreadCopy<MatrixRegExp>,
         Match::Search,
         {"matrix(1.00 0.00 0.00 1.00 5.00 -5.00)"}},
    };
    for (const Case& c : cases)
        registerCase(c);
    return true;
}();

} // namespace
