/*
 * Tests resizing from the settings down to the pixels. The settings and the image size give an
 * optional target, the target gives the new size, and the step resamples the raster when that size
 * differs from its own. The resampler is then checked on its own: fixed values for the picking
 * filters and kernels, and a slow double precision evaluation that serves as the yardstick for
 * whole pictures. Further tests pin down transparency, flat areas and one-bit pictures.
 */
#include "engine/steps/Resize.h"

#include "RasterFixtures.h"
#include "engine/resample/Resampler.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// Fields not set here keep the defaults of ResizeSettings, and several expected sizes below rest
// on them, so changing a default changes those results.
ResizeSettings resizeSettings(int type, bool proportions)
{
    ResizeSettings s;
    s.resizeType = type;
    s.keepProportions = proportions;
    return s;
}

TEST(Resize, NewSizeFromTheSettings)
{
    struct Case {
        const char *what;
        ResizeSettings settings;
        QSize image;
        QSize expected;
    };
    // 101 x 51 becomes 50 x 25, so the fraction is dropped and not rounded up.
    ResizeSettings pct = resizeSettings(1, true);
    ResizeSettings pctFree = resizeSettings(1, false);
    // With proportions kept the longer side decides: a landscape picture gets width 1280, a
    // portrait one height 1024. A square goes by the width and becomes 1280 x 1280, so the two
    // numbers are not a box the picture must fit into.
    ResizeSettings px = resizeSettings(2, true);
    ResizeSettings inches = resizeSettings(3, false);
    ResizeSettings cm = resizeSettings(3, false);
    cm.inInches = false;
    cm.dpi = 72;
    // A width of 0 means the image's own width, here 50. The negative case further down uses the
    // size without its sign.
    ResizeSettings keepWidth = resizeSettings(2, false);
    keepWidth.widthPixels = 0;
    keepWidth.heightPixels = 100;
    ResizeSettings negative = resizeSettings(2, false);
    negative.widthPixels = -20;
    negative.heightPixels = -10;
    // The short side would be 5 * 10 / 1000 = 0.05 pixels; it is raised to 1 so that the raster
    // never loses a dimension.
    ResizeSettings thinProportional = resizeSettings(2, true);
    thinProportional.widthPixels = 10;

    const std::vector<Case> cases = {
        {"percent", pct, {101, 51}, {50, 25}},
        {"percent free", pctFree, {101, 51}, {50, 25}},
        {"landscape", px, {4000, 3000}, {1280, 960}},
        {"portrait", px, {3000, 4000}, {768, 1024}},
        {"square", px, {3000, 3000}, {1280, 1280}},
        {"inches", inches, {1000, 1000}, {576, 384}},
        {"centimetres", cm, {1000, 1000}, {228, 152}},
        {"zero keeps", keepWidth, {50, 40}, {50, 100}},
        {"negative", negative, {50, 40}, {20, 10}},
        {"proportional side 0 becomes 1", thinProportional, {1000, 5}, {10, 1}},
    };
    for (const Case &c : cases) {
        const auto target = resizeTarget(c.settings, c.image);
        // Must be an assertion that ends the test, since the next line dereferences the optional.
        ASSERT_TRUE(target) << c.what;
        EXPECT_EQ(resizedSize(*target, c.image, c.image, c.settings.keepProportions), c.expected) << c.what;
    }
    EXPECT_FALSE(resizeTarget(resizeSettings(0, true), {10, 10}));
    EXPECT_FALSE(resizeTarget(resizeSettings(5, true), {10, 10}));
}

// The long edge rounds the short side to the nearest pixel, with or without
// Proportions; 0 or less resizes nothing.
TEST(Resize, LongEdgeRoundsTheShortSide)
{
    // 2000 * 1600 / 3000 = 1066.67 gives 1067, and the half in 3 * 1 / 2 = 1.5 goes up to 2, in a
    // case that also shows small pictures being enlarged. 1 * 10 / 1000 is lifted to 1.
    const struct {
        int edge;
        bool proportions;
        QSize image;
        std::optional<QSize> expected;
    } cases[] = {
        {1600, true, {3000, 2000}, QSize(1600, 1067)}, {1600, false, {2000, 3000}, QSize(1067, 1600)},
        {1600, true, {4000, 3000}, QSize(1600, 1200)}, {3, true, {2, 1}, QSize(3, 2)},
        {10, true, {1000, 1}, QSize(10, 1)},           {0, true, {300, 200}, std::nullopt},
        {-5, true, {300, 200}, std::nullopt},
    };
    for (const auto &c : cases) {
        ResizeSettings s = resizeSettings(4, c.proportions);
        s.longEdge = c.edge;
        EXPECT_EQ(resizeResult(s, c.image, c.image), c.expected) << c.edge << " " << c.image.width();
    }
}

TEST(Resize, StepUsesTheFileSizeAndLeavesSameSizeAlone)
{
    Raster r = indexedRaster(4, 2);
    // A layout other than Rgb reveals whether the step did any work: it survives the two calls
    // that keep the size and turns into Rgb in the one that resamples.
    r.layout = PixelLayout::Grey;
    ResizeSettings s = resizeSettings(1, false);
    s.percent = 100;
    resizeStep(r, s, {4, 2});
    EXPECT_EQ(r, [] {
        Raster g = indexedRaster(4, 2);
        g.layout = PixelLayout::Grey;
        return g;
    }()) << "not touched";

    s.percent = 50;
    // Half of 8 x 4 is the 4 x 2 the raster already has, so nothing happens. Taking the percentage
    // of the raster itself would shrink it to 2 x 1.
    resizeStep(r, s, {8, 4});  // the percentage is of the file's size
    EXPECT_EQ(r, [] {
        Raster g = indexedRaster(4, 2);
        g.layout = PixelLayout::Grey;
        return g;
    }());
    resizeStep(r, s, {});  // no file size: the raster's own
    EXPECT_EQ(QSize(r.width, r.height), QSize(2, 1));
    EXPECT_EQ(r.layout, PixelLayout::Rgb);
}

TEST(Resampler, PickingFilters)
{
    // Red equals the column number, so each result names the source column picked. Halving reads
    // columns 0 and 2 from the left edges of the target pixels, but 1 and 3 from their centres, (x
    // + 0.5) * 2.
    const Raster row = rasterOf(4, 1, {{0, 0, 0, 255}, {1, 0, 0, 255}, {2, 0, 0, 255}, {3, 0, 0, 255}});
    EXPECT_EQ(redChannel(resample(row, 2, 1, 0)), (std::vector<int>{0, 2}));  // plain stretch
    EXPECT_EQ(redChannel(resample(row, 2, 1, 9)), (std::vector<int>{1, 3}));  // centres
    EXPECT_EQ(redChannel(resample(row, 8, 1, 0)), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
}

TEST(Resampler, KernelsHaveTheirKnownShape)
{
    for (int f = 1; f <= 11; ++f) {
        const ResampleKernel *k = resampleKernel(f);
        if (f == 9)
            continue;
        ASSERT_NE(k, nullptr) << f;
        // Shifted copies add up to 1 (the image's level is kept).
        for (double x : {0.0, 0.25, 0.5, 0.8}) {
            double sum = 0;
            // Nine whole steps cover the full reach of the kernel on both sides for each x tried.
            // Filter 7 gets a wider tolerance because a windowed sinc adds up to 1 only roughly,
            // which is why its weights need normalising in use.
            for (int i = -4; i <= 4; ++i)
                sum += k->weight(x + i);
            EXPECT_NEAR(sum, 1.0, f == 7 ? 0.02 : 1e-9) << "filter " << f << " at " << x;
        }
        // The weight must have reached exactly 0 at the support, so cutting the sum off there
        // loses nothing.
        EXPECT_EQ(k->weight(k->support), 0.0) << f;
    }
    EXPECT_DOUBLE_EQ(resampleKernel(7)->weight(0), 1.0);
    EXPECT_NEAR(resampleKernel(7)->weight(1), 0.0, 1e-12);
    // sinc(0.5) * sinc(0.5 / 3) = 0.63662 * 0.95493, the Lanczos kernel with three lobes.
    EXPECT_NEAR(resampleKernel(7)->weight(0.5), 0.6079271, 1e-6);
    EXPECT_DOUBLE_EQ(resampleKernel(8)->weight(0), 8.0 / 9.0);  // Mitchell
    EXPECT_DOUBLE_EQ(resampleKernel(6)->weight(0), 2.0 / 3.0);  // B-spline
    EXPECT_DOUBLE_EQ(resampleKernel(11)->weight(1), 0.0);       // Catmull-Rom interpolates
    EXPECT_DOUBLE_EQ(resampleKernel(11)->weight(0.5), 0.5625);
    EXPECT_DOUBLE_EQ(resampleKernel(4)->weight(0.5), 0.5);    // Hermite
    EXPECT_DOUBLE_EQ(resampleKernel(5)->weight(0), 0.75);     // bell
    EXPECT_DOUBLE_EQ(resampleKernel(1)->weight(0.25), 0.75);  // tent
}

// A deterministic "photo": smooth shading, an edge and some grain.
Raster photo(int w, int h, bool alpha)
{
    Raster r(w, h, alpha);
    // The fixed seed yields the same picture on each call, and unsigned arithmetic makes the
    // overflow in the generator well defined.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Uses the upper bits, as the low bits of such a generator repeat after a short
            // period. The result runs from -15 to 15.
            const int grain = int((seed >> 16) % 31) - 15;
            uint8_t *p = r.at(x, y);
            p[0] = uint8_t(std::clamp(x * 255 / w + grain, 0, 255));
            p[1] = uint8_t(std::clamp((x > w / 2 ? 220 : 40) + grain, 0, 255));
            p[2] = uint8_t(std::clamp(y * 255 / h - grain, 0, 255));
            // Varies from pixel to pixel and includes fully transparent ones, for example 0 at (0,
            // 0).
            p[3] = alpha ? uint8_t((x * 37 + y * 91) % 256) : 255;
        }
    return r;
}

// The textbook definition, evaluated directly in two dimensions in double
// precision: each target pixel is the normalised sum over every source pixel
// (edges repeated) of K(dx / sx) K(dy / sy) times its alpha-weighted colour.
Pixel reference(const Raster &src, int dstW, int dstH, int tx, int ty, const ResampleKernel &k)
{
    const auto axis = [&](int srcSize, int dstSize, int t) {
        std::vector<double> w(size_t(srcSize), 0.0);
        if (srcSize == dstSize) {
            // An axis that keeps its size is copied, not filtered. Kernels such as the B-spline
            // weigh the centre with less than 1 and would blur it.
            w[size_t(t)] = 1;
            return w;
        }
        // Shrinking stretches the kernel by the scale so that every source pixel counts; enlarging
        // leaves it at its own width. From 37 to 16 the scale is 2.3125, and target 0 is centred
        // at 1.15625.
        const double scale = double(srcSize) / dstSize, widen = std::max(1.0, scale);
        const double centre = (t + 0.5) * scale;
        // Positions outside the picture add their weight to the nearest edge pixel, which is the
        // edge repetition. The margin of 64 has to exceed support times widen; three lobes at
        // 2.3125 reach about 7.
        for (int j = -64; j < srcSize + 64; ++j)
            w[size_t(std::clamp(j, 0, srcSize - 1))] += k.weight((j + 0.5 - centre) / widen);
        return w;
    };
    const std::vector<double> wx = axis(src.width, dstW, tx), wy = axis(src.height, dstH, ty);
    double sum[4] = {0, 0, 0, 0}, total = 0;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const double w = wx[size_t(x)] * wy[size_t(y)];
            const uint8_t *p = src.at(x, y);
            const double a = p[3];
            for (int c = 0; c < 3; ++c)
                sum[c] += w * p[c] * a / 255;
            sum[3] += w * a;
            total += w;
        }
    Pixel out;
    // Kernels with negative lobes can overshoot, so the alpha is clamped before it is used as a
    // divisor.
    const double alpha = std::clamp(sum[3] / total, 0.0, 255.0);
    // Has to be stored before the colours, which test it for 0. Once it rounds to 1 or more, alpha
    // is at least 0.5 and the division below is sound.
    out[3] = int(std::lround(alpha));
    for (int c = 0; c < 3; ++c)
        out[size_t(c)] =
            out[3] == 0 ? 0 : int(std::lround(std::clamp(sum[c] / total * 255 / alpha, 0.0, 255.0)));
    return out;
}

TEST(Resampler, MatchesDirectEvaluationWithinOneLevel)
{
    // Float weights and one rounding per pass: at most one level apart from
    // the exact value; a colour under an almost transparent pixel may move a
    // little more, as dividing by a tiny alpha magnifies everything.
    for (bool alpha : {false, true}) {
        const Raster src = photo(37, 23, alpha);
        for (int f : {1, 4, 5, 6, 7, 8, 11}) {
            // One size shrinks, one enlarges, and the last changes just the width, so the pass for
            // an unchanged axis is covered too.
            for (QSize size : {QSize(16, 10), QSize(61, 47), QSize(20, 23)}) {
                const Raster out = resample(src, size.width(), size.height(), f);
                ASSERT_EQ(QSize(out.width, out.height), size);
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x) {
                        const Pixel want =
                            reference(src, size.width(), size.height(), x, y, *resampleKernel(f));
                        const Pixel got = pixelAt(out, x, y);
                        // Colours are divided by alpha / 255 at the end, so at alpha 10 an error
                        // of 0.1 in the weighted sum grows to 2.55 levels. Alpha itself is not
                        // divided and keeps the limit of 1.
                        const int tolerance = want[3] < 16 ? 16 : 1;
                        for (size_t c = 0; c < 4; ++c)
                            ASSERT_LE(std::abs(got[c] - want[c]), c == 3 ? 1 : tolerance)
                                << "filter " << f << " size " << size.width() << "x" << size.height()
                                << " at " << x << "," << y << " channel " << c;
                    }
            }
        }
    }
}

TEST(Resampler, TransparentPixelsLendNoColour)
{
    // Both pixels weigh the same, so alpha is about 127.5. Red is weighted by alpha and divided by
    // it again, which returns 255; averaging the colours without alpha would give a murky 128,
    // 128.
    const Raster src = rasterOf(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 0}}, true);
    for (int f : {1, 7, 8, 11}) {
        const Raster out = resample(src, 1, 1, f);
        EXPECT_EQ(out.at(0, 0)[0], 255) << f;
        EXPECT_EQ(out.at(0, 0)[1], 0) << f;
        EXPECT_NEAR(out.at(0, 0)[3], 128, 1) << f;
    }
}

TEST(Resampler, FlatImageStaysFlatWithEveryFilter)
{
    const Raster flat = solidRaster(9, 7, {30, 140, 250, 255});
    // Runs over all filter numbers, including those the direct comparison leaves out. Equality is
    // exact, so weights that do not add up to the full level after normalising would show at once.
    for (int f = 0; f <= 13; ++f)
        for (QSize size : {QSize(4, 3), QSize(23, 19)}) {
            const Raster out = resample(flat, size.width(), size.height(), f);
            EXPECT_EQ(out, solidRaster(size.width(), size.height(), {30, 140, 250, 255})) << f;
        }
}

TEST(Resampler, ProjectionsKeepOneBitImagesOneBit)
{
    // One black pixel on white (filter 12), one white pixel on black (13):
    // the block holding it takes its colour.
    for (const int f : {12, 13}) {
        const int paper = f == 12 ? 255 : 0, ink = 255 - paper;
        Raster src = solidRaster(4, 4, {paper, paper, paper, 255});
        src.layout = PixelLayout::OneBit;
        // The pixel at (1, 2) lies in the lower left 2 x 2 block, so it is index 2 of the result
        // that must take the ink. An average would give 191 for filter 12, which a one-bit picture
        // cannot hold.
        src.at(1, 2)[0] = src.at(1, 2)[1] = src.at(1, 2)[2] = uint8_t(ink);
        const Raster out = resample(src, 2, 2, f);
        EXPECT_EQ(out.layout, PixelLayout::OneBit) << f;
        EXPECT_EQ(redChannel(out), (std::vector<int>{paper, paper, ink, paper})) << f;
        EXPECT_EQ(redChannel(resample(src, 8, 8, f)).size(), 64u);
    }
    Raster src = solidRaster(4, 4, {255, 255, 255, 255});
    src.layout = PixelLayout::OneBit;
    // A kernel filter can produce greys between black and white, so its result is Rgb even when,
    // as here, the source is plain white.
    EXPECT_EQ(resample(src, 2, 2, 7).layout, PixelLayout::Rgb);
}
}  // namespace
