#pragma once

#include "engine/resample/ResampleWeights.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Rows filtered along x hold each channel as an int16 with this many fraction
// bits, which leaves room for the overshoot of kernels with negative lobes.
constexpr int kFilteredFractionBits = 6;

// The loops to run: every level gives the very same numbers.
enum class ResampleLoops {
    Portable,
    Avx2,
    Avx512,  // AVX-512 BW, VNNI and VBMI
};
// The fastest loops this processor runs.
ResampleLoops bestResampleLoops();

// Filters opaque RGBA rows along x into fixed-point rows, all four channels.
class HorizontalFilter {
public:
    HorizontalFilter(int srcW, int dstW, const ResampleKernel &kernel,
                     ResampleLoops loops = bestResampleLoops());
    // int16 values in one filtered row: dstW rounded up to four pixels, four
    // channels each (the padding pixels come out 0).
    size_t rowElements() const { return size_t(paddedW_) * 4; }
    void run(const uint8_t *src, int16_t *out);

private:
    int srcW_, dstW_, paddedW_;
    ResampleLoops loops_;
    bool copy_ = false;  // same width: only widened to fixed point
    int taps_ = 0;       // per target pixel, a multiple of four
    int bits_ = 0;
    std::vector<int> first_;        // per target pixel: its window always lies inside the row
    std::vector<int16_t> weights_;  // taps_ per target pixel
    std::vector<int16_t> wide_;     // the same weights laid out for the vector loops
    std::vector<uint8_t> spread_;   // AVX-512, windows close together: byte order per four pixels
    std::vector<uint64_t> masks_;   // and the bytes each group loads
    std::vector<uint8_t> padded_;   // rows narrower than a window are copied here first
};

// One finished 8-bit row: each value is the sum of weights[k] * rows[k][i]
// over `count` filtered rows, the weights in fixed point with `bits` fraction
// bits, rounded and clamped to 0..255. `elements` (a multiple of 16) values
// are computed; the first `bytes` of them are stored.
void verticalFilter(const int16_t *const *rows, const int16_t *weights, int count, int bits, size_t elements,
                    uint8_t *out, size_t bytes, ResampleLoops loops = bestResampleLoops());
