/*
 * Drives the batch program through runBatch with task files written on the spot, and checks exit
 * status, log text and the files produced. Status 2 stands for a run refused because of its
 * arguments, 1 for a run in which an image failed, and 0 for success, skipped images included.
 * Outputs are read back with the engine's own readers, so size, format and metadata are taken from
 * the stored file and not from the log.
 */
#include "TestPrinters.h"
#include "app/BatchProcess.h"
#include "engine/ImageIO.h"
#include "engine/MetadataIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Result = BatchResult;

// Each case spoils one thing in a usable command line. The message is only a fragment that must
// occur on standard error, so the wording around it may change.
TEST(BatchMode, BadUsageExitsWithTwoAndSaysWhy)
{
    QTemporaryDir dir;
    const QString tasks = dir.path() + "/t.ztf";
    writeText(tasks, "[Tasks]\nCount=1\n1=sepia\nType1=Effects: Sepia\n");
    writeText(dir.path() + "/empty.ztf", "[Tasks]\nCount=0\n");
    struct Case {
        // The arguments follow --batch, which runBatch puts in front.
        QStringList args;
        const char *message;
    } cases[] = {
        {{tasks, dir.path()}, "--output"},
        {{dir.path() + "/missing.ztf", "--output", dir.path() + "/o", dir.path()},
         "cannot read the task file"},
        {{dir.path() + "/empty.ztf", "--output", dir.path() + "/o", dir.path()}, "holds no tasks"},
        {{tasks, "--output", dir.path() + "/o", "--overwrite", "some", dir.path()}, "--overwrite"},
        {{tasks, "--output", dir.path() + "/o", "--contrast", "11", dir.path()}, "--contrast"},
        {{tasks, "--output", dir.path() + "/o"}, "no image files"},
        {{tasks, "--output", dir.path() + "/o", dir.path() + "/nothing-here"}, "no images found"},
        {{tasks, "--output", dir.path() + "/o", "--frobnicate", dir.path()}, "frobnicate"},
        {{tasks, "--output", tasks, dir.path()}, "is a file, not a folder"},
    };
    for (const Case &c : cases) {
        const Result r = runBatch(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.message << ": " << r.err.toStdString();
    }
}

// One folder tree serves four runs in sequence, and the later ones depend on what the earlier ones
// left in the output folder.
TEST(BatchMode, ProcessesFoldersWithTheTaskFileAndReportsFailures)
{
    QTemporaryDir dir;
    const QString in = dir.path() + "/in/";
    QDir().mkpath(in + "sub");
    for (const char *name : {"b.png", "a.jpg", "sub/c.png"}) {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(in + name));
    }
    // The rows run in order: halve, convert to PNG, rename to Shot_ plus a counter. With a.jpg,
    // b.png and c.png in the list the outputs are Shot_1.png, Shot_2.png and Shot_3.png.
    writeText(dir.path() + "/tasks.ztf", "[Tasks]\nCount=3\n1=resize\nType1=Resize (50%)\n2=convert\n"
                                         "Type2=Convert (PNG)\n3=rename\nType3=Rename (\"Shot_\")\n"
                                         "[Resize]\nResizeType=1\nPercent=50\n[Convert]\nFormat=1\n"
                                         "[Rename]\nName=Shot_\n");
    const QString out = dir.path() + "/out/new";  // created when missing
    Result r = runBatch({dir.path() + "/tasks.ztf", "--output", out, in});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Name order: a.jpg, b.png, c.png.
    EXPECT_TRUE(r.out.contains("Processing a.jpg... OK\nProcessing b.png... OK\nProcessing c.png... OK\n"))
        << r.out.toStdString();
    // The expected text stops inside the elapsed time, whose last digits vary.
    EXPECT_TRUE(r.out.contains("Done: 3 written, 0 skipped, 0 errors in 00:0")) << r.out.toStdString();
    // Shot_3.png comes from sub/c.png, so this also shows that subfolders are searched; 60x40 at
    // 50% gives 30x20.
    const auto params = readImageParameters(out + "/Shot_3.png");
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(QSize(params->width, params->height), QSize(30, 20));

    // Existing outputs: kept with the default answer, replaced with "all".
    QFile::remove(out + "/Shot_1.png");
    // Shot_1 is now missing and Shot_2 holds plain text. The default run must write the first and
    // leave the second, and both keep their numbers although one is skipped.
    writeText(out + "/Shot_2.png", "old");
    r = runBatch({dir.path() + "/tasks.ztf", "--output", out, in});
    EXPECT_EQ(r.exitCode, 0);
    QFile kept(out + "/Shot_2.png");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_TRUE(QFile::exists(out + "/Shot_1.png"));
    r = runBatch({dir.path() + "/tasks.ztf", "--output", out, "--overwrite", "all", in});
    // The text "old" has no image header, so readable parameters prove that the file was replaced.
    EXPECT_TRUE(readImageParameters(out + "/Shot_2.png").has_value());

    // A damaged image fails alone, and the exit status says so.
    writeText(in + "broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really", 16));
    // A fresh output folder, so the three good images are written again and not skipped.
    r = runBatch({dir.path() + "/tasks.ztf", "--output", dir.path() + "/out2", in});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("Processing broken.jpg... Error"));
    EXPECT_TRUE(r.out.contains(", 1 error in ")) << r.out.toStdString();
}

// Two copies of one photo, one with an upper-case extension, show that the suffix is matched
// without regard to case.
TEST(BatchMode, HeicPhotosBecomeWebpAndAvifWithTheMetadataTheTasksLeave)
{
    QTemporaryDir dir;
    const QString in = dir.path() + "/in/";
    QDir().mkpath(in);
    const QString heic = QStringLiteral(ZEPHRANE_TESTDATA) + "/heif/phone_orientation6_gps.heic";
    for (const char *name : {"a.heic", "b.HEIC"})
        ASSERT_TRUE(QFile::copy(heic, in + name));
    struct Case {
        const char *name;
        // Holds the task file without its [Tasks] heading, which the loop adds.
        QByteArray tasks;
        const char *extension;
        const char *format;
        bool keepsExif;
    } cases[] = {
        {"webp q30", "Count=1\n1=convert\nType1=Convert (WebP)\n[Convert]\nFormat=5\nWebPQuality=30\n",
         "webp", "WebP", true},
        {"webp q95", "Count=1\n1=convert\nType1=Convert (WebP)\n[Convert]\nFormat=5\nWebPQuality=95\n",
         "webp", "WebP", true},
        {"avif",
         "Count=1\n1=convert\nType1=Convert (AVIF)\n[Convert]\nFormat=6\nAVIFQuality=50\nAVIFSpeed=10\n",
         "avif", "AVIF", true},
        {"webp without EXIF",
         "Count=2\n1=removeexif\nType1=Remove EXIF\n2=convert\nType2=Convert (WebP)\n[Convert]\nFormat=5\n",
         "webp", "WebP", false},
    };
    QMap<QString, qint64> sizes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the webp cases from meeting each other's a.webp, which
        // would be skipped by default.
        const QString out = dir.path() + "/" + c.name;
        writeText(dir.path() + "/tasks.ztf", "[Tasks]\n" + c.tasks);
        const Result r = runBatch({dir.path() + "/tasks.ztf", "--output", out, in});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        for (const char *base : {"a", "b"}) {
            const QString file = out + "/" + base + "." + c.extension;
            ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
            const LoadedImage image = loadImage(file);
            EXPECT_EQ(image.params.format, QLatin1String(c.format));
            EXPECT_EQ(image.raster.width, 128);
            // Orientation 1 means the stored pixels are already upright, so a viewer that obeys
            // the tag turns nothing.
            EXPECT_EQ(image.params.exifOrientation, 1);
            // The GPS reference stands for the EXIF block as a whole: "N" when the tasks keep it,
            // an empty string after removeexif.
            EXPECT_EQ(exifValue(image.params.metadata.exif, "Exif.GPSInfo.GPSLatitudeRef"),
                      c.keepsExif ? QStringLiteral("N") : QString());
        }
        sizes[c.name] = QFileInfo(out + "/a." + c.extension).size();
    }
    // Both files come from the same photo, so a smaller file at quality 30 than at 95 shows that
    // the setting reaches the encoder.
    EXPECT_LT(sizes["webp q30"], sizes["webp q95"]);
}
