/*
 * Filters each incoming row along x into a ring buffer, then blends ring rows along y into target
 * rows. The constructor plans the taps and the ring size, pushRow fills a slot and finishes every
 * target row that has become ready, and take pads a short source and hands over the image. The
 * alpha flag picks one of two sets of buffers, fixed point or float, and only that set is filled.
 * Source row n always sits in slot n % ringRows_, which filterRow, finishRow and copySlot rely on.
 */
#include "engine/resample/RowResampler.h"

#include <algorithm>
#include <cstring>

namespace {
// Four floats handled as one vector (GCC and Clang vector extension).
using Float4 = float __attribute__((vector_size(16)));

// The compiler may assume 16-byte alignment, so p must be the start of a buffer, as in each call
// here, with offsets in whole pixels.
Float4 *asFloat4(float *p)
{
    return reinterpret_cast<Float4 *>(p);
}
}  // namespace

RowResampler::RowResampler(int srcW, int srcH, int dstW, int dstH, const ResampleKernel &kernel, bool alpha)
    : srcW_(srcW), srcH_(srcH), dstW_(dstW), dstH_(dstH), alpha_(alpha), yTaps_(axisTaps(srcH, dstH, kernel))
{
    dst_.width = dstW;
    dst_.height = dstH;
    dst_.hasAlpha = alpha;
    dst_.pixels.resize(dst_.stride() * size_t(dstH));

    // A target row is made right after its last source row arrives; the ring
    // keeps every row from the first it reads to the newest one by then.
    lastNeeded_.resize(size_t(dstH));
    // Target rows finish in order, so one may wait for an earlier row that reads further; hence
    // the running maximum. Tent from 4 to 2 rows reads 0..2 and 1..3, so three slots do: row 3
    // overwrites row 0, which is no longer needed.
    int newest = 0;
    for (int y = 0; y < dstH; ++y) {
        const AxisTaps &t = yTaps_[size_t(y)];
        lastNeeded_[size_t(y)] = t.first + int(t.weights.size()) - 1;
        newest = std::max(newest, lastNeeded_[size_t(y)]);
        ringRows_ = std::max(ringRows_, size_t(newest - t.first + 1));
    }

    if (!alpha) {
        xFilter_.emplace(srcW, dstW, kernel);
        // One precision serves all target rows, since finishRow passes the same yBits_ with each
        // row's weights.
        yBits_ = fixedBits(yTaps_, 15);
        yWeights_.reserve(size_t(dstH));
        for (const AxisTaps &t : yTaps_)
            yWeights_.push_back(fixedWeights(t.weights, yBits_));
        fixedRing_.assign(ringRows_ * xFilter_->rowElements(), 0);
        return;
    }
    xTaps_ = axisTaps(srcW, dstW, kernel);
    floatRing_.assign(ringRows_ * size_t(dstW) * 4, 0.0f);
    srcRow_.resize(size_t(srcW) * 4);
    acc_.resize(size_t(dstW) * 4);
}

void RowResampler::filterRow(const uint8_t *in, size_t slot)
{
    if (!alpha_) {
        xFilter_->run(in, fixedRing_.data() + slot * xFilter_->rowElements());
        return;
    }
    Float4 *row = asFloat4(srcRow_.data());
    for (int x = 0; x < srcW_; ++x, in += 4) {
        // Alpha stays in 0..255 and only colour is scaled: 200 at alpha 51 is stored as 40.
        const float a = in[3];
        const float f = a * (1.0f / 255.0f);
        row[x] = Float4{in[0] * f, in[1] * f, in[2] * f, a};
    }
    Float4 *out = asFloat4(floatRing_.data()) + slot * size_t(dstW_);
    for (int x = 0; x < dstW_; ++x) {
        const AxisTaps &t = xTaps_[size_t(x)];
        const Float4 *p = row + t.first;
        // Sums stay unclamped here, as negative lobes may overshoot; finishRow clamps after the
        // second axis.
        Float4 sum = {0, 0, 0, 0};
        for (size_t k = 0; k < t.weights.size(); ++k)
            sum += float(t.weights[k]) * p[k];
        out[x] = sum;
    }
}

void RowResampler::finishRow(int y)
{
    const AxisTaps &t = yTaps_[size_t(y)];
    const int count = int(t.weights.size());
    uint8_t *out = dst_.row(y);
    if (!alpha_) {
        rowPointers_.resize(size_t(count));
        // Looked up anew for each target row, because the window may wrap around the end of the
        // ring.
        for (int k = 0; k < count; ++k)
            rowPointers_[size_t(k)] =
                fixedRing_.data() + (size_t(t.first + k) % ringRows_) * xFilter_->rowElements();
        // Computes the padded width but stores only stride() bytes, so padding pixels never reach
        // the image.
        verticalFilter(rowPointers_.data(), yWeights_[size_t(y)].data(), count, yBits_,
                       xFilter_->rowElements(), out, dst_.stride());
        return;
    }
    Float4 *acc = asFloat4(acc_.data());
    std::fill(acc, acc + dstW_, Float4{0, 0, 0, 0});
    for (int k = 0; k < count; ++k) {
        const float w = float(t.weights[size_t(k)]);
        const Float4 *row = asFloat4(floatRing_.data()) + (size_t(t.first + k) % ringRows_) * size_t(dstW_);
        for (int i = 0; i < dstW_; ++i)
            acc[i] += w * row[i];
    }
    for (int x = 0; x < dstW_; ++x, out += 4) {
        const Float4 v = acc[x];
        const float a = std::clamp(v[3], 0.0f, 255.0f);
        out[3] = uint8_t(a + 0.5f);
        // Also keeps the division below away from zero: past this point a is at least about 0.5.
        // Colour 40 at alpha 51 is multiplied by 5 and comes back as 200.
        if (out[3] == 0) {  // no colour without coverage
            out[0] = out[1] = out[2] = 0;
            continue;
        }
        const float unpremultiply = 255.0f / a;
        for (int c = 0; c < 3; ++c)
            out[c] = uint8_t(std::clamp(v[c] * unpremultiply, 0.0f, 255.0f) + 0.5f);
    }
}

void RowResampler::pushRow(const uint8_t *rgba)
{
    // Rows beyond srcH_ are ignored.
    if (pushed_ >= srcH_)
        return;
    filterRow(rgba, size_t(pushed_) % ringRows_);
    ++pushed_;
    // pushed_ already counts the new row, so the test means the last row needed has arrived. When
    // enlarging, one source row can finish several target rows; when shrinking, perhaps none.
    while (finished_ < dstH_ && lastNeeded_[size_t(finished_)] < pushed_)
        finishRow(finished_++);
}

void RowResampler::copySlot(size_t from, size_t to)
{
    // Happens with a ring of one slot, where the row is already in place and memcpy must not get
    // overlapping memory.
    if (from == to)
        return;
    if (!alpha_) {
        const size_t n = xFilter_->rowElements();
        std::memcpy(fixedRing_.data() + to * n, fixedRing_.data() + from * n, n * sizeof(int16_t));
    } else {
        const size_t n = size_t(dstW_) * 4;
        std::memcpy(floatRing_.data() + to * n, floatRing_.data() + from * n, n * sizeof(float));
    }
}

Raster RowResampler::take()
{
    if (pushed_ == 0) {
        for (int y = 0; y < dstH_; ++y)
            for (int x = 0; x < dstW_; ++x) {
                uint8_t *p = dst_.at(x, y);
                p[0] = p[1] = p[2] = 0;
                p[3] = alpha_ ? 0 : 255;
            }
    } else {
        // Repeats the last row by copying its filtered slot forward one step at a time, which
        // saves filtering it again and finishes the waiting target rows in order.
        while (pushed_ < srcH_) {
            copySlot(size_t(pushed_ - 1) % ringRows_, size_t(pushed_) % ringRows_);
            ++pushed_;
            while (finished_ < dstH_ && lastNeeded_[size_t(finished_)] < pushed_)
                finishRow(finished_++);
        }
    }
    // Leaves dst_ moved from, so take() is good for one call and no rows may follow it.
    return std::move(dst_);
}
