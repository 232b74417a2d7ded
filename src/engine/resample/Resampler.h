#pragma once

#include "engine/Raster.h"

// The resampling filters, numbered as the resize settings store them.
enum class ResampleFilter {
    None = 0,  // plain stretch: each target pixel takes the source pixel at x * srcW / dstW
    Linear = 1,
    FastLinear = 2,
    Triangle = 3,
    Hermite = 4,
    Bell = 5,
    BSpline = 6,
    Lanczos3 = 7,
    Mitchell = 8,
    Nearest = 9,  // the source pixel under the target pixel's centre
    Bilinear = 10,
    Bicubic = 11,
    ProjectBlackOnWhite = 12,  // one-bit: a target pixel is black when any pixel it covers is
    ProjectWhiteOnBlack = 13,  // one-bit: a target pixel is white when any pixel it covers is
};

// A separable filter kernel: weight(x) is 0 for |x| >= support.
struct ResampleKernel {
    double support;
    double (*weight)(double x);
};

// The kernel a filter number uses, nothing for the filters without one
// (none, nearest). Linear, fast linear, triangle and bilinear are all the
// tent kernel; bicubic is Catmull-Rom (Keys, a = -0.5); Mitchell is
// B = C = 1/3. The projections use a box on images that are not one-bit,
// which averages the area each target pixel covers. An unknown number
// counts as Lanczos 3, the default.
const ResampleKernel *resampleKernel(int filter);

// Resamples to dstW x dstH (both at least 1). Kernels are centred on the
// target pixel's centre and widened by the reduction factor when shrinking,
// so downscaling averages instead of aliasing; the weights are normalised and
// neighbours beyond the edge repeat the edge pixel. Colour is weighted by
// alpha (premultiplied), so transparent pixels lend no colour. An axis whose
// size does not change is copied unchanged. A one-bit image stays one-bit
// with the projections; everything else comes out as 8-bit RGB.
Raster resample(const Raster &src, int dstW, int dstH, int filter);
