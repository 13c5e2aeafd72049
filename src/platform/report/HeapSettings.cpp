#include "platform/report/HeapSettings.h"

#include <cstdint>
#include <cstdlib> // names the C library (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace velmora::report {

namespace {

#if defined(__GLIBC__) && defined(__linux__)
constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;

// Grows the heap by `bytes` without touching it and asks for huge pages over that stretch:
// the blocks later cut from it (a window's image, a page of rows) fault in 2 MB at a time
// instead of 4 KB, where each fault of a fresh page cost some 10 us on a virtual machine. The
// stretch stays the heap's free top (below the trim threshold), untouched until used. It
// starts at the 2 MB boundary below the block, so that the first block cut from it is covered
// whole; a part of the range below the heap's start is left as it is.
void adviseHugePagesAhead(std::size_t bytes)
{
    void* block = std::malloc(bytes);
    if (!block)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(block) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // refused: 4 KB pages, as before
    std::free(block);
}
#endif

} // namespace

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks below 32 MB come from the heap, not from mappings of their own that each free
    // unmaps; the heap's top goes back to the system only past 64 MB free. Either setting alone
    // leaves glibc's own adjustment off and costs more faults than it saves.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // Every thread takes its blocks from this one heap: what a background read frees is the next
    // memory the window takes. An arena per thread kept each thread's freed memory resident
    // beside the heap's (3.5 MB after a list's background reads of 1M calls).
    mallopt(M_ARENA_MAX, 1);
#if defined(__linux__)
    adviseHugePagesAhead(30 * 1024 * 1024);
#endif
#endif
}

} // namespace velmora::report
