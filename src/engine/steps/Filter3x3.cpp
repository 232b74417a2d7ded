/*
 * Runs a preset 3x3 kernel over the colour channels of an image, one row at a time.
 * Filter3x3Window holds float copies of the rows above, at and below the current one, so a
 * finished row can be written back over its source. The calls must follow a fixed order: first()
 * once, then for each row next(), or last() on the bottom row, followed by filterInto().
 * filterStep() drives that order for a whole raster.
 */
#include "engine/steps/Filter3x3.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// The returned pointer refers to the static table, so the caller does not own it. The kernels of
// presets 1 to 8 are repeated as template arguments in rowFilter(); a change to one must be made
// in both places.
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
// A pixel's four channels as one vector (GCC and Clang vector extension).
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

template <int K> inline void addWeighted(Float4 &sum, const Float4 &v)
{
    if constexpr (K == 1)
        sum += v;
    else if constexpr (K == -1)
        sum -= v;
    else if constexpr (K != 0)
        sum += float(K) * v;
}

// One target row from three padded source rows (one pixel repeated at each
// end). The kernel is a template argument so zero weights fold away. The
// sums are whole numbers well inside float precision; dividing s + 0.5 by
// the divisor and truncating gives exactly |s| div divisor. Alpha (lane 3)
// is not written.
template <int K0, int K1, int K2, int K3, int K4, int K5, int K6, int K7, int K8, int Divisor>
void filterRow(const Float4 *top, const Float4 *mid, const Float4 *bottom, uint8_t *out, int width)
{
    // Column x of the image sits at x + 1 in the padded rows, so x, x + 1 and x + 2 are the left,
    // centre and right neighbours. At x = 0 the left one is the repeated edge pixel.
    for (int x = 0; x < width; ++x, out += 4) {
        Float4 s = {0, 0, 0, 0};
        addWeighted<K0>(s, top[x]);
        addWeighted<K1>(s, top[x + 1]);
        addWeighted<K2>(s, top[x + 2]);
        addWeighted<K3>(s, mid[x]);
        addWeighted<K4>(s, mid[x + 1]);
        addWeighted<K5>(s, mid[x + 2]);
        addWeighted<K6>(s, bottom[x]);
        addWeighted<K7>(s, bottom[x + 1]);
        addWeighted<K8>(s, bottom[x + 2]);
        // Negative sums are mirrored, not cut to 0: a sum of -30 gives 30.
        Float4 v = s < 0 ? -s : s;
        // Without the 0.5, a sum that divides evenly could land just below the whole number and
        // lose one. With divisor 9, 900 gives about 100.06 and so 100, while 899 gives about 99.94
        // and so 99.
        if constexpr (Divisor != 1)
            v = (v + 0.5f) * (1.0f / Divisor);
        // Capped before the conversion, since a larger value would wrap around in uint8_t.
        v = v > 255.0f ? 255.0f : v;
        const Int4 i = __builtin_convertvector(v, Int4);
        out[0] = uint8_t(i[0]);
        out[1] = uint8_t(i[1]);
        out[2] = uint8_t(i[2]);
    }
}

using RowFilter = void (*)(const Float4 *, const Float4 *, const Float4 *, uint8_t *, int);

// Gives null for preset 0 as well as for unknown numbers, which makes the window inactive.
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

// padded must already hold width + 2 entries, and width must be at least 1 for the edge copies to
// have a source.
void copyPadded(const uint8_t *row, int width, std::vector<Float4> &padded)
{
    for (int x = 0; x < width; ++x, row += 4)
        padded[size_t(x) + 1] = Float4{float(row[0]), float(row[1]), float(row[2]), float(row[3])};
    padded.front() = padded[1];
    padded.back() = padded[size_t(width)];
}
}  // namespace

// The rows take turns in the three buffers: filterInto() swaps them, so no pixel is converted
// twice as the window moves down.
struct Filter3x3Window::Rows {
    RowFilter filter = nullptr;
    int width = 0;
    std::vector<Float4> above, here, below;
};

Filter3x3Window::Filter3x3Window(int preset, int width) : m_rows(std::make_unique<Rows>())
{
    // A null filter marks the window as inactive. The buffers then stay empty, so isActive() must
    // be asked before rows are passed in.
    m_rows->filter = filterPreset(preset) && width > 0 ? rowFilter(preset) : nullptr;
    m_rows->width = width;
    if (m_rows->filter) {
        const size_t paddedSize = size_t(width) + 2;
        m_rows->above.resize(paddedSize);
        m_rows->here.resize(paddedSize);
        m_rows->below.resize(paddedSize);
    }
}

Filter3x3Window::~Filter3x3Window() = default;

bool Filter3x3Window::isActive() const
{
    return m_rows->filter != nullptr;
}

void Filter3x3Window::first(const uint8_t *row)
{
    copyPadded(row, m_rows->width, m_rows->here);
    // The top row has nothing above it, so it stands in for its own upper neighbour.
    m_rows->above = m_rows->here;
}

void Filter3x3Window::next(const uint8_t *row)
{
    copyPadded(row, m_rows->width, m_rows->below);
}

void Filter3x3Window::last()
{
    // The bottom row likewise serves as its own lower neighbour.
    m_rows->below = m_rows->here;
}

void Filter3x3Window::filterInto(uint8_t *out)
{
    Rows &r = *m_rows;
    r.filter(r.above.data(), r.here.data(), r.below.data(), out, r.width);
    // After the two swaps above holds the row just filtered and here the one below it. below is
    // left with the oldest row, which next() or last() must overwrite before the next call.
    std::swap(r.above, r.here);
    std::swap(r.here, r.below);
}

void filterStep(Raster &image, int preset)
{
    if (image.isEmpty())
        return;
    // Checked before promoteToRgb(), so a preset without a filter leaves the raster as it was.
    Filter3x3Window window(preset, image.width);
    if (!window.isActive())
        return;
    image.promoteToRgb();
    // The sums read the unchanged image: the row below is copied before the
    // row above it is written.
    window.first(image.row(0));
    for (int y = 0; y < image.height; ++y) {
        if (y + 1 < image.height)
            window.next(image.row(y + 1));
        else
            window.last();
        // Writing in place keeps each pixel's alpha, because filterRow() skips that byte.
        window.filterInto(image.row(y));
    }
}
