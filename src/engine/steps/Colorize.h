#pragma once

#include "engine/Raster.h"
#include "engine/steps/PixelRowMap.h"

// Recolours every pixel with one hue: its luminance on a 0..99 scale, times
// luminosity, becomes the value V of the HSV colour (hue, saturation, V) on
// the 0..99 scale, which is then brought to 0..255. Alpha is left alone.
void colorizeStep(Raster &image, int hue, int saturation, int luminosity);
PixelRowMap colorizeRowMap(int hue, int saturation, int luminosity);
