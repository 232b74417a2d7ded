#include "engine/steps/Rotate.h"

#include <algorithm>

namespace {
// Quarter turn, clockwise or not, copied in square tiles so that both the
// rows read and the columns written stay in cache.
Raster quarterTurn(const Raster &src, bool clockwise)
{
    Raster dst;
    dst.width = src.height;
    dst.height = src.width;
    dst.hasAlpha = src.hasAlpha;
    dst.layout = src.layout;
    dst.pixels.resize(dst.stride() * size_t(dst.height));
    const auto *in = reinterpret_cast<const uint32_t *>(src.pixels.data());
    auto *out = reinterpret_cast<uint32_t *>(dst.pixels.data());
    const int w = src.width, h = src.height;
    constexpr int tile = 64;
    for (int ty = 0; ty < h; ty += tile) {
        const int yEnd = std::min(h, ty + tile);
        for (int tx = 0; tx < w; tx += tile) {
            const int xEnd = std::min(w, tx + tile);
            for (int y = ty; y < yEnd; ++y) {
                const uint32_t *srcRow = in + size_t(y) * size_t(w);
                for (int x = tx; x < xEnd; ++x) {
                    // Clockwise: source (x, y) lands at (h - 1 - y, x).
                    // Counter-clockwise: at (y, w - 1 - x).
                    const size_t target = clockwise ? size_t(x) * size_t(h) + size_t(h - 1 - y)
                                                    : size_t(w - 1 - x) * size_t(h) + size_t(y);
                    out[target] = srcRow[x];
                }
            }
        }
    }
    return dst;
}
}  // namespace

void rotateStep(Raster &image, int rotate)
{
    if (image.isEmpty())
        return;
    switch (rotate) {
    case 0:
        image = quarterTurn(image, true);
        break;
    case 1: {
        // Half a turn is the pixel order reversed.
        auto *px = reinterpret_cast<uint32_t *>(image.pixels.data());
        std::reverse(px, px + size_t(image.width) * size_t(image.height));
        break;
    }
    case 2:
        image = quarterTurn(image, false);
        break;
    default:
        break;
    }
}
