#include "engine/steps/Contrast.h"

#include "engine/steps/StepMath.h"

#include <array>
#include <cmath>

void contrastStep(Raster &image, int contrast2)
{
    if (image.isEmpty())
        return;
    image.promoteToRgb();
    const double x = contrast2 / 10.0;
    const double k = x >= 0 ? 1 + x / 10 : 1 - std::sqrt(-x) / 10;

    // Mean per channel: each row's sum div W, added up, then div H.
    std::array<qint64, 3> rowMeansSum{};
    for (int y = 0; y < image.height; ++y) {
        std::array<qint64, 3> sum{};
        const uint8_t *p = image.row(y);
        for (int xPos = 0; xPos < image.width; ++xPos, p += 4)
            for (int c = 0; c < 3; ++c)
                sum[size_t(c)] += p[c];
        for (int c = 0; c < 3; ++c)
            rowMeansSum[size_t(c)] += sum[size_t(c)] / image.width;
    }

    std::array<std::array<uint8_t, 256>, 3> table{};
    for (int c = 0; c < 3; ++c) {
        const double m = double(rowMeansSum[size_t(c)] / image.height);
        for (int i = 0; i < 256; ++i)
            table[size_t(c)][size_t(i)] = clamp255(roundHalfEven((i - m) * k + m));
    }
    uint8_t *p = image.pixels.data();
    const size_t count = size_t(image.width) * size_t(image.height);
    for (size_t i = 0; i < count; ++i, p += 4) {
        p[0] = table[0][p[0]];
        p[1] = table[1][p[1]];
        p[2] = table[2][p[2]];
    }
}
