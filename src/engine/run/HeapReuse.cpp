#include "engine/run/HeapReuse.h"

#include <malloc.h>
#include <mutex>

namespace {
std::mutex g_lock;
int g_runs = 0;  // runs that want freed memory kept

// glibc's defaults (DEFAULT_MMAP_THRESHOLD_MIN, DEFAULT_TRIM_THRESHOLD).
constexpr int kDefaultMmapThreshold = 128 << 10;
constexpr int kDefaultTrimThreshold = 128 << 10;
}  // namespace

HeapReuse::HeapReuse()
{
    const std::lock_guard lock(g_lock);
    if (g_runs++ > 0)
        return;
    // The largest the heap will serve instead of a mapping of its own
    // (glibc's ceiling), and no trimming of the heap below that much.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

HeapReuse::~HeapReuse()
{
    const std::lock_guard lock(g_lock);
    if (--g_runs > 0)
        return;
    mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
    malloc_trim(0);
}
