/*
 * Mirrors a raster in place, swapping whole rows or reversing the pixels within each one.
 */
#include "engine/steps/Flip.h"

#include <algorithm>
#include <cstring>

void flipVerticalStep(Raster &image)
{
    const size_t stride = image.stride();
    // An odd middle row stays put: height 5 swaps 0 with 4 and 1 with 3.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.row(top), image.row(top) + stride, image.row(bottom));
}

void flipHorizontalRow(uint32_t *px, size_t count)
{
    std::reverse(px, px + count);  // one RGBA pixel per word
}

void flipHorizontalStep(Raster &image)
{
    for (int y = 0; y < image.height; ++y)
        flipHorizontalRow(reinterpret_cast<uint32_t *>(image.row(y)), size_t(image.width));
}
