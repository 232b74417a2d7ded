/*
 * Turns pixels grey in place, handling the whole raster as one run of words.
 */
#include "engine/steps/Grayscale.h"

#include "engine/base/PixelWords.h"

void grayscaleStep(Raster &image)
{
    image.promoteToRgb();
    grayscaleRow(pixelWords(image), pixelCount(image));
}

void grayscaleRow(uint32_t *px, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = px[i];
        const uint32_t sum = 21 * (v & 0xff) + 71 * ((v >> 8) & 0xff) + 8 * ((v >> 16) & 0xff);
        const uint32_t g = (sum * 5243) >> 19;  // sum div 100, exact for sums up to 25500
        // The multiplication copies g into the three low bytes: 0x36 becomes 0x363636.
        px[i] = (v & kAlphaMask) | (g * 0x010101u);
    }
}
