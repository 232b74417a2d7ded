// A JPEG written as JPEG with no step that changes pixels goes without
// pixels: its DCT coefficients are scaled to the output's tables. Which
// images take that way, and that what it writes is what the pixel way writes
// but for the pixels, which are closer to the source.

#include "EngineTestSupport.h"
#include "PhotoFixtures.h"
#include "RasterFixtures.h"
#include "RecordingHost.h"
#include "engine/MetadataIO.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/run/ImagePlan.h"
#include "engine/run/ProcessingRun.h"
#include "engine/run/StandardPipeline.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {
// The sources are written once, before the first test, and the tests only read them; what a test
// writes goes into folders beneath the same temporary one. The tests look at the route from three
// sides: which plan an image gets, what a full run writes, and requantizeJpeg called by itself.
class RequantizedRoute : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        const QString src = dir->path() + "/";
        Metadata md;
        // Each tag serves a later check: the make must survive, the GPS position must go with
        // "removegps", and an orientation of 1 is already upright, so the default autoOrient gives
        // photo.jpg no turn that would take it off the route.
        md.exif = makeExif({{"Exif.Image.Make", "Zephrane"},
                            {"Exif.Image.Orientation", "1"},
                            {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 0/1"}});
        md.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
        md.icc = makeWideGamutProfile(WideGamut::DisplayP3);
        md.comment = QStringLiteral("a comment");
        // Odd sizes leave partial blocks and MCUs at both edges.
        ImageParams photo;
        photo.metadata = md;
        photo.dpiX = photo.dpiY = 300;
        photo.encoder.jpegQuality = 95;
        saveImage(src + "photo.jpg", texturedRaster(203, 131), photo);
        ImageParams coarse;
        // Quality 60 gives coarser tables than a job asking for 100, so the "finer tables" case
        // scales coefficients up to more steps than the source ever had. The progressive scan also
        // makes the source differ in kind from photo.jpg.
        coarse.encoder.jpegQuality = 60;
        coarse.encoder.jpegProgressive = true;
        saveImage(src + "coarse.jpg", texturedRaster(77, 50), coarse);
        Metadata turned;
        // Orientation 6 asks for a quarter turn. The same file can thus stand on both sides of the
        // table below: on the route with autoOrient off, off it when the turn has to be made.
        turned.exif = makeExif({{"Exif.Image.Orientation", "6"}});
        writeJpeg(src + "turned.jpg", texturedRaster(40, 24), turned);
        ImageParams cmyk;
        cmyk.encoder.jpegColorSpace = 3;
        saveImage(src + "cmyk.jpg", texturedRaster(45, 30), cmyk);
        ImageParams grey;
        grey.encoder.jpegColorSpace = 1;
        saveImage(src + "grey.jpg", texturedRaster(37, 70), grey);
        saveImage(src + "drawing.png", texturedRaster(30, 20), ImageParams());
        // Cut off inside its scan.
        const QByteArray whole = fileBytes(src + "photo.jpg");
        writeBytes(src + "cut.jpg", whole.left(whole.size() * 3 / 5));
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    // Builds a job by hand, without the lists of the user interface. Images keep the order of the
    // names, which is what the numbers in renamed outputs follow, and an empty out leaves the
    // output folder empty.
    static RunJob jobFor(const QStringList &names, const QStringList &keywords, const QString &out = {})
    {
        RunJob job;
        job.outputFolder = out;
        for (const QString &name : names) {
            // A name with a slash, such as "exif/DSCN0010.jpg", is looked up in the test data; a
            // bare one is a source made by SetUpTestSuite.
            const QFileInfo info(name.contains('/') ? testdataFile(name) : dir->path() + "/" + name);
            job.images.push_back({info.fileName(), info.absolutePath() + "/"});
        }
        // The result is dereferenced without a check, so the keywords passed in must be ones the
        // engine knows.
        for (const QString &keyword : keywords)
            job.ticked.insert(*taskKindFromKeyword(keyword));
        job.checkedTaskCount = int(keywords.size());
        return job;
    }

    // Static because the suite's setup and teardown are static. It holds the folder from the first
    // test to the last, and deleting it removes the folder with all outputs.
    static QTemporaryDir *dir;
};
QTemporaryDir *RequantizedRoute::dir = nullptr;

// One row of the route table. The set function changes the job after jobFor has filled it, and
// requantized is the route expected, not a setting.
struct RouteCase {
    const char *name;
    const char *source;
    QStringList keywords;
    std::function<void(RunJob &)> set;
    bool requantized;
};

// Only plans are made here; no image is run and no file is written. Where a case expects false,
// its neighbours show that the same source or a close relative does take the route, so the one
// difference is what decides.
TEST_F(RequantizedRoute, IsTakenWhereNothingChangesPixelsAndTheFileKeepsItsLayout)
{
    const auto none = [](RunJob &) {};
    const RouteCase cases[] = {
        {"no task", "photo.jpg", {}, none, true},
        {"convert to JPEG", "photo.jpg", {"convert"}, none, true},
        {"metadata steps and rename",
         "photo.jpg",
         {"removegps", "removeexif", "removeinfo", "rename"},
         none,
         true},
        {"finer tables than the source's",
         "coarse.jpg",
         {"convert"},
         [](RunJob &j) { j.settings.convert.jpegQuality = 100; },
         true},
        {"progressive output",
         "photo.jpg",
         {},
         [](RunJob &j) { j.settings.convert.jpegProgressive = true; },
         true},
        {"CMYK kept", "cmyk.jpg", {}, [](RunJob &j) { j.settings.convert.jpegColorSpace = 3; }, true},
        {"grey kept", "grey.jpg", {}, [](RunJob &j) { j.settings.convert.jpegColorSpace = 1; }, true},
        {"turned, not upright", "turned.jpg", {}, [](RunJob &j) { j.autoOrient = false; }, true},
        {"setting off", "photo.jpg", {}, [](RunJob &j) { j.settings.convert.jpegRequantize = false; }, false},
        {"a step that changes pixels", "photo.jpg", {"grayscale"}, none, false},
        {"a watermark", "photo.jpg", {"watermark"}, none, false},
        {"turned upright", "turned.jpg", {}, none, false},
        {"to grey", "photo.jpg", {}, [](RunJob &j) { j.settings.convert.jpegColorSpace = 1; }, false},
        {"CMYK to YCbCr", "cmyk.jpg", {}, none, false},
        {"4:2:2 sampling", "exif/DSCN0010.jpg", {}, none, false},
        {"arithmetic coding", "jpeg/testimgari.jpg", {}, none, false},
        {"smoothing", "photo.jpg", {}, [](RunJob &j) { j.settings.convert.jpegSmoothing = 10; }, false},
        {"fast DCT", "photo.jpg", {}, [](RunJob &j) { j.settings.convert.jpegDctMethod = 1; }, false},
        {"converted to sRGB",
         "photo.jpg",
         {"convert"},
         [](RunJob &j) { j.settings.convert.toSrgb = true; },
         false},
        {"target size",
         "photo.jpg",
         {"convert"},
         [](RunJob &j) { j.settings.convert.targetKilobytes = 5; },
         false},
        {"to PNG", "photo.jpg", {"convert"}, [](RunJob &j) { j.settings.convert.format = 1; }, false},
        {"PNG source", "drawing.png", {"convert"}, none, false},
        {"coefficients beyond the memory limit",
         "photo.jpg",
         {},
         [](RunJob &j) { j.memoryLimitBytes = 1000; },
         false},
    };
    for (const RouteCase &c : cases) {
        RunJob job = jobFor({QString::fromLatin1(c.source)}, c.keywords, dir->path() + "/out");
        // The changes must be in the job before runFacts and planImage read it, or the case would
        // test the defaults.
        c.set(job);
        const ImagePlan plan = planImage(job, runFacts(job), 0);
        // Comparing two booleans catches a route taken wrongly as well as one missed.
        EXPECT_EQ(plan.route == ImagePlan::Route::Requantized, c.requantized) << c.name;
    }
}

// The same job with the setting on and off: the same files but for their
// pixels, the same log, and pixels at least as close to the source's.
TEST_F(RequantizedRoute, WritesWhatThePixelWayWritesButCloserToTheSource)
{
    // The order fixes the output names: image n becomes "outn", so out4 would belong to cut.jpg,
    // which fails, and out5 to drawing.png, which is no JPEG. That is why the comparison below
    // takes only 1, 2, 3 and 6.
    const QStringList sources{"photo.jpg", "coarse.jpg",  "cmyk.jpg",
                              "cut.jpg",   "drawing.png", "jpeg/hopper_16bit_qtables.jpg"};
    const QString out = dir->path() + "/written";
    QStringList logs[2];
    // The flag doubles as the index into logs: 0 is the pixel way, 1 the coefficient way. Each
    // gets its own folder, so neither run meets the other's files.
    for (const bool on : {false, true}) {
        RunJob job = jobFor(sources, {"removegps", "rename"}, out + (on ? "/dct" : "/pixels"));
        job.settings.rename.pattern = QStringLiteral("out");
        job.settings.convert.jpegColorSpace = 3;  // kept for cmyk.jpg only
        job.settings.convert.jpegRequantize = on;
        QDir().mkpath(job.outputFolder);
        RecordingHost host;
        ProcessingRun run(job, host, standardPipeline());
        run.execute();
        logs[on] = host.logTexts();
    }
    EXPECT_EQ(logs[1], logs[0]);
    // Equal logs alone would also pass if both runs kept silent about the damaged file, so its
    // error is asked for by name.
    EXPECT_TRUE(logs[1].join('\n').contains("Processing cut.jpg... Error"))
        << logs[1].join('\n').toStdString();

    for (const char *name : {"out1.jpg", "out2.jpg", "out3.jpg", "out6.jpg"}) {
        SCOPED_TRACE(name);
        const QByteArray dct = fileBytes(out + "/dct/" + name), pixels = fileBytes(out + "/pixels/" + name);
        // The digit leads back to the source: "out3.jpg" gives 3, less 1 is index 2, cmyk.jpg. One
        // digit is read, so this holds for up to nine sources.
        const QString source = sources[QString::fromLatin1(name).mid(3, 1).toInt() - 1];
        const LoadedImage original =
            loadImage(source.contains('/') ? testdataFile(source) : dir->path() + "/" + source);
        const LoadedImage a = decodeJpeg(dct), b = decodeJpeg(pixels);
        EXPECT_EQ(a.params.metadata, b.params.metadata);
        EXPECT_EQ(a.params.dpiX, b.params.dpiX);
        EXPECT_EQ(a.params.jpegFrame, b.params.jpegFrame);  // colour space, sampling, tables
        // A higher value means closer to the source. Equality is allowed, since the two ways may
        // come out the same.
        EXPECT_GE(psnr(original.raster, a.raster), psnr(original.raster, b.raster));
    }
    // The metadata survive as the pixel way keeps them; the step still applies.
    const Metadata kept = readMetadataFromFile(out + "/dct/out1.jpg");
    // The source's own profile: a profile made again could carry another time.
    EXPECT_EQ(kept.icc, readMetadataFromFile(dir->path() + "/photo.jpg").icc);
    // Without this, two missing profiles would pass the comparison above.
    EXPECT_FALSE(kept.icc.isEmpty());
    EXPECT_EQ(kept.comment, QStringLiteral("a comment"));
    EXPECT_EQ(exifValue(kept.exif, "Exif.Image.Make"), QStringLiteral("Zephrane"));
    EXPECT_FALSE(exifHasKeyStartingWith(kept.exif, "Exif.GPSInfo."));
}

// photo.jpg was written at quality 95, so asking for 95 again gives the same tables; every
// coefficient keeps its value, and both files must decode to the same pixels.
TEST_F(RequantizedRoute, TheSameTablesGiveTheSourcesPixelsBack)
{
    const QByteArray source = fileBytes(dir->path() + "/photo.jpg");
    const auto same = requantizeJpeg(source, [](ImageParams &p) { p.encoder.jpegQuality = 95; });
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(psnr(decodeJpeg(source).raster, decodeJpeg(*same).raster), 99);
    // A frame that does not fit the options is left to the pixel way.
    EXPECT_FALSE(requantizeJpeg(source, [](ImageParams &p) { p.encoder.jpegColorSpace = 1; }).has_value());
}
}  // namespace
