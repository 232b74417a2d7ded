/*
 * Reduces the colour levels through a table worked out once per setting, which the returned map
 * then applies to each channel.
 */
#include "engine/steps/Posterize.h"

#include "engine/base/PixelWords.h"

#include <algorithm>
#include <array>
#include <memory>

void posterizeStep(Raster &image, int levels)
{
    image.promoteToRgb();
    posterizeRowMap(levels)(pixelWords(image), pixelCount(image));
}

PixelRowMap posterizeRowMap(int levels)
{
    // The gaps between levels, at least 1 after the clamp, so the division by steps below is
    // defined.
    const uint32_t steps = uint32_t(std::clamp(levels, 2, 255)) - 1;
    // Level q of a channel value v is round(v * steps / 255); its value is
    // round(q * 255 / steps).
    auto table = std::make_shared<std::array<uint32_t, 256>>();
    for (uint32_t v = 0; v < 256; ++v) {
        // With 4 levels steps is 3: v = 100 gives q = 427 / 255 = 1, stored as 256 / 3 = 85.
        const uint32_t q = (v * steps + 127) / 255;
        (*table)[v] = (q * 255 + steps / 2) / steps;
    }
    // Copies of the map share the table, which outlives this call through the captured pointer.
    return [table](uint32_t *px, size_t count) {
        const std::array<uint32_t, 256> &t = *table;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t v = px[i];
            px[i] = (v & kAlphaMask) | rgbWord(t[v & 0xff], t[(v >> 8) & 0xff], t[(v >> 16) & 0xff]);
        }
    };
}
