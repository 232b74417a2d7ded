// Every real-world sample of the writable formats loads, or fails for a
// listed reason; hostile and truncated files never crash or hang.
#include "EngineTestSupport.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Paths in this file are written relative to this folder: the keys of kExpectedFailures, the
// results of filesIn and the sample lists. Code that opens a file joins the two again.
const QString kTestdata = testdataDir();

// Files that must fail, with the reason.
const QMap<QString, QString> kExpectedFailures = {
    {"jpeg/monkey12.jpg", "12-bit samples: the JPEG library is built for 8 bits"},
    {"png/broken.png", "invalid chunk type"},
    {"png/broken_data_stream.png", "bad filter byte in the pixel data"},
    {"png/truncated_image.png", "pixel data cut off"},
    {"tiff/testfax3_bug54_1dnoEOL.tif", "libtiff's fax decoder ends every strip at its first line"},
    {"bmp/badbitcount.bmp", "invalid bit count"},
    {"bmp/shortfile.bmp", "pixel data cut off"},
    {"exif/hopper_bad_exif.jpg", "image data ends early (premature end of data segment)"},
    {"bmp/reallybig.bmp", "header promises more pixels than the limit"},
};

// Stays "not loaded" until a load has finished and passed the size check. An empty error together
// with loaded == false means the loader returned a raster with a wrong buffer, not that it threw.
struct Outcome {
    bool loaded = false;
    QString error;
    ImageParams params;
};

// Catches ImageError alone, the one failure the loader may report. Anything else it throws leaves
// this function and fails the calling test.
Outcome tryLoad(const QString &path)
{
    Outcome o;
    try {
        const LoadedImage img = loadImage(path);
        // The buffer must hold exactly stride times height bytes, so a raster whose pixels are
        // shorter than its size claims does not count as loaded.
        o.loaded = !img.raster.isEmpty() &&
                   img.raster.pixels.size() == img.raster.stride() * size_t(img.raster.height);
        o.params = img.params;
    } catch (const ImageError &e) {
        o.error = e.message();
    }
    return o;
}

// Does not descend into subfolders, which is why callers name each one. A folder that is missing
// gives an empty list, not an error.
QStringList filesIn(const QString &folder, const QStringList &filters = {})
{
    QDir dir(kTestdata + QLatin1Char('/') + folder);
    QStringList out;
    for (const QString &name : dir.entryList(filters, QDir::Files, QDir::Name))
        out << folder + QLatin1Char('/') + name;
    return out;
}

}  // namespace

TEST(CodecTestdata, EverySampleLoadsOrFailsForAListedReason)
{
    QStringList files;
    const QStringList ours = {"*.jpg", "*.jpeg", "*.png", "*.tif", "*.tiff", "*.gif", "*.bmp"};
    for (const char *folder :
         {"jpeg", "png", "png/pngsuite", "tiff", "gif", "bmp", "exif", "exif/orientation", "metadata"})
        files << filesIn(QString::fromLatin1(folder), ours);
    // Without this floor a missing or emptied testdata folder would leave the loop nothing to do
    // and the test would pass.
    ASSERT_GT(files.size(), 300);
    for (const QString &rel : files) {
        const QString path = kTestdata + QLatin1Char('/') + rel;
        const QString name = QFileInfo(rel).fileName();
        const Outcome o = tryLoad(path);
        // A file counts as a listed failure by its full relative path; the reason text in the map
        // is for the reader and is not compared with the error. In PngSuite a leading x marks the
        // deliberately corrupt files, so these need no entries.
        const bool mustFail =
            kExpectedFailures.contains(rel) ||
            (rel.startsWith(QLatin1String("png/pngsuite/")) && name.startsWith(QLatin1Char('x')));
        // Works both ways: a listed file that begins to load fails here too, and its entry then
        // has to go.
        EXPECT_EQ(o.loaded, !mustFail) << qPrintable(rel) << ": " << qPrintable(o.error);
        if (!o.loaded)
            continue;
        // The header read (which skips PNG pixel data) tells what the load finds.
        const auto params = readImageParameters(path);
        ASSERT_TRUE(params.has_value()) << qPrintable(rel);
        EXPECT_EQ(QSize(params->width, params->height), QSize(o.params.width, o.params.height))
            << qPrintable(rel);
        // PNG allows text chunks after the pixel data, so a header read that skips the pixels must
        // still go on to the end to find the same metadata as the full load.
        if (rel.endsWith(QLatin1String(".png"))) {
            const Metadata &probed = params->metadata, &loaded = o.params.metadata;
            EXPECT_EQ(probed.exif, loaded.exif) << qPrintable(rel);
            EXPECT_EQ(probed.icc, loaded.icc) << qPrintable(rel);
            EXPECT_EQ(probed.xmp, loaded.xmp) << qPrintable(rel);
            EXPECT_EQ(probed.textFields, loaded.textFields) << qPrintable(rel);
            EXPECT_EQ(params->bitsPerPixel, o.params.bitsPerPixel) << qPrintable(rel);
        }
    }
}

// Hostile files of the five formats: an error or an image, never a crash.
TEST(CodecTestdata, BrokenFilesGiveAnErrorOrAnImage)
{
    const QStringList files =
        filesIn(QStringLiteral("broken"), {"*.jpg", "*.png", "*.tif", "*.tiff", "*.gif", "*.bmp"});
    ASSERT_GT(files.size(), 20);
    for (const QString &rel : files) {
        const QString path = kTestdata + QLatin1Char('/') + rel;
        // The outcome is dropped on purpose, as either one is allowed. The header read below
        // stands outside any try block, so an exception from it fails the test.
        tryLoad(path);
        readImageParameters(path);
        SUCCEED() << qPrintable(rel);
    }
}

// Cut-off copies, empty files, random bytes and wrong extensions.
TEST(CodecTestdata, TruncatedAndMislabelledFilesNeverCrash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList samples = {"jpeg/testorig.jpg",
                                 "jpeg/pil_sample_cmyk.jpg",
                                 "exif/Canon_40D.jpg",
                                 "png/pngsuite/basn6a16.png",
                                 "png/pngsuite/basi3p08.png",
                                 "tiff/hopper_lzw.tif",
                                 "tiff/tiff_tiled_ycbcr_jpeg_2x2_sampling.tif",
                                 "tiff/testfax4.tiff",
                                 "gif/interlaced.gif",
                                 "bmp/pal8rle.bmp",
                                 "bmp/rgb24.bmp"};
    for (const QString &rel : samples) {
        const QByteArray data = fileBytes(kTestdata + QLatin1Char('/') + rel);
        ASSERT_FALSE(data.isEmpty()) << qPrintable(rel);
        const QString suffix = QFileInfo(rel).suffix();
        // The fractions run from an empty file (0.0) to one that lacks only its tail: 10000 bytes
        // cut at 0.999 keep 9990. Results are not checked, because a file cut so late may still
        // load.
        for (double cut : {0.0, 0.01, 0.1, 0.5, 0.9, 0.999}) {
            const QString path = dir.filePath(QStringLiteral("cut.%1").arg(suffix));
            writeBytes(path, data.left(qsizetype(data.size() * cut)));
            tryLoad(path);
            readImageParameters(path);
        }
        // Right content, wrong extension: found by content.
        const QString wrong = dir.filePath(QStringLiteral("wrong.%1").arg(suffix == "png" ? "gif" : "png"));
        // A PNG sample is named .gif and everything else .png, so the extension contradicts the
        // content for each sample.
        writeBytes(wrong, data);
        EXPECT_TRUE(tryLoad(wrong).loaded) << qPrintable(rel);
    }
    // A fixed formula makes the same bytes on each run, starting 13, 151. The remainder stays
    // below 251, so 0xFF, which starts JPEG markers, does not occur.
    QByteArray noise(4096, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    for (const char *suffix : {"jpg", "png", "tif", "gif", "bmp"}) {
        // Each signature is tried under each extension, so both ways of choosing a decoder meet
        // noise. The TIFF header needs its explicit length of 8, since a plain literal would end
        // at its first zero byte.
        for (const QByteArray &magic :
             {QByteArray("\xFF\xD8\xFF"), QByteArray("\x89PNG\r\n\x1a\n"), QByteArray("II*\0\x08\0\0\0", 8),
              QByteArray("GIF89a"), QByteArray("BM")}) {
            const QString path = dir.filePath(QStringLiteral("noise.%1").arg(QLatin1String(suffix)));
            writeBytes(path, magic + noise);
            EXPECT_FALSE(tryLoad(path).loaded) << suffix;
        }
    }
}
