/*
 * Checks where a watermark lands, how large its text is and what drawing it does to the image. The
 * placement arithmetic and the text measurement are tested on their own first; the other tests
 * call applyWatermark on a WorkingView and look at single pixels or at the box around the drawn
 * text. Pictures come from an injected loader, so no image file is decoded, but the path in the
 * settings must exist for the loader to be called. A picture flattens the image onto the
 * background colour and may enlarge it, while text alone keeps the transparency.
 */
#include "engine/Watermark.h"

#include "RasterFixtures.h"
#include "engine/ImageError.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace {
TEST(WatermarkPlacement, NinePositionsWithMargins)
{
    struct Case {
        int position;
        QSize ref, size;
        int mx, my;
        // Makes the coordinates themselves wrap as signed 16-bit numbers. The margins wrap either
        // way: 70000 - 65536 = 4464 with the flag off.
        bool sixteenBit;
        // Empty for a position outside 0 to 8.
        std::optional<QPoint> at;
    };
    const QSize ref(100, 50), thing(10, 6);
    // Positions count row by row from the top left. The far edge gives ref - size - margin, 800 -
    // 100 - 16 = 684. The centre halves both lengths separately before subtracting, 800 / 2 - 101
    // / 2 = 400 - 50 = 350, where (800 - 101) / 2 would give 349. In the wrapping case 40000
    // becomes -25536, and less 10 that is -25546.
    const std::vector<Case> cases = {
        {8, {800, 600}, {100, 40}, 16, 16, false, QPoint(684, 544)},
        {4, {800, 600}, {101, 41}, 0, 0, false, QPoint(350, 280)},
        {0, ref, thing, 3, 2, true, QPoint(3, 2)},
        {1, ref, thing, 3, 2, true, QPoint(42, 2)},  // the margin moves it left of centre
        {2, ref, thing, 3, 2, true, QPoint(87, 2)},
        {3, ref, thing, 3, 2, true, QPoint(3, 20)},
        {4, ref, thing, 3, 2, true, QPoint(42, 20)},
        {5, ref, thing, 3, 2, true, QPoint(87, 20)},
        {6, ref, thing, 3, 2, true, QPoint(3, 42)},
        {7, ref, thing, 3, 2, true, QPoint(42, 42)},
        {8, ref, thing, 3, 2, true, QPoint(87, 42)},
        {9, ref, thing, 3, 2, true, std::nullopt},
        {-1, ref, thing, 3, 2, false, std::nullopt},
        {1, {800, 600}, {-7, 9}, 0, 0, true, QPoint(400 - (-3), 0)},  // halves truncate toward zero
        {0, ref, thing, 70000, -70000, false, QPoint(4464, -4464)},   // margins are 16-bit
        {2, {40000, 10}, {10, 10}, 0, 0, false, QPoint(39990, 0)},
        {2, {40000, 10}, {10, 10}, 0, 0, true, QPoint(-25546, 0)},  // 16-bit arithmetic wraps
    };
    for (const Case &c : cases)
        EXPECT_EQ(watermarkPlacement(c.position, c.ref, c.size, c.mx, c.my, c.sixteenBit), c.at)
            << "position " << c.position << " margins " << c.mx;
}

// GoogleTest builds a new fixture for each test, so the load count starts at 0 and a changed font
// does not reach the next test.
class WatermarkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        picturePath = dir.filePath("mark.png");
        QFile f(picturePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the loader is injected; the file only has to exist");
    }

    // Returns a loader that counts its calls and hands out a copy of the picture. It holds a
    // pointer to the fixture and so must not outlive the test.
    PictureLoader loaderOf(Raster picture)
    {
        return [this, picture](const QString &path) {
            ++loads;
            EXPECT_EQ(path, picturePath);
            return picture;
        };
    }

    QTemporaryDir dir;
    QString picturePath;
    int loads = 0;
    WatermarkFont font;
    // The background colour passed to applyWatermark; it shows wherever flattening finds nothing
    // opaque.
    const QColor face{212, 208, 200};
};

TEST_F(WatermarkTest, PictureIsPlacedAndFlattened)
{
    WorkingView view;
    view.image() = solidRaster(800, 600, {0, 0, 255, 255});
    WatermarkSettings s;
    s.imagePath = picturePath;
    s.imagePosition = 8;
    s.imageX = s.imageY = 16;
    applyWatermark(view, s, font, {}, face, loaderOf(solidRaster(100, 40, {255, 0, 0, 255})));
    EXPECT_EQ(loads, 1);
    // The mark is merged back, so callers still find a single layer.
    EXPECT_EQ(view.layerCount(), 1);
    const Raster &r = view.image();
    ASSERT_EQ(QSize(r.width, r.height), QSize(800, 600));
    EXPECT_FALSE(r.hasAlpha);
    // The picture covers x 684 to 783 and y 544 to 583. These are its first and last pixels, and
    // the two after them lie just outside.
    EXPECT_EQ(pixelAt(r, 684, 544), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(r, 783, 583), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(r, 683, 544), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(r, 784, 584), (Pixel{0, 0, 255, 255}));
}

TEST_F(WatermarkTest, LargePictureGrowsTheOutputEvenWhenInvisible)
{
    struct Case {
        // From 0, invisible, to 255, opaque. In the sums below 32640 is 128 * 255 and 32385 is 127
        // * 255, both out of 255 * 255, and the quotient is rounded: 233.58 gives 234.
        int opacity;
        Pixel insidePicture;
    };
    // Opacity 128 over the background (212, 208, 200): red (255 * 32640 +
    // 212 * 32385) / 65025 = 234, green 208 * 32385 / 65025 = 104, blue 100.
    for (const Case &c :
         {Case{255, {255, 0, 0, 255}}, Case{128, {234, 104, 100, 255}}, Case{0, {212, 208, 200, 255}}}) {
        WorkingView view;
        view.image() = solidRaster(20, 10, {255, 255, 255, 255});
        WatermarkSettings s;
        s.imagePath = picturePath;
        s.imagePosition = 0;
        s.imageX = s.imageY = 16;
        s.imageOpacity = c.opacity;
        applyWatermark(view, s, font, {}, face, loaderOf(solidRaster(30, 30, {255, 0, 0, 255})));
        const Raster &r = view.image();
        // A margin of 16 plus the 30 pixels of the picture make 46, beyond the 20x10 image. The
        // size does not depend on the opacity.
        ASSERT_EQ(QSize(r.width, r.height), QSize(46, 46)) << c.opacity;
        EXPECT_EQ(pixelAt(r, 45, 0), (Pixel{212, 208, 200, 255})) << "uncovered: the background";
        EXPECT_EQ(pixelAt(r, 0, 15), (Pixel{212, 208, 200, 255}));
        EXPECT_EQ(pixelAt(r, 5, 5), (Pixel{255, 255, 255, 255}));
        // This point is inside the picture but outside the original image, so the picture blends
        // with the background and not with white.
        EXPECT_EQ(pixelAt(r, 30, 30), c.insidePicture) << c.opacity;
    }
}

TEST_F(WatermarkTest, MissingPictureIsSkippedAndLoaderErrorsPropagate)
{
    WorkingView view;
    view.image() = solidRaster(10, 10, {1, 2, 3, 0}, true);
    WatermarkSettings s;
    s.imagePath = dir.filePath("nothing-here.png");
    applyWatermark(view, s, font, {}, face, loaderOf({}));
    // The missing path is noticed before the loader is called, so the empty raster is never asked
    // for.
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(view.image().hasAlpha) << "no flattening without a picture";

    s.imagePath = picturePath;
    const PictureLoader failing = [](const QString &) -> Raster {
        throw ImageError(QStringLiteral("bad picture"));
    };
    EXPECT_THROW(applyWatermark(view, s, font, {}, face, failing), ImageError);
}

TEST_F(WatermarkTest, MeasuresTheUnrotatedBlock)
{
    const QFontMetrics metrics(font.font);
    // The width is that of the longest line and the height three lines, so "\r\n" must count as
    // one break.
    EXPECT_EQ(measureWatermarkText(QStringLiteral("A\nBBBB\r\nC"), font.font),
              QSize(metrics.horizontalAdvance(QStringLiteral("BBBB")), 3 * metrics.height()));
    // An ampersand is measured as an ordinary character, not taken as a shortcut marker.
    EXPECT_EQ(measureWatermarkText(QStringLiteral("&x"), font.font).width(),
              metrics.horizontalAdvance(QStringLiteral("&x")));
}

// The bounding box of pixels that differ from black.
QRect inkBox(const Raster &r)
{
    // Starts as a null rectangle, which uniting replaces with the first pixel found. An all-black
    // raster therefore gives an empty box, and alpha is not looked at.
    QRect box;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.at(x, y)[0] || r.at(x, y)[1] || r.at(x, y)[2])
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(WatermarkTest, TextIsPlacedAndTurnedCounterClockwise)
{
    const QString text = QStringLiteral("Hello\nWorld");
    const QSize block = measureWatermarkText(text, font.font);
    struct Case {
        int position, mx, my, rotate;
        QRect allowed;  // where ink may appear (one pixel of antialiasing around)
    };
    const QSize image(200, 120);
    // Worked out here independently of watermarkPlacement: the image size less the block and its
    // margin.
    const QPoint bottomRight(200 - (block.width() + 7), 120 - (block.height() + 5));
    const std::vector<Case> cases = {
        {0, 10, 20, 0, QRect(10, 20, block.width(), block.height())},
        {8, 7, 5, 0, QRect(bottomRight, block)},
        // A quarter turn counter-clockwise about the top left corner: the block
        // now rises from (30, 110) upwards.
        {0, 30, 110, 90, QRect(30, 110 - block.width(), block.height(), block.width())},
    };
    for (const Case &c : cases) {
        WorkingView view;
        view.image() = solidRaster(image.width(), image.height(), {0, 0, 0, 255});
        WatermarkSettings s;
        s.text = text;
        s.textPosition = c.position;
        s.textX = c.mx;
        s.textY = c.my;
        s.textRotation = c.rotate;
        // No loader is passed, as the settings name no picture.
        applyWatermark(view, s, font, {}, face);
        const QRect ink = inkBox(view.image());
        ASSERT_FALSE(ink.isEmpty()) << c.position;
        EXPECT_TRUE(c.allowed.adjusted(-1, -1, 1, 1).contains(ink))
            << "position " << c.position << " rotate " << c.rotate << ": ink " << ink.x() << "," << ink.y()
            << " " << ink.width() << "x" << ink.height();
        // Lying inside the allowed area would also hold for a stray speck, so the ink's box must
        // cover more than a third of it.
        EXPECT_GT(ink.width() * ink.height(), c.allowed.width() * c.allowed.height() / 3);
    }
}

TEST_F(WatermarkTest, FileNameReplacesTheText)
{
    const auto render = [&](const QString &text, bool asFilename) {
        WorkingView view;
        view.image() = solidRaster(160, 40, {0, 0, 0, 255});
        WatermarkSettings s;
        s.text = text;
        s.textIsFileName = asFilename;
        s.textPosition = 0;
        applyWatermark(view, s, font, QStringLiteral("Image_01.png"), face);
        return view.image();
    };
    EXPECT_EQ(render(QStringLiteral("Other"), true), render(QStringLiteral("Image_01.png"), false));
    // With textIsFileName set, even an empty text draws the name.
    EXPECT_EQ(render(QString(), true), render(QStringLiteral("Image_01.png"), false));
    EXPECT_NE(render(QStringLiteral("Other"), false), render(QStringLiteral("Image_01.png"), false));
}

TEST_F(WatermarkTest, TextOnlyKeepsTransparency)
{
    WorkingView view;
    view.image() = solidRaster(80, 40, {0, 0, 0, 255}, true);
    // Two opposite corners are made transparent, away from the centred text, to show that drawing
    // leaves their alpha alone.
    view.image().at(0, 0)[3] = 0;
    view.image().at(79, 39)[3] = 0;
    WatermarkSettings s;
    s.text = QStringLiteral("X");
    s.textPosition = 4;
    applyWatermark(view, s, font, {}, face);
    EXPECT_EQ(view.layerCount(), 1);
    EXPECT_TRUE(view.image().hasAlpha);
    EXPECT_EQ(view.image().at(0, 0)[3], 0);
    EXPECT_EQ(view.image().at(79, 39)[3], 0);
    EXPECT_FALSE(inkBox(view.image()).isEmpty());
}

TEST_F(WatermarkTest, TextWithPictureLiesOnTheImageAboveThePicture)
{
    WorkingView view;
    view.image() = solidRaster(200, 100, {0, 0, 0, 255});
    WatermarkSettings s;
    s.imagePath = picturePath;
    s.imagePosition = 8;  // picture at (170, 70)..(199, 99)
    // Has to come out wider than the 30 pixel picture, or no text would reach the image beside it.
    s.text = QStringLiteral("WWWWWW");
    s.textPosition = 8;
    font.color = QColor(0, 255, 0);
    applyWatermark(view, s, font, {}, face, loaderOf(solidRaster(30, 30, {255, 0, 0, 255})));
    const Raster &r = view.image();
    ASSERT_EQ(QSize(r.width, r.height), QSize(200, 100));
    // Image and picture both have a green value of 0, so anything above 128 is text. Were the text
    // below the opaque picture, the first count would stay 0.
    int greenOnPicture = 0, greenBeside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (r.at(x, y)[1] > 128)
                (x >= 170 && y >= 70 ? greenOnPicture : greenBeside) += 1;
    EXPECT_GT(greenOnPicture, 0) << "the text is drawn above the picture";
    EXPECT_GT(greenBeside, 0) << "and reaches the image beyond it";
}

TEST_F(WatermarkTest, DrawsOnAWorkerThread)
{
    const auto render = [this] {
        WorkingView view;
        view.image() = solidRaster(120, 40, {0, 0, 0, 255});
        WatermarkSettings s;
        s.text = QStringLiteral("Thread");
        s.textPosition = 0;
        applyWatermark(view, s, font, {}, face);
        return view.image();
    };
    const Raster here = render();
    // Waiting for the result keeps the captured fixture alive for the worker, and the first render
    // has already finished, so the two never overlap.
    const Raster there = QtConcurrent::run(render).result();
    EXPECT_EQ(there, here);
}
}  // namespace
