/*
 * Tones pixels by looking up each one's channel sum in a table of finished colour words, built on
 * the first call and shared by every map.
 */
#include "engine/steps/Sepia.h"

#include "engine/base/PixelWords.h"

#include <algorithm>
#include <array>

void sepiaStep(Raster &image)
{
    image.promoteToRgb();
    sepiaRowMap()(pixelWords(image), pixelCount(image));
}

PixelRowMap sepiaRowMap()
{
    constexpr int intensity = 20;
    // The channel sum (0..765) indexes straight into the resulting colour.
    static const auto table = [] {
        std::array<uint32_t, 766> t{};
        for (int sum = 0; sum <= 765; ++sum) {
            // A sum of 700 gives a = 233 and the colour (255, 253, 233), red being capped.
            const int a = sum / 3;
            t[size_t(sum)] = rgbWord(uint32_t(std::min(255, a + 2 * intensity)),
                                     uint32_t(std::min(255, a + intensity)), uint32_t(a));
        }
        return t;
    }();
    return [](uint32_t *px, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t v = px[i];
            // Table entries go in beside the pixel's own alpha bits.
            px[i] = (v & kAlphaMask) | table[(v & 0xff) + ((v >> 8) & 0xff) + ((v >> 16) & 0xff)];
        }
    };
}
