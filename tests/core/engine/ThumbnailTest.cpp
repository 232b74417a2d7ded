// Thumbnails from what a file already holds: the HEIF thumbnail item, the
// EXIF preview of JPEG and TIFF files, WebP's scaled decoding. The embedded
// pictures below are of another colour than the image, so each case shows
// which one was used: the embedded one where it is large enough and of the
// image's shape, the image itself otherwise.

#include "engine/Thumbnail.h"

#include "EngineTestSupport.h"
#include "HeifFixtures.h"
#include "PhotoFixtures.h"
#include "engine/ImageError.h"
#include "engine/codecs/HeifDecoding.h"
#include "engine/codecs/JxlCodec.h"
#include "engine/codecs/WebpCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

enum class Colour { Red, Blue, Other };

Colour colourOf(const QImage &image)
{
    long r = 0, b = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            r += c.red();
            b += c.blue();
        }
    const long n = long(rgb.width()) * rgb.height();
    if (r > 180 * n && b < 80 * n)
        return Colour::Red;
    if (b > 180 * n && r < 80 * n)
        return Colour::Blue;
    return Colour::Other;
}

Raster red(int w, int h)
{
    return noisyRaster(w, h, 220, 30, 30, 6);
}
Raster blue(int w, int h)
{
    return noisyRaster(w, h, 30, 30, 220, 6, 9);
}

QByteArray jpegBytes(const Raster &r)
{
    ImageParams params;
    params.format = QStringLiteral("JPEG");
    return encodeImage(QStringLiteral("jpg"), r, params).value_or(QByteArray());
}

// EXIF with a JPEG thumbnail in IFD1, and the orientation given.
QByteArray exifWithThumbnail(const Raster &thumbnail, const char *orientation = "1")
{
    Exiv2::ExifData data;
    data["Exif.Image.Orientation"] = std::string(orientation);
    const QByteArray jpeg = jpegBytes(thumbnail);
    Exiv2::ExifThumb(data).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()),
                                            long(jpeg.size()));
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
    return QByteArray(reinterpret_cast<const char *>(blob.data()), qsizetype(blob.size()));
}

class Thumbnails : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // A JPEG with the 160x120 EXIF preview cameras write; one turned
        // sideways by its orientation; one whose preview has another shape.
        Metadata md;
        md.exif = exifWithThumbnail(blue(160, 120));
        writeJpeg(file("preview.jpg"), red(640, 480), md);
        md.exif = exifWithThumbnail(blue(160, 120), "6");
        writeJpeg(file("sideways.jpg"), red(640, 480), md);
        md.exif = exifWithThumbnail(blue(160, 160));
        writeJpeg(file("squarepreview.jpg"), red(640, 480), md);
        // A TIFF with the same preview, put in by Exiv2 as a camera would.
        saveImage(file("preview.tif"), red(640, 480), ImageParams());
        auto tiff = Exiv2::ImageFactory::open(file("preview.tif").toStdString());
        tiff->readMetadata();
        const QByteArray jpeg = jpegBytes(blue(160, 120));
        Exiv2::ExifThumb(tiff->exifData())
            .setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(jpeg.constData()), long(jpeg.size()));
        tiff->writeMetadata();
        // A HEIC with a 320x240 thumbnail item, as phones write, and one without.
        const Raster bluePicture = blue(400, 300);
        heicWritten = writeHeic(file("phone.heic"), red(640, 480), &bluePicture) &&
                      writeHeic(file("plain.heic"), red(640, 480));
        // A WebP, decoded at the size it shows.
        ImageParams webp;
        QFile out(file("photo.webp"));
        if (out.open(QIODevice::WriteOnly))
            out.write(encodeWebp(red(640, 480), webp));
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static QString file(const char *name) { return dir->filePath(QString::fromLatin1(name)); }

    static QTemporaryDir *dir;
    static bool heicWritten;
};
QTemporaryDir *Thumbnails::dir = nullptr;
bool Thumbnails::heicWritten = false;

TEST_F(Thumbnails, UseTheEmbeddedPictureWhereItServesTheBox)
{
    if (!heicWritten)
        GTEST_SKIP() << "this libheif cannot encode HEVC";
    struct Case {
        const char *file;
        int box;
        bool useEmbedded;
        Colour colour;
        QSize size;
    } cases[] = {
        {"preview.jpg", 100, true, Colour::Blue, {100, 75}},
        // The 160x120 preview is smaller than a 200 box shows the image.
        {"preview.jpg", 200, true, Colour::Red, {200, 150}},
        {"preview.jpg", 100, false, Colour::Red, {100, 75}},
        // The preview is turned with the image.
        {"sideways.jpg", 100, true, Colour::Blue, {75, 100}},
        {"sideways.jpg", 100, false, Colour::Red, {75, 100}},
        {"squarepreview.jpg", 100, true, Colour::Red, {100, 75}},
        {"preview.tif", 100, true, Colour::Blue, {100, 75}},
        {"preview.tif", 200, true, Colour::Red, {200, 150}},
        {"phone.heic", 200, true, Colour::Blue, {200, 150}},
        {"phone.heic", 400, true, Colour::Red, {400, 300}},
        {"phone.heic", 200, false, Colour::Red, {200, 150}},
        {"plain.heic", 200, true, Colour::Red, {200, 150}},
        {"photo.webp", 100, true, Colour::Red, {100, 75}},
    };
    for (const Case &c : cases) {
        const QImage t = makeThumbnail(file(c.file), QSize(c.box, c.box), c.useEmbedded);
        EXPECT_EQ(colourOf(t), c.colour) << c.file << " in " << c.box;
        EXPECT_EQ(t.size(), c.size) << c.file << " in " << c.box;
    }
}

TEST_F(Thumbnails, ReducedDecodesGiveAtLeastTheSizeAsked)
{
    // WebP scales while decoding; JPEG XL shows its DC pass or preview.
    QFile webp(file("photo.webp"));
    ASSERT_TRUE(webp.open(QIODevice::ReadOnly));
    const QByteArray data = webp.readAll();
    const LoadedImage scaled = decodeWebp(data, QSize(100, 100));
    EXPECT_EQ(QSize(scaled.raster.width, scaled.raster.height), QSize(100, 75));
    EXPECT_EQ(QSize(scaled.params.width, scaled.params.height), QSize(640, 480));

    QFile jxl(testdataFile("jxl/hopper_d1.jxl"));
    ASSERT_TRUE(jxl.open(QIODevice::ReadOnly));
    const QByteArray jxlData = jxl.readAll();
    const QImage dc = decodeJxlThumbnail(jxlData, QSize(32, 32));
    const QImage full = decodeJxl(jxlData).raster.toQImage();
    EXPECT_EQ(dc.size(), full.size());
    EXPECT_EQ(colourOf(dc), colourOf(full));
    EXPECT_FALSE(makeThumbnail(testdataFile("jxl/hopper_d1.jxl"), QSize(64, 64), true).isNull());
    // Damaged files give no thumbnail, and no crash.
    EXPECT_THROW(decodeJxlThumbnail(jxlData.left(40), QSize(32, 32)), ImageError);
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut.heic"));
    writeBytes(cut, QByteArray("\0\0\0\x18"
                              "ftypheic",
                              12));
    EXPECT_THROW(heifThumbnail(cut, [](QSize) { return QSize(10, 10); }), ImageError);
}

}  // namespace
