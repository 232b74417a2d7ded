/*
 * Stretches or flattens each colour channel around its own mean over the image. The means need a
 * full pass first: ChannelMeans::addRow() gathers them row by row, contrastRowMap() turns them
 * into three lookup tables, and the map it returns then changes the pixels and keeps their alpha.
 */
#include "engine/steps/Contrast.h"

#include "engine/base/PixelMath.h"
#include "engine/base/PixelWords.h"

#include <algorithm>
#include <array>
#include <cmath>

void ChannelMeans::addRow(const uint8_t *rgba, int width)
{
    const auto *px = reinterpret_cast<const uint32_t *>(rgba);
    uint64_t r = 0, g = 0, b = 0;
    for (int x = 0; x < width; ++x) {
        const uint32_t v = px[x];
        r += v & 0xff;
        g += (v >> 8) & 0xff;
        b += (v >> 16) & 0xff;
    }
    // Whole-number division drops the remainder for each row: the values 10 and 13 add 11. width
    // must be above 0.
    rowMeansSum[0] += qint64(r) / width;
    rowMeansSum[1] += qint64(g) / width;
    rowMeansSum[2] += qint64(b) / width;
    ++rows;
}

PixelRowMap contrastRowMap(const ChannelMeans &means, int contrast2)
{
    const double x = contrast2 / 10.0;
    // contrast2 = 50 gives k = 1.5, so with a mean of 100 the value 120 becomes 130; contrast2 =
    // -40 gives k = 0.8.
    const double k = x >= 0 ? 1 + x / 10 : 1 - std::sqrt(-x) / 10;
    // One table per channel, already shifted into the channel's byte.
    std::array<std::array<uint32_t, 256>, 3> table{};
    for (int c = 0; c < 3; ++c) {
        const double m = double(means.rowMeansSum[size_t(c)] / std::max(means.rows, 1));
        for (int i = 0; i < 256; ++i)
            table[size_t(c)][size_t(i)] = uint32_t(clamp255(roundHalfEven((i - m) * k + m))) << (8 * c);
    }
    return [table](uint32_t *px, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t v = px[i];
            px[i] = (v & kAlphaMask) | table[0][v & 0xff] | table[1][(v >> 8) & 0xff] |
                    table[2][(v >> 16) & 0xff];
        }
    };
}

void contrastStep(Raster &image, int contrast2)
{
    // Keeps a zero width away from the division in addRow().
    if (image.isEmpty())
        return;
    image.promoteToRgb();
    ChannelMeans means;
    for (int y = 0; y < image.height; ++y)
        means.addRow(image.row(y), image.width);
    contrastRowMap(means, contrast2)(pixelWords(image), pixelCount(image));
}
