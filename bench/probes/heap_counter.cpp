#include "heap_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>
#include <unistd.h>

// glibc lets a program replace malloc by defining it; its own allocator
// stays reachable under these names. Every library's allocations (Qt,
// MySQL++, the client library, libstdc++'s operator new) come through here.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

// Usable sizes, so allocator rounding counts and a free subtracts exactly
// what its allocation added.
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void Added(void* pointer)
{
    if (!pointer)
        return;
    const long long now =
        g_inUse.fetch_add(static_cast<long long>(malloc_usable_size(pointer)), std::memory_order_relaxed)
        + static_cast<long long>(malloc_usable_size(pointer));
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void Removed(void* pointer)
{
    if (pointer)
        g_inUse.fetch_sub(static_cast<long long>(malloc_usable_size(pointer)), std::memory_order_relaxed);
}

void* Aligned(std::size_t alignment, std::size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    Added(pointer);
    return pointer;
}

} // namespace

long long HeapInUse()
{
    return g_inUse.load(std::memory_order_relaxed);
}

long long HeapPeak()
{
    return g_peak.load(std::memory_order_relaxed);
}

void ResetHeapPeak()
{
    g_peak.store(HeapInUse(), std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t size)
{
    void* pointer = __libc_malloc(size);
    Added(pointer);
    return pointer;
}

void free(void* pointer)
{
    Removed(pointer);
    __libc_free(pointer);
}

void* calloc(std::size_t count, std::size_t size)
{
    void* pointer = __libc_calloc(count, size);
    Added(pointer);
    return pointer;
}

void* realloc(void* pointer, std::size_t size)
{
    const long long before = pointer ? static_cast<long long>(malloc_usable_size(pointer)) : 0;
    void* moved = __libc_realloc(pointer, size);
    // A failed realloc keeps the old block; realloc(p, 0) frees it.
    if (moved || size == 0) {
        g_inUse.fetch_sub(before, std::memory_order_relaxed);
        Added(moved);
    }
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size)
{
    return Aligned(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return Aligned(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* pointer = Aligned(alignment, size);
    if (!pointer)
        return ENOMEM;
    *out = pointer;
    return 0;
}

void* valloc(std::size_t size)
{
    return Aligned(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(std::size_t size)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return Aligned(page, (size + page - 1) / page * page);
}

} // extern "C"
