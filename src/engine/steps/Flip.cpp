#include "engine/steps/Flip.h"

#include <algorithm>
#include <cstring>

void flipVerticalStep(Raster &image)
{
    const size_t stride = image.stride();
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.row(top), image.row(top) + stride, image.row(bottom));
}

void flipHorizontalStep(Raster &image)
{
    for (int y = 0; y < image.height; ++y) {
        auto *px = reinterpret_cast<uint32_t *>(image.row(y));  // one RGBA pixel per word
        std::reverse(px, px + image.width);
    }
}
