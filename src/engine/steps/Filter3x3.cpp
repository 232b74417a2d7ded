#include "engine/steps/Filter3x3.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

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

namespace {
// One target row from three padded source rows (one pixel repeated at each
// end), all four bytes of a pixel alike so the loop runs straight over the
// bytes; the alpha bytes are put back from the centre row. The kernel is a
// template argument so zero weights and the divisor fold away.
template <int K0, int K1, int K2, int K3, int K4, int K5, int K6, int K7, int K8, int Divisor>
void filterRow(const uint8_t *top, const uint8_t *mid, const uint8_t *bottom, uint8_t *out, int width)
{
    const size_t bytes = size_t(width) * 4;
    for (size_t i = 0; i < bytes; ++i) {
        const int s = K0 * top[i] + K1 * top[i + 4] + K2 * top[i + 8] + K3 * mid[i] + K4 * mid[i + 4] +
                      K5 * mid[i + 8] + K6 * bottom[i] + K7 * bottom[i + 4] + K8 * bottom[i + 8];
        const int v = (s < 0 ? -s : s) / Divisor;
        out[i] = (i & 3) == 3 ? mid[i + 4] : uint8_t(v > 255 ? 255 : v);
    }
}

using RowFilter = void (*)(const uint8_t *, const uint8_t *, const uint8_t *, uint8_t *, int);

RowFilter rowFilter(int preset)
{
    switch (preset) {
    case 1:
        return filterRow<1, 1, 1, 1, 1, 1, 1, 1, 1, 9>;
    case 2:
        return filterRow<1, 1, 1, 1, -8, 1, 1, 1, 1, 1>;
    case 3:
        return filterRow<-1, 0, 1, -1, 1, 1, -1, 0, 1, 1>;
    case 4:
        return filterRow<0, -1, 0, -1, 5, -1, 0, -1, 0, 1>;
    case 5:
        return filterRow<-1, -1, -1, -1, 9, -1, -1, -1, -1, 1>;
    case 6:
        return filterRow<1, -2, 1, -2, 5, -2, 1, -2, 1, 1>;
    case 7:
        return filterRow<1, 1, 1, 1, 1, 1, 1, 1, 1, 10>;
    case 8:
        return filterRow<1, 2, 1, 2, 4, 2, 1, 2, 1, 16>;
    default:
        return nullptr;
    }
}

void copyPadded(const Raster &image, int y, std::vector<uint8_t> &padded)
{
    const uint8_t *row = image.row(y);
    std::copy_n(row, 4, padded.data());
    std::copy_n(row, image.stride(), padded.data() + 4);
    std::copy_n(row + image.stride() - 4, 4, padded.data() + 4 + image.stride());
}
}  // namespace

void filterStep(Raster &image, int preset)
{
    const FilterPreset *p = filterPreset(preset);
    RowFilter filterOneRow = rowFilter(preset);
    if (!p || !filterOneRow || image.isEmpty())
        return;
    image.promoteToRgb();
    // The sums read the unchanged image: the rows above, at and below the one
    // being written are kept as padded copies (edge pixels repeated).
    const size_t paddedSize = image.stride() + 8;
    std::vector<uint8_t> above(paddedSize), here(paddedSize), below(paddedSize);
    copyPadded(image, 0, here);
    above = here;
    for (int y = 0; y < image.height; ++y) {
        if (y + 1 < image.height)
            copyPadded(image, y + 1, below);
        else
            below = here;
        filterOneRow(above.data(), here.data(), below.data(), image.row(y), image.width);
        std::swap(above, here);
        std::swap(here, below);
    }
}
