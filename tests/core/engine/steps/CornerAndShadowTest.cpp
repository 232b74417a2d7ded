#include "RasterFixtures.h"
#include "engine/steps/RoundCorners.h"
#include "engine/steps/SoftShadow.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numeric>

namespace {
TEST(RoundCorners, SmallCurveOnFiveByThree)
{
    // a = b = 1: samples at t = 1/2 and 1. Top: (0.5 -> 0, 0.125 -> 0) and (1, 0);
    // bottom: (4.5 -> 4, 2.875 -> 3) and (4, 3); each mirrored.
    Raster r = indexedRaster(5, 3);
    const Raster before = r;
    roundCornersStep(r, 1, 1);
    EXPECT_TRUE(r.hasAlpha);
    EXPECT_EQ(alphaChannel(r), (std::vector<int>{0, 0, 255, 0, 0,          //
                                                 255, 255, 255, 255, 255,  //
                                                 0, 0, 255, 0, 0}));
    EXPECT_EQ(redChannel(r), redChannel(before)) << "colours stay";
}

TEST(RoundCorners, ZeroDoesNothingAndLargeCurvesStayInside)
{
    for (auto [a, b] : {std::pair{0, 16}, std::pair{16, 0}}) {
        Raster r = indexedRaster(5, 3);
        roundCornersStep(r, a, b);
        EXPECT_EQ(r, indexedRaster(5, 3));
    }
    Raster r = solidRaster(10, 10, {9, 9, 9, 255});
    roundCornersStep(r, 16, 16);
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 10);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{9, 0}, std::pair{0, 9}, std::pair{9, 9}})
        EXPECT_EQ(r.at(x, y)[3], 0) << x << "," << y;
}

TEST(RoundCorners, RoundsTheUsualCorner)
{
    Raster r = solidRaster(100, 60, {1, 2, 3, 255});
    roundCornersStep(r, 16, 16);
    // The corner pixel goes, the middle of each edge stays, and the shape is
    // symmetric left to right.
    EXPECT_EQ(r.at(0, 0)[3], 0);
    EXPECT_EQ(r.at(99, 59)[3], 0);
    EXPECT_EQ(r.at(50, 0)[3], 255);
    EXPECT_EQ(r.at(0, 30)[3], 255);
    EXPECT_EQ(r.at(16, 16)[3], 255);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(r.at(x, y)[3], r.at(99 - x, y)[3]) << x << "," << y;
}

TEST(SoftShadow, WeightsAreTheCutGaussian)
{
    const std::vector<int> &w = shadowBlurWeights();
    ASSERT_EQ(w.size() % 2, 1u);
    EXPECT_EQ(w.size(), 35u);  // exp(-(i/4)^2/2) scaled rounds to 0 from |i| = 18 on
    EXPECT_EQ(w.front(), w.back());
    EXPECT_GT(w.front(), 0);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0), 65536, 20);
}

TEST(SoftShadow, OpaqueImageGetsBlackMargin)
{
    Raster r = solidRaster(100, 100, {200, 150, 100, 255});
    softShadowStep(r);
    ASSERT_EQ(r.width, 128);
    ASSERT_EQ(r.height, 128);
    EXPECT_TRUE(r.hasAlpha);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const Pixel p = pixelAt(r, x, y);
            if (x < 100 && y < 100)
                ASSERT_EQ(p, (Pixel{200, 150, 100, 255})) << x << "," << y;
            else
                ASSERT_EQ((Pixel{p[0], p[1], p[2], 0}), (Pixel{0, 0, 0, 0}))
                    << "black band at " << x << "," << y;
        }
    EXPECT_EQ(r.at(127, 127)[3], 0);  // beyond the blur's reach
    EXPECT_EQ(r.at(101, 2)[3], 0);    // the band vacated by the shift gets no shadow
    // The image's right edge (between x 99 and 100) shifted by 4 lies between
    // 103 and 104, where the blurred alpha crosses half; it falls off from there.
    EXPECT_GT(r.at(103, 50)[3], 128);
    EXPECT_LT(r.at(104, 50)[3], 128);
    for (int x = 100; x < 127; ++x)
        EXPECT_GE(r.at(x, 50)[3], r.at(x + 1, 50)[3]) << x;
    EXPECT_GT(r.at(112, 50)[3], 0);
}

TEST(SoftShadow, PartialAlphaBlendsUnderTheImage)
{
    // Even alpha 128 blurs to exactly 128, so inside: s = a0 = 128.
    Raster r = solidRaster(40, 40, {200, 100, 50, 128}, true);
    softShadowStep(r);
    // o = d = 128/255: b = trunc(c * 127/255); c' = trunc(d c + (1 - d) b);
    // alpha = trunc((d + o (1 - d)) 255) = trunc(128 + 128 * 127 / 255).
    EXPECT_EQ(pixelAt(r, 20, 20), (Pixel{149, 74, 37, 191}));

    Raster clear = solidRaster(3, 3, {9, 8, 7, 0}, true);
    softShadowStep(clear);
    EXPECT_EQ(pixelAt(clear, 1, 1), (Pixel{9, 8, 7, 0})) << "no shadow: stays as it was";
}
}  // namespace

namespace {
TEST(SoftShadow, MatchesAPlainTwoPassBlur)
{
    // Blocks of equal alpha with transparent holes, so both the shortcuts for
    // even stretches and the summed windows are used.
    const int w = 60, h = 45;
    Raster r(w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = r.at(x, y);
            p[0] = 255;
            p[3] = (x / 7 + y / 9) % 3 == 0 ? 0 : uint8_t(255 - (x / 7) * 20);
        }
    const Raster before = r;
    softShadowStep(r);

    const std::vector<int> &weights = shadowBlurWeights();
    const int half = int(weights.size()) / 2, total = std::accumulate(weights.begin(), weights.end(), 0);
    const int cw = w + 28, ch = h + 28;
    const auto alphaBefore = [&](int x, int y) { return x < w && y < h ? int(before.at(x, y)[3]) : 0; };
    std::vector<int> rows(size_t(cw * ch)), blurred(size_t(cw * ch));
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            long sum = 0;
            for (int k = -half; k <= half; ++k)
                sum += long(weights[size_t(k + half)]) * alphaBefore(std::clamp(x + k, 0, cw - 1), y);
            rows[size_t(y * cw + x)] = int((sum + total / 2) / total);
        }
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            long sum = 0;
            for (int k = -half; k <= half; ++k)
                sum += long(weights[size_t(k + half)]) * rows[size_t(std::clamp(y + k, 0, ch - 1) * cw + x)];
            blurred[size_t(y * cw + x)] = int((sum + total / 2) / total);
        }
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            if (alphaBefore(x, y) != 0)
                continue;
            const int s = x < 4 || y < 4 ? 0 : blurred[size_t((y - 4) * cw + x - 4)];
            ASSERT_EQ(r.at(x, y)[3], s) << x << "," << y;
        }
}
}  // namespace

namespace {
// The alpha the corners get, straight from the description: every one of the
// a + b samples of each curve marks its rectangle.
std::vector<int> sampledCornerAlpha(int w, int h, int a, int b)
{
    std::vector<int> alpha(size_t(w) * size_t(h), 255);
    const auto clear = [&](qint64 x, qint64 y) {
        alpha[size_t(y) * size_t(w) + size_t(x)] = 0;
        alpha[size_t(y) * size_t(w) + size_t(w - 1 - x)] = 0;
    };
    const qint64 n = qint64(a) + b;
    for (qint64 k = 1; k <= n; ++k) {
        // The Bezier weights of the four points.
        const double t = double(k) / double(n), u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        const double da = a, db = b, dw = w, dh = h;
        const qint64 px = qint64(std::nearbyint(w2 * da + w3 * da)), py = qint64(std::nearbyint(w0 * db));
        for (qint64 y = 0; y <= std::min<qint64>(py, h - 1); ++y)
            for (qint64 x = 0; x <= std::min<qint64>(px, w - 1); ++x)
                clear(x, y);
        const qint64 qx =
            std::max<qint64>(1, qint64(std::nearbyint(w0 * dw + w1 * dw + w2 * (dw - da) + w3 * (dw - da))));
        const qint64 qy =
            std::max<qint64>(1, qint64(std::nearbyint(w0 * (dh - db) + w1 * dh + w2 * dh + w3 * dh)));
        for (qint64 y = qy - 1; y < h; ++y)
            for (qint64 x = qx - 1; x < w; ++x)
                clear(x, y);
    }
    return alpha;
}
}  // namespace

// A rounding wider or taller than the image follows its curve, cut at the
// edges, as any other does; the work does not grow with the radius.
TEST(RoundCorners, FollowsTheCurveForAnyRadius)
{
    const struct {
        int w, h, a, b;
    } cases[] = {
        {37, 23, 16, 16}, {100, 60, 16, 16}, {10, 10, 16, 16},  {5, 3, 100, 7},       {40, 20, 1000, 3},
        {7, 50, 3, 200},  {1, 1, 5, 5},      {64, 33, 40, 500}, {40, 20, 3000, 2500},
    };
    for (const auto &c : cases) {
        Raster r = solidRaster(c.w, c.h, {1, 2, 3, 255});
        roundCornersStep(r, c.a, c.b);
        EXPECT_EQ(alphaChannel(r), sampledCornerAlpha(c.w, c.h, c.a, c.b))
            << c.w << "x" << c.h << " rounded " << c.a << "x" << c.b;
    }
    // The largest radius a file can hold, on a picture of fair size.
    Raster r = solidRaster(1500, 1000, {1, 2, 3, 255});
    roundCornersStep(r, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    EXPECT_EQ(r.at(0, 0)[3], 0);
    EXPECT_EQ(r.at(1499, 999)[3], 0);
}
