#pragma once

#include "engine/Raster.h"
#include "engine/steps/PixelRowMap.h"

#include <QtGlobal>

#include <array>

// The contrast task: with x = contrast2 / 10 the factor is 1 + x / 10 (x >= 0)
// or 1 - sqrt(-x) / 10, applied around each channel's mean through a table.
void contrastStep(Raster &image, int contrast2);

// The channel means the step works from, gathered a row at a time: each
// row's sum div width is added up; the mean is that total div height.
struct ChannelMeans {
    std::array<qint64, 3> rowMeansSum{};
    int rows = 0;
    void addRow(const uint8_t *rgba, int width);
};
// The step's map for the means of the whole image.
PixelRowMap contrastRowMap(const ChannelMeans &means, int contrast2);
