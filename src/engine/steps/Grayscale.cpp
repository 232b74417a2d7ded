#include "engine/steps/Grayscale.h"

#include <array>

void grayscaleStep(Raster &image)
{
    image.promoteToRgb();
    // Per-channel weighted tables: one add chain and one division per pixel.
    static const auto tables = [] {
        std::array<std::array<int, 256>, 3> t{};
        for (int i = 0; i < 256; ++i) {
            t[0][size_t(i)] = 21 * i;
            t[1][size_t(i)] = 71 * i;
            t[2][size_t(i)] = 8 * i;
        }
        return t;
    }();
    uint8_t *p = image.pixels.data();
    const size_t count = size_t(image.width) * size_t(image.height);
    for (size_t i = 0; i < count; ++i, p += 4) {
        const auto g = uint8_t((tables[0][p[0]] + tables[1][p[1]] + tables[2][p[2]]) / 100);
        p[0] = p[1] = p[2] = g;
    }
}
