#pragma once

#include "engine/Raster.h"
#include "engine/steps/PixelRowMap.h"

// Posterize: each colour channel falls to the nearest of `levels` evenly
// spaced values from 0 to 255 (2 to 255 levels; fewer count as 2, more as
// 255). Alpha is left alone.
void posterizeStep(Raster &image, int levels);
PixelRowMap posterizeRowMap(int levels);
