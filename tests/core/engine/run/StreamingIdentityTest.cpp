// A run that takes images row by row must write exactly the files a run over
// whole rasters writes. Every task list below goes through both ways and the
// output files are compared byte for byte.

#include "PhotoFixtures.h"
#include "RecordingHost.h"
#include "engine/run/ProcessingRun.h"
#include "engine/run/RunOutputPlan.h"
#include "engine/run/StandardPipeline.h"
#include "engine/stream/StreamedImage.h"
#include "engine/stream/StreamingSwitch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {
// A file that can't be opened gives an empty array, the same as an empty file, so callers that
// compare contents need another check that there was something to read.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where the sources and the watermark pictures lie while the suite runs.
QString sourceDir;

// Reads sourceDir when called. The cases below are built before the suite has a folder, so they
// call this inside their set functions, which run only once a job is made.
QString sourcePath(const char *name)
{
    return sourceDir + "/" + QString::fromLatin1(name);
}

// One task list with its settings and what is expected of it. The name also becomes part of the
// test's name, and set works on the settings after jobFor has put in its own values.
struct Case {
    const char *name;
    QStringList keywords;
    std::function<void(TaskSettings &)> set;
    bool streams;    // for the colour photo
    // jobFor lists 15 sources and cut.jpg never yields a file, which leaves 14. Cases whose
    // watermark picture can't be read expect 0, as every image fails.
    int files = 14;  // fewer where images fail
};

// GoogleTest finds this by its name and argument type and uses it to show the parameter; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// The sources are made once and shared by all cases. For each case runWith runs the same job
// twice, once with streaming switched off and once with it on, and keeps both logs, so the test
// can compare files and messages. The sources are chosen so that each format has images that
// differ in how they are stored.
class StreamingIdentity : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        sources = new QTemporaryDir;
        const QString src = sources->path() + "/";
        Metadata md;
        md.exif = makeExif({{"Exif.Image.Make", "Zephrane"},
                            {"Exif.Image.DateTime", "2024:05:06 07:08:09"},
                            {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 0/1"}});
        md.comment = QStringLiteral("a comment");
        writeJpeg(src + "photo.jpg", texturedRaster(203, 131), md);
        // Grey, and odd sizes that leave partial blocks at both edges.
        ImageParams grey;
        // This makes a file with grey components only, so the reader meets a JPEG that does not
        // have the three channels of photo.jpg.
        grey.encoder.jpegColorSpace = 1;
        saveImage(src + "grey.jpeg", texturedRaster(37, 70), grey);
        // Turned by its EXIF orientation: always the whole way.
        Metadata turned;
        turned.exif = makeExif({{"Exif.Image.Orientation", "6"}});
        writeJpeg(src + "turned.jpg", texturedRaster(40, 24), turned);
        // PNG sources: colour with a comment, and one with transparency.
        ImageParams png;
        png.metadata.comment = QStringLiteral("png comment");
        saveImage(src + "drawing.png", texturedRaster(61, 45), png);
        Raster alpha = texturedRaster(50, 33);
        alpha.hasAlpha = true;
        // Gives the diagonal its own alpha, from 0 in the top left corner in steps of 7 to 224 in
        // row 32, the last, so it fits a byte. The raster is used again for clear.tif further
        // down.
        for (int y = 0; y < alpha.height; ++y)
            alpha.at(y, y)[3] = uint8_t(y * 7);
        saveImage(src + "alpha.png", alpha, ImageParams());
        // Stored as CMYK, progressive, and an interlaced PNG (read whole).
        ImageParams cmyk;
        cmyk.encoder.jpegColorSpace = 3;
        saveImage(src + "cmyk.jpg", texturedRaster(45, 30), cmyk);
        ImageParams progressive;
        progressive.encoder.jpegProgressive = true;
        saveImage(src + "progressive.jpg", texturedRaster(70, 52), progressive);
        ImageParams interlaced;
        interlaced.encoder.pngInterlaced = true;
        saveImage(src + "interlaced.png", texturedRaster(30, 20), interlaced);
        // Cut off inside its scan: both ways give the same error, and no file.
        QFile cutPhoto(src + "cut.jpg");
        cutPhoto.open(QIODevice::WriteOnly);
        // photo.jpg must have been written by now. Three fifths of it keep the header and lose the
        // end of the scan, so the image opens and fails only while its rows are decoded.
        const QByteArray photo = readAll(src + "photo.jpg");
        cutPhoto.write(photo.left(photo.size() * 3 / 5));
        // Watermark pictures: one with graded transparency, wider than the
        // grey source, and an opaque JPEG; and a file that is no picture.
        Raster mark = texturedRaster(48, 21);
        mark.hasAlpha = true;
        // The alpha grows to the right and downwards and wraps past 255: the last pixel gets 47 *
        // 5 + 20 * 3 = 295, stored as 39. Both ways therefore blend with many different opacities,
        // including a sudden drop.
        for (int y = 0; y < mark.height; ++y)
            for (int x = 0; x < mark.width; ++x)
                mark.at(x, y)[3] = uint8_t(x * 5 + y * 3);
        saveImage(src + "mark.png", mark, ImageParams());
        writeJpeg(src + "mark.jpg", texturedRaster(19, 27), Metadata());
        QFile broken(src + "broken.png");
        if (broken.open(QIODevice::WriteOnly))
            broken.write("\x89PNG\r\n\x1a\n and then nothing a decoder could read");
        // A header that reads, pixel data that ends early.
        QFile whole(src + "mark.png"), cut(src + "truncated.png");
        // Half the file keeps the header, so planning sees a usable picture and the fault appears
        // only when its pixels are read. That is what sets PictureEndingEarlyFailsAlike apart from
        // the case with broken.png.
        if (whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly))
            cut.write(whole.readAll().left(int(whole.size() / 2)));
        // From here on sourcePath gives real paths, in time for the set functions that name a
        // watermark picture.
        sourceDir = sources->path();
        // TIFF sources: LZW colour with metadata and resolution, grey in
        // PackBits, transparent and uncompressed, JPEG inside, one-bit fax,
        // and a tiled sample.
        ImageParams tiff;
        tiff.metadata = md;
        tiff.dpiX = tiff.dpiY = 150;
        // These are the TIFF format's own compression values: 5 for LZW, 32773 for PackBits, 7 for
        // JPEG and 4 for fax group 4. The convert settings in kCases count differently, so numbers
        // can't be carried from one to the other: 7 there belongs to the PackBits case.
        tiff.encoder.tiffCompression = 5;
        saveImage(src + "scan.tif", texturedRaster(97, 75), tiff);
        ImageParams greyTiff;
        greyTiff.encoder.tiffCompression = 32773;
        Raster greyPixels = texturedRaster(41, 23);
        // Pixels are four bytes wide. The first channel is copied over the next two, so the
        // picture really is grey before its layout says so; the alpha byte stays as it was.
        for (size_t i = 0; i < greyPixels.pixels.size(); i += 4)
            greyPixels.pixels[i + 1] = greyPixels.pixels[i + 2] = greyPixels.pixels[i];
        greyPixels.layout = PixelLayout::Grey;
        saveImage(src + "greyscan.tiff", greyPixels, greyTiff);
        saveImage(src + "clear.tif", alpha, ImageParams());
        ImageParams jpegTiff;
        jpegTiff.encoder.tiffCompression = 7;
        saveImage(src + "jpeg.tif", texturedRaster(70, 150), jpegTiff);
        ImageParams fax;
        fax.encoder.tiffCompression = 4;
        Raster oneBit = texturedRaster(53, 31);
        oneBit.layout = PixelLayout::OneBit;
        saveImage(src + "fax.tif", oneBit, fax);
        // Copied in beside the others because jobFor gives every image the same folder.
        QFile::copy(QStringLiteral(ZEPHRANE_TESTDATA "/tiff/quad-tile.jpg.tiff"), src + "tiled.tiff");
    }
    static void TearDownTestSuite()
    {
        delete sources;
        sources = nullptr;
    }
    // The switch outlives a single test and runWith leaves it as it last set it. Putting it back
    // here, which happens even after a failed assertion, lets the next test start with streaming
    // on.
    void TearDown() override { setStreamingEnabled(true); }

    // Both runs of a case build their job here, so they differ in nothing but the output folder
    // and the streaming switch.
    RunJob jobFor(const Case &c, const QString &out) const
    {
        RunJob job;
        job.outputFolder = out;
        // The test picks images by their place in this list: 0 photo.jpg, 2 turned.jpg, 3
        // drawing.png, 7 interlaced.png, 8 scan.tif and 13 tiled.tiff. A new name put anywhere but
        // at the end shifts those, and it changes the 14 files that a case expects.
        for (const char *name : {"photo.jpg", "grey.jpeg", "turned.jpg", "drawing.png", "alpha.png",
                                 "cmyk.jpg", "progressive.jpg", "interlaced.png", "scan.tif", "greyscan.tiff",
                                 "clear.tif", "jpeg.tif", "fax.tif", "tiled.tiff", "cut.jpg"})
            job.images.push_back({QString::fromLatin1(name), sources->path() + "/"});
        // The keyword must be a known one, since the result is dereferenced without a check.
        for (const QString &keyword : c.keywords)
            job.ticked.insert(*taskKindFromKeyword(keyword));
        job.checkedTaskCount = int(c.keywords.size());
        // Filled in for every case, though it matters only where "watermark" is ticked. Cases that
        // want the picture alone clear the text again.
        job.settings.watermark.text = QStringLiteral("(c) {camera}");
        job.settings.watermark.textPosition = 7;
        // Unlike white, shows where a merged watermark leaves the canvas bare.
        job.background = QColor(40, 160, 220);
        // JPEG to JPEG without a pixel step would skip pixels on both runs.
        job.settings.convert.jpegRequantize = false;
        // Last, so that a case can replace any setting made above, such as the watermark's text or
        // position.
        if (c.set)
            c.set(job.settings);
        return job;
    }

    // The output files of a run, by name.
    QMap<QString, QByteArray> runWith(bool streaming, const Case &c, const QString &out)
    {
        // Set before the run is made, so the whole of it goes one way.
        setStreamingEnabled(streaming);
        QDir().mkpath(out);
        RecordingHost host;
        ProcessingRun run(jobFor(c, out), host, standardPipeline());
        run.execute();
        // The flag is the index: log[0] holds the whole-raster run and log[1] the streamed one.
        log[streaming] = host.logTexts();
        // A QMap keeps its keys sorted, so the two runs can be compared name by name whatever
        // order the files were written in.
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(out).entryList(QDir::Files))
            files.insert(name, readAll(out + "/" + name));
        return files;
    }

    static QTemporaryDir *sources;
    QStringList log[2];
};
// Owned by the suite: created before the first case, deleted after the last. The outputs of a case
// go into a temporary folder of its own.
QTemporaryDir *StreamingIdentity::sources = nullptr;

// First asks which images would stream at all, then runs both ways and compares files and logs,
// and last compares the encoder on the same thread with the one on a thread of its own. Without
// the first part a case could pass because both runs took the whole way.
TEST_P(StreamingIdentity, WritesTheSameBytesAsTheWholeRasterWay)
{
    const Case &c = GetParam();
    // The output folder is empty because this job only serves to plan and open images; the runs
    // below build their own.
    const RunJob job = jobFor(c, QString());
    const RunFacts facts = runFacts(job);
    // A null result means that the image has to go the whole way. The lambda holds job and facts
    // by reference, so both stay in place for the length of the test.
    auto open = [&](int index) { return StreamedImage::open(job, facts, planImage(job, facts, index)); };
    auto streams = [&](int index) { return open(index) != nullptr; };
    // The expectation is checked for one JPEG, one PNG, a TIFF in LZW and a tiled TIFF, as each
    // has its own way of giving rows.
    EXPECT_EQ(streams(0), c.streams);   // photo.jpg
    EXPECT_EQ(streams(3), c.streams);   // drawing.png
    EXPECT_EQ(streams(8), c.streams);   // scan.tif
    EXPECT_EQ(streams(13), c.streams);  // tiled.tiff
    // These two must stay off the streamed way whatever the task list: one has to be turned
    // upright, the other stores its rows interlaced.
    EXPECT_FALSE(streams(2));           // turned.jpg
    EXPECT_FALSE(streams(7));           // interlaced.png

    QTemporaryDir outputs;
    const auto whole = runWith(false, c, outputs.path() + "/whole");
    const auto streamed = runWith(true, c, outputs.path() + "/streamed");
    // Stops here if the names differ, as the loop below looks up each name of the first run in the
    // second.
    ASSERT_EQ(whole.keys(), streamed.keys());
    // Two empty folders would also be equal, so the number of files is checked as well.
    EXPECT_EQ(whole.size(), c.files);
    for (auto it = whole.begin(); it != whole.end(); ++it)
        EXPECT_TRUE(it.value() == streamed.value(it.key())) << it.key().toStdString() << " differs";
    EXPECT_EQ(log[0], log[1]);
    // Makes sure the equal logs do speak of the damaged file and are not equal for want of any
    // message.
    EXPECT_TRUE(log[1].join('\n').contains("cut.jpg")) << log[1].join('\n').toStdString();

    // The encoder on a thread of its own (a run with a core to spare) takes
    // the same rows and writes the same bytes.
    for (const int index : {0, 3, 8}) {
        // Two separate images are opened for the same source, so that each run starts from its
        // first row.
        const auto plain = open(index);
        const auto aside = open(index);
        // Null where the task list keeps this image on the whole way; there is no streamed encoder
        // to compare then.
        if (!plain)
            continue;
        // An exception becomes bytes too, so failures are compared like files: with truncated.png
        // both runs must stop with the same message. The prefix keeps such a text apart from real
        // output.
        auto output = [](StreamedImage &image, bool encodeAside) {
            try {
                return image.run(encodeAside).file;
            } catch (const std::exception &e) {
                return QByteArray("error: ") + e.what();
            }
        };
        const QByteArray expected = output(*plain, false);
        // Two empty results would pass the comparison that follows. A failure passes here, as its
        // message is not empty.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_TRUE(output(*aside, true) == expected) << index;
    }
}

// Stands in the table for cases that need nothing beyond what jobFor sets.
void noSettings(TaskSettings &) {}

// clang-format off
const Case kCases[] = {
    {"Grayscale", {"grayscale"}, noSettings, true},
    {"Sepia", {"sepia"}, noSettings, true},
    {"Colorize", {"colorize"}, [](TaskSettings &s) { s.effects.colorizeHue = 200; s.effects.colorizeSaturation = 60; s.effects.colorizeLuminosity = 2; }, true},
    {"Adjustment", {"adjustment"}, [](TaskSettings &s) { s.effects.adjustBrightness = 20; s.effects.adjustContrast = 35; s.effects.adjustSaturation = -40; }, true},
    {"Contrast", {"contrast"}, [](TaskSettings &s) { s.effects.contrastAmount = 60; }, true},
    {"Posterize", {"posterize", "sepia"}, [](TaskSettings &s) { s.effects.stepValues[QStringLiteral("PosterizeLevels")] = 3; }, true},
    {"ContrastLessAfterSepiaAndCrop", {"contrast", "sepia", "crop", "watermark"}, [](TaskSettings &s) { s.effects.contrastAmount = -45; s.effects.cropX1 = -20; s.effects.cropY1 = 30; s.effects.cropX2 = 100; s.effects.cropY2 = 90; }, true},
    {"FlipHorizontal", {"fliphorizontal"}, noSettings, true},
    {"CropInside", {"crop"}, [](TaskSettings &s) { s.effects.cropX1 = 10; s.effects.cropY1 = 5; s.effects.cropX2 = 30; s.effects.cropY2 = 60; }, true},
    {"CropBeyondEveryEdge", {"crop"}, [](TaskSettings &s) { s.effects.cropX1 = -7; s.effects.cropY1 = -5; s.effects.cropX2 = 250; s.effects.cropY2 = 140; }, true},
    {"CropOffTheImage", {"crop"}, [](TaskSettings &s) { s.effects.cropX1 = 300; s.effects.cropY1 = 200; s.effects.cropX2 = 320; s.effects.cropY2 = 210; }, true},
    {"FilterBlur", {"filter"}, [](TaskSettings &s) { s.effects.filter = 1; }, true},
    {"FilterEmboss", {"filter"}, [](TaskSettings &s) { s.effects.filter = 3; }, true},
    {"FilterLowPass2", {"filter"}, [](TaskSettings &s) { s.effects.filter = 8; }, true},
    {"RoundCorners", {"round"}, [](TaskSettings &s) { s.effects.cornerWidth = 25; s.effects.cornerHeight = 14; }, true},
    {"WatermarkText", {"watermark"}, noSettings, true},
    {"WatermarkTextTurnedAndBig", {"watermark"}, [](TaskSettings &s) { s.watermark.textRotation = 35; s.watermark.textPosition = 4; s.watermarkFont.font.setPixelSize(40); s.watermark.text = "two\nlines"; }, true},
    {"WatermarkTextOffTheTop", {"watermark"}, [](TaskSettings &s) { s.watermark.textPosition = 0; s.watermark.textY = -8; }, true},
    {"WatermarkFileNameAndMissingPicture", {"watermark", "rename"}, [](TaskSettings &s) { s.watermark.textIsFileName = true; s.watermark.imagePath = "/nonexistent/picture.png"; }, true},
    // A watermark picture merges its layers onto the background colour.
    {"PictureWithAlphaAlone", {"watermark"}, [](TaskSettings &s) { s.watermark.imagePath = sourcePath("mark.png"); s.watermark.text.clear(); }, true},
    {"PictureJpegHalfOpaqueTopLeft", {"watermark"}, [](TaskSettings &s) { s.watermark.imagePath = sourcePath("mark.jpg"); s.watermark.imageOpacity = 128; s.watermark.imagePosition = 0; s.watermark.imageX = 5; s.watermark.imageY = 3; s.watermark.text.clear(); }, true},
    {"PictureAndTextCentred", {"watermark"}, [](TaskSettings &s) { s.watermark.imagePath = sourcePath("mark.png"); s.watermark.imageOpacity = 200; s.watermark.imagePosition = 4; s.watermark.textRotation = 20; }, true},
    {"PictureBeyondTheTopRightCorner", {"watermark", "grayscale"}, [](TaskSettings &s) { s.watermark.imagePath = sourcePath("mark.png"); s.watermark.imageOpacity = 90; s.watermark.imagePosition = 2; s.watermark.imageX = -30; s.watermark.imageY = -12; s.watermark.textPosition = 0; s.watermark.textY = -8; }, true},
    {"PictureBeyondTheBottomLeftAfterCrop", {"watermark", "crop", "round"}, [](TaskSettings &s) { s.watermark.imagePath = sourcePath("mark.jpg"); s.watermark.imageOpacity = 60; s.watermark.imagePosition = 6; s.watermark.imageX = -9; s.watermark.imageY = -15; s.effects.cropX1 = 4; s.effects.cropY1 = 2; s.effects.cropX2 = 150; s.effects.cropY2 = 60; s.effects.cornerWidth = 10; s.effects.cornerHeight = 10; }, true},
    {"PictureAtAnUnknownPosition", {"watermark", "rename"}, [](TaskSettings &s) { s.watermark.imagePath = sourcePath("mark.jpg"); s.watermark.imagePosition = 11; s.watermark.textIsFileName = true; }, true},
    {"PictureAndTextToPng", {"convert", "watermark"}, [](TaskSettings &s) { s.convert.format = 1; s.watermark.imagePath = sourcePath("mark.png"); s.watermark.imageOpacity = 170; s.watermark.imagePosition = 5; s.watermark.imageX = 7; }, true},
    {"PictureHalfOpaqueToPngAfterCropBeyondTheEdges", {"convert", "crop", "watermark"}, [](TaskSettings &s) { s.convert.format = 1; s.effects.cropX1 = -6; s.effects.cropY1 = -6; s.effects.cropX2 = 70; s.effects.cropY2 = 40; s.watermark.imagePath = sourcePath("mark.jpg"); s.watermark.imageOpacity = 128; s.watermark.imagePosition = 8; s.watermark.text.clear(); }, true},
    {"MetadataSteps", {"removegps", "removeexif", "grayscale"}, noSettings, true},
    {"RemoveInfo", {"removeinfo", "sepia"}, noSettings, true},
    {"ConvertOptions", {"convert", "colorize"}, [](TaskSettings &s) { s.convert.jpegQuality = 70; s.convert.jpegProgressive = true; s.convert.jpegOptimizeHuffman = false; s.convert.jpegDctMethod = 2; s.convert.jpegSmoothing = 20; }, true},
    {"ConvertToGrey", {"convert"}, [](TaskSettings &s) { s.convert.jpegColorSpace = 1; }, true},
    {"ConvertToCmyk", {"convert", "fliphorizontal"}, [](TaskSettings &s) { s.convert.jpegColorSpace = 3; }, true},
    {"ToPng", {"convert"}, [](TaskSettings &s) { s.convert.format = 1; }, true},
    {"ToPngAllFiltersWithTransparentEdges", {"convert", "crop", "filter"}, [](TaskSettings &s) { s.convert.format = 1; s.convert.pngFilter = 5; s.effects.cropX1 = -3; s.effects.cropY1 = 2; s.effects.cropX2 = 90; s.effects.cropY2 = 200; s.effects.filter = 2; }, true},
    {"ToJpeg", {"convert"}, [](TaskSettings &s) { s.convert.format = 0; }, true},
    {"ToWebpAfterCrop", {"convert", "crop"}, [](TaskSettings &s) { s.convert.format = 5; s.effects.cropX1 = -3; s.effects.cropY1 = 1; s.effects.cropX2 = 90; s.effects.cropY2 = 61; }, true},
    {"ToWebpLossless", {"convert", "sepia"}, [](TaskSettings &s) { s.convert.format = 5; s.convert.webpLossless = true; }, true},
    {"ToAvifFastest", {"convert", "round"}, [](TaskSettings &s) { s.convert.format = 6; s.convert.avifSpeed = 10; s.effects.cornerWidth = 9; s.effects.cornerHeight = 9; }, true},
    {"ToTiffLzw", {"convert"}, [](TaskSettings &s) { s.convert.format = 4; s.convert.tiffCompression = 5; }, true},
    {"ToTiffJpegGrayscale", {"convert", "grayscale"}, [](TaskSettings &s) { s.convert.format = 4; s.convert.tiffCompression = 6; s.convert.jpegQuality = 80; }, true},
    {"ToTiffPackBitsCropFilterWatermark", {"convert", "crop", "filter", "watermark"}, [](TaskSettings &s) { s.convert.format = 4; s.convert.tiffCompression = 7; s.effects.cropX1 = -4; s.effects.cropY1 = 3; s.effects.cropX2 = 60; s.effects.cropY2 = 90; s.effects.filter = 3; }, true},
    {"ToTiffUncompressedRoundCorners", {"convert", "round", "fliphorizontal"}, [](TaskSettings &s) { s.convert.format = 4; s.convert.tiffCompression = 0; s.effects.cornerWidth = 10; s.effects.cornerHeight = 7; }, true},
    {"ToTiffFaxGroup4", {"convert", "removeinfo"}, [](TaskSettings &s) { s.convert.format = 4; s.convert.tiffCompression = 4; }, true},
    {"ToTiffFaxGroup3TwoDimensionalCropped", {"convert", "crop"}, [](TaskSettings &s) { s.convert.format = 4; s.convert.tiffCompression = 3; s.effects.cropX1 = 5; s.effects.cropY1 = 2; s.effects.cropX2 = 40; s.effects.cropY2 = 20; }, true},
    {"ToPngRoundCornersFastest", {"convert", "round", "sepia"}, [](TaskSettings &s) { s.convert.format = 1; s.convert.pngCompression = 1; s.convert.pngFilter = 3; s.effects.cornerWidth = 12; s.effects.cornerHeight = 30; }, true},
    {"EveryRowStepAtOnce", {"grayscale", "sepia", "fliphorizontal", "colorize", "adjustment", "crop", "filter", "round", "watermark", "rename"},
     [](TaskSettings &s) { s.effects.cropX1 = 3; s.effects.cropY1 = -4; s.effects.cropX2 = 180; s.effects.cropY2 = 100; s.effects.filter = 4; s.effects.cornerWidth = 9; s.effects.cornerHeight = 9; s.effects.adjustBrightness = -10; }, true},
    // The whole way: steps that need the whole picture, and outputs it needs.
    {"RotateKeepsTheWholeWay", {"grayscale", "rotate"}, noSettings, false},
    {"FlipVerticalKeepsTheWholeWay", {"flipvertical"}, noSettings, false},
    {"ResizeKeepsItsOwnWay", {"resize", "grayscale"}, noSettings, false},
    {"TargetSizeKeepsTheWholeWay", {"convert"}, [](TaskSettings &s) { s.convert.targetKilobytes = 5; }, false},
    // The whole way reads it and reports the picture's fault.
    {"UnreadablePictureKeepsTheWholeWay", {"watermark"}, [](TaskSettings &s) { s.watermark.imagePath = sourcePath("broken.png"); }, false, 0},
    {"PictureEndingEarlyFailsAlike", {"watermark"}, [](TaskSettings &s) { s.watermark.imagePath = sourcePath("truncated.png"); }, true, 0},
    {"ToPngInterlacedKeepsTheWholeWay", {"convert", "grayscale"}, [](TaskSettings &s) { s.convert.format = 1; s.convert.pngInterlaced = true; }, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(TaskLists, StreamingIdentity, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so a new case needs a name of that kind, not
                             // a sentence like those in other tables.
                             return std::string(info.param.name);
                         });
}  // namespace
