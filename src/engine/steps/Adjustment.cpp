/*
 * Applies saturation, then brightness, then contrast, folded into one table of 65536 bytes.
 * adjustmentRowMap() builds the table and returns a function that looks up each channel by the
 * pixel's average and the channel's own value; adjustmentStep() runs that function over a whole
 * raster.
 */
#include "engine/steps/Adjustment.h"

#include "engine/base/PixelMath.h"
#include "engine/base/PixelWords.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

void adjustmentStep(Raster &image, int brightness, int contrast, int saturation)
{
    image.promoteToRgb();
    adjustmentRowMap(brightness, contrast, saturation)(pixelWords(image), pixelCount(image));
}

PixelRowMap adjustmentRowMap(int brightness, int contrast, int saturation)
{
    const auto bf = qint64(std::trunc((brightness / 100.0 + 1) * 256));
    const auto sf = qint64(std::trunc((saturation / 100.0 + 1) * 256));
    // At 100 the cosine would be almost 0 and k would become enormous; 99 caps it at about 63.7.
    const int c = contrast == 100 ? 99 : contrast;
    const double k = c > 0 ? 1 / std::cos(c * std::numbers::pi / 200) : std::cos(c * 0.015708);

    std::array<uint8_t, 256> tc{}, tb{};
    for (int i = 0; i < 256; ++i)
        tc[size_t(i)] = clamp255(roundHalfEven((i - 170) * k + 170));
    for (int j = 0; j < 256; ++j) {
        // With bf 256 (brightness 0) e equals j, so nothing changes; with bf 384 (brightness 50) j
        // = 100 gives 149.
        const qint64 e = ((j - 1) * bf + 256) / 256;
        tb[size_t(j)] = tc[clamp255(int(std::clamp<qint64>(e, -1, 256)))];
    }
    // Saturation weights; the right shift floors like the 8-bit shift it is.
    std::array<qint64, 256> ws{};
    for (int v = 0; v < 256; ++v)
        ws[size_t(v)] = ((v + 1) * sf) >> 8;

    // The result for every pair (a, channel value), so a pixel costs three
    // lookups in one 256-byte row.
    auto result = std::make_shared<std::vector<uint8_t>>(256 * 256);
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v < 256; ++v) {
            // Scales the channel's distance from the average: with sf 512, a = 100 and v = 120
            // give 100 - 202 + 242 = 140.
            const qint64 i = a - ws[size_t(a)] + ws[size_t(v)];
            (*result)[size_t(a) * 256 + size_t(v)] = tb[i < 0 ? 0 : (i > 255 ? 255 : size_t(i))];
        }
    // The table is captured by shared pointer, so copies of the map share it.
    return [result](uint32_t *px, size_t count) {
        const uint8_t *table = result->data();
        for (size_t i = 0; i < count; ++i) {
            const uint32_t v = px[i];
            const uint32_t r = v & 0xff, g = (v >> 8) & 0xff, b = (v >> 16) & 0xff;
            const uint8_t *row = table + (((r + g + b) * 43691) >> 17) * 256;  // (r + g + b) div 3
            px[i] = (v & kAlphaMask) | rgbWord(row[r], row[g], row[b]);
        }
    };
}
