/*
 * Resizes rasters in one of three ways, chosen by resample(). Smooth filters compute weighted
 * source taps per target column and row, filter along x into a ring of float rows, then sum those
 * rows along y. Picking filters copy one source pixel per target pixel, and the one-bit projection
 * looks for ink in the area each target pixel covers. The kernels are plain weight functions of
 * the distance from the target's centre, paired with the radius beyond which they are zero.
 */
#include "engine/Resampler.h"

#include "engine/steps/StepMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
// Half open, so a sample lying exactly between two pixels counts one of them: -0.5 weighs 1 and
// 0.5 weighs 0.
double boxWeight(double x)
{
    return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0;
}
double tentWeight(double x)
{
    x = std::abs(x);
    return x < 1 ? 1 - x : 0;
}
// Smooth step from 1 down to 0: at 0.5 it gives (1 - 3) * 0.25 + 1 = 0.5.
double hermiteWeight(double x)
{
    x = std::abs(x);
    return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
}
// The two pieces meet at 0.5, where both give 0.5, so the weight has no jump.
double bellWeight(double x)
{
    x = std::abs(x);
    if (x < 0.5)
        return 0.75 - x * x;
    if (x < 1.5)
        return 0.5 * (x - 1.5) * (x - 1.5);
    return 0;
}
// Blurs even on a pixel's centre: that pixel weighs 2/3 and its neighbours at distance 1 weigh 1/6
// each.
double bSplineWeight(double x)
{
    x = std::abs(x);
    if (x < 1)
        return 0.5 * x * x * x - x * x + 2.0 / 3.0;
    if (x < 2)
        return (2 - x) * (2 - x) * (2 - x) / 6;
    return 0;
}
double sinc(double x)
{
    // The limit at 0 is 1; the formula below would divide 0 by 0.
    if (x == 0)
        return 1;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}
double lanczos3Weight(double x)
{
    return std::abs(x) < 3 ? sinc(x) * sinc(x / 3) : 0;
}
// Mitchell-Netravali cubic with parameters b and c.
double cubicBc(double x, double b, double c)
{
    x = std::abs(x);
    if (x < 1)
        return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
    if (x < 2)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
                (8 * b + 24 * c)) /
               6;
    return 0;
}
double mitchellWeight(double x)
{
    return cubicBc(x, 1.0 / 3, 1.0 / 3);
}
// Weighs 1 at distance 0 and 0 at distance 1, so a sample on a pixel's centre keeps its value,
// while Mitchell spreads about 0.06 to each neighbour there.
double catmullRomWeight(double x)
{
    return cubicBc(x, 0, 0.5);
}

const ResampleKernel kBox{0.5, boxWeight};
const ResampleKernel kTent{1, tentWeight};
const ResampleKernel kHermite{1, hermiteWeight};
const ResampleKernel kBell{1.5, bellWeight};
const ResampleKernel kBSpline{2, bSplineWeight};
const ResampleKernel kLanczos3{3, lanczos3Weight};
const ResampleKernel kMitchell{2, mitchellWeight};
const ResampleKernel kCatmullRom{2, catmullRomWeight};

// Four floats handled as one vector (GCC and Clang vector extension).
using Float4 = float __attribute__((vector_size(16)));

// The source taps of one target pixel along one axis: a run of consecutive
// source indices starting at `first`, one weight each.
struct Taps {
    int first = 0;
    // They sum to 1 apart from rounding, so a flat area keeps its value.
    std::vector<float> weights;
};

// Computes the normalised weights for each target index. For 4 to 2 pixels with the tent, scale
// and support are 2 and the first centre is 1. Indices -2 to 3 weigh 0, 0.25, 0.75, 0.75, 0.25 and
// 0; those below 0 fold onto pixel 0, giving 1, 0.75, 0.25, 0, and dividing by the sum 2 gives
// 0.5, 0.375, 0.125, 0.
std::vector<Taps> axisTaps(int srcSize, int dstSize, const ResampleKernel &kernel)
{
    std::vector<Taps> taps(static_cast<size_t>(dstSize));
    // An axis that keeps its size is passed through; a blurring kernel such as the B-spline would
    // otherwise soften it.
    if (srcSize == dstSize) {
        for (int i = 0; i < dstSize; ++i)
            taps[size_t(i)] = {i, {1.0f}};
        return taps;
    }
    const double scale = double(srcSize) / dstSize;
    // Shrinking stretches the kernel so that source pixels between two target centres still count;
    // enlarging leaves it at its own width.
    const double widen = std::max(scale, 1.0);
    const double support = kernel.support * widen;
    for (int i = 0; i < dstSize; ++i) {
        const double centre = (i + 0.5) * scale;  // in source coordinates, pixel centres at j + 0.5
        const int left = int(std::floor(centre - support - 0.5));
        const int right = int(std::ceil(centre + support - 0.5));
        const int first = std::clamp(left, 0, srcSize - 1);
        const int last = std::clamp(right, 0, srcSize - 1);
        std::vector<double> w(size_t(last - first + 1), 0.0);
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
        Taps &t = taps[size_t(i)];
        t.first = first;
        for (double v : w)
            t.weights.push_back(float(v / sum));
    }
    return taps;
}

Raster kernelResample(const Raster &src, int dstW, int dstH, const ResampleKernel &kernel)
{
    const std::vector<Taps> xTaps = axisTaps(src.width, dstW, kernel);
    const std::vector<Taps> yTaps = axisTaps(src.height, dstH, kernel);
    const bool alpha = src.hasAlpha;

    Raster dst;
    dst.width = dstW;
    dst.height = dstH;
    dst.hasAlpha = alpha;
    dst.pixels.resize(dst.stride() * size_t(dstH));

    // Rows filtered along x, kept in a ring as long as some target row needs
    // them. A pixel is one four-lane vector (premultiplied colour and alpha).
    size_t ringSize = 1;
    // With the ring as long as the longest run of taps, the consecutive rows of one target row
    // fall into different slots.
    for (const Taps &t : yTaps)
        ringSize = std::max(ringSize, t.weights.size());
    const size_t rowPixels = size_t(dstW);
    std::vector<Float4> ring(ringSize * rowPixels);
    // -1 is no row number, so each slot starts out as empty.
    std::vector<int> ringRow(ringSize, -1);
    std::vector<Float4> srcRow(static_cast<size_t>(src.width));
    std::vector<Float4> acc(rowPixels);

    // Returns source row y filtered along x, computing it only if its slot holds another row. With
    // 4 slots, row 5 replaces row 1 in slot 1. Runs of taps never start earlier as the target row
    // rises, so a replaced row is not needed again.
    auto filteredRow = [&](int y) -> const Float4 * {
        const size_t slot = size_t(y) % ringSize;
        Float4 *out = ring.data() + slot * rowPixels;
        if (ringRow[slot] == y)
            return out;
        ringRow[slot] = y;
        const uint8_t *in = src.row(y);
        for (int x = 0; x < src.width; ++x, in += 4) {
            const float a = in[3];
            // Colours are weighted by their alpha so that hidden colours of transparent pixels do
            // not bleed into the result; the alpha lane itself stays on the 0 to 255 scale.
            const float f = alpha ? a * (1.0f / 255.0f) : 1.0f;
            srcRow[size_t(x)] = Float4{in[0] * f, in[1] * f, in[2] * f, a};
        }
        for (int x = 0; x < dstW; ++x) {
            const Taps &t = xTaps[size_t(x)];
            const Float4 *p = srcRow.data() + t.first;
            Float4 sum = {0, 0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k)
                sum += t.weights[k] * p[k];
            out[x] = sum;
        }
        return out;
    };

    for (int y = 0; y < dstH; ++y) {
        const Taps &t = yTaps[size_t(y)];
        std::fill(acc.begin(), acc.end(), Float4{0, 0, 0, 0});
        for (size_t k = 0; k < t.weights.size(); ++k) {
            const float w = t.weights[k];
            const Float4 *row = filteredRow(t.first + int(k));
            for (size_t i = 0; i < rowPixels; ++i)
                acc[i] += w * row[i];
        }
        uint8_t *out = dst.row(y);
        for (int x = 0; x < dstW; ++x) {
            const Float4 v = acc[size_t(x)];
            // Kernels with negative weights, such as Lanczos, can overshoot at sharp edges, so
            // sums may leave the byte range. Adding 0.5 before the cast rounds to the nearest
            // value.
            const float a = std::clamp(v[3], 0.0f, 255.0f);
            uint8_t *o = out + size_t(x) * 4;
            o[3] = uint8_t(a + 0.5f);
            if (!alpha) {
                for (int c = 0; c < 3; ++c)
                    o[c] = uint8_t(std::clamp(v[c], 0.0f, 255.0f) + 0.5f);
            } else if (o[3] == 0) {
                // Alpha rounded to 0 can still be a tiny float or exactly 0, so the division below
                // is skipped and the pixel becomes transparent black.
                o[0] = o[1] = o[2] = 0;
            } else {
                // Undoes the weighting: a colour sum of 50 with alpha 127.5 is scaled by 2 to 100.
                const float unpremultiply = 255.0f / a;
                for (int c = 0; c < 3; ++c)
                    o[c] = uint8_t(std::clamp(v[c] * unpremultiply, 0.0f, 255.0f) + 0.5f);
            }
        }
    }
    return dst;
}

// Source index per target index for the filters that pick one pixel.
std::vector<int> pickIndices(int srcSize, int dstSize, bool centred)
{
    // From 5 to 2 pixels, centred picking takes 1 and 3, the pixels under the target centres,
    // while plain picking takes 0 and 2. The products are 64-bit so that large sides do not
    // overflow.
    std::vector<int> idx(static_cast<size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        const qint64 j =
            centred ? (qint64(2 * i + 1) * srcSize) / (2 * qint64(dstSize)) : qint64(i) * srcSize / dstSize;
        idx[size_t(i)] = int(std::min<qint64>(j, srcSize - 1));
    }
    return idx;
}

Raster pickResample(const Raster &src, int dstW, int dstH, bool centred)
{
    const std::vector<int> xs = pickIndices(src.width, dstW, centred);
    const std::vector<int> ys = pickIndices(src.height, dstH, centred);
    Raster dst;
    dst.width = dstW;
    dst.height = dstH;
    dst.hasAlpha = src.hasAlpha;
    dst.pixels.resize(dst.stride() * size_t(dstH));
    for (int y = 0; y < dstH; ++y) {
        // A pixel moves as one 32-bit word, alpha included, so no new colours arise and byte order
        // does not matter.
        const auto *in = reinterpret_cast<const uint32_t *>(src.row(ys[size_t(y)]));
        auto *out = reinterpret_cast<uint32_t *>(dst.row(y));
        for (int x = 0; x < dstW; ++x)
            out[x] = in[xs[size_t(x)]];
    }
    return dst;
}

// The source range [begin, end) each target index covers, at least one pixel.
std::vector<std::pair<int, int>> coveredRanges(int srcSize, int dstSize)
{
    // Begin rounds down and end rounds up, so neighbouring ranges may share a pixel: 5 to 2 gives
    // [0, 3) and [2, 5). Thin lines on a boundary are therefore seen by both targets.
    std::vector<std::pair<int, int>> r(static_cast<size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        const int begin = int(std::min<qint64>(qint64(i) * srcSize / dstSize, srcSize - 1));
        const int end = int((qint64(i + 1) * srcSize + dstSize - 1) / dstSize);
        r[size_t(i)] = {begin, std::max(begin + 1, std::min(end, srcSize))};
    }
    return r;
}

// One-bit projection: the "ink" colour wins wherever it occurs in the area.
Raster projectOneBit(const Raster &src, int dstW, int dstH, bool inkIsBlack)
{
    const auto xr = coveredRanges(src.width, dstW);
    const auto yr = coveredRanges(src.height, dstH);
    Raster dst(dstW, dstH, false);
    dst.layout = PixelLayout::OneBit;
    const uint8_t ink = inkIsBlack ? 0 : 255, paper = 255 - ink;
    std::vector<uint8_t> hasInk(static_cast<size_t>(dstW));
    for (int y = 0; y < dstH; ++y) {
        std::fill(hasInk.begin(), hasInk.end(), 0);
        // The flags gather over all source rows of the area; a column that has found ink is not
        // searched further. The first channel is enough, as a one-bit picture has equal channels.
        for (int sy = yr[size_t(y)].first; sy < yr[size_t(y)].second; ++sy) {
            const uint8_t *in = src.row(sy);
            for (int x = 0; x < dstW; ++x)
                for (int sx = xr[size_t(x)].first; sx < xr[size_t(x)].second && !hasInk[size_t(x)]; ++sx)
                    hasInk[size_t(x)] = (in[sx * 4] < 128) == inkIsBlack;
        }
        uint8_t *out = dst.row(y);
        // Only the colour bytes are written; the constructor already set alpha to 255.
        for (int x = 0; x < dstW; ++x) {
            const uint8_t v = hasInk[size_t(x)] ? ink : paper;
            out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = v;
        }
    }
    return dst;
}
}  // namespace

// A null result means the filter picks pixels and has no kernel, so callers must check before
// using it. The projection filters get the box for sources that are not one-bit, and unknown
// values fall back to Lanczos.
const ResampleKernel *resampleKernel(int filter)
{
    switch (ResampleFilter(filter)) {
    case ResampleFilter::None:
    case ResampleFilter::Nearest:
        return nullptr;
    case ResampleFilter::Linear:
    case ResampleFilter::FastLinear:
    case ResampleFilter::Triangle:
    case ResampleFilter::Bilinear:
        return &kTent;
    case ResampleFilter::Hermite:
        return &kHermite;
    case ResampleFilter::Bell:
        return &kBell;
    case ResampleFilter::BSpline:
        return &kBSpline;
    case ResampleFilter::Mitchell:
        return &kMitchell;
    case ResampleFilter::Bicubic:
        return &kCatmullRom;
    case ResampleFilter::ProjectBlackOnWhite:
    case ResampleFilter::ProjectWhiteOnBlack:
        return &kBox;
    case ResampleFilter::Lanczos3:
    default:
        return &kLanczos3;
    }
}

Raster resample(const Raster &src, int dstW, int dstH, int filter)
{
    dstW = std::max(dstW, 1);
    dstH = std::max(dstH, 1);
    if (src.isEmpty())
        return src;
    requireRasterSize(dstW, dstH);
    const auto f = ResampleFilter(filter);
    Raster out;
    // Tested before the equal-size case, so a projection keeps the one-bit layout even when the
    // size does not change.
    if ((f == ResampleFilter::ProjectBlackOnWhite || f == ResampleFilter::ProjectWhiteOnBlack) &&
        src.layout == PixelLayout::OneBit && !src.hasAlpha)
        return projectOneBit(src, dstW, dstH, f == ResampleFilter::ProjectBlackOnWhite);
    // None and Nearest are handled before the last branch, so the kernel dereferenced there is
    // never null.
    if (dstW == src.width && dstH == src.height)
        out = src;
    else if (f == ResampleFilter::None || f == ResampleFilter::Nearest)
        out = pickResample(src, dstW, dstH, f == ResampleFilter::Nearest);
    else
        out = kernelResample(src, dstW, dstH, *resampleKernel(filter));
    // Blended pixels no longer fit the source's layout: averaging black and white gives greys. An
    // unchanged size gets the same mark.
    out.layout = PixelLayout::Rgb;
    return out;
}
