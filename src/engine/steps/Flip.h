#pragma once

#include "engine/Raster.h"

#include <cstddef>
#include <cstdint>

// flipvertical: the rows are reversed (top becomes bottom).
void flipVerticalStep(Raster &image);
// fliphorizontal: each row is reversed (left becomes right).
void flipHorizontalStep(Raster &image);
// The same for count pixels of one row, as 32-bit words.
void flipHorizontalRow(uint32_t *px, size_t count);
