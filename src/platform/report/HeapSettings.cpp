#include "platform/report/HeapSettings.h"

#include <cstdlib> // names the C library (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velmora::report {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // Blocks below 32 MB come from the heap, not from mappings of their own that each free
    // unmaps; the heap's top goes back to the system only past 64 MB free. Either setting alone
    // leaves glibc's own adjustment off and costs more faults than it saves.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace velmora::report
