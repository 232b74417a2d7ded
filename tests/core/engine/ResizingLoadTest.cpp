#include "engine/ResizingLoad.h"

#include "TestPrinters.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/steps/Resize.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>

namespace {
ResizeSettings resizeTo(int type, int a, int b = 0, int filter = 7)
{
    ResizeSettings r;
    r.resizeType = type;
    r.percent = a;
    r.widthPixels = a;
    r.heightPixels = b;
    r.filter = filter;
    return r;
}

// Loading then resizing, the way the pipeline does without the shortcut.
Raster loadThenResize(const QString &path, const ResizeSettings &settings)
{
    LoadedImage loaded = loadImage(path);
    resizeStep(loaded.raster, settings, QSize(loaded.params.width, loaded.params.height));
    return loaded.raster;
}

// A photo-like JPEG: smooth gradients with fine detail.
QString writePhoto(const QString &folder, int w, int h)
{
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = r.at(x, y);
            p[0] = uint8_t(127 + 100 * std::sin(x * 0.05) * std::cos(y * 0.03));
            p[1] = uint8_t(x * 255 / w);
            p[2] = uint8_t((x * y / 7) % 256 / 4 + y * 180 / h);
        }
    const QString path = folder + "/photo.jpg";
    ImageParams params;
    params.encoder.jpegQuality = 95;
    saveImage(path, r, params);
    return path;
}
}  // namespace

TEST(ReducedDecodeEighths, KeepsAtLeastATwofoldReductionForTheResampler)
{
    const struct {
        QSize target;
        int eighths;
    } cases[] = {
        {{2000, 1500}, 8},  // half: the resampler needs the full size
        {{1280, 960}, 8},   // 1/2 would leave it only 1.56x
        {{1000, 750}, 4},  {{800, 600}, 4}, {{500, 375}, 2},
        {{250, 188}, 2},   {{250, 187}, 1}, {{1000, 2000}, 8},  // only one side halved
    };
    for (const auto &c : cases)
        EXPECT_EQ(reducedDecodeEighths(QSize(4000, 3000), c.target), c.eighths) << c.target.width();
}

// At full scale the rows streamed into the resampler are the rows a full
// decode holds, so the result is the same image, colour, grey or CMYK, also
// with the resampler on a thread of its own.
TEST(LoadResizedJpeg, AtFullScaleEqualsLoadingThenResizing)
{
    const QString data = QStringLiteral(ZEPHRANE_TESTDATA "/jpeg/");
    const struct {
        const char *file;
        ResizeSettings settings;
    } cases[] = {
        {"testorig.jpg", resizeTo(1, 50)},
        {"hopper_gray.jpg", resizeTo(2, 50, 70)},
        {"pil_sample_cmyk.jpg", resizeTo(1, 30, 0, 11)},
        {"rgb.jpg", resizeTo(1, 180)},  // enlarging streams as well
    };
    for (const auto &c : cases) {
        const Raster expected = loadThenResize(data + c.file, c.settings);
        for (const bool aside : {false, true}) {
            const auto streamed = loadResizedJpeg(data + c.file, c.settings, false, false, aside);
            ASSERT_TRUE(streamed.has_value()) << c.file;
            EXPECT_EQ(streamed->raster.width, expected.width) << c.file;
            EXPECT_EQ(streamed->raster.height, expected.height) << c.file;
            EXPECT_TRUE(streamed->raster.pixels == expected.pixels) << c.file << " aside " << aside;
            EXPECT_EQ(streamed->params.width, loadImage(data + c.file).params.width) << c.file;
        }
    }
}

TEST(LoadResizedJpeg, ReducedScaleStaysWithinHalfALevelOnAverage)
{
    QTemporaryDir dir;
    const QString photo = writePhoto(dir.path(), 800, 600);
    const ResizeSettings quarter = resizeTo(1, 25);
    const auto reduced = loadResizedJpeg(photo, quarter, true);
    const auto full = loadResizedJpeg(photo, quarter, false);
    ASSERT_TRUE(reduced && full);
    ASSERT_EQ(reduced->raster.width, 200);
    ASSERT_EQ(reduced->raster.pixels.size(), full->raster.pixels.size());
    double sum = 0;
    for (size_t i = 0; i < full->raster.pixels.size(); ++i)
        if (i % 4 != 3)
            sum += std::abs(int(full->raster.pixels[i]) - int(reduced->raster.pixels[i]));
    EXPECT_LT(sum / (200 * 150 * 3), 0.5);
}

TEST(LoadResizedJpeg, DeclinesWhatItCannotStream)
{
    QTemporaryDir dir;
    const QString photo = writePhoto(dir.path(), 64, 48);
    const QString png = dir.path() + "/photo.png";
    saveImage(png, loadImage(photo).raster, ImageParams{});
    EXPECT_FALSE(loadResizedJpeg(png, resizeTo(1, 50)));                              // not a JPEG
    EXPECT_FALSE(loadResizedJpeg(photo, resizeTo(1, 50, 0, 9)));                      // nearest picks pixels
    EXPECT_FALSE(loadResizedJpeg(photo, resizeTo(1, 100)));                           // nothing to resize
    EXPECT_FALSE(loadResizedJpeg(photo, resizeTo(0, 50)));                            // unknown resize type
    EXPECT_THROW(loadResizedJpeg(photo, resizeTo(2, 70000, 70000)), std::exception);  // too large
    EXPECT_THROW(
        loadResizedJpeg(QStringLiteral(ZEPHRANE_TESTDATA "/broken/issue_1881_poc.jpg"), resizeTo(1, 50)),
        ImageError);
}

// A source that breaks midway stops the resampler's thread and gives the
// decoder's error, as without the thread.
TEST(LoadResizedJpeg, BrokenSourceEndsTheResamplerThread)
{
    QTemporaryDir dir;
    const QString photo = writePhoto(dir.path(), 640, 480);
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    QString errors[2];
    for (const bool aside : {false, true}) {
        try {
            loadResizedJpeg(photo, resizeTo(1, 50), false, false, aside);
        } catch (const ImageError &e) {
            errors[aside] = QString::fromUtf8(e.what());
        }
    }
    EXPECT_FALSE(errors[0].isEmpty());
    EXPECT_EQ(errors[1], errors[0]);
}
