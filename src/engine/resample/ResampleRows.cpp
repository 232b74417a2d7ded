// GCC 12 reports the deliberately undefined lanes inside its AVX-512 intrinsics.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "engine/resample/ResampleRows.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>

namespace {
// Clamps as the packing instructions of the vector loops do, so an overshoot from negative weights
// gives the same value in each variant.
int16_t saturate16(int32_t v)
{
    return int16_t(std::clamp(v, -32768, 32767));
}

// Each target pixel is a weighted sum of taps neighbouring RGBA pixels starting at first[x]. The
// weights lie in one dense table, taps entries per target, so w simply moves on.
void horizontalPortable(const uint8_t *src, const int *first, const int16_t *w, int taps, int count,
                        int shift, int16_t *out)
{
    // Half of the final divisor, so the shift rounds to nearest instead of down: with shift 4, a
    // sum of 24 (1.5) plus 8 gives 32 >> 4 = 2.
    const int32_t round = 1 << (shift - 1);
    for (int x = 0; x < count; ++x, w += taps, out += 4) {
        const uint8_t *p = src + size_t(first[x]) * 4;
        int32_t s[4] = {round, round, round, round};
        for (int k = 0; k < taps; ++k)
            for (int c = 0; c < 4; ++c)
                s[c] += w[k] * p[k * 4 + c];
        for (int c = 0; c < 4; ++c)
            out[c] = saturate16(s[c] >> shift);
    }
}

// Two target pixels share one 256-bit register, one per lane; four source
// pixels at a time are spread into (pixel k, pixel k + 1) pairs per channel
// so that one multiply-add covers two taps of all four channels.
__attribute__((target("avx2"))) void horizontalAvx2(const uint8_t *src, const int *first, const int16_t *wide,
                                                    int groups, int count, int shift, int16_t *out)
{
    // An index of -1 writes a zero byte, which widens each source byte to 16 bits. Low takes
    // pixels 0 and 1 of the four loaded, high takes pixels 2 and 3; each multiply-add then yields
    // one 32-bit sum per channel.
    const __m256i pairsLow = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1,
                                              4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m256i pairsHigh = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,
                                               8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    const __m256i round = _mm256_set1_epi32(1 << (shift - 1));
    // The weights are read strictly in sequence, two vectors per group of four taps, so their
    // order must match the layout the HorizontalFilter constructor builds for two lanes.
    const auto *w = reinterpret_cast<const __m256i *>(wide);
    // Writes four target pixels a round, so count must be a multiple of 4; the constructor pads
    // the width and the tables for that.
    for (int x = 0; x < count; x += 4) {
        __m256i sums[2];
        for (int h = 0; h < 2; ++h) {
            const uint8_t *p0 = src + size_t(first[x + h * 2]) * 4;
            const uint8_t *p1 = src + size_t(first[x + h * 2 + 1]) * 4;
            __m256i s = round;
            for (int g = 0; g < groups; ++g, w += 2) {
                // Puts four source pixels of each target's window into its own lane. As taps are a
                // multiple of 4, the loads end exactly where the window ends.
                const __m256i v = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p0 + g * 16))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(p1 + g * 16)), 1);
                s = _mm256_add_epi32(
                    s, _mm256_madd_epi16(_mm256_shuffle_epi8(v, pairsLow), _mm256_loadu_si256(w)));
                s = _mm256_add_epi32(
                    s, _mm256_madd_epi16(_mm256_shuffle_epi8(v, pairsHigh), _mm256_loadu_si256(w + 1)));
            }
            sums[h] = _mm256_srai_epi32(s, shift);
        }
        // Lanes hold (x, x + 1) and (x + 2, x + 3); packing interleaves them.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(sums[0], sums[1]), 0xD8);
        // Packing gives pixels x, x + 2, x + 1, x + 3, and the permutation swaps the middle two,
        // so the 16 values stored are in target order.
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + size_t(x) * 4), packed);
    }
}

// As the AVX2 loop with four target pixels per register, and the multiply
// and the add in one instruction.
__attribute__((target("avx512bw,avx512vnni,avx512vbmi"))) void
horizontalAvx512(const uint8_t *src, const int *first, const int16_t *wide, int groups, int count, int shift,
                 int16_t *out)
{
    // The byte shuffle works inside each 128-bit lane, so one 16-byte pattern repeated four times
    // serves all four target pixels.
    const __m512i pairsLow =
        _mm512_broadcast_i32x4(_mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1));
    const __m512i pairsHigh =
        _mm512_broadcast_i32x4(_mm_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1));
    const __m512i round = _mm512_set1_epi32(1 << (shift - 1));
    const auto *w = reinterpret_cast<const __m512i *>(wide);
    for (int x = 0; x < count; x += 4) {
        // The four windows are loaded separately, so they may lie any distance apart in the row.
        const uint8_t *p0 = src + size_t(first[x]) * 4, *p1 = src + size_t(first[x + 1]) * 4;
        const uint8_t *p2 = src + size_t(first[x + 2]) * 4, *p3 = src + size_t(first[x + 3]) * 4;
        __m512i s = round;
        for (int g = 0; g < groups; ++g, w += 2) {
            __m512i v =
                _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p0 + g * 16)));
            v = _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i *>(p1 + g * 16)), 1);
            v = _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i *>(p2 + g * 16)), 2);
            v = _mm512_inserti32x4(v, _mm_loadu_si128(reinterpret_cast<const __m128i *>(p3 + g * 16)), 3);
            // Adds without saturating in between, so the sums equal those of the AVX2 multiply-add
            // followed by an add.
            s = _mm512_dpwssd_epi32(s, _mm512_shuffle_epi8(v, pairsLow), _mm512_loadu_si512(w));
            s = _mm512_dpwssd_epi32(s, _mm512_shuffle_epi8(v, pairsHigh), _mm512_loadu_si512(w + 1));
        }
        // This narrowing saturates and keeps the order of the elements, so no permutation is
        // needed afterwards.
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + size_t(x) * 4),
                            _mm512_cvtsepi32_epi16(_mm512_srai_epi32(s, shift)));
    }
}

// When the four windows of a group of target pixels start within 12 pixels
// of each other, one 64-byte load covers all four and a byte permutation
// (per group, precomputed) spreads it into the lanes.
__attribute__((target("avx512bw,avx512vnni,avx512vbmi"))) void
horizontalAvx512Near(const uint8_t *src, const int *first, const int16_t *wide, const uint8_t *spread,
                     const uint64_t *masks, int groups, int count, int shift, int16_t *out)
{
    const __m512i round = _mm512_set1_epi32(1 << (shift - 1));
    const __m512i zero = _mm512_setzero_si512();
    const auto *w = reinterpret_cast<const __m512i *>(wide);
    for (int x = 0; x < count; x += 4, spread += 64, ++masks) {
        // The first window is the base of the whole group: the spread indices are byte offsets
        // from it, and the constructor builds them only if no window of the group starts before
        // it.
        const uint8_t *p = src + size_t(first[x]) * 4;
        const __m512i order = _mm512_loadu_si512(spread);
        const __mmask64 mask = *masks;
        __m512i s = round;
        for (int g = 0; g < groups; ++g, w += 2) {
            // Bytes outside the mask are not read and count as zero. All four windows advance by
            // 16 bytes per round, so one order and one mask serve every g. The permuted bytes are
            // arranged so that unpacking with zero below gives the same channel pairs as the
            // shuffles in horizontalAvx512.
            const __m512i v = _mm512_permutexvar_epi8(order, _mm512_maskz_loadu_epi8(mask, p + g * 16));
            s = _mm512_dpwssd_epi32(s, _mm512_unpacklo_epi8(v, zero), _mm512_loadu_si512(w));
            s = _mm512_dpwssd_epi32(s, _mm512_unpackhi_epi8(v, zero), _mm512_loadu_si512(w + 1));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + size_t(x) * 4),
                            _mm512_cvtsepi32_epi16(_mm512_srai_epi32(s, shift)));
    }
}

void verticalPortable(const int16_t *const *rows, const int16_t *weights, int count, int shift, uint8_t *out,
                      size_t bytes)
{
    // Works through the row in blocks so that the accumulators stay in a small stack array while
    // all source rows are added one after another.
    constexpr size_t block = 512;
    int32_t acc[block];
    for (size_t i0 = 0; i0 < bytes; i0 += block) {
        const size_t n = std::min(block, bytes - i0);
        // Each block starts from the rounding half, not from zero.
        std::fill(acc, acc + n, int32_t(1) << (shift - 1));
        for (int k = 0; k < count; ++k) {
            const int16_t *r = rows[k] + i0;
            const int32_t w = weights[k];
            for (size_t i = 0; i < n; ++i)
                acc[i] += w * r[i];
        }
        // Negative weights can push a sum below 0 or above 255; without the clamp the cast would
        // wrap around.
        for (size_t i = 0; i < n; ++i)
            out[i0 + i] = uint8_t(std::clamp(acc[i] >> shift, 0, 255));
    }
}

#define LOAD16(p) _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p))

// Two rows at a time: their values interleaved in pairs meet a pair of
// weights in one multiply-add.
__attribute__((target("avx2"))) void verticalAvx2(const int16_t *const *rows, const int16_t *weights,
                                                  int count, int shift, size_t elements, uint8_t *out,
                                                  size_t bytes)
{
    // Rounds up, so 5 rows make 3 pairs.
    const int pairs = (count + 1) / 2;
    std::vector<const int16_t *> r(static_cast<size_t>(pairs) * 2);
    std::vector<int32_t> w(static_cast<size_t>(pairs));
    for (int k = 0; k < pairs; ++k) {
        const bool odd = 2 * k + 1 == count;  // the last row pairs with itself at weight 0
        r[size_t(2 * k)] = rows[2 * k];
        r[size_t(2 * k + 1)] = rows[odd ? 2 * k : 2 * k + 1];
        // The cast to unsigned keeps a negative weight from spreading its sign bits over its
        // partner's half. Weights 3 and -2 combine to 0xFFFE0003, with the first row's weight in
        // the low half, as the interleaving below puts that row first.
        const uint16_t lo = uint16_t(weights[2 * k]), hi = odd ? 0 : uint16_t(weights[2 * k + 1]);
        w[size_t(k)] = int32_t(uint32_t(lo) | uint32_t(hi) << 16);
    }
    const __m256i round = _mm256_set1_epi32(1 << (shift - 1));
    size_t i = 0;
    // elements is how far the rows are read, padding included, while bytes is how far the output
    // is written; the two can differ in the last round.
    for (; i + 32 <= elements; i += 32) {
        __m256i s0 = round, s1 = round, s2 = round, s3 = round;
        for (int k = 0; k < pairs; ++k) {
            const int16_t *a = r[size_t(2 * k)] + i, *b = r[size_t(2 * k + 1)] + i;
            const __m256i a0 = LOAD16(a), b0 = LOAD16(b), a1 = LOAD16(a + 16), b1 = LOAD16(b + 16);
            const __m256i wk = _mm256_set1_epi32(w[size_t(k)]);
            s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi16(a0, b0), wk));
            s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi16(a0, b0), wk));
            s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(_mm256_unpacklo_epi16(a1, b1), wk));
            s3 = _mm256_add_epi32(s3, _mm256_madd_epi16(_mm256_unpackhi_epi16(a1, b1), wk));
        }
        // Unpacking splits the values lane by lane: s0 holds elements 0-3 and 8-11, s1 holds 4-7
        // and 12-15. Packing the two works by lanes as well and puts them back in order.
        const __m256i v0 = _mm256_packs_epi32(_mm256_srai_epi32(s0, shift), _mm256_srai_epi32(s1, shift));
        const __m256i v1 = _mm256_packs_epi32(_mm256_srai_epi32(s2, shift), _mm256_srai_epi32(s3, shift));
        // Saturates to 0..255 as the portable clamp does. It leaves the 8-byte blocks as 0-7,
        // 16-23, 8-15, 24-31, and the permutation swaps the middle two.
        const __m256i bytes8 = _mm256_permute4x64_epi64(_mm256_packus_epi16(v0, v1), 0xD8);
        if (i + 32 <= bytes) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), bytes8);
        } else {
            // The block reaches into the padding, so it goes through a buffer and only the real
            // bytes are copied. With 96 elements and 84 bytes, the round at 64 writes 20.
            alignas(32) uint8_t tail[32];
            _mm256_store_si256(reinterpret_cast<__m256i *>(tail), bytes8);
            if (bytes > i)
                std::memcpy(out + i, tail, bytes - i);
        }
    }
    // Takes the 16 elements that may remain; elements must be a multiple of 16, or the load would
    // run past the row. With 80 elements and 68 bytes, this round writes 4 bytes.
    for (; i < elements; i += 16) {
        __m256i s0 = round, s1 = round;
        for (int k = 0; k < pairs; ++k) {
            const __m256i a0 = LOAD16(r[size_t(2 * k)] + i), b0 = LOAD16(r[size_t(2 * k + 1)] + i);
            const __m256i wk = _mm256_set1_epi32(w[size_t(k)]);
            s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi16(a0, b0), wk));
            s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi16(a0, b0), wk));
        }
        const __m256i v0 = _mm256_packs_epi32(_mm256_srai_epi32(s0, shift), _mm256_srai_epi32(s1, shift));
        // Both inputs are v0, so after the permutation the low 16 bytes hold the results in order
        // and the high half repeats them.
        const __m256i bytes8 = _mm256_permute4x64_epi64(_mm256_packus_epi16(v0, v0), 0xD8);
        alignas(32) uint8_t tail[32];
        _mm256_store_si256(reinterpret_cast<__m256i *>(tail), bytes8);
        if (bytes > i)
            std::memcpy(out + i, tail, std::min<size_t>(16, bytes - i));
    }
}
}  // namespace

ResampleLoops bestResampleLoops()
{
    // Determined once, on the first call. All three AVX-512 extensions are needed by those loops;
    // a processor lacking one of them falls back to AVX2 if it has it.
    static const ResampleLoops best = __builtin_cpu_supports("avx512bw") &&
                                              __builtin_cpu_supports("avx512vnni") &&
                                              __builtin_cpu_supports("avx512vbmi")
                                          ? ResampleLoops::Avx512
                                      : __builtin_cpu_supports("avx2") ? ResampleLoops::Avx2
                                                                       : ResampleLoops::Portable;
    return best;
}

HorizontalFilter::HorizontalFilter(int srcW, int dstW, const ResampleKernel &kernel, ResampleLoops loops)
    : srcW_(srcW), dstW_(dstW), paddedW_((dstW + 3) & ~3), loops_(loops)
{
    // With equal widths no tables are built, and run() only converts the row.
    if (srcW == dstW) {
        copy_ = true;
        return;
    }
    const std::vector<AxisTaps> taps = axisTaps(srcW, dstW, kernel);
    bits_ = fixedBits(taps, 21);
    size_t most = 1;
    for (const AxisTaps &t : taps)
        most = std::max(most, t.weights.size());
    // Rounded up to whole groups of four pixels, 16 bytes each, as the vector loops load them: 5
    // taps become 8.
    taps_ = int((most + 3) & ~size_t(3));
    // Every window has the same width and lies inside the row (weights 0
    // where it was moved in from an edge), so the loops need no checks.
    const int room = std::max(srcW, taps_);
    // A row narrower than one window is copied by run() into this zero-filled buffer, so a 3-pixel
    // row with 4 taps can still be read in full.
    if (srcW < taps_)
        padded_.assign(size_t(taps_) * 4, 0);
    first_.assign(size_t(paddedW_), 0);
    weights_.assign(size_t(paddedW_) * size_t(taps_), 0);
    for (int x = 0; x < dstW; ++x) {
        const AxisTaps &t = taps[size_t(x)];
        // Moves a window that would pass the right edge back inside and shifts its weights by the
        // same distance. With 100 source pixels and 8 taps, a window at 96 with 4 weights starts
        // at 92, and its weights go to places 4 to 7.
        const int start = std::min(t.first, room - taps_);
        const std::vector<int16_t> q = fixedWeights(t.weights, bits_);
        std::copy(q.begin(), q.end(), weights_.begin() + ptrdiff_t(x) * taps_ + (t.first - start));
        first_[size_t(x)] = start;
    }
    for (int x = dstW; x < paddedW_; ++x)  // padding: weights 0 on a window near the last one
        first_[size_t(x)] = first_[size_t(dstW - 1)];
    // Per group of target pixels (two for AVX2, four for AVX-512) and four
    // taps: two vectors, the first with taps (0, 1) repeated per channel, the
    // second with taps (2, 3); one 128-bit lane per target pixel.
    if (loops_ == ResampleLoops::Portable)
        return;
    // The layout depends on the number of targets per register, so a table built for one
    // instruction set cannot be used by the other's loop.
    const int lanes = loops_ == ResampleLoops::Avx512 ? 4 : 2;
    const int groups = taps_ / 4;
    // Four times the plain table, since each weight is repeated for the four channels.
    wide_.resize(size_t(paddedW_) * size_t(taps_) * 4);
    int16_t *o = wide_.data();
    for (int x = 0; x < paddedW_; x += lanes)
        for (int g = 0; g < groups; ++g)
            for (int half = 0; half < 2; ++half)
                for (int lane = 0; lane < lanes; ++lane) {
                    // Points at the pair of taps for this lane: g = 1 and half = 1 give taps 6 and
                    // 7. The nesting of the loops is the order in which the filter loops read the
                    // table.
                    const int16_t *w = weights_.data() + size_t(x + lane) * size_t(taps_) + g * 4 + half * 2;
                    for (int c = 0; c < 4; ++c) {
                        *o++ = w[0];
                        *o++ = w[1];
                    }
                }
    if (loops_ != ResampleLoops::Avx512)
        return;
    constexpr int near = 12;  // pixels: the fourth window's 16 bytes still end within 64
    // One group with windows too far apart is enough to leave spread_ empty, which makes run()
    // take the general loop for the whole row. Starts 4 pixels apart give distances 0, 4, 8, 12
    // and pass; 5 apart reach 15 and do not.
    for (int x = 0; x < paddedW_; ++x) {
        const int d = first_[size_t(x)] - first_[size_t(x & ~3)];
        if (d < 0 || d > near)
            return;
    }
    static const uint8_t pairs[16] = {0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15};
    spread_.resize(size_t(paddedW_) * 16);
    masks_.resize(size_t(paddedW_) / 4);
    for (int x = 0; x < paddedW_; x += 4) {
        // Shifts the byte order by the window's distance from the group's base: 3 pixels further
        // on adds 12 to each index. The largest possible index is 48 + 15 = 63, the last byte of
        // the load.
        for (int lane = 0; lane < 4; ++lane)
            for (int b = 0; b < 16; ++b)
                spread_[size_t(x + lane) * 16 + size_t(b)] =
                    uint8_t((first_[size_t(x + lane)] - first_[size_t(x)]) * 4 + pairs[b]);
        // Only the bytes the windows use are read: never past the row's end.
        int used = 0;
        // The furthest window decides how many bytes from the base are needed, at most 12 * 4 + 16
        // = 64.
        for (int lane = 0; lane < 4; ++lane)
            used = std::max(used, (first_[size_t(x + lane)] - first_[size_t(x)]) * 4 + 16);
        // Shifting a 64-bit value by 64 is undefined, so the full mask is a case of its own. 28
        // used bytes give a mask with the lowest 28 bits set.
        masks_[size_t(x) / 4] = used >= 64 ? ~uint64_t(0) : (uint64_t(1) << used) - 1;
    }
}

void HorizontalFilter::run(const uint8_t *src, int16_t *out)
{
    // Brings the samples to the same fixed-point scale as filtered ones, so verticalFilter need
    // not know which path made the row.
    if (copy_) {
        const size_t n = size_t(dstW_) * 4;
        for (size_t i = 0; i < n; ++i)
            out[i] = int16_t(src[i] << kFilteredFractionBits);
        // The vertical vector loops also read the padding, so it must hold defined values.
        std::fill(out + n, out + rowElements(), int16_t(0));
        return;
    }
    // Only the first srcW_ pixels are replaced; the rest stay zero from the constructor. The
    // buffer belongs to the object, so two threads must not run the same filter at once in this
    // case.
    if (!padded_.empty()) {
        std::memcpy(padded_.data(), src, size_t(srcW_) * 4);
        src = padded_.data();
    }
    // Removes only part of the weights' precision; the remaining fraction bits are carried to the
    // vertical pass, so rounding to whole bytes happens just once.
    const int shift = bits_ - kFilteredFractionBits;
    switch (loops_) {
    case ResampleLoops::Avx512:
        if (!spread_.empty())
            horizontalAvx512Near(src, first_.data(), wide_.data(), spread_.data(), masks_.data(), taps_ / 4,
                                 paddedW_, shift, out);
        else
            horizontalAvx512(src, first_.data(), wide_.data(), taps_ / 4, paddedW_, shift, out);
        break;
    case ResampleLoops::Avx2:
        horizontalAvx2(src, first_.data(), wide_.data(), taps_ / 4, paddedW_, shift, out);
        break;
    case ResampleLoops::Portable:
        horizontalPortable(src, first_.data(), weights_.data(), taps_, paddedW_, shift, out);
        break;
    }
}

void verticalFilter(const int16_t *const *rows, const int16_t *weights, int count, int bits, size_t elements,
                    uint8_t *out, size_t bytes, ResampleLoops loops)
{
    // Takes off the precision of these weights together with the fraction bits the horizontal pass
    // left in the samples.
    const int shift = bits + kFilteredFractionBits;
    // The AVX-512 choice uses the AVX2 loop here too. The portable loop needs no padding, so it is
    // not given elements.
    if (loops != ResampleLoops::Portable)
        verticalAvx2(rows, weights, count, shift, elements, out, bytes);
    else
        verticalPortable(rows, weights, count, shift, out, bytes);
}
