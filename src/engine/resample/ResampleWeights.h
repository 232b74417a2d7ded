#pragma once

#include "engine/resample/Resampler.h"

#include <cstdint>
#include <vector>

// The source taps of one target pixel along one axis: consecutive source
// indices from `first`, one weight each, normalised to sum to 1. Taps with
// weight 0 at either end are left out.
struct AxisTaps {
    int first = 0;
    std::vector<double> weights;
};

// The taps of every target index. The kernel is centred on the target
// pixel's centre and widened by the reduction factor when shrinking; taps
// beyond the edge fold onto the edge pixel. An unchanged axis gets one tap of
// weight 1 per index.
std::vector<AxisTaps> axisTaps(int srcSize, int dstSize, const ResampleKernel &kernel);

// Weights in fixed point with `bits` fraction bits, rounded so that they sum
// to exactly 1 << bits (the largest tap takes the rounding remainder): a flat
// image stays exactly flat.
std::vector<int16_t> fixedWeights(const std::vector<double> &weights, int bits);

// The most fraction bits (at most maxBits) with which every weight of the
// axis still fits an int16.
int fixedBits(const std::vector<AxisTaps> &taps, int maxBits);
