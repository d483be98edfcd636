#include "platform/process_memory.h"

#include <cstdlib>  // which C library this is (__GLIBC__)

#ifdef __GLIBC__
#include <malloc.h>
#endif

void keepFreedMemoryUntilExit() {
#ifdef __GLIBC__
    // Blocks up to 32 MiB (the largest the C library allows) come from the
    // heap rather than a mapping each, which would be given back, page by
    // page, as each is freed; the heap grows in steps of 4 MiB and is not
    // cut down as blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}
