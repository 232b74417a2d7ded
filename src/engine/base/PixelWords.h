#pragma once

#include "engine/Raster.h"

#include <bit>
#include <cstdint>

// The point steps read and write whole RGBA pixels as 32-bit words: red in
// the low byte, alpha in the high byte.
static_assert(std::endian::native == std::endian::little, "pixel words assume little-endian order");

inline uint32_t *pixelWords(Raster &r)
{
    return reinterpret_cast<uint32_t *>(r.pixels.data());
}
inline size_t pixelCount(const Raster &r)
{
    return size_t(r.width) * size_t(r.height);
}
inline uint32_t rgbWord(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}
constexpr uint32_t kAlphaMask = 0xff000000u;
