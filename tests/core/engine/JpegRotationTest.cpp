// Lossless rotation in place: sizes after edge trimming, markers, EXIF, and
// the file left as it was when anything goes wrong.
#include "engine/JpegRotation.h"

#include "EngineTestSupport.h"
#include "engine/ImageIO.h"
#include "engine/MetadataIO.h"
#include "engine/Thumbnail.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::filesystem::file_time_type mtimeOf(const QString &path)
{
    return std::filesystem::last_write_time(QFile::encodeName(path).toStdString());
}

void setOldTime(const QString &path)
{
    // Moves the time back 400 days, so a file written during the test cannot match it by chance.
    // The extra 123 nanoseconds would expose a restore that rounds to whole seconds, where the
    // file system stores finer times. Tests read the value back before comparing, so a coarser
    // file system does no harm.
    std::filesystem::last_write_time(QFile::encodeName(path).toStdString(),
                                     mtimeOf(path) - std::chrono::hours(24 * 400) +
                                         std::chrono::nanoseconds(123));
}

// A JPEG of the given size; colour space 0 (RGB) has no subsampling, 2
// (YCbCr) the encoder's 2x2.
QString makeJpeg(const QTemporaryDir &dir, const QString &name, int w, int h, int colourSpace,
                 const Metadata &md = {})
{
    ImageParams p;
    p.encoder.jpegColorSpace = colourSpace;
    p.encoder.jpegQuality = 75;
    p.metadata = md;
    const QString path = dir.filePath(name);
    // ASSERT_TRUE would not compile here, because it returns without a value and this function
    // returns a string.
    EXPECT_TRUE(saveImage(path, gradientRaster(w, h), p));
    return path;
}

QStringList entries(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
}

}  // namespace

TEST(JpegRotation, SizesFollowTheEdgeTrimmingRule)
{
    QTemporaryDir dir;
    // A clockwise turn makes the bottom edge the left one, where a partial block cannot stay, so
    // the height is cut: 3000 / 16 = 187.5, and 187 * 16 = 2992. A turn to the left brings the
    // right edge to the top, so the width is cut instead: 1000 becomes 62 * 16 = 992, while 750
    // stays because its partial blocks end up on the right. For 12x10, cutting would leave
    // nothing, so both sides are kept.
    struct Case {
        int w, h, colourSpace;
        RotationDirection direction;
        int newW, newH;
    } cases[] = {
        {4000, 3000, 0, RotationDirection::Right, 3000, 4000},  // no subsampling: 3000 is a multiple of 8
        {4000, 3000, 2, RotationDirection::Right, 2992, 4000},  // 2x2: width down to a multiple of 16
        {4000, 3000, 2, RotationDirection::Left, 3000, 4000},   // 4000 is a multiple of 16
        {1000, 750, 2, RotationDirection::Left, 750, 992},
        {1000, 750, 0, RotationDirection::Left, 750, 1000},
        {12, 10, 2, RotationDirection::Right, 10, 12},  // smaller than one block: unchanged
    };
    for (const Case &c : cases) {
        // The same name is saved over for each case, so the folder listing at the end of the loop
        // also shows a copy left behind by an earlier one.
        const QString path = makeJpeg(dir, "r.jpg", c.w, c.h, c.colourSpace);
        ASSERT_EQ(rotateJpegInPlace(path, c.direction, false), RotationResult::Rotated);
        const auto params = readImageParameters(path);
        ASSERT_TRUE(params.has_value());
        EXPECT_EQ(params->width, c.newW) << c.w << "x" << c.h << " cs " << c.colourSpace;
        EXPECT_EQ(params->height, c.newH) << c.w << "x" << c.h << " cs " << c.colourSpace;
        EXPECT_EQ(entries(dir), QStringList{"r.jpg"});  // the moved-aside copy is gone
    }
}

TEST(JpegRotation, PixelsTurnWithoutReencodingAndMarkersStay)
{
    QTemporaryDir dir;
    Metadata md;
    md.comment = QStringLiteral("kept");
    // EXIF comes from a camera file because the test needs an embedded thumbnail and a model name.
    // Without the check that follows, a sample with no thumbnail would only fail much later, at
    // the rebuilt one.
    md.exif = loadImage(testdataFile("exif/Canon_40D.jpg")).params.metadata.exif;
    ASSERT_FALSE(exifThumbnail(md.exif).isEmpty());
    // Both 64 and 48 are multiples of 8 and there is no subsampling, so no edge is trimmed and
    // every pixel has a counterpart.
    const QString path = makeJpeg(dir, "p.jpg", 64, 48, 0, md);
    const Raster before = loadImage(path).raster;
    ASSERT_EQ(rotateJpegInPlace(path, RotationDirection::Right, false), RotationResult::Rotated);
    const LoadedImage after = loadImage(path);
    // Stops here on a wrong width, since the loop reads 48 pixels of the row. At x = 0 it compares
    // the new top left pixel with the old bottom left one at (0, 47).
    ASSERT_EQ(after.raster.width, 48);
    // 90 degrees clockwise: the former left column is the top row (bit-exact for a whole-block image).
    for (int x = 0; x < 48; ++x)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(after.raster.at(x, 0)[c], before.at(0, 47 - x)[c]);
    EXPECT_EQ(after.params.metadata.comment, md.comment);
    EXPECT_EQ(after.params.exifOrientation, 1);
    EXPECT_EQ(exifValue(after.params.metadata.exif, "Exif.Image.Model"),
              exifValue(md.exif, "Exif.Image.Model"));
    const QImage thumb = QImage::fromData(exifThumbnail(after.params.metadata.exif));
    ASSERT_FALSE(thumb.isNull());
    EXPECT_LT(thumb.width(), thumb.height());  // rebuilt from the portrait picture
}

TEST(JpegRotation, OrientationIsResetToNormal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("o.jpg");
    QFile::copy(testdataFile("exif/orientation/landscape_6.jpg"), path);
    // A copy can inherit read-only permissions from the test data, which would get in the way of
    // changing it in place.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(readImageParameters(path)->exifOrientation, 6);
    ASSERT_EQ(rotateJpegInPlace(path, RotationDirection::Left, false), RotationResult::Rotated);
    // The pixels themselves have been turned, so a leftover 6 would make viewers turn the picture
    // once more.
    EXPECT_EQ(readImageParameters(path)->exifOrientation, 1);
}

TEST(JpegRotation, FailuresLeaveTheFileAsItWas)
{
    QTemporaryDir dir;
    // The first three show that the content decides and not the extension: PNG data, no data, and
    // a JPEG signature that only appears after 200 other bytes. The last begins as a real JPEG, so
    // it passes that check and fails in the transformation itself.
    struct Case {
        const char *name;
        QByteArray content;
        RotationResult expected;
    } cases[] = {
        {"png.jpg", fileBytes(testdataFile("png/pngsuite/basn2c08.png")), RotationResult::NotJpeg},
        {"empty.jpg", QByteArray(), RotationResult::NotJpeg},
        {"late.jpg", QByteArray(200, 'x') + QByteArray("\xFF\xD8\xFF", 3), RotationResult::NotJpeg},
        {"cut.jpg", fileBytes(testdataFile("jpeg/testorig.jpg")).left(300), RotationResult::TransformFailed},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.content);
        setOldTime(path);
        const auto before = mtimeOf(path);
        EXPECT_EQ(rotateJpegInPlace(path, RotationDirection::Left, true), c.expected) << c.name;
        // Content and time are both compared, because a file moved aside and then written anew
        // could have the right bytes but a fresh time.
        EXPECT_EQ(fileBytes(path), c.content) << c.name;
        EXPECT_EQ(mtimeOf(path), before) << c.name;
        // With the case's own file gone, whatever is still in the folder was left by the rotation.
        QFile::remove(path);
        EXPECT_TRUE(entries(dir).isEmpty()) << c.name;
    }
}

TEST(JpegRotation, TimestampKeptOnRequestAndFreeNumberUsedForTheCopy)
{
    QTemporaryDir dir;
    const QString path = makeJpeg(dir, "t.jpg", 40, 32, 2);
    // Occupies t.jpg0, so the moved-aside copy has to find another name. Afterwards this file must
    // be unchanged and no third file may remain.
    writeBytes(path + "0", "someone else's file");
    setOldTime(path);
    const auto before = mtimeOf(path);
    ASSERT_EQ(rotateJpegInPlace(path, RotationDirection::Right, true), RotationResult::Rotated);
    EXPECT_EQ(mtimeOf(path), before);
    EXPECT_EQ(fileBytes(path + "0"), QByteArray("someone else's file"));
    EXPECT_EQ(entries(dir), (QStringList{"t.jpg", "t.jpg0"}));

    // The first rotation kept the old time, so a different time now can only come from this call,
    // which does not ask for it to be kept.
    ASSERT_EQ(rotateJpegInPlace(path, RotationDirection::Right, false), RotationResult::Rotated);
    EXPECT_NE(mtimeOf(path), before);
    // A file that is not there is reported by the step that moves it aside, not as NotJpeg.
    EXPECT_EQ(rotateJpegInPlace(dir.filePath("missing.jpg"), RotationDirection::Right, false),
              RotationResult::CannotMoveAside);
}

TEST(Thumbnail, FitsTheBoxUprightFromEmbeddedOrDecodedPicture)
{
    struct Case {
        const char *file;
        QSize box;
        bool useExif;
        // Works one way only: true demands a height above the width, false demands nothing about
        // the shape.
        bool portrait;
    } cases[] = {
        {"exif/orientation/landscape_6.jpg", {100, 100}, false, false},
        {"exif/orientation/portrait_6.jpg", {100, 100}, false, true},
        {"exif/Canon_40D.jpg", {100, 100}, true, false},
        {"exif/Canon_40D.jpg", {300, 300}, true, false},
        {"png/pngsuite/basn6a08.png", {16, 16}, true, false},
        {"tiff/multipage.tiff", {50, 50}, false, false},
    };
    for (const Case &c : cases) {
        const QImage t = makeThumbnail(testdataFile(QString::fromLatin1(c.file)), c.box, c.useExif);
        ASSERT_FALSE(t.isNull()) << c.file;
        EXPECT_LE(t.width(), c.box.width()) << c.file;
        EXPECT_LE(t.height(), c.box.height()) << c.file;
        if (c.portrait) {
            EXPECT_GT(t.height(), t.width()) << c.file;
        }
    }
    // Landscape picture stored sideways with orientation 6: the thumbnail is landscape.
    const QImage upright = makeThumbnail(testdataFile("exif/orientation/landscape_6.jpg"), {100, 100}, false);
    EXPECT_GT(upright.width(), upright.height());
    // Unreadable and missing files both give a null image, which is how a caller learns that there
    // is no thumbnail.
    EXPECT_TRUE(makeThumbnail(testdataFile("broken/issue_853_poc.jpg"), {100, 100}, true).isNull());
    EXPECT_TRUE(makeThumbnail(QStringLiteral("/nonexistent.jpg"), {100, 100}, true).isNull());
}
