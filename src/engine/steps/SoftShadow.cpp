#include "engine/steps/SoftShadow.h"

#include "engine/base/ImageLimits.h"
#include "engine/base/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kRadius = 4.0;
constexpr int kOffsetX = 4, kOffsetY = 4;
constexpr int kGrowth = std::max(1, 2 * std::max(kOffsetX, kOffsetY) + int(5 * kRadius));  // 28

// Both blur passes divide the weighted sum by the sum of the rounded weights
// (which need not be exactly 65536), rounding to nearest, so an even area
// keeps exactly its value. The sums are whole numbers below 2^24 and are
// exact in float; the division is done in double with a margin far below the
// smallest step between two quotients.
struct BlurDivider {
    double inverse;
    double half;
    uint8_t operator()(float sum) const { return uint8_t(std::floor((double(sum) + half) * inverse + 1e-9)); }
};

// One blur pass along a row, the edge values repeated.
void blurRowInto(const uint8_t *in, uint8_t *out, int count, const std::vector<float> &weights,
                 std::vector<int> &runEndBuffer, const BlurDivider &divide)
{
    const int half = int(weights.size()) / 2;
    // A row of one value (the empty margin, an opaque band) stays that value.
    if (std::all_of(in, in + count, [&](uint8_t v) { return v == in[0]; })) {
        std::fill(out, out + count, in[0]);
        return;
    }
    // Where the whole window lies in a run of one value the result is that
    // value; only the windows across a change are summed. runEnd[i] is the
    // first index after i holding another value.
    std::vector<int> &runEnd = runEndBuffer;
    runEnd.resize(size_t(count));
    runEnd[size_t(count - 1)] = count;
    for (int i = count - 2; i >= 0; --i)
        runEnd[size_t(i)] = in[i] == in[i + 1] ? runEnd[size_t(i) + 1] : i + 1;
    for (int i = 0; i < count; ++i) {
        const int lo = std::max(i - half, 0), hi = std::min(i + half, count - 1);
        if (runEnd[size_t(lo)] > hi) {
            out[i] = in[lo];
            continue;
        }
        float sum = 0;
        for (int k = -half; k <= half; ++k)
            sum += weights[size_t(k + half)] * in[std::clamp(i + k, 0, count - 1)];
        out[i] = divide(sum);
    }
}
}  // namespace

const std::vector<int> &shadowBlurWeights()
{
    static const std::vector<int> weights = [] {
        std::vector<double> raw;
        double sum = 0;
        for (int i = -100; i <= 100; ++i) {
            raw.push_back(std::exp(-(i / kRadius) * (i / kRadius) / 2));
            sum += raw.back();
        }
        std::vector<int> w;
        for (double r : raw)
            w.push_back(int(roundHalfEven(r / sum * 65536)));
        // Symmetric, so cutting the zeros from both ends keeps it centred.
        const auto first = std::find_if(w.begin(), w.end(), [](int v) { return v != 0; });
        const auto last = std::find_if(w.rbegin(), w.rend(), [](int v) { return v != 0; }).base();
        return std::vector<int>(first, last);
    }();
    return weights;
}

QSize shadowedSize(QSize in)
{
    return in.isEmpty() ? in : in + QSize(kGrowth, kGrowth);
}

void softShadowStep(Raster &image)
{
    if (image.isEmpty())
        return;
    const int w = image.width + kGrowth, h = image.height + kGrowth;
    requireRasterSize(w, h);

    // The canvas: the image at the top left, transparent black around it; an
    // image without alpha counts as opaque (its alpha bytes are 255).
    Raster out(w, h, true);
    out.layout = PixelLayout::Rgb;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.row(y), image.row(y), image.stride());

    // Blur a copy of the alpha channel along the rows, then the columns.
    const std::vector<int> &intWeights = shadowBlurWeights();
    const std::vector<float> weights(intWeights.begin(), intWeights.end());
    int total = 0;
    for (int v : intWeights)
        total += v;
    const BlurDivider divide{1.0 / total, total / 2.0};
    const int half = int(weights.size()) / 2;

    // Rows first, into one buffer; the column pass then makes one blurred row
    // at a time, just before the blend needs it.
    std::vector<uint8_t> rowsDone(size_t(w) * size_t(h)), alphaRow(static_cast<size_t>(w));
    std::vector<float> acc;
    std::vector<int> runEnd;
    for (int y = 0; y < h; ++y) {
        const uint8_t *p = out.row(y);
        for (int x = 0; x < w; ++x)
            alphaRow[size_t(x)] = p[x * 4 + 3];
        blurRowInto(alphaRow.data(), rowsDone.data() + size_t(y) * size_t(w), w, weights, runEnd, divide);
    }

    // Where every row under the kernel is the same, the column pass gives that row.
    std::vector<int> sameSince(static_cast<size_t>(h));  // first row of the run of equal rows ending at y
    for (int y = 0; y < h; ++y) {
        const bool same = y > 0 && std::equal(rowsDone.begin() + std::ptrdiff_t(y) * w,
                                              rowsDone.begin() + std::ptrdiff_t(y + 1) * w,
                                              rowsDone.begin() + std::ptrdiff_t(y - 1) * w);
        sameSince[size_t(y)] = same ? sameSince[size_t(y) - 1] : y;
    }
    std::vector<uint8_t> blurred(static_cast<size_t>(w));
    const auto blurColumnsOfRow = [&](int y) {
        const int first = std::max(y - half, 0), last = std::min(y + half, h - 1);
        if (sameSince[size_t(last)] <= first) {
            std::copy_n(rowsDone.data() + size_t(y) * size_t(w), w, blurred.data());
            return;
        }
        acc.assign(size_t(w), 0.0f);
        for (int k = -half; k <= half; ++k) {
            const float weight = weights[size_t(k + half)];
            const uint8_t *src = rowsDone.data() + size_t(std::clamp(y + k, 0, h - 1)) * size_t(w);
            for (int x = 0; x < w; ++x)
                acc[size_t(x)] += weight * float(src[x]);
        }
        for (int x = 0; x < w; ++x)
            blurred[size_t(x)] = divide(acc[size_t(x)]);
    };

    // Shift by the offset while blending; the band the shift leaves empty at
    // the left and the top gets no shadow.
    for (int y = 0; y < h; ++y) {
        const int sy = y - kOffsetY;
        if (sy >= 0)
            blurColumnsOfRow(sy);
        else
            std::fill(blurred.begin(), blurred.end(), 0);
        uint8_t *p = out.row(y);
        for (int x = 0; x < w; ++x, p += 4) {
            const int sx = x - kOffsetX;
            const int s = sx < 0 ? 0 : blurred[size_t(sx)];
            const int a0 = p[3];
            if (a0 == 255)
                continue;
            if (a0 == 0) {
                if (s > 0) {
                    p[0] = p[1] = p[2] = 0;
                    p[3] = uint8_t(s);
                }
                continue;
            }
            const double o = s / 255.0, d = a0 / 255.0;
            for (int c = 0; c < 3; ++c) {
                const double blend = std::trunc(0 * o + p[c] * (1 - o));
                p[c] = uint8_t(std::trunc(d * p[c] + (1 - d) * blend));
            }
            p[3] = uint8_t(std::trunc((d + o * (1 - d)) * 255));
        }
    }
    image = std::move(out);
}
