#pragma once

#include "engine/Raster.h"

#include <array>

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
