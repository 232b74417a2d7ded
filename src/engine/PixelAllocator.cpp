#include "engine/PixelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <vector>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this the heap serves the block: it is quick to reuse and the
// mapping's own cost would not pay off.
constexpr std::size_t kMappedFrom = std::size_t(4) << 20;

std::size_t roundUp(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

// Mapped blocks given back are kept for the next raster of the same size:
// a run over many photos then reuses pages already faulted in instead of
// mapping fresh ones per image. Few and bounded, so idle memory stays small.
constexpr std::size_t kKeptBlocks = 4;
constexpr std::size_t kKeptBytes = std::size_t(768) << 20;

struct KeptBlock {
    void *block;
    std::size_t length;
};

struct BlockCache {
    std::mutex mutex;
    std::vector<KeptBlock> blocks;
    std::size_t bytes = 0;
};

BlockCache &cache()
{
    static BlockCache *c = new BlockCache;  // never destroyed: rasters may outlive statics
    return *c;
}

void *takeKept(std::size_t length)
{
    BlockCache &c = cache();
    std::lock_guard lock(c.mutex);
    for (auto it = c.blocks.begin(); it != c.blocks.end(); ++it) {
        if (it->length == length) {
            void *block = it->block;
            c.bytes -= it->length;
            c.blocks.erase(it);
            return block;
        }
    }
    return nullptr;
}

bool keep(void *block, std::size_t length)
{
    BlockCache &c = cache();
    std::lock_guard lock(c.mutex);
    if (length > kKeptBytes)
        return false;
    // The oldest go first when the new one does not fit.
    while (!c.blocks.empty() && (c.blocks.size() >= kKeptBlocks || c.bytes + length > kKeptBytes)) {
        ::munmap(c.blocks.front().block, c.blocks.front().length);
        c.bytes -= c.blocks.front().length;
        c.blocks.erase(c.blocks.begin());
    }
    c.blocks.push_back({block, length});
    c.bytes += length;
    return true;
}
}  // namespace

void *pixel_memory::allocate(std::size_t bytes)
{
    if (bytes < kMappedFrom) {
        if (void *p = std::malloc(bytes ? bytes : 1))
            return p;
        throw std::bad_alloc();
    }
    // Map a huge page more than needed, then cut the mapping to an aligned
    // start so whole huge pages can back it.
    const std::size_t length = roundUp(bytes);
    if (void *kept = takeKept(length))
        return kept;
    void *raw =
        ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::size_t tail = kHugePage - (aligned - start);
    if (tail > 0)
        ::munmap(reinterpret_cast<void *>(aligned + length), tail);
    void *block = reinterpret_cast<void *>(aligned);
    ::madvise(block, length, MADV_HUGEPAGE);  // advice only: fine when unsupported
    return block;
}

void pixel_memory::release(void *block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < kMappedFrom)
        std::free(block);
    else if (!keep(block, roundUp(bytes)))
        ::munmap(block, roundUp(bytes));
}

void pixel_memory::trim() noexcept
{
    BlockCache &c = cache();
    std::lock_guard lock(c.mutex);
    for (const KeptBlock &b : c.blocks)
        ::munmap(b.block, b.length);
    c.blocks.clear();
    c.bytes = 0;
}
