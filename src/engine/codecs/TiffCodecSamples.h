#pragma once

#include "engine/Raster.h"

#include <cstdint>
#include <tiffio.h>

// The TIFF reader for what libtiff's RGBA reader refuses or gets wrong:
// samples of any integer depth from 1 to 32 bits, floating point samples,
// and CIE L*a*b*. Reads strips or tiles row by row into 8-bit RGBA in the
// stored pixel order.

// True when the current directory goes through readTiffSamples.
bool needsSampleReader(TIFF *tif);

// Fills the raster (already sized to the image) from the current directory;
// throws ImageError for layouts it cannot read.
void readTiffSamples(TIFF *tif, Raster &raster);

// One CIE L*a*b* colour (D50, as TIFF defines it) in 8-bit sRGB.
void labToSrgb(double L, double a, double b, uint8_t out[3]);
