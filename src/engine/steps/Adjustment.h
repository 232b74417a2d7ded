#pragma once

#include "engine/Raster.h"
#include "engine/steps/PixelRowMap.h"

// Brightness (-100..512), contrast (-100..100, pivot 170) and saturation
// (0..512) in one table-driven pass; 0, 0, 0 leaves every pixel unchanged.
void adjustmentStep(Raster &image, int brightness, int contrast, int saturation);
PixelRowMap adjustmentRowMap(int brightness, int contrast, int saturation);
