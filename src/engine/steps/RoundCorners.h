#pragma once

#include "engine/Raster.h"

// Makes the pixels outside a cubic Bezier curve in each corner transparent;
// colours stay. a and b are the rounding's width and height; either 0 does
// nothing. The curve is sampled a + b times and each sample rounded to whole
// pixels; coordinates beyond the image are limited to it.
void roundCornersStep(Raster &image, int a, int b);
