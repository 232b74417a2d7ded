/*
 * Works out which source pixels feed each target pixel along one axis and how strongly. axisTaps
 * builds the weights as doubles, fixedBits then finds one precision for the whole axis, and
 * fixedWeights rounds one pixel's weights at that precision. The int16 casts in fixedWeights are
 * unchecked, so its bits should come from fixedBits over the same taps.
 */
#include "engine/resample/ResampleWeights.h"

#include <algorithm>
#include <cmath>

std::vector<AxisTaps> axisTaps(int srcSize, int dstSize, const ResampleKernel &kernel)
{
    std::vector<AxisTaps> taps(static_cast<size_t>(dstSize));
    // Kernels such as the B-spline, 2/3 at its centre, would blur even at equal size, so the
    // kernel is bypassed.
    if (srcSize == dstSize) {
        for (int i = 0; i < dstSize; ++i)
            taps[size_t(i)] = {i, {1.0}};
        return taps;
    }
    const double scale = double(srcSize) / dstSize;
    const double widen = std::max(scale, 1.0);
    const double support = kernel.support * widen;
    std::vector<double> w;
    for (int i = 0; i < dstSize; ++i) {
        // Tent from 4 to 2 pixels, i = 0: scale 2, centre 1, window -2..3. Folding and dividing by
        // the sum 2 gives 0.5, 0.375, 0.125, 0.
        const double centre = (i + 0.5) * scale;  // in source coordinates, pixel centres at j + 0.5
        const int left = int(std::floor(centre - support - 0.5));
        const int right = int(std::ceil(centre + support - 0.5));
        int first = std::clamp(left, 0, srcSize - 1);
        const int last = std::clamp(right, 0, srcSize - 1);
        w.assign(size_t(last - first + 1), 0.0);
        double sum = 0;
        for (int j = left; j <= right; ++j) {
            const double v = kernel.weight((j + 0.5 - centre) / widen);
            w[size_t(std::clamp(j, 0, srcSize - 1) - first)] += v;  // beyond the edge: the edge pixel
            sum += v;
        }
        if (sum == 0) {  // cannot happen with these kernels; guards the division
            w.assign(w.size(), 0.0);
            w[size_t(std::clamp(int(centre), first, last) - first)] = 1;
            sum = 1;
        }
        // The window was rounded outwards, so zero ends are common; at least one tap stays.
        size_t begin = 0, end = w.size();
        while (end > begin + 1 && w[end - 1] == 0)
            --end;
        while (begin + 1 < end && w[begin] == 0)
            ++begin;
        AxisTaps &t = taps[size_t(i)];
        t.first = first + int(begin);
        t.weights.reserve(end - begin);
        for (size_t k = begin; k < end; ++k)
            t.weights.push_back(w[k] / sum);
    }
    return taps;
}

std::vector<int16_t> fixedWeights(const std::vector<double> &weights, int bits)
{
    const double one = double(1 << bits);
    std::vector<int16_t> q(weights.size());
    int sum = 0;
    size_t largest = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
        q[k] = int16_t(std::lround(weights[k] * one));
        sum += q[k];
        if (std::abs(weights[k]) > std::abs(weights[largest]))
            largest = k;
    }
    // Three equal thirds at 8 bits round to 85 each, 255 in all, so the first becomes 86. The
    // weights must not be empty.
    q[largest] = int16_t(q[largest] + ((1 << bits) - sum));
    return q;
}

int fixedBits(const std::vector<AxisTaps> &taps, int maxBits)
{
    double largest = 0;
    for (const AxisTaps &t : taps)
        for (double w : t.weights)
            largest = std::max(largest, std::abs(w));
    // Headroom below 32767 for the rounding remainder the largest tap takes.
    int bits = maxBits;
    // A weight of 1 with maxBits 15 would need 32768, so it ends at 14 bits and 16384.
    while (bits > 8 && largest * double(1 << bits) > 32000)
        --bits;
    return bits;
}
