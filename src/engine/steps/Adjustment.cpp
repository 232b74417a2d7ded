#include "engine/steps/Adjustment.h"

#include "engine/steps/StepMath.h"

#include <array>
#include <cmath>
#include <numbers>

void adjustmentStep(Raster &image, int brightness, int contrast, int saturation)
{
    image.promoteToRgb();
    const auto bf = qint64(std::trunc((brightness / 100.0 + 1) * 256));
    const auto sf = qint64(std::trunc((saturation / 100.0 + 1) * 256));
    const int c = contrast == 100 ? 99 : contrast;
    const double k = c > 0 ? 1 / std::cos(c * std::numbers::pi / 200) : std::cos(c * 0.015708);

    std::array<uint8_t, 256> tc{}, tb{};
    for (int i = 0; i < 256; ++i)
        tc[size_t(i)] = clamp255(roundHalfEven((i - 170) * k + 170));
    for (int j = 0; j < 256; ++j) {
        const qint64 e = ((j - 1) * bf + 256) / 256;
        tb[size_t(j)] = tc[clamp255(int(std::clamp<qint64>(e, -1, 256)))];
    }
    // Saturation weights; the right shift floors like the 8-bit shift it is.
    std::array<qint64, 256> ws{};
    for (int v = 0; v < 256; ++v)
        ws[size_t(v)] = ((v + 1) * sf) >> 8;

    uint8_t *p = image.pixels.data();
    const size_t count = size_t(image.width) * size_t(image.height);
    for (size_t i = 0; i < count; ++i, p += 4) {
        const int a = (p[0] + p[1] + p[2]) / 3;
        const qint64 base = a - ws[size_t(a)];
        for (int ch = 0; ch < 3; ++ch) {
            const qint64 v = base + ws[p[ch]];
            p[ch] = tb[v < 0 ? 0 : (v > 255 ? 255 : size_t(v))];
        }
    }
}
