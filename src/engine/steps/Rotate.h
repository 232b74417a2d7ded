#pragma once

#include "engine/Raster.h"

// Turns the raster clockwise by 90 (rotate 0), 180 (1) or 270 (2) degrees
// without interpolation; any other value does nothing. For 90 degrees the
// former left column, read bottom to top, becomes the top row.
void rotateStep(Raster &image, int rotate);
