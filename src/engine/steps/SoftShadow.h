#pragma once

#include "engine/Raster.h"

#include <QSize>

#include <vector>

// The Gaussian weights of the shadow's blur (standard deviation 4), scaled to
// add up to 65536, rounded, and cut to the part that is not 0.
const std::vector<int> &shadowBlurWeights();

// A soft black drop shadow of radius 4 and offset (4, 4): the canvas grows by
// 28 pixels to the right and at the bottom (new pixels transparent black), the
// alpha channel is blurred, shifted and blended under the image. The result
// has alpha.
void softShadowStep(Raster &image);
// The size softShadowStep gives an image of size `in`.
QSize shadowedSize(QSize in);
