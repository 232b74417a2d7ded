// Hostile input through every decoder: the fuzzer corpus of broken files and
// cut-off copies of every sample, each fed to each codec directly (not only
// the one its extension picks). The only promise checked: a result or an
// ImageError, never a crash, a hang or another exception. The sanitizer
// build (scripts/asan-corpus.sh) runs this same test.
#include "TestFiles.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/codecs/CodecRegistry.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kData = qEnvironmentVariable("ZEPHRANE_TESTDATA", QStringLiteral(ZEPHRANE_TESTDATA));

void throughEveryDecoder(const QString &file)
{
    for (const auto &codec : CodecRegistry::instance().codecs()) {
        SCOPED_TRACE(codec->name().toStdString());
        try {
            const LoadedImage image = codec->load(file);
            EXPECT_EQ(image.raster.pixels.size(), size_t(image.raster.width) * image.raster.height * 4);
        } catch (const ImageError &) {
        }
        EXPECT_NO_THROW(codec->probe(file));
    }
    try {
        loadImage(file);
    } catch (const ImageError &) {
    }
    EXPECT_NO_THROW(readImageParameters(file));
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// One case per sample folder, so the runs stay short and run in parallel.
class HostileInput : public ::testing::TestWithParam<const char *> {};

TEST_P(HostileInput, EveryDecoderSurvivesBrokenOrTruncatedFiles)
{
    const QString folder = kData + QLatin1Char('/') + QLatin1String(GetParam());
    const QStringList files = filesUnder(folder);
    ASSERT_FALSE(files.isEmpty());
    if (folder.endsWith(QLatin1String("/broken"))) {
        for (const QString &file : files) {
            SCOPED_TRACE(file.toStdString());
            throughEveryDecoder(file);
        }
        return;
    }
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty"));
    writeBytes(empty, {});
    throughEveryDecoder(empty);
    // Each sample is cut once; the cut point turns over from file to file so
    // the corpus holds headers cut short, half pictures and missing tails.
    const double parts[] = {0.1, 0.5, 0.9};
    int index = 0;
    for (const QString &file : files) {
        if (file.endsWith(QLatin1String(".md")) || file.endsWith(QLatin1String(".txt")))
            continue;
        const double part = parts[index++ % 3];
        const QByteArray bytes = readBytes(file);
        const QString cut = dir.filePath(QStringLiteral("cut.%1").arg(QFileInfo(file).suffix()));
        writeBytes(cut, bytes.left(qsizetype(bytes.size() * part)));
        SCOPED_TRACE(QStringLiteral("%1 cut at %2").arg(file).arg(part).toStdString());
        throughEveryDecoder(cut);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileInput,
                         ::testing::Values("broken", "jpeg", "png", "png/pngsuite", "tiff", "gif", "bmp",
                                           "ico", "tga", "pcx", "pnm", "wbmp", "jpeg2000", "dicom", "raw",
                                           "metafile", "exif", "exif/orientation", "metadata", "webp", "heif",
                                           "avif", "jxl"),
                         [](const auto &info) {
                             return QString::fromLatin1(info.param).replace('/', '_').toStdString();
                         });

// Known reproducers fail with a clear error rather than a picture.
TEST(HostileReproducers, FailWithAClearError)
{
    for (const char *name : {"broken/cross_scan_line_truncated.tga", "broken/issue1472-bigloop.j2k",
                             "broken/huge-tile-size.jp2", "metafile/bad_corrupted_2014-12-02-215338.emf"})
        EXPECT_THROW(loadImage(kData + QLatin1Char('/') + QLatin1String(name)), ImageError) << name;
}

}  // namespace
