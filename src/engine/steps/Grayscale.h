#pragma once

#include "engine/Raster.h"

// g = (21 R + 71 G + 8 B) div 100 in all three channels; the raster stays RGB
// and its alpha is left alone.
void grayscaleStep(Raster &image);
// The same for count pixels of one row, as 32-bit words.
void grayscaleRow(uint32_t *px, size_t count);
