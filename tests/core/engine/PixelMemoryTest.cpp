// Large rasters take their memory from a few kept blocks, so a run over
// many photos does not map (and fault in) fresh pages for every image.

#include "engine/PixelAllocator.h"
#include "engine/Raster.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(PixelMemory, ANewRasterIsFilledOnceWhateverTheBlockHeldBefore)
{
    const uint8_t *first = nullptr;
    {
        Raster photo(1200, 1000);  // 4.8 MB: a mapped block
        first = photo.pixels.data();
        std::fill(photo.pixels.begin(), photo.pixels.end(), uint8_t(0x5a));
    }
    // The block comes back for the next raster of the size, filled anew.
    Raster transparent(1200, 1000, true);
    EXPECT_EQ(transparent.pixels.data(), first);
    EXPECT_TRUE(
        std::all_of(transparent.pixels.begin(), transparent.pixels.end(), [](uint8_t v) { return v == 0; }));
    transparent = Raster();
    const Raster opaque(1200, 1000);
    EXPECT_EQ(opaque.pixels.data(), first);
    for (size_t i = 0; i < opaque.pixels.size(); i += 4)
        ASSERT_TRUE(opaque.pixels[i] == 0 && opaque.pixels[i + 1] == 0 && opaque.pixels[i + 2] == 0 &&
                    opaque.pixels[i + 3] == 255)
            << "pixel " << i / 4;
    pixel_memory::trim();
}
