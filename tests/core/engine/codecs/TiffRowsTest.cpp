// TIFF read a band of strips or tiles at a time must give the rows loading
// the whole picture gives, and the row encoder must keep its grey promise.
#include "EngineTestSupport.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/TiffRowReader.h"
#include "engine/codecs/TiffRowWriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gathers the streamed rows into a full raster so that they can be compared with loadImage. start
// must come before the first row, because it allocates the raster that row writes into.
class CollectRows : public TiffRowTarget {
public:
    void start(int width, int height, bool hasAlpha, PixelLayout layout) override
    {
        raster = Raster(width, height, hasAlpha);
        raster.layout = layout;
        y = 0;
    }
    void row(const uint8_t *rgba) override
    {
        // In a void method a failed assertion returns from this method only. A surplus row is
        // therefore reported and dropped instead of being written past the end, while the decoder
        // carries on.
        ASSERT_LT(y, raster.height);
        std::copy(rgba, rgba + raster.stride(), raster.row(y++));
    }
    Raster raster;
    int y = 0;
};

QString sample(const char *name)
{
    // Uses the built-in path alone, without the environment override. An empty name gives the
    // folder itself.
    return QStringLiteral(ZEPHRANE_TESTDATA "/tiff/") + QLatin1String(name);
}

// The rows against the whole picture; what the failure says, if any.
void expectSameAsLoading(const QString &path, const QByteArray &file)
{
    // Each decoder has its own try block, so that an error in the first does not keep the second
    // from running and both messages can be compared.
    CollectRows rows;
    QString rowError, loadError;
    try {
        decodeTiffRows(path, file, rows);
    } catch (const ImageError &e) {
        rowError = e.message();
    }
    LoadedImage whole;
    try {
        whole = loadImage(path);
    } catch (const ImageError &e) {
        loadError = e.message();
    }
    // Two empty messages mean that both succeeded. If only one side fails, or the texts differ,
    // this check reports it.
    EXPECT_EQ(rowError, loadError);
    if (!loadError.isEmpty())
        return;
    // start allocates the full height at once, so only the count of rows shows that each one was
    // delivered.
    EXPECT_EQ(rows.y, whole.raster.height);
    EXPECT_EQ(rows.raster.width, whole.raster.width);
    EXPECT_EQ(rows.raster.hasAlpha, whole.raster.hasAlpha);
    EXPECT_EQ(rows.raster.layout, whole.raster.layout);
    EXPECT_TRUE(rows.raster.pixels == whole.raster.pixels) << "pixels differ";
}

TEST(TiffRows, EverySampleThatStreamsGivesTheWholeDecodersRows)
{
    // Layouts read by rows (strips and tiles, JPEG with YCbCr subsampling,
    // palettes, 1 and 16 bits, alpha, BigTIFF) and those that stay whole.
    const std::map<QString, bool> expected = {
        {"hopper_lzw.tif", true},
        {"hopper_jpg.tif", true},
        {"hopper_bigtiff.tif", true},
        {"quad-tile.jpg.tiff", true},
        {"tiff_tiled_ycbcr_jpeg_2x2_sampling.tif", true},
        {"palette-1c-4b.tiff", true},
        {"miniswhite-1c-1b.tiff", true},
        {"rgb-3c-16b.tiff", true},
        {"tiff_16bit_RGBa.tiff", true},
        {"g4_orientation_6.tif", false},
        {"tiff_strip_planar_lzw.tiff", false},
        {"minisblack-2c-8b-alpha.tiff", false},
        {"lab.tif", false},
        {"12bit.cropped.tif", false},
    };
    for (const QString &name : QDir(sample("")).entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const QString path = sample(name.toLatin1().constData());
        const QByteArray file = readWholeFile(path);
        std::optional<TiffRowPlan> plan;
        // A probe that throws leaves plan empty, the same as a file that cannot be read by rows.
        try {
            plan = probeTiffRows(path, file);
        } catch (const ImageError &) {
        }
        // Samples missing from the map may go either way, but if they do stream, their rows are
        // compared below all the same.
        if (const auto it = expected.find(name); it != expected.end()) {
            EXPECT_EQ(plan.has_value(), it->second);
        }
        if (!plan)
            continue;
        EXPECT_GT(plan->bufferBytes, 0);
        expectSameAsLoading(path, file);
    }
}

TEST(TiffRows, ADamagedStripFailsAsLoadingFails)
{
    QTemporaryDir dir;
    for (const char *name : {"hopper_lzw.tif", "quad-tile.jpg.tiff"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = readWholeFile(sample(name));
        // The intact file must be readable by rows, or the comparison below would say nothing
        // about damaged strips.
        ASSERT_TRUE(probeTiffRows(sample(name), whole));
        // The pixel data cut short, the directory kept: damaged strips.
        QByteArray damaged = whole;
        // Overwrites from byte 200 up to two thirds of the file; the length and the rest stay. The
        // low byte of i * 37 is 232 at i = 200, and it changes at every step.
        for (int i = 200; i < whole.size() * 2 / 3; ++i)
            damaged[i] = char(i * 37);
        const QString path = dir.filePath(QLatin1String(name));
        writeBytes(path, damaged);
        expectSameAsLoading(path, damaged);
    }
}

TEST(TiffRows, AGreyPromiseBrokenByAColouredRowIsReported)
{
    ImageParams params;
    TiffRowEncoder encoder(2, 2, PixelLayout::Grey, false, true, true, params);
    const uint8_t grey[] = {9, 9, 9, 255, 40, 40, 40, 255};
    // The second pixel is 40, 41, 40: one step in green is enough to break the promise.
    const uint8_t colour[] = {9, 9, 9, 255, 40, 41, 40, 255};
    EXPECT_TRUE(encoder.writeRow(grey));
    EXPECT_FALSE(encoder.writeRow(colour));
    EXPECT_TRUE(tiffGreyDependsOnPixels(PixelLayout::Grey, false, params.encoder));
    EXPECT_FALSE(tiffGreyDependsOnPixels(PixelLayout::Rgb, false, params.encoder));
    EXPECT_FALSE(tiffGreyDependsOnPixels(PixelLayout::Grey, true, params.encoder));
}

}  // namespace
