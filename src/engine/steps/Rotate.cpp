#include "engine/steps/Rotate.h"

#include <algorithm>

namespace {
// Quarter turn, clockwise or not, copied in square tiles.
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
    // Each target row within a tile is written as one run of neighbouring
    // pixels while the source is read down a column; small tiles keep the
    // source rows touched within the cache and TLB.
    constexpr int tile = 64;
    const int dw = dst.width, dh = dst.height;
    for (int ty = 0; ty < dh; ty += tile) {
        const int yEnd = std::min(dh, ty + tile);
        for (int tx = 0; tx < dw; tx += tile) {
            const int xEnd = std::min(dw, tx + tile);
            for (int y = ty; y < yEnd; ++y) {
                uint32_t *outRow = out + size_t(y) * size_t(dw);
                // Clockwise: target (x, y) comes from source (y, h - 1 - x);
                // counter-clockwise from (w - 1 - y, x).
                if (clockwise) {
                    const uint32_t *col = in + size_t(y);
                    for (int x = tx; x < xEnd; ++x)
                        outRow[x] = col[size_t(h - 1 - x) * size_t(w)];
                } else {
                    const uint32_t *col = in + size_t(w - 1 - y);
                    for (int x = tx; x < xEnd; ++x)
                        outRow[x] = col[size_t(x) * size_t(w)];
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
