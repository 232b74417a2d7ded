#include "engine/steps/SoftShadow.h"

#include "engine/steps/StepMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kRadius = 4.0;
constexpr int kOffsetX = 4, kOffsetY = 4;
constexpr int kGrowth = std::max(1, 2 * std::max(kOffsetX, kOffsetY) + int(5 * kRadius));  // 28

// One blur pass along a row, with the edge values repeated. Each value is the weighted sum divided by the sum
// of the rounded weights (which need not be exactly 65536), rounded to nearest, so an even area stays exactly
// at its value.
void blurRow(const uint8_t *in, uint8_t *out, int count, const std::vector<int> &weights, int total)
{
    const int half = int(weights.size()) / 2;
    for (int i = 0; i < count; ++i) {
        qint64 sum = 0;
        if (i - half >= 0 && i + half < count) {
            const uint8_t *p = in + (i - half);
            for (size_t k = 0; k < weights.size(); ++k)
                sum += qint64(weights[k]) * p[k];
        } else {
            for (int k = -half; k <= half; ++k)
                sum += qint64(weights[size_t(k + half)]) * in[std::clamp(i + k, 0, count - 1)];
        }
        out[i] = uint8_t((sum + total / 2) / total);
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
    const std::vector<int> &weights = shadowBlurWeights();
    int total = 0;
    for (int v : weights)
        total += v;
    std::vector<uint8_t> alpha(size_t(w) * size_t(h)), rowsDone(alpha.size()), blurred(alpha.size());
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = out.pixels[i * 4 + 3];
    for (int y = 0; y < h; ++y)
        blurRow(alpha.data() + size_t(y) * size_t(w), rowsDone.data() + size_t(y) * size_t(w), w, weights,
                total);
    // Columns a whole row at a time, so the memory is read in order.
    const int half = int(weights.size()) / 2;
    std::vector<qint32> acc(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        for (int k = -half; k <= half; ++k) {
            const qint32 weight = weights[size_t(k + half)];
            const uint8_t *src = rowsDone.data() + size_t(std::clamp(y + k, 0, h - 1)) * size_t(w);
            for (int x = 0; x < w; ++x)
                acc[size_t(x)] += weight * src[x];
        }
        uint8_t *dst = blurred.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            dst[x] = uint8_t((acc[size_t(x)] + total / 2) / total);
    }

    // Shift by the offset while blending; the band the shift leaves empty at
    // the left and the top gets no shadow.
    for (int y = 0; y < h; ++y) {
        uint8_t *p = out.row(y);
        const int sy = y - kOffsetY;
        for (int x = 0; x < w; ++x, p += 4) {
            const int sx = x - kOffsetX;
            const int s = (sx < 0 || sy < 0) ? 0 : blurred[size_t(sy) * size_t(w) + size_t(sx)];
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
