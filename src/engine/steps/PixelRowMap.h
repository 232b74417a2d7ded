#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// A point step made ready for its settings: maps count RGBA pixels of a row,
// as 32-bit words, in place. The whole-image step and a row-by-row run use
// the same map, so both give the same bytes.
using PixelRowMap = std::function<void(uint32_t *px, size_t count)>;
