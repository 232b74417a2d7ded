#pragma once

#include <cstdint>

// Lays `count` RGBA pixels of a layer over the same number of pixels of the
// canvas below it, with the layer's opacity (0..255) on top of each pixel's
// own alpha. The canvas keeps its alpha bytes. Merging a whole image and
// merging it row by row both go through here, so they give the same bytes.
void blendLayerRow(uint8_t *canvas, const uint8_t *layer, int count, bool layerHasAlpha, int opacity);
