/*
 * Runs the flip, rotate, crop and 3x3 filter steps on tiny rasters and compares the result with
 * values worked out by hand. The indexed fixture numbers its pixels row by row in red, so a list
 * of reds shows where each pixel went. The steps change the raster they are given, so each case
 * starts from a fresh one. Size, alpha values and the alpha flag are checked beside the reds where
 * a step could disturb them.
 */
#include "RasterFixtures.h"
#include "engine/ImageError.h"
#include "engine/steps/Crop.h"
#include "engine/steps/Filter3x3.h"
#include "engine/steps/Flip.h"
#include "engine/steps/Rotate.h"

#include <gtest/gtest.h>

namespace {
TEST(Flip, ReversesRowsOrColumns)
{
    Raster v = indexedRaster(3, 2);
    flipVerticalStep(v);
    EXPECT_EQ(redChannel(v), (std::vector<int>{3, 4, 5, 0, 1, 2}));
    Raster h = indexedRaster(3, 2);
    flipHorizontalStep(h);
    EXPECT_EQ(redChannel(h), (std::vector<int>{2, 1, 0, 5, 4, 3}));
    EXPECT_EQ(pixelAt(h, 0, 0), pixelAt(indexedRaster(3, 2), 2, 0));  // whole pixels move
}

TEST(Rotate, TurnsClockwiseByQuarters)
{
    // 0 1 2
    // 3 4 5
    struct Case {
        // Code n turns by n + 1 quarters: 0 puts the left column, read upwards (3, 0), in the top
        // row; 1 is a half turn; 2 puts the right column, read downwards (2, 5), on top. Code 3
        // comes full circle and -1 is out of range, so both keep the 3 x 2 picture.
        int rotate;
        int w, h;
        std::vector<int> red;
    };
    for (const Case &c : {Case{0, 2, 3, {3, 0, 4, 1, 5, 2}}, Case{1, 3, 2, {5, 4, 3, 2, 1, 0}},
                          Case{2, 2, 3, {2, 5, 1, 4, 0, 3}}, Case{3, 3, 2, {0, 1, 2, 3, 4, 5}},
                          Case{-1, 3, 2, {0, 1, 2, 3, 4, 5}}}) {
        Raster r = indexedRaster(3, 2);
        // The fixture starts without the flag, so it is raised here to show that a turn carries it
        // over.
        r.hasAlpha = true;
        rotateStep(r, c.rotate);
        EXPECT_EQ(r.width, c.w) << c.rotate;
        EXPECT_EQ(r.height, c.h) << c.rotate;
        EXPECT_EQ(redChannel(r), c.red) << c.rotate;
        EXPECT_TRUE(r.hasAlpha);
    }
}

TEST(Rotate, LeftColumnBecomesTopRowOnALargeImage)
{
    Raster r(800, 600, false);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // Row numbers pass 255, so they are split over green and blue; otherwise rows 0 and
            // 256 would look alike. Red holds just the low byte of the column, which is enough for
            // the two target rows read below.
            r.at(x, y)[0] = uint8_t(x);
            r.at(x, y)[1] = uint8_t(y);
            r.at(x, y)[2] = uint8_t(y >> 8);
        }
    rotateStep(r, 0);
    ASSERT_EQ(r.width, 600);
    ASSERT_EQ(r.height, 800);
    for (int x = 0; x < 600; ++x) {
        const int sourceY = 599 - x;  // read bottom to top
        ASSERT_EQ(pixelAt(r, x, 0), (Pixel{0, sourceY & 255, sourceY >> 8, 255})) << x;
    }
    // Target (x, y) comes from source (y, 599 - x), so the bottom left pixel is source (799, 599):
    // red 31, green 87, blue 2.
    EXPECT_EQ(pixelAt(r, 0, 799), (Pixel{799 & 255, 599 & 255, 599 >> 8, 255}));
}

TEST(Crop, CutsInclusiveRectangles)
{
    struct Case {
        // Both corners belong to the cut, so the width is x2 - x1 + 1. For 1,1 to 3,2 that gives 3
        // x 2, starting at red 1 * 5 + 1 = 6.
        int x1, y1, x2, y2;
        int w, h;
        std::vector<int> red;
        std::vector<int> alpha;
    };
    // Fixture 5 x 3, red = index:  0 1 2 3 4 / 5 6 7 8 9 / 10 11 12 13 14
    const std::vector<int> all = redChannel(indexedRaster(5, 3));
    const std::vector<Case> cases = {
        {10, 10, 9, 20, 5, 3, all, std::vector<int>(15, 255)},  // x2 < x1: nothing
        {2, 2, 3, 1, 5, 3, all, std::vector<int>(15, 255)},     // y2 < y1: nothing
        {0, 0, 4, 2, 5, 3, all, std::vector<int>(15, 255)},     // the whole image: nothing
        {0, 0, 0, 0, 1, 1, {0}, {255}},                         // the stored default
        {1, 1, 3, 2, 3, 2, {6, 7, 8, 11, 12, 13}, std::vector<int>(6, 255)},
        // Beyond the image: transparent black.
        {3, 1, 6, 2, 4, 2, {8, 9, 0, 0, 13, 14, 0, 0}, {255, 255, 0, 0, 255, 255, 0, 0}},
        {-1, 0, 0, 0, 2, 1, {0, 0}, {0, 255}},
    };
    for (const Case &c : cases) {
        Raster r = indexedRaster(5, 3);
        cropStep(r, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(r.width, c.w) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
        EXPECT_EQ(r.height, c.h);
        EXPECT_EQ(redChannel(r), c.red);
        EXPECT_EQ(alphaChannel(r), c.alpha);
        // The flag must rise exactly when the cut reached outside the picture and brought in
        // transparent pixels. In the case starting at x = -1 both reds are 0, so alpha alone tells
        // the added pixel from the real one.
        EXPECT_EQ(r.hasAlpha, c.alpha != std::vector<int>(c.alpha.size(), 255));
    }

    Raster big(640, 480, false);
    cropStep(big, 0, 0, 99, 49);
    EXPECT_EQ(big.width, 100);
    EXPECT_EQ(big.height, 50);

    // About 4 * 10^12 pixels are asked for. The step has to refuse before it changes the raster,
    // hence the width check after the throw.
    Raster huge(5, 3, false);
    EXPECT_THROW(cropStep(huge, 0, 0, 2000000, 2000000), ImageError);
    EXPECT_EQ(huge.width, 5);
}

TEST(Filter3x3, PresetsWithEdgeRepetitionAndDivisors)
{
    struct Case {
        int preset;
        Raster before;
        std::vector<int> red;
    };
    const Raster dot = rasterOf(3, 3,
                                {{0, 0, 0, 255},
                                 {0, 0, 0, 255},
                                 {0, 0, 0, 255},
                                 {0, 0, 0, 255},
                                 {90, 0, 0, 255},
                                 {0, 0, 0, 255},
                                 {0, 0, 0, 255},
                                 {0, 0, 0, 255},
                                 {0, 0, 0, 255}});
    // With two rows each pixel lies on a border, so the even results below hold only if neighbours
    // outside repeat the edge. Counting them as 0 would darken LowPass2 and leave a rim after
    // Edge.
    const Raster flat = solidRaster(3, 2, {100, 100, 100, 255});
    const Raster ramp = rasterOf(3, 1, {{0, 0, 0, 255}, {10, 0, 0, 255}, {20, 0, 0, 255}});
    const std::vector<Case> cases = {
        {0, dot, redChannel(dot)},                    // None
        {1, dot, std::vector<int>(9, 10)},            // Blur: every neighbourhood holds the dot once
        {2, flat, std::vector<int>(6, 0)},            // Edge
        {7, flat, std::vector<int>(6, 90)},           // LowPass1: 900 div 10
        {8, flat, std::vector<int>(6, 100)},          // LowPass2
        {5, flat, std::vector<int>(6, 100)},          // HighPass2
        {4, dot, {0, 90, 0, 90, 255, 90, 0, 90, 0}},  // |-90| of the neighbours, 450 clamped
        // Emboss as written: -3 left + centre + 3 right (a mirrored kernel gives 30, 50, 10).
        {3, ramp, {30, 70, 50}},
        {9, dot, redChannel(dot)},  // unknown preset: nothing
    };
    for (const Case &c : cases) {
        Raster r = c.before;
        // One odd alpha value shows two things: the filter does not write alpha, and it does not
        // weigh colours by it, since the expected reds take no account of the 17.
        r.at(0, 0)[3] = 17;
        filterStep(r, c.preset);
        EXPECT_EQ(redChannel(r), c.red) << "preset " << c.preset;
        EXPECT_EQ(r.at(0, 0)[3], 17) << "alpha is left alone";
    }
}
}  // namespace
