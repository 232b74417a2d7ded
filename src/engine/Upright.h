#pragma once

#include "engine/ImageIO.h"
#include "engine/Raster.h"

#include <QSize>

// The size a picture shows once turned as its EXIF orientation says:
// orientations 5 to 8 swap the sides.
QSize uprightSize(QSize stored, int orientation);

// Turns the pixels as the EXIF orientation (1..8) says, so the picture stands
// as viewers show it; other values change nothing.
void turnUpright(Raster &image, int orientation);

// Turns a loaded image upright and makes its parameters agree: stored size
// swapped where the sides swap, orientation 1, and orientation 1 written into
// the EXIF block so no viewer turns it a second time.
void turnLoadedImageUpright(LoadedImage &image);
