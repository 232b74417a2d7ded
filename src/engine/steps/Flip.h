#pragma once

#include "engine/Raster.h"

// flipvertical: the rows are reversed (top becomes bottom).
void flipVerticalStep(Raster &image);
// fliphorizontal: each row is reversed (left becomes right).
void flipHorizontalStep(Raster &image);
