/*
 * Scales a whole raster in one of three ways and defines the kernels for one of them. resample
 * settles the target size, then sends one-bit projections to projectOneBit, None and Nearest to
 * index picking, and the rest to RowResampler with a kernel from resampleKernel. Kernels are plain
 * functions of the distance from the centre; axisTaps stretches and normalises them, so they need
 * not sum to 1 here.
 */
#include "engine/resample/Resampler.h"

#include "engine/base/ImageLimits.h"
#include "engine/base/PixelMath.h"
#include "engine/resample/RowResampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
double boxWeight(double x)
{
    // Half-open, so a pixel centre on the border of two areas counts once: from 3 to 2 pixels, the
    // middle one lies at 0.5 for the first target and -0.5 for the second, and only the second
    // takes it.
    return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0;
}
double tentWeight(double x)
{
    x = std::abs(x);
    return x < 1 ? 1 - x : 0;
}
double hermiteWeight(double x)
{
    x = std::abs(x);
    // Nested form of 2|x|^3 - 3x^2 + 1, which runs from 1 to 0 with a flat slope at both ends.
    return x < 1 ? (2 * x - 3) * x * x + 1 : 0;
}
double bellWeight(double x)
{
    x = std::abs(x);
    // Both pieces give 0.5 at |x| = 0.5, so the curve has no step there.
    if (x < 0.5)
        return 0.75 - x * x;
    if (x < 1.5)
        return 0.5 * (x - 1.5) * (x - 1.5);
    return 0;
}
double bSplineWeight(double x)
{
    x = std::abs(x);
    // The pieces meet at 1/6 for |x| = 1. The centre is only 2/3, so neighbours always contribute
    // and the result is soft.
    if (x < 1)
        return 0.5 * x * x * x - x * x + 2.0 / 3.0;
    if (x < 2)
        return (2 - x) * (2 - x) * (2 - x) / 6;
    return 0;
}
double sinc(double x)
{
    // The limit at 0; the division below would give NaN.
    if (x == 0)
        return 1;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}
double lanczos3Weight(double x)
{
    // The product is negative for |x| between 1 and 2, so sums can leave 0..255 and must be
    // clamped once both axes are done.
    return std::abs(x) < 3 ? sinc(x) * sinc(x / 3) : 0;
}
// Mitchell-Netravali cubic with parameters b and c.
double cubicBc(double x, double b, double c)
{
    // At 0 this gives (6 - 2b) / 6: 1 for Catmull-Rom, which keeps source values at pixel centres,
    // but 8/9 for Mitchell, which softens a little.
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
double catmullRomWeight(double x)
{
    return cubicBc(x, 0, 0.5);
}

// Each support must match where its function reaches 0, because axisTaps sizes its window from it:
// too small cuts the kernel off, too large only adds zero taps. resampleKernel hands out the
// addresses of these constants.
const ResampleKernel kBox{0.5, boxWeight};
const ResampleKernel kTent{1, tentWeight};
const ResampleKernel kHermite{1, hermiteWeight};
const ResampleKernel kBell{1.5, bellWeight};
const ResampleKernel kBSpline{2, bSplineWeight};
const ResampleKernel kLanczos3{3, lanczos3Weight};
const ResampleKernel kMitchell{2, mitchellWeight};
const ResampleKernel kCatmullRom{2, catmullRomWeight};

Raster kernelResample(const Raster &src, int dstW, int dstH, const ResampleKernel &kernel)
{
    // Rows must go in from top to bottom, and take() comes last because it moves the image out.
    RowResampler rows(src.width, src.height, dstW, dstH, kernel, src.hasAlpha);
    for (int y = 0; y < src.height; ++y)
        rows.pushRow(src.row(y));
    return rows.take();
}

// Source index per target index for the filters that pick one pixel.
std::vector<int> pickIndices(int srcSize, int dstSize, bool centred)
{
    std::vector<int> idx(static_cast<size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        // From 5 to 2 pixels, centred picks 1 and 3 (5/4 and 15/4 rounded down), plain picks 0 and
        // 2. The 64-bit products keep large sizes from overflowing.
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
        // Copies whole 32-bit pixels, so alpha travels with the colour and nothing is blended.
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
    std::vector<std::pair<int, int>> r(static_cast<size_t>(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        // The start rounds down and the end rounds up, so no source pixel is missed and ranges may
        // overlap: 5 to 2 gives [0, 3) and [2, 5). Enlarging 2 to 3 gives [0, 1), [0, 2) and [1,
        // 2).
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
        // The flags gather over all source rows of one target row, so they are cleared here and
        // not per source row.
        std::fill(hasInk.begin(), hasInk.end(), 0);
        for (int sy = yr[size_t(y)].first; sy < yr[size_t(y)].second; ++sy) {
            const uint8_t *in = src.row(sy);
            // Only the first channel is tested, against 128, and the scan of a range stops at the
            // first ink pixel.
            for (int x = 0; x < dstW; ++x)
                for (int sx = xr[size_t(x)].first; sx < xr[size_t(x)].second && !hasInk[size_t(x)]; ++sx)
                    hasInk[size_t(x)] = (in[sx * 4] < 128) == inkIsBlack;
        }
        uint8_t *out = dst.row(y);
        for (int x = 0; x < dstW; ++x) {
            const uint8_t v = hasInk[size_t(x)] ? ink : paper;
            out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = v;
        }
    }
    return dst;
}
}  // namespace

const ResampleKernel *resampleKernel(int filter)
{
    // An enum class can hold any int, so the cast is defined for unknown numbers too and they
    // reach the default.
    switch (ResampleFilter(filter)) {
    case ResampleFilter::None:
    case ResampleFilter::Nearest:
        // Callers must sort these two out before dereferencing the result, as resample does.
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
    // An empty source comes back as it is, not at the requested size.
    if (src.isEmpty())
        return src;
    requireRasterSize(dstW, dstH);
    const auto f = ResampleFilter(filter);
    Raster out;
    // Tested before the equal-size case, so that a one-bit image keeps its layout even when its
    // size does not change; the code further down marks its result as Rgb. With alpha, or any
    // other layout, a projection falls through to the box kernel.
    if ((f == ResampleFilter::ProjectBlackOnWhite || f == ResampleFilter::ProjectWhiteOnBlack) &&
        src.layout == PixelLayout::OneBit && !src.hasAlpha)
        return projectOneBit(src, dstW, dstH, f == ResampleFilter::ProjectBlackOnWhite);
    if (dstW == src.width && dstH == src.height)
        out = src;
    else if (f == ResampleFilter::None || f == ResampleFilter::Nearest)
        out = pickResample(src, dstW, dstH, f == ResampleFilter::Nearest);
    else
        out = kernelResample(src, dstW, dstH, *resampleKernel(filter));
    out.layout = PixelLayout::Rgb;
    return out;
}
