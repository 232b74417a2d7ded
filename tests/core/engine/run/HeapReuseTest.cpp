#include "engine/run/HeapReuse.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {
// Whether malloc serves a block of 1 MiB with a mapping of its own.
bool mapsOneMebibyte()
{
    const size_t before = mallinfo2().hblks;
    auto *block = static_cast<char *volatile>(std::malloc(1 << 20));
    std::memset(block, 1, 16);
    const size_t during = mallinfo2().hblks;
    std::free(block);
    return during > before;
}

TEST(HeapReuse, MallocKeepsItsThresholdsOutsideRuns)
{
    {
        const HeapReuse run;
        {
            const HeapReuse overlapping;
        }
        // Another run still lasts: freed memory is still kept.
        EXPECT_FALSE(mapsOneMebibyte());
    }
    EXPECT_TRUE(mapsOneMebibyte());
}
}  // namespace
