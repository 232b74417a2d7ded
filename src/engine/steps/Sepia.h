#pragma once

#include "engine/Raster.h"
#include "engine/steps/PixelRowMap.h"

// Sepia tone of intensity 20: with a = (R + G + B) div 3 the pixel becomes
// (min(255, a + 40), min(255, a + 20), a). Alpha is left alone.
void sepiaStep(Raster &image);
PixelRowMap sepiaRowMap();
