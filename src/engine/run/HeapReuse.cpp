#include "engine/run/HeapReuse.h"

#include <malloc.h>

void keepFreedMemoryDuringRun()
{
    // The largest the heap will serve instead of a mapping of its own
    // (glibc's ceiling), and no trimming of the heap below that much.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void giveBackFreedMemory()
{
    malloc_trim(0);
}
