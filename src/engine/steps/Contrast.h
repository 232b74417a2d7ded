#pragma once

#include "engine/Raster.h"

// The contrast task: with x = contrast2 / 10 the factor is 1 + x / 10 (x >= 0)
// or 1 - sqrt(-x) / 10, applied around each channel's mean through a table.
void contrastStep(Raster &image, int contrast2);
