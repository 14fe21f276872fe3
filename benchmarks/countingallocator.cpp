// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "countingallocator.h"

#include <cerrno>
#include <cstdint>
#include <malloc.h>

// glibc's allocator under its own names: a program may define malloc and the
// rest itself, and every library of the process then calls those; glibc's
// free takes their blocks back.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);
extern "C" void __libc_free(void* pointer);

namespace {

// Constant-initialised, so usable from the first allocation of the process.
thread_local std::size_t allocated = 0;
// The blocks' usable sizes, added when taken and taken off when given back on
// this thread while `tracking` (a block freed by another thread than its own
// counts there): only around the work whose result is measured, so that the
// timed loops pay nothing for it.
thread_local std::ptrdiff_t live = 0;
thread_local bool tracking = false;

void* taken(void* pointer)
{
    if (tracking && pointer)
        live += std::ptrdiff_t(malloc_usable_size(pointer));
    return pointer;
}

void given(void* pointer)
{
    if (tracking && pointer)
        live -= std::ptrdiff_t(malloc_usable_size(pointer));
}

} // namespace

std::size_t CountingAllocator::allocatedBytes()
{
    return allocated;
}

std::ptrdiff_t CountingAllocator::liveBytes()
{
    return live;
}

void CountingAllocator::setTracking(bool on)
{
    tracking = on;
}

extern "C" void* malloc(std::size_t size)
{
    allocated += size;
    return taken(__libc_malloc(size));
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    allocated += count * size;
    return taken(__libc_calloc(count, size));
}

extern "C" void* realloc(void* pointer, std::size_t size)
{
    allocated += size;
    given(pointer);
    return taken(__libc_realloc(pointer, size));
}

extern "C" void free(void* pointer)
{
    given(pointer);
    __libc_free(pointer);
}

extern "C" void* memalign(std::size_t alignment, std::size_t size)
{
    allocated += size;
    return taken(__libc_memalign(alignment, size));
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

extern "C" int posix_memalign(void** pointer, std::size_t alignment, std::size_t size)
{
    void* result = memalign(alignment, size);
    if (!result)
        return ENOMEM;
    *pointer = result;
    return 0;
}
