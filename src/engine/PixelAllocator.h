#pragma once

#include <cstddef>
#include <new>
#include <utility>

// Pixel memory for rasters. A photo's pixels take tens of megabytes; taking
// them straight from the kernel with transparent huge pages asked for turns
// the thousands of page faults of a fresh buffer into a few dozen, which is
// most of the cost of a new image on virtual machines. Small blocks use the
// ordinary heap.
namespace pixel_memory {
void *allocate(std::size_t bytes);
void release(void *block, std::size_t bytes) noexcept;
// Gives the blocks kept for reuse back to the system (at the end of a run).
void trim() noexcept;
}  // namespace pixel_memory

template <class T> struct PixelAllocator {
    using value_type = T;

    PixelAllocator() noexcept = default;
    template <class U> PixelAllocator(const PixelAllocator<U> &) noexcept {}

    T *allocate(std::size_t n) { return static_cast<T *>(pixel_memory::allocate(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { pixel_memory::release(p, n * sizeof(T)); }

    // Left unset: a new raster is filled once by its maker, not zeroed first.
    template <class U> void construct(U *p) noexcept(noexcept(::new (static_cast<void *>(p)) U))
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }

    template <class U> bool operator==(const PixelAllocator<U> &) const noexcept { return true; }
};
