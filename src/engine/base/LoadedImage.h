#pragma once

#include "engine/ImageParams.h"
#include "engine/Raster.h"

// A decoded image: its pixels and what its file said about them.
struct LoadedImage {
    Raster raster;
    ImageParams params;
};
