// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Counts the bytes the benchmark program allocates: malloc, calloc and realloc
// are replaced for the whole process (operator new allocates through malloc),
// and each request adds its size to the calling thread's count. A realloc
// counts its new size whole: growing by copying costs a new block.
#ifndef BASIC_TOOLS_SHARED_BENCHMARKS_COUNTINGALLOCATOR_H
#define BASIC_TOOLS_SHARED_BENCHMARKS_COUNTINGALLOCATOR_H

#include <cstddef>

namespace CountingAllocator {

// Bytes requested on this thread since the program started.
std::size_t allocatedBytes();

// The bytes that calling `work` once allocates on this thread.
template <typename Work>
std::size_t bytesAllocatedBy(Work&& work)
{
    const std::size_t before = allocatedBytes();
    work();
    return allocatedBytes() - before;
}

} // namespace CountingAllocator

#endif // BASIC_TOOLS_SHARED_BENCHMARKS_COUNTINGALLOCATOR_H
