// Decoders refuse files whose data cannot fill the picture they declare, and
// report data that ends early as an error: nothing is made up, and no
// memory is taken for pixels that cannot come.
#include "EngineTestSupport.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/codecs/CodecRegistry.h"
#include "engine/codecs/DicomCodec.h"
#include "engine/codecs/HostileFiles.h"
#include "engine/codecs/IsolatedCall.h"
#include "engine/codecs/JpegCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

QString loadError(const QString &path)
{
    try {
        loadImage(path);
    } catch (const ImageError &e) {
        return e.message();
    }
    return {};
}

// Peak memory of this process so far, in MiB.
long peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// JPEG data whose frame header claims another size.
QByteArray withJpegSize(QByteArray jpeg, quint16 width, quint16 height)
{
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const uchar m = uchar(jpeg[i + 1]);
        if (uchar(jpeg[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            break;
        }
    }
    return jpeg;
}

}  // namespace

// Each reproducer is refused with the reason, without taking the gigabytes
// its header asks for.
TEST(BoundedDecoders, FilesTooSmallForTheirPictureAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ImageParams params;
    params.encoder.jpegProgressive = true;
    const QByteArray smallJpeg = encodeJpeg(gradientRaster(64, 64), params);
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *reason;
    };
    const Case cases[] = {
        {"bomb.gif", hostile::gifBomb(), "truncated"},
        {"bomb.png", hostile::pngBomb(), "truncated"},
        {"bomb.jpg", withJpegSize(smallJpeg, 16000, 16000), "truncated"},
        {"short.tif", hostile::shortStripTiff(), "TIFF"},
        // Found by fuzzing: 262 bytes of Deflate for 65535x900 pixels of 65535 samples.
        {"deflate.tif", fileBytes(testdataFile(QStringLiteral("broken/deflate_tiny_for_65535x900.tif"))),
         "truncated"},
    };
    const long before = peakMiB();
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        const QString error = loadError(path);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << qPrintable(error);
    }
    EXPECT_EQ(hostile::gifBomb().size(), 35);
    EXPECT_LT(peakMiB() - before, 200) << "a reproducer took the memory its header asked for";
}

// A valid picture whose frame covers a small part of a huge screen: the
// screen is the only copy of the picture.
TEST(BoundedDecoders, HugeScreenWithASmallFrameTakesOneCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("screen.gif"));
    writeBytes(path, hostile::hugeScreenGif());
    EXPECT_EQ(hostile::hugeScreenGif().size(), 35);
    const long before = peakMiB();
    {
        const LoadedImage image = loadImage(path);
        ASSERT_EQ(image.raster.width, 16000);
        ASSERT_EQ(image.raster.height, 16000);
        EXPECT_EQ(image.raster.at(0, 0)[3], 255);
        EXPECT_EQ(image.raster.at(1, 1)[3], 0);
    }
    const long pictureMiB = 16000L * 16000 * 4 >> 20;
    EXPECT_LT(peakMiB() - before, pictureMiB + 100) << "more than one copy of the picture";
}

// A screen without a size takes its first frame's extent, and the header
// says so as the decoder does (the list and the run plan with that size).
TEST(BoundedDecoders, ScreenWithoutASizeTakesTheFirstFramesExtent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sizeless.gif"));
    // Screen 0x0; one frame of 2x1 at (3, 2), colours black and white.
    writeBytes(path, QByteArray("GIF87a\0\0\0\0\0\0\0"
                                ",\x03\0\x02\0\x02\0\x01\0\x80"
                                "\0\0\0\xff\xff\xff"
                                "\x02\x02\x44\x0a\0;",
                                37));
    const std::optional<ImageParams> header = readImageParameters(path);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(QSize(header->width, header->height), QSize(5, 3));
    const LoadedImage image = loadImage(path);
    EXPECT_EQ(QSize(image.raster.width, image.raster.height), QSize(5, 3));
    EXPECT_EQ(QSize(image.params.width, image.params.height), QSize(5, 3));
    EXPECT_EQ(image.raster.at(4, 2)[0], 255);
}

// A JPEG cut off inside its image data is an error with the reason; one that
// lacks only its end marker has every row and loads.
TEST(BoundedDecoders, CutOffJpegIsAnErrorButAMissingEndMarkerIsNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray photo = fileBytes(testdataFile(QStringLiteral("jpeg/testorig.jpg")));
    ASSERT_TRUE(photo.endsWith("\xFF\xD9"));
    ImageParams progressive;
    progressive.encoder.jpegProgressive = true;
    const QByteArray multiScan = encodeJpeg(gradientRaster(96, 64), progressive);
    struct Case {
        const char *name;
        QByteArray bytes;
        bool loads;
    };
    const Case cases[] = {
        {"whole", photo, true},
        {"without end marker", photo.left(photo.size() - 2), true},
        {"cut at 60%", photo.left(photo.size() * 6 / 10), false},
        {"progressive cut at 70%", multiScan.left(multiScan.size() * 7 / 10), false},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("cut.jpg"));
        writeBytes(path, c.bytes);
        const QString error = loadError(path);
        EXPECT_EQ(error.isEmpty(), c.loads) << c.name << ": " << qPrintable(error);
        if (!c.loads) {
            EXPECT_TRUE(error.contains(QLatin1String("truncated"))) << c.name << ": " << qPrintable(error);
        }
    }
}

// A hostile DICOM file fails in its child within the time its size earns,
// and the child cannot take more than its memory allowance.
TEST(BoundedDecoders, HostileDicomFailsWithinItsLimits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bomb.dcm"));
    const QByteArray bomb = hostile::dicomBomb();
    writeBytes(path, bomb);
    EXPECT_LT(bomb.size(), 10000);
    EXPECT_THROW(loadDicom(path), ImageError);

    struct Case {
        qint64 bytes;
        int seconds;
    };
    for (const Case &c : {Case{6 * 1024, 2}, Case{1 << 20, 4}, Case{qint64(100) << 20, 30}})
        EXPECT_EQ(isolationSecondsFor(c.bytes, 30), c.seconds) << c.bytes;
}
