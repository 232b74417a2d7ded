/*
 * Checks the fixed-point resampler against a slow double-precision evaluation, and its loop
 * variants against each other. Synthetic images from texture() go through resample(), through
 * HorizontalFilter and verticalFilter directly, or row by row through RowResampler. axisWeights()
 * and referenceResample() build the expected pixels from the kernel alone, so an error in the
 * fixed-point weights cannot hide in both results. When streaming, rows are pushed from top to
 * bottom and take() follows the last push.
 */
#include "engine/resample/RowResampler.h"

#include "RasterFixtures.h"
#include "engine/resample/ResampleRows.h"
#include "engine/resample/ResampleWeights.h"
#include "engine/resample/Resampler.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

namespace {
// Deterministic content with gradients, hard edges and grain.
Raster texture(int w, int h)
{
    Raster r(w, h, false);
    uint32_t seed = 99;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every
            // platform; its top byte becomes the grain in the third channel.
            seed = seed * 1664525u + 1013904223u;
            uint8_t *p = r.at(x, y);
            // The max keeps an image of width 1 from dividing by zero.
            p[0] = uint8_t((x * 255) / std::max(1, w - 1));
            p[1] = uint8_t(((x / 3 + y / 2) % 2) ? 250 : 5);
            p[2] = uint8_t(seed >> 24);
        }
    return r;
}

// Separable evaluation in double precision, straight from the kernel.
std::vector<double> axisWeights(int srcSize, int dstSize, int t, const ResampleKernel &k)
{
    std::vector<double> w(size_t(srcSize), 0.0);
    // Equal sizes must copy the axis unchanged; the general path would blur with a kernel that is
    // not zero at whole-pixel distances.
    if (srcSize == dstSize) {
        w[size_t(t)] = 1;
        return w;
    }
    // Going from 40 to 20 gives scale 2 and a kernel stretched to twice its width, with t = 0
    // centred at 1.0. Enlarging gives a scale below 1, and the kernel keeps its own width.
    const double scale = double(srcSize) / dstSize, widen = std::max(1.0, scale);
    const double centre = (t + 0.5) * scale;
    const int reach = int(std::ceil(k.support * widen)) + 2;
    // Taps beyond an edge are added to the edge pixel, as if it were repeated outwards: j = -2
    // counts towards w[0].
    for (int j = int(centre) - reach; j <= int(centre) + reach; ++j)
        w[size_t(std::clamp(j, 0, srcSize - 1))] += k.weight((j + 0.5 - centre) / widen);
    const double sum = std::accumulate(w.begin(), w.end(), 0.0);
    for (double &v : w)
        v /= sum;
    return w;
}

Raster referenceResample(const Raster &src, int dstW, int dstH, const ResampleKernel &k)
{
    Raster out(dstW, dstH, false);
    for (int ty = 0; ty < dstH; ++ty) {
        const std::vector<double> wy = axisWeights(src.height, dstH, ty, k);
        for (int tx = 0; tx < dstW; ++tx) {
            const std::vector<double> wx = axisWeights(src.width, dstW, tx, k);
            double sum[3] = {0, 0, 0};
            for (int y = 0; y < src.height; ++y) {
                if (wy[size_t(y)] == 0)
                    continue;
                for (int x = 0; x < src.width; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += wy[size_t(y)] * wx[size_t(x)] * src.at(x, y)[c];
            }
            // Sums stay in double until here and are rounded once. Negative kernel weights can
            // push a sum outside 0 to 255, and without the clamp the cast would wrap.
            for (int c = 0; c < 3; ++c)
                out.at(tx, ty)[c] = uint8_t(std::lround(std::clamp(sum[c], 0.0, 255.0)));
        }
    }
    return out;
}

std::vector<ResampleLoops> availableLoops()
{
    // Portable comes first because the callers compare each level with the front entry. A best
    // level of Avx512 adds Avx2 as well, so such a machine tests three levels.
    std::vector<ResampleLoops> loops{ResampleLoops::Portable};
    if (bestResampleLoops() != ResampleLoops::Portable)
        loops.push_back(ResampleLoops::Avx2);
    if (bestResampleLoops() == ResampleLoops::Avx512)
        loops.push_back(ResampleLoops::Avx512);
    return loops;
}

struct SizeCase {
    int srcW, srcH, dstW, dstH;
};
const SizeCase kSizes[] = {
    {40, 30, 20, 15},  // halving
    {41, 29, 13, 10},  // odd ratios
    {9, 7, 31, 23},    // enlarging
    {200, 5, 3, 5},    // strong reduction on x, y unchanged
    {2, 3, 1, 1},      // narrower than a window
    {33, 40, 33, 7},   // x unchanged
    {1, 1, 5, 6},      // from a single pixel
    {300, 200, 7, 5},  // many taps per pixel
};
}  // namespace

TEST(RowResampler, FixedPointStaysWithinOneLevelOfExactEvaluation)
{
    for (const SizeCase &s : kSizes) {
        const Raster src = texture(s.srcW, s.srcH);
        for (int f : {1, 4, 5, 6, 7, 8, 11, 12}) {
            const ResampleKernel &k = *resampleKernel(f);
            const Raster got = resample(src, s.dstW, s.dstH, f);
            const Raster want = referenceResample(src, s.dstW, s.dstH, k);
            for (int y = 0; y < s.dstH; ++y)
                for (int x = 0; x < s.dstW; ++x) {
                    for (int c = 0; c < 3; ++c)
                        ASSERT_LE(std::abs(got.at(x, y)[c] - want.at(x, y)[c]), 1)
                            << "filter " << f << " " << s.srcW << "x" << s.srcH << " -> " << s.dstW << "x"
                            << s.dstH << " at " << x << "," << y << " channel " << c;
                    ASSERT_EQ(got.at(x, y)[3], 255);
                }
        }
    }
}

TEST(RowResampler, EveryLoopLevelGivesTheSameNumbers)
{
    const std::vector<ResampleLoops> loops = availableLoops();
    for (const SizeCase &s : kSizes) {
        const Raster src = texture(s.srcW, s.srcH);
        for (int f : {1, 6, 7, 11}) {
            const ResampleKernel &k = *resampleKernel(f);
            std::vector<std::vector<int16_t>> rows;
            for (ResampleLoops level : loops) {
                HorizontalFilter h(s.srcW, s.dstW, k, level);
                std::vector<int16_t> out(h.rowElements() * size_t(s.srcH));
                for (int y = 0; y < s.srcH; ++y)
                    h.run(src.row(y), out.data() + size_t(y) * h.rowElements());
                rows.push_back(out);
                EXPECT_EQ(rows.back(), rows.front()) << "filter " << f << " level " << int(level);
            }
            // Vertical: every source row filtered at once with each target row's weights.
            const std::vector<AxisTaps> taps = axisTaps(s.srcH, s.dstH, k);
            const int bits = fixedBits(taps, 15);
            const size_t elements = rows[0].size() / size_t(s.srcH);
            for (const AxisTaps &t : taps) {
                // Weight j belongs to source row t.first + j, and the rows lie "elements" apart in
                // one block. The first level's rows feed every vertical level, so a mismatch below
                // comes from the vertical loop alone.
                std::vector<const int16_t *> in;
                for (size_t j = 0; j < t.weights.size(); ++j)
                    in.push_back(rows[0].data() + (size_t(t.first) + j) * elements);
                const std::vector<int16_t> w = fixedWeights(t.weights, bits);
                std::vector<std::vector<uint8_t>> outs;
                for (ResampleLoops level : loops) {
                    // For a target width of 1, four bytes are to be written and out[4] must keep
                    // its marker. This catches a loop that stores a whole vector at the end of the
                    // row.
                    std::vector<uint8_t> out(size_t(s.dstW) * 4 + 1, 0xAB);  // one guard byte
                    verticalFilter(in.data(), w.data(), int(w.size()), bits, elements, out.data(),
                                   size_t(s.dstW) * 4, level);
                    EXPECT_EQ(out.back(), 0xAB) << "wrote past the row";
                    outs.push_back(out);
                    EXPECT_EQ(outs.back(), outs.front()) << "filter " << f << " level " << int(level);
                }
            }
        }
    }
}

TEST(RowResampler, FixedWeightsSumToExactlyOne)
{
    const std::vector<std::vector<double>> cases = {
        {1.0 / 3, 1.0 / 3, 1.0 / 3},
        {-0.02, 0.27, 0.5, 0.27, -0.02},
        std::vector<double>(7, 1.0 / 7),
        {1.0},
    };
    for (const auto &w : cases)
        for (int bits : {8, 12, 14}) {  // weights of 1 must fit an int16
            const std::vector<int16_t> q = fixedWeights(w, bits);
            // Rounding three thirds at 8 bits gives 3 x 85 = 255, one short of 256, so the
            // remainder has to go into some weight.
            EXPECT_EQ(std::accumulate(q.begin(), q.end(), 0), 1 << bits);
            // Placing that remainder can move a weight further than rounding does, hence a
            // tolerance of as many units as there are taps.
            for (size_t k = 0; k < w.size(); ++k)
                EXPECT_LE(std::abs(q[k] - w[k] * (1 << bits)), double(w.size())) << k;
        }
    // A flat image stays exactly flat even with hundreds of taps per pixel.
    const Raster flat = solidRaster(997, 3, {17, 128, 254, 255});
    // Weights summing to 255/256 would already turn 254 into 253.
    for (int f : {1, 5, 7, 8})
        EXPECT_EQ(resample(flat, 3, 2, f), solidRaster(3, 2, {17, 128, 254, 255})) << f;
}

TEST(RowResampler, StreamedRowsGiveTheImageResampleGives)
{
    for (bool alpha : {false, true}) {
        Raster src = texture(23, 31);
        src.hasAlpha = alpha;
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x)
                src.at(x, y)[3] = alpha ? uint8_t((x * 40 + y * 7) % 256) : 255;
        // The width shrinks while the height grows, so one image covers both a widened and an
        // unwidened kernel.
        RowResampler rows(23, 31, 10, 40, *resampleKernel(7), alpha);
        for (int y = 0; y < src.height; ++y)
            rows.pushRow(src.row(y));
        const Raster out = rows.take();
        EXPECT_EQ(out.hasAlpha, alpha);
        EXPECT_EQ(out, resample(src, 10, 40, 7)) << alpha;
    }
}

TEST(RowResampler, RowsNeverPushedRepeatTheLastOne)
{
    const Raster src = texture(16, 12);
    Raster padded = src;
    // Row 4 is the last one pushed below, so rows 5 to 11 of the expected source are copies of it.
    for (int y = 5; y < padded.height; ++y)
        std::copy(src.row(4), src.row(4) + src.stride(), padded.row(y));
    RowResampler rows(16, 12, 7, 9, *resampleKernel(11), false);
    for (int y = 0; y < 5; ++y)
        rows.pushRow(src.row(y));
    EXPECT_EQ(rows.take(), resample(padded, 7, 9, 11));

    // Without any row there is nothing to repeat, and the result is opaque black.
    RowResampler none(4, 4, 2, 2, *resampleKernel(7), false);
    EXPECT_EQ(none.take(), solidRaster(2, 2, {0, 0, 0, 255}));
}
