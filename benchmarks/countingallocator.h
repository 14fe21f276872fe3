// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Counts the bytes the benchmark program allocates: malloc, calloc and realloc
// are replaced for the whole process (operator new allocates through malloc),
// and each request adds its size to the calling thread's count. A realloc
// counts its new size whole: growing by copying costs a new block. Beside the
// count, the bytes of the blocks held now (their usable sizes), for the size
// of what a call keeps.
#ifndef BASIC_TOOLS_SHARED_BENCHMARKS_COUNTINGALLOCATOR_H
#define BASIC_TOOLS_SHARED_BENCHMARKS_COUNTINGALLOCATOR_H

#include <cstddef>

namespace CountingAllocator {

// Bytes requested on this thread since the program started.
std::size_t allocatedBytes();

// Bytes of the blocks taken and not yet given back on this thread while the
// tracking is on (a block given back by another thread counts there).
std::ptrdiff_t liveBytes();
void setTracking(bool on);

// The bytes that calling `work` once allocates on this thread.
template <typename Work>
std::size_t bytesAllocatedBy(Work&& work)
{
    const std::size_t before = allocatedBytes();
    work();
    return allocatedBytes() - before;
}

// The bytes that the result of calling `work` once holds while it is kept.
template <typename Work>
std::ptrdiff_t bytesKeptBy(Work&& work)
{
    // Blocks taken inside and given back after (the result's) are counted
    // both ways: the tracking stays on until the result is gone.
    setTracking(true);
    const std::ptrdiff_t before = liveBytes();
    std::ptrdiff_t held = 0;
    {
        [[maybe_unused]] const auto kept = work();
        held = liveBytes() - before;
    }
    setTracking(false);
    return held;
}

} // namespace CountingAllocator

#endif // BASIC_TOOLS_SHARED_BENCHMARKS_COUNTINGALLOCATOR_H
