#include "engine/steps/Filter3x3.h"

#include <algorithm>
#include <cstdlib>

const FilterPreset *filterPreset(int index)
{
    static const std::array<FilterPreset, 9> presets = {{
        {{0, 0, 0, 0, 1, 0, 0, 0, 0}, 0},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
        {{1, 1, 1, 1, -8, 1, 1, 1, 1}, 1},
        {{-1, 0, 1, -1, 1, 1, -1, 0, 1}, 1},
        {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1},
        {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
        {{1, -2, 1, -2, 5, -2, 1, -2, 1}, 1},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 10},
        {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},
    }};
    return index >= 0 && index < int(presets.size()) ? &presets[size_t(index)] : nullptr;
}

void filterStep(Raster &image, int preset)
{
    const FilterPreset *p = filterPreset(preset);
    if (!p || preset == 0 || image.isEmpty())
        return;
    image.promoteToRgb();
    const Raster src = image;  // the sums read the unchanged image
    const int divisor = p->divisor == 0 ? 1 : p->divisor;
    const auto &k = p->kernel;
    const int w = src.width;

    for (int y = 0; y < src.height; ++y) {
        const uint8_t *rows[3] = {src.row(std::max(y - 1, 0)), src.row(y),
                                  src.row(std::min(y + 1, src.height - 1))};
        uint8_t *out = image.row(y);
        for (int x = 0; x < w; ++x) {
            const size_t cols[3] = {size_t(std::max(x - 1, 0)) * 4, size_t(x) * 4,
                                    size_t(std::min(x + 1, w - 1)) * 4};
            for (int c = 0; c < 3; ++c) {
                int s = 0;
                for (int r = 0; r < 3; ++r)
                    s += k[size_t(r * 3)] * rows[r][cols[0] + size_t(c)] +
                         k[size_t(r * 3 + 1)] * rows[r][cols[1] + size_t(c)] +
                         k[size_t(r * 3 + 2)] * rows[r][cols[2] + size_t(c)];
                const int v = std::abs(s) / divisor;
                out[size_t(x) * 4 + size_t(c)] = uint8_t(v > 255 ? 255 : v);
            }
        }
    }
}
