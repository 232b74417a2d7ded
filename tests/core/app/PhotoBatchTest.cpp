// The photographers' tasks through the batch mode: upright pictures, sRGB,
// target file size, location removal, and all of them at once on a folder
// of phone photos.

#include "EngineTestSupport.h"
#include "PhotoFixtures.h"
#include "TestPrinters.h"
#include "engine/ImageIO.h"
#include "engine/MetadataIO.h"
#include "engine/SrgbConversion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The text holds standard output and standard error together, so a test can look for a message
// without knowing which stream carried it.
struct BatchResult {
    int exitCode = -1;
    QString out;
};

// Writes the task file into a temporary folder of its own, which is deleted on return; the child
// has two minutes to finish before that. A timeout is recorded as a failure but still yields a
// result, so callers check the exit code themselves.
BatchResult runBatch(const QString &taskFileText, const QStringList &args)
{
    QTemporaryDir dir;
    writeBytes(dir.path() + "/tasks.ztf", taskFileText.toUtf8());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropping DISPLAY and choosing the offscreen platform lets the program run on a machine
    // without a screen.
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZEPHRANE_EXECUTABLE), QStringList{"--batch", dir.path() + "/tasks.ztf"} + args);
    EXPECT_TRUE(p.waitForFinished(120000));
    // Standard error is appended after the whole of standard output, so the order of lines across
    // the two streams is not the order in which they were written.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// A task file with the given rows (keyword, caption) and sections.
QString taskFile(const QList<QPair<QString, QString>> &rows, const QString &sections)
{
    // Rows are numbered from 1 and Count must match them. One row of "convert" and "Convert (PNG)"
    // gives Count=1, 1=convert and Type1=Convert (PNG). The sections follow unchanged, so they
    // must bring their own headers and line ends.
    QString text = QStringLiteral("[Tasks]\nCount=%1\n").arg(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        text += QStringLiteral("%1=%2\nType%1=%3\n").arg(i + 1).arg(rows[i].first, rows[i].second);
    return text + sections;
}

// The spread between the strongest and weakest of the first three channels: 190, 130, 100 gives
// 90, and a grey gives 0.
int saturation(const uint8_t *p)
{
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
}
}  // namespace

TEST(PhotoBatch, PicturesAreTurnedUprightUnlessSwitchedOff)
{
    QTemporaryDir dir;
    const QString in = dir.path() + "/in/";
    QDir().mkpath(in);
    // Orientations 6 and 8 involve a quarter turn and so swap width and height, while 1 and 3 keep
    // them. The four inputs therefore differ in stored shape but must all come out as 600 by 450.
    for (int o : {1, 3, 6, 8})
        QFile::copy(testdataFile(QStringLiteral("exif/orientation/landscape_%1.jpg").arg(o)),
                    in + QStringLiteral("landscape_%1.jpg").arg(o));
    const QString tasks = taskFile({{"convert", "Convert (PNG)"}}, "[Convert]\nFormat=1\n");

    BatchResult r = runBatch(tasks, {"--output", dir.path() + "/up", in});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    for (int o : {1, 3, 6, 8}) {
        const LoadedImage out = loadImage(dir.path() + QStringLiteral("/up/landscape_%1.png").arg(o));
        EXPECT_EQ(QSize(out.raster.width, out.raster.height), QSize(600, 450)) << o;
        EXPECT_EQ(out.params.exifOrientation, 1) << o;  // no viewer turns it again
    }

    // With turning switched off the pixels keep their stored shape, and the orientation tag has to
    // survive with them, or a viewer would show the picture on its side.
    r = runBatch(tasks, {"--no-auto-orient", "--output", dir.path() + "/stored", in});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const LoadedImage stored = loadImage(dir.path() + "/stored/landscape_6.png");
    EXPECT_EQ(QSize(stored.raster.width, stored.raster.height), QSize(450, 600));
    EXPECT_EQ(stored.params.exifOrientation, 6);

    // Asking for both at once is refused with exit code 2 instead of letting one switch win.
    r = runBatch(tasks, {"--auto-orient", "--no-auto-orient", "--output", dir.path() + "/x", in});
    EXPECT_EQ(r.exitCode, 2);
}

TEST(PhotoBatch, WideGamutSourcesBecomeSrgb)
{
    QTemporaryDir dir;
    const QString in = dir.path() + "/in/";
    QDir().mkpath(in);
    // A skin tone that lies inside sRGB: in sRGB numbers it is more saturated.
    const Raster tone = noisyRaster(64, 48, 190, 130, 100, 0);
    // The same pixel numbers are written under three different profiles, so a difference between
    // the results comes from the profile and not from the picture.
    Metadata p3, adobe, srgb;
    p3.icc = makeWideGamutProfile(WideGamut::DisplayP3);
    adobe.icc = makeWideGamutProfile(WideGamut::AdobeRgb);
    srgb.icc = srgbProfile();
    writeJpeg(in + "p3.jpg", tone, p3, 100);
    writeJpeg(in + "adobe.jpg", tone, adobe, 100);
    writeJpeg(in + "srgb.jpg", tone, srgb, 100);

    // Builds the variants of one conversion: with or without the change to sRGB, and optionally
    // followed by a row that removes the picture's information.
    const auto tasks = [](bool toSrgb, bool removeInfo) {
        QList<QPair<QString, QString>> rows{{"convert", "Convert (PNG)"}};
        if (removeInfo)
            rows.append(qMakePair(QStringLiteral("removeinfo"), QStringLiteral("Remove Info")));
        return taskFile(rows, QStringLiteral("[Convert]\nFormat=1\nToSRGB=%1\n").arg(toSrgb ? 1 : 0));
    };
    ASSERT_EQ(runBatch(tasks(true, false), {"--output", dir.path() + "/on", in}).exitCode, 0);
    ASSERT_EQ(runBatch(tasks(false, false), {"--output", dir.path() + "/off", in}).exitCode, 0);
    ASSERT_EQ(runBatch(tasks(true, true), {"--output", dir.path() + "/bare", in}).exitCode, 0);

    for (const char *name : {"p3", "adobe"}) {
        const LoadedImage on = loadImage(dir.path() + "/on/" + name + ".png");
        const LoadedImage off = loadImage(dir.path() + "/off/" + name + ".png");
        // Equal numbers mean a stronger colour in a wide gamut, so expressing that colour in sRGB
        // needs a larger spread. Left alone, the tone has a spread of about 190 - 100 = 90;
        // converted, it must exceed that by more than 8, which leaves room for JPEG rounding.
        EXPECT_GT(saturation(on.raster.at(10, 10)), saturation(off.raster.at(10, 10)) + 8) << name;
        EXPECT_TRUE(profileDescription(on.params.metadata.icc).contains("sRGB")) << name;
        EXPECT_FALSE(profileDescription(off.params.metadata.icc).contains("sRGB")) << name;
        // Removing the information must also take away the sRGB profile that the conversion alone
        // leaves in the file.
        EXPECT_TRUE(loadImage(dir.path() + "/bare/" + name + ".png").params.metadata.icc.isEmpty()) << name;
        const uint8_t *bare = loadImage(dir.path() + "/bare/" + name + ".png").raster.at(10, 10);
        EXPECT_NEAR(bare[0], on.raster.at(10, 10)[0], 1) << name;  // converted, then stripped
    }
    // sRGB already: the pixels stay.
    const uint8_t *kept = loadImage(dir.path() + "/on/srgb.png").raster.at(10, 10);
    const uint8_t *plain = loadImage(dir.path() + "/off/srgb.png").raster.at(10, 10);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(kept), 3),
              QByteArray(reinterpret_cast<const char *>(plain), 3));
}

TEST(PhotoBatch, TargetSizeCapsTheJpegOrSaysItCannot)
{
    QTemporaryDir dir;
    const QString in = dir.path() + "/in/";
    QDir().mkpath(in);
    // Noise compresses badly, which keeps the file large enough for the limits below to matter.
    writeJpeg(in + "noise.jpg", noisyRaster(800, 600, 120, 110, 100, 60), Metadata(), 98);
    const auto tasks = [](int kb) {
        return taskFile({{"convert", "Convert (JPEG)"}},
                        QStringLiteral("[Convert]\nFormat=0\nJpegQuality=95\nTargetKB=%1\n").arg(kb));
    };
    // A target of 0 means no limit. The exit code is not looked at here, but a file that was not
    // written has size 0 and fails the next assertion.
    const qint64 unlimited = [&] {
        runBatch(tasks(0), {"--output", dir.path() + "/free", in});
        return QFileInfo(dir.path() + "/free/noise.jpg").size();
    }();
    // If the unlimited file already fitted into 150 KB, the capped run would prove nothing.
    ASSERT_GT(unlimited, 200 * 1000);

    BatchResult r = runBatch(tasks(150), {"--output", dir.path() + "/capped", in});
    EXPECT_EQ(r.exitCode, 0);
    const qint64 capped = QFileInfo(dir.path() + "/capped/noise.jpg").size();
    // A KB is 1000 bytes here, so the limit is 150000 bytes, not 153600.
    EXPECT_LE(capped, 150 * 1000);
    // The lower bound is 112500 bytes. Dropping straight to a very low quality would meet the
    // limit but fail here.
    EXPECT_GT(capped, 150 * 1000 * 3 / 4);  // the highest quality that fits, not just any
    EXPECT_FALSE(r.out.contains("lowest quality"));

    // No quality brings this picture down to 2 KB. That is not an error: the run still ends with
    // 0, the picture counts as OK, and an indented note below its line tells the user that the
    // target was missed.
    r = runBatch(tasks(2), {"--output", dir.path() + "/tiny", in});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("Processing noise.jpg... OK\n  Larger than 2 KB even at the lowest quality"))
        << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(dir.path() + "/tiny/noise.jpg").size() < capped);
}

TEST(PhotoBatch, TargetSizeSearchesWebPAndAvifQualityToo)
{
    QTemporaryDir dir;
    const QString in = dir.path() + "/in/";
    QDir().mkpath(in);
    writeJpeg(in + "noise.jpg", noisyRaster(400, 300, 120, 110, 100, 60), Metadata(), 98);
    // The three values belong together: the format number decides which extension the output gets,
    // and the quality key must be the one for that format. The size is read from noise plus that
    // extension, so a mismatch would look like a missing file.
    struct Case {
        int format;
        const char *extension;
        const char *quality;
    };
    for (const Case c : {Case{5, "webp", "WebPQuality=95"}, Case{6, "avif", "AVIFQuality=95"}}) {
        // Returns the size in bytes of the written picture, or 0 if there is none.
        const auto run = [&](const QString &folder, qint64 kb) {
            const QString task =
                taskFile({{"convert", "Convert"}}, QStringLiteral("[Convert]\nFormat=%1\n%2\nTargetKB=%3\n")
                                                       .arg(c.format)
                                                       .arg(QLatin1String(c.quality))
                                                       .arg(kb));
            EXPECT_EQ(runBatch(task, {"--output", dir.path() + folder, in}).exitCode, 0);
            return QFileInfo(dir.path() + folder + "/noise." + c.extension).size();
        };
        const qint64 free = run(QStringLiteral("/free") + c.extension, 0);
        // More than 4000 bytes also guarantees a target of at least 2 KB below; a target rounded
        // down to 0 would mean no limit.
        ASSERT_GT(free, 4000) << c.extension;
        // Dividing by 1000 turns bytes into KB and by 2 halves them: 50000 bytes give a target of
        // 25 KB.
        const qint64 targetKb = free / 2000;  // half the size at the top quality
        const qint64 capped = run(QStringLiteral("/capped") + c.extension, targetKb);
        // A missing file has size 0 and would pass the upper limit, so it is ruled out first.
        EXPECT_GT(capped, 0) << c.extension;
        EXPECT_LE(capped, targetKb * 1000) << c.extension;
    }
}

TEST(PhotoBatch, RemoveLocationKeepsTheOtherMetadata)
{
    QTemporaryDir dir;
    const QString sample = testdataFile("exif/exif_gps.jpg");
    const BatchResult r =
        runBatch(taskFile({{"removegps", "Remove GPS"}}, QString()), {"--output", dir.path(), sample});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const Metadata before = readMetadataFromFile(sample);
    const Metadata after = readMetadataFromFile(dir.path() + "/exif_gps.jpg");
    // The sample must carry a location to begin with, or its absence afterwards would show
    // nothing. The camera model stands for the metadata that has to stay.
    EXPECT_TRUE(exifHasKeyStartingWith(before.exif, "Exif.GPSInfo."));
    EXPECT_FALSE(exifHasKeyStartingWith(after.exif, "Exif.GPSInfo."));
    EXPECT_EQ(exifValue(after.exif, "Exif.Image.Model"), exifValue(before.exif, "Exif.Image.Model"));
}

// Mixed portrait and landscape phone photos (orientations 1, 3, 6, 8), P3,
// with GPS: upright sRGB JPEGs of long edge 1600 at most 300 KB, never
// enlarged, named by date and camera, the date at the bottom right, no GPS.
TEST(PhotoBatch, PhonePhotosForTheWebInOneRun)
{
    QTemporaryDir dir;
    const QString in = dir.path() + "/in/";
    QDir().mkpath(in);
    // The expected size follows from turning first and shrinking second. c.jpg, 2400 by 1800 with
    // orientation 6, stands upright as 1800 by 2400; bringing the long edge to 1600 gives 1200 by
    // 1600. d.jpg becomes 1500 by 2000 and shrinks by 0.8 to the same size. e.jpg has a long edge
    // of 800, below 1600, and is just turned.
    struct Photo {
        const char *file;
        int orientation;
        QSize stored;
        QSize written;
    } photos[] = {
        {"a.jpg", 1, {2400, 1800}, {1600, 1200}}, {"b.jpg", 3, {2400, 1800}, {1600, 1200}},
        {"c.jpg", 6, {2400, 1800}, {1200, 1600}}, {"d.jpg", 8, {2000, 1500}, {1200, 1600}},
        {"e.jpg", 6, {800, 600}, {600, 800}},  // small: turned, never enlarged
    };
    for (const Photo &p : photos) {
        Metadata md;
        md.icc = makeWideGamutProfile(WideGamut::DisplayP3);
        // Model and date are the same for all five photos, so the running number is what keeps
        // their output names apart.
        md.exif = makeExif({{"Exif.Image.Model", "Pixel 7"},
                            {"Exif.Image.Orientation", QByteArray::number(p.orientation).constData()},
                            {"Exif.Photo.DateTimeOriginal", "2024:06:01 09:30:00"},
                            {"Exif.GPSInfo.GPSLatitudeRef", "N"},
                            {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 30/1"}});
        // Dark noise: hard to compress, and a white date stands out.
        writeJpeg(in + p.file, noisyRaster(p.stored.width(), p.stored.height(), 50, 60, 70, 40), md, 95);
    }
    const QString tasks = taskFile({{"resize", "Resize (long edge 1600, shrink only)"},
                                    {"convert", "Convert (JPEG)"},
                                    {"rename", "Rename (\"{date}_{camera}_{n}\")"},
                                    {"watermark", "Watermark (Text)"},
                                    {"removegps", "Remove GPS"}},
                                   "[Resize]\nResizeType=4\nLongEdge=1600\nShrinkOnly=1\n"
                                   "[Convert]\nFormat=0\nJpegQuality=95\nToSRGB=1\nTargetKB=300\n"
                                   "[Rename]\nName={date}_{camera}_{n}\n"
                                   "[Watermark]\nText={date}\nTextPosition=8\nTextX=10\nTextY=10\n");
    const BatchResult r = runBatch(tasks, {"--output", dir.path() + "/web", in});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();

    for (int i = 0; i < 5; ++i) {
        // The EXIF date 2024:06:01 appears with dashes and without its time. Numbers start at 1
        // and follow the file names, so number i + 1 belongs to photos[i].
        const QString name = QStringLiteral("2024-06-01_Pixel 7_%1.jpg").arg(i + 1);
        const QString path = dir.path() + "/web/" + name;
        ASSERT_TRUE(QFileInfo::exists(path)) << name.toStdString() << r.out.toStdString();
        EXPECT_LE(QFileInfo(path).size(), 300 * 1000) << name.toStdString();
        const LoadedImage out = loadImage(path);
        const QSize size(out.raster.width, out.raster.height);
        EXPECT_EQ(size, photos[i].written) << name.toStdString();
        EXPECT_EQ(out.params.exifOrientation, 1);
        EXPECT_FALSE(exifHasKeyStartingWith(out.params.metadata.exif, "Exif.GPSInfo."));
        EXPECT_EQ(exifValue(out.params.metadata.exif, "Exif.Image.Model"), "Pixel 7");
        EXPECT_TRUE(profileDescription(out.params.metadata.icc).contains("sRGB"));
        // The white date lies at the bottom right of the upright picture.
        const auto brightIn = [&](int x0, int y0, int x1, int y1) {
            // Counts pixels whose red and green both exceed 200, far above the picture's base
            // values of 50 and 60. The right and bottom edges are exclusive.
            int count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    count += out.raster.at(x, y)[0] > 200 && out.raster.at(x, y)[1] > 200;
            return count;
        };
        const int w = size.width(), h = size.height();
        // A date drawn before turning would land elsewhere: from the stored bottom right,
        // orientation 3 carries it to the top left, 8 to the top right and 6 to the bottom left.
        // Hence the bottom right corner must hold bright pixels and both top corners none.
        EXPECT_GT(brightIn(w - 160, h - 40, w, h), 50) << name.toStdString();
        EXPECT_EQ(brightIn(0, 0, 160, 40), 0) << name.toStdString();
        EXPECT_EQ(brightIn(w - 160, 0, w, 40), 0) << name.toStdString();
    }
}
