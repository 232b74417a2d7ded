/*
 * Checks the steps that recolour pixels without moving them. Small lambdas bind a step to its
 * settings, a table pairs each with a pixel before and after, and one parameterised body runs
 * every row on a 1 x 1 raster. Two plain tests cover what one pixel cannot show: that neutral
 * settings keep the full range of values, and that contrast depends on the mean of the whole
 * picture.
 */
#include "RasterFixtures.h"
#include "engine/steps/Adjustment.h"
#include "engine/steps/Colorize.h"
#include "engine/steps/Contrast.h"
#include "engine/steps/Grayscale.h"
#include "engine/steps/Posterize.h"
#include "engine/steps/Sepia.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// One row of the table. The std::function gives steps with different settings a common type. The
// name becomes the end of the test's name, so it must be unique and hold no spaces or punctuation.
struct PointCase {
    const char *name;
    std::function<void(Raster &)> step;
    Pixel before;
    Pixel after;
};

class PointStep : public testing::TestWithParam<PointCase> {};

TEST_P(PointStep, MapsOnePixelAndKeepsAlpha)
{
    const PointCase &c = GetParam();
    Raster r = rasterOf(1, 1, {c.before}, true);
    // Starts from a palette layout so that the Rgb check below proves the step set it. This
    // applies to rows whose colours stay the same too, such as AdjustNothing.
    r.layout = PixelLayout::Palette;
    c.step(r);
    EXPECT_EQ(pixelAt(r, 0, 0), c.after);
    EXPECT_EQ(r.layout, PixelLayout::Rgb);
}

const auto grey = [](Raster &r) { grayscaleStep(r); };
const auto sepia = [](Raster &r) { sepiaStep(r); };
// The settings are captured by value because the returned lambda runs long after this call has
// ended; references to h, s and l would dangle.
const auto colorize = [](int h, int s, int l) { return [=](Raster &r) { colorizeStep(r, h, s, l); }; };
const auto adjust = [](int b, int c, int s) { return [=](Raster &r) { adjustmentStep(r, b, c, s); }; };
const auto posterize = [](int levels) { return [=](Raster &r) { posterizeStep(r, levels); }; };

// Sepia takes the mean and adds 40 to red and 20 to green: 1, 2, 4 has mean 2 and gives 42, 22, 2.
// Hues wrap at 360, so 480 and -240 both act as 120. Full contrast moves 169 to 170 - 63.66,
// rounded to 106, and 171 to 234, while 170 stays. In AdjustSaturation blue would be -50 and is
// cut to 0. With four levels 200 lies below 212.5, the middle of 170 and 255, and becomes 170.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointStep,
    testing::Values(
        PointCase{"GreyOfRed", grey, {255, 0, 0, 200}, {53, 53, 53, 200}},
        PointCase{"GreyOfGreen", grey, {0, 255, 0, 9}, {181, 181, 181, 9}},
        PointCase{"GreyOfMixed", grey, {10, 20, 30, 255}, {18, 18, 18, 255}},
        PointCase{"SepiaOfMidGrey", sepia, {128, 128, 128, 255}, {168, 148, 128, 255}},
        PointCase{"SepiaCapsAt255", sepia, {250, 250, 250, 40}, {255, 255, 250, 40}},
        PointCase{"SepiaDivides", sepia, {1, 2, 4, 255}, {42, 22, 2, 255}},
        PointCase{"ColorizeWhiteUnsaturated", colorize(0, 0, 1), {255, 255, 255, 255}, {255, 255, 255, 255}},
        PointCase{"ColorizeBlackUnsaturated", colorize(200, 0, 1), {0, 0, 0, 7}, {0, 0, 0, 7}},
        PointCase{"ColorizeWhiteRed", colorize(0, 99, 1), {255, 255, 255, 255}, {255, 0, 0, 255}},
        PointCase{"ColorizeWhiteGreen", colorize(120, 99, 1), {255, 255, 255, 255}, {0, 255, 0, 255}},
        PointCase{"ColorizeHueAboveRange", colorize(480, 99, 1), {255, 255, 255, 255}, {0, 255, 0, 255}},
        PointCase{"ColorizeHueBelowZero", colorize(-240, 99, 1), {255, 255, 255, 255}, {0, 255, 0, 255}},
        // L = 12800 >> 8 = 50; p = 50 - 2500 div 99 = 25; t = 50 - 150000 div 5940 = 25.
        PointCase{"ColorizeGreyHalfSaturated", colorize(0, 50, 1), {128, 128, 128, 255}, {129, 64, 64, 255}},
        PointCase{"ColorizeValueClamped", colorize(0, 0, 2), {128, 128, 128, 255}, {255, 255, 255, 255}},
        PointCase{"ColorizeSaturationClamped", colorize(0, 500, 1), {255, 255, 255, 255}, {255, 0, 0, 255}},
        PointCase{"AdjustNothing", adjust(0, 0, 0), {10, 100, 200, 3}, {10, 100, 200, 3}},
        // Bf = 512: e = 2j - 1.
        PointCase{"AdjustBrighter", adjust(100, 0, 0), {10, 100, 200, 255}, {19, 199, 255, 255}},
        // Bf = 0: every e is 256 div 256 = 1.
        PointCase{"AdjustDarkest", adjust(-100, 0, 0), {10, 100, 200, 255}, {1, 1, 1, 255}},
        // C = 99: k = 1 / sin(pi / 200) = 63.66 around 170.
        PointCase{"AdjustContrastUp", adjust(0, 100, 0), {169, 171, 170, 255}, {106, 234, 170, 255}},
        // C = -100: k = cos(1.5708), almost 0: everything goes to the pivot.
        PointCase{"AdjustContrastDown", adjust(0, -100, 0), {0, 255, 90, 255}, {170, 170, 170, 255}},
        // Sf = 512: Ws[v] = 2v + 2; a = 50, value = 2c - 50.
        PointCase{"AdjustSaturation", adjust(0, 0, 100), {100, 50, 0, 255}, {150, 50, 0, 255}},
        // Two levels: below 128 is 0, from 128 on 255.
        PointCase{"PosterizeTwoLevels", posterize(2), {127, 128, 255, 77}, {0, 255, 255, 77}},
        // Four levels are 0, 85, 170 and 255; 42 and 43 lie either side of the middle of 0 and 85.
        PointCase{"PosterizeFourLevels", posterize(4), {42, 43, 200, 255}, {0, 85, 170, 255}},
        PointCase{"PosterizeAllLevelsKeep", posterize(255), {1, 128, 254, 255}, {1, 128, 254, 255}},
        // Outside 2 to 255 the nearest end counts.
        PointCase{"PosterizeBelowTwo", posterize(-5), {100, 200, 0, 255}, {0, 255, 0, 255}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PointSteps, NeutralSettingsLeaveEveryValue)
{
    // The 256 columns take red, green and alpha through every byte value. Blue does so as well,
    // because multiplying by the odd number 7 modulo 256 repeats no value, and the row offset
    // varies the mixtures.
    Raster all(256, 3, true);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 3; ++y) {
            uint8_t *p = all.at(x, y);
            p[0] = uint8_t(x);
            p[1] = uint8_t(255 - x);
            p[2] = uint8_t((x * 7 + y * 50) % 256);
            p[3] = uint8_t(x ^ 0x5a);
        }
    Raster r = all;
    adjustmentStep(r, 0, 0, 0);
    EXPECT_EQ(r, all);
    // Works on the result of the adjustment above, so a change made there would make this
    // comparison fail too.
    contrastStep(r, 0);
    EXPECT_EQ(r, all);
}

TEST(PointSteps, ContrastWorksAroundEachChannelMean)
{
    // Red mean 150, green mean 20.
    const Raster before = rasterOf(2, 1, {{100, 10, 0, 255}, {200, 30, 0, 255}});
    // For k = 1.1 red 100 lies 50 below its mean and moves to 150 - 55 = 95, while green 10 moves
    // to 20 - 11 = 9. A mean shared by all channels, about 57, would push red 100 up instead. Two
    // pixels are needed, as a single one is its own mean and would not move.
    struct Case {
        int contrast2;
        Pixel left, right;
    };
    for (const Case &c : {Case{10, {95, 9, 0, 255}, {205, 31, 0, 255}},        // k = 1.1
                          Case{-10, {105, 11, 0, 255}, {195, 29, 0, 255}}}) {  // k = 0.9
        Raster r = before;
        contrastStep(r, c.contrast2);
        EXPECT_EQ(pixelAt(r, 0, 0), c.left) << c.contrast2;
        EXPECT_EQ(pixelAt(r, 1, 0), c.right) << c.contrast2;
    }
}
}  // namespace
