#include "engine/steps/Sepia.h"

#include <array>

void sepiaStep(Raster &image)
{
    constexpr int intensity = 20;
    image.promoteToRgb();
    // The channel sum (0..765) indexes straight into the result.
    static const auto table = [] {
        std::array<std::array<uint8_t, 3>, 766> t{};
        for (int sum = 0; sum <= 765; ++sum) {
            const int a = sum / 3;
            t[size_t(sum)] = {uint8_t(std::min(255, a + 2 * intensity)),
                              uint8_t(std::min(255, a + intensity)), uint8_t(a)};
        }
        return t;
    }();
    uint8_t *p = image.pixels.data();
    const size_t count = size_t(image.width) * size_t(image.height);
    for (size_t i = 0; i < count; ++i, p += 4) {
        const auto &c = table[size_t(p[0] + p[1] + p[2])];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
    }
}
