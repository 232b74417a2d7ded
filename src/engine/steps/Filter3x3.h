#pragma once

#include "engine/Raster.h"

#include <array>
#include <memory>

struct FilterPreset {
    std::array<int, 9> kernel;  // rows top to bottom, each left to right
    int divisor;                // 0 counts as 1
};

// The nine presets by index: 0 None, 1 Blur, 2 Edge, 3 Emboss, 4 HighPass1,
// 5 HighPass2, 6 HighPass3, 7 LowPass1, 8 LowPass2. Nothing for other values.
const FilterPreset *filterPreset(int index);

// 3 x 3 convolution of the colour channels from the unchanged image: the
// kernel's top-left weight multiplies the top-left neighbour (applied as
// written, not mirrored); the value is clamp(|sum| div divisor); neighbours
// beyond the edge repeat the edge pixel. Alpha is left alone. Preset None and
// unknown presets leave the raster untouched.
void filterStep(Raster &image, int preset);

// The same over rows given one at a time, top to bottom: the window holds
// padded copies of the rows above, at and below the one being written.
class Filter3x3Window {
public:
    Filter3x3Window(int preset, int width);
    ~Filter3x3Window();
    // False for None and unknown presets: nothing to do.
    bool isActive() const;
    // The first row of the image.
    void first(const uint8_t *row);
    // The row below the one to be written next.
    void next(const uint8_t *row);
    // There is no row below: the edge row repeats.
    void last();
    // Writes the colour channels of the middle row into out, then moves down.
    void filterInto(uint8_t *out);

private:
    struct Rows;
    std::unique_ptr<Rows> m_rows;
};
