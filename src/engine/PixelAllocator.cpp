#include "engine/PixelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this the heap serves the block: it is quick to reuse and the
// mapping's own cost would not pay off.
constexpr std::size_t kMappedFrom = std::size_t(4) << 20;

std::size_t roundUp(std::size_t bytes)
{
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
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
    else
        ::munmap(block, roundUp(bytes));
}
