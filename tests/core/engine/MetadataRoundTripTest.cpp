// Metadata read from real files, carried through a save, and cleared.
#include "EngineTestSupport.h"
#include "engine/ImageIO.h"
#include "engine/MetadataIO.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

Metadata metadataOf(const QString &relative)
{
    return loadImage(testdataFile(relative)).params.metadata;
}

// Marker codes present in a JPEG file before its scan data.
QList<int> jpegMarkerCodes(const QByteArray &d)
{
    QList<int> codes;
    // Skips the two-byte start marker, which has no length field.
    qsizetype pos = 2;
    // Needs four bytes, for the marker and its length, before reading on. Ends at the start of
    // scan (0xDA), at a byte that is not 0xFF, or when the data runs out, so empty input gives an
    // empty list.
    while (pos + 4 <= d.size() && uchar(d[pos]) == 0xFF && uchar(d[pos + 1]) != 0xDA) {
        codes << uchar(d[pos + 1]);
        // The big-endian length counts its own two bytes but not the marker's two. With FF E0 00
        // 10 the length is 16, and the next marker is 18 bytes further on.
        pos += 2 + (uchar(d[pos + 2]) << 8 | uchar(d[pos + 3]));
    }
    return codes;
}

// Every kind of block at once, taken from real files.
Metadata fullMetadata()
{
    // The EXIF source is one with GPS data, which the save test looks up by tag.
    Metadata md;
    md.exif = metadataOf("exif/DSCN0010.jpg").exif;
    md.iptc = metadataOf("metadata/iptc.jpg").iptc;
    md.xmp = metadataOf("metadata/BlueSquare.jpg").xmp;
    md.icc = metadataOf("metadata/icc_profile.png").icc;
    // The accented letter shows whether the text encoding survives a save, which plain ASCII would
    // not.
    md.comment = QStringLiteral("A comment \u00e9");
    return md;
}

}  // namespace

TEST(Metadata, BlocksAreReadFromEachFormat)
{
    struct Case {
        const char *file;
        // False is checked as strictly as true: a block found where none is expected fails the
        // case too.
        bool exif, iptc, xmp, icc, comment;
    } cases[] = {
        {"exif/DSCN0010.jpg", true, false, true, false, false},
        {"metadata/BlueSquare.jpg", true, true, true, true, false},
        {"metadata/iptc.jpg", true, true, false, false, false},
        {"metadata/XMP.jpg", true, false, true, true, false},
        {"metadata/exif.png", true, false, false, false, false},
        {"metadata/exif_text.png", false, false, false, false,
         false},  // binary EXIF in tEXt: no defined form
        {"metadata/icc_profile.png", false, false, false, true, false},
        {"metadata/xmp_tags_orientation.png", false, false, true, true, false},
        {"metadata/hopper.iccprofile.tif", false, false, false, true, false},
        {"metadata/Arbitro.tiff", false, false, true, false, false},
        {"metadata/custom_dir_EXIF_GPS.tiff", true, false, false, false, false},
        {"metadata/multiple_comments.gif", false, false, false, false, true},
        {"metadata/second_frame_comment.gif", false, false, false, false, true},
    };
    for (const Case &c : cases) {
        const Metadata md = metadataOf(QString::fromLatin1(c.file));
        EXPECT_EQ(md.hasExif(), c.exif) << c.file;
        EXPECT_EQ(!md.iptc.isEmpty(), c.iptc) << c.file;
        EXPECT_EQ(!md.xmp.isEmpty(), c.xmp) << c.file;
        EXPECT_EQ(!md.icc.isEmpty(), c.icc) << c.file;
        EXPECT_EQ(!md.comment.isEmpty(), c.comment) << c.file;
        // The header-only read sees the same blocks.
        const auto probed = readImageParameters(testdataFile(QString::fromLatin1(c.file)));
        ASSERT_TRUE(probed.has_value()) << c.file;
        EXPECT_EQ(probed->metadata.hasExif(), c.exif) << c.file;
        EXPECT_EQ(!probed->metadata.icc.isEmpty(), c.icc) << c.file;
    }
    // Either place is accepted for the text of these chunks, so the test does not fix how keywords
    // are divided between the fields and the comment.
    const Metadata text = metadataOf("metadata/itxt_chunks.png");
    EXPECT_TRUE(!text.textFields.isEmpty() || !text.comment.isEmpty());
}

TEST(Metadata, OrientationComesFromExif)
{
    // Starts at 2 because 1 is also the value expected of testorig.jpg below, so it would not
    // prove that a tag had been read.
    for (int o = 2; o <= 8; ++o) {
        const QString file = QStringLiteral("exif/orientation/landscape_%1.jpg").arg(o);
        EXPECT_EQ(loadImage(testdataFile(file)).params.exifOrientation, o);
        EXPECT_EQ(readImageParameters(testdataFile(file))->exifOrientation, o);
    }
    EXPECT_EQ(loadImage(testdataFile("jpeg/testorig.jpg")).params.exifOrientation, 1);
}

TEST(Metadata, EveryBlockSurvivesASaveInEachFormatThatHoldsIt)
{
    QTemporaryDir dir;
    const Metadata md = fullMetadata();
    // Guards against an empty comparison: if a sample lost its block, both sides would be empty
    // and the checks after the save would pass without testing anything.
    ASSERT_TRUE(md.hasExif() && !md.iptc.isEmpty() && !md.xmp.isEmpty() && !md.icc.isEmpty());
    ASSERT_FALSE(exifValue(md.exif, "Exif.GPSInfo.GPSLatitude").isEmpty());
    struct Case {
        const char *ext;
        // Marks what is compared for the format. IPTC is not checked for PNG; EXIF, ICC and XMP
        // are checked for all three.
        bool iptc, comment;
    } cases[] = {{"jpg", true, true}, {"png", false, true}, {"tif", true, true}};
    for (const Case &c : cases) {
        ImageParams p;
        p.metadata = md;
        const QString path = dir.filePath(QStringLiteral("m.%1").arg(QLatin1String(c.ext)));
        ASSERT_TRUE(saveImage(path, gradientRaster(24, 16), p));
        const Metadata back = loadImage(path).params.metadata;
        // EXIF is compared by single values and XMP by its outer element, which leaves a writer
        // free to lay those blocks out anew. ICC, and IPTC where it is checked, must come back
        // byte for byte.
        EXPECT_EQ(exifValue(back.exif, "Exif.GPSInfo.GPSLatitude"),
                  exifValue(md.exif, "Exif.GPSInfo.GPSLatitude"))
            << c.ext;
        EXPECT_EQ(exifValue(back.exif, "Exif.Image.Model"), exifValue(md.exif, "Exif.Image.Model")) << c.ext;
        EXPECT_EQ(back.icc, md.icc) << c.ext;
        EXPECT_TRUE(back.xmp.contains("x:xmpmeta")) << c.ext;
        if (c.iptc) {
            EXPECT_EQ(back.iptc, md.iptc) << c.ext;
        }
        if (c.comment) {
            EXPECT_EQ(back.comment, md.comment) << c.ext;
        }
    }
}

TEST(Metadata, JpegToJpegKeepsExifWithGpsAndOtherMarkers)
{
    QTemporaryDir dir;
    const LoadedImage src = loadImage(testdataFile("exif/DSCN0010.jpg"));
    const QString path = dir.filePath("copy.jpg");
    // The loaded parameters are passed on untouched; they are what carries the source's metadata
    // and extra markers into the new file.
    ASSERT_TRUE(saveImage(path, src.raster, src.params));
    const LoadedImage back = loadImage(path);
    // Stricter than the test across formats: from JPEG to JPEG the whole EXIF block has to be
    // identical, including its thumbnail and GPS data.
    EXPECT_EQ(back.params.metadata.exif, src.params.metadata.exif);
    EXPECT_FALSE(exifValue(back.params.metadata.exif, "Exif.GPSInfo.GPSLongitude").isEmpty());
    EXPECT_FALSE(exifThumbnail(back.params.metadata.exif).isEmpty());
    EXPECT_EQ(back.params.metadata.jpegMarkers, src.params.metadata.jpegMarkers);
}

TEST(Metadata, ClearExifKeepsTheRestAndClearAllLeavesNothing)
{
    QTemporaryDir dir;
    ImageParams p;
    p.metadata = fullMetadata();
    // An application segment (APP5) that belongs to none of the named blocks. It gives clearAll
    // something extra to drop: 0xE5 is not among the codes allowed in bare.jpg at the end.
    p.metadata.jpegMarkers.append({0xE5, QByteArray("custom marker")});
    // Has to come before the save, since the parameters are written as they stand. The same object
    // is emptied completely further down.
    p.metadata.clearExif();
    const QString kept = dir.filePath("kept.jpg");
    ASSERT_TRUE(saveImage(kept, gradientRaster(16, 16), p));
    const Metadata back = loadImage(kept).params.metadata;
    EXPECT_FALSE(back.hasExif());
    // The expected values are read from the parameters after clearExif, so these four checks cover
    // the save. That they are not empty to begin with rests on fullMetadata.
    EXPECT_EQ(back.iptc, p.metadata.iptc);
    EXPECT_EQ(back.xmp, p.metadata.xmp);
    EXPECT_EQ(back.icc, p.metadata.icc);
    EXPECT_EQ(back.comment, p.metadata.comment);
    EXPECT_FALSE(jpegMarkerCodes(fileBytes(kept)).isEmpty());

    p.metadata.clearAll();
    for (const char *ext : {"jpg", "png", "tif"}) {
        const QString bare = dir.filePath(QStringLiteral("bare.%1").arg(QLatin1String(ext)));
        ASSERT_TRUE(saveImage(bare, gradientRaster(16, 16), p));
        // Comparing with a default Metadata also catches blocks that a writer might add by itself,
        // not just those that were cleared.
        EXPECT_EQ(loadImage(bare).params.metadata, Metadata()) << ext;
    }
    // Only the frame's own markers remain: JFIF, tables, frame header.
    for (int code : jpegMarkerCodes(fileBytes(dir.filePath("bare.jpg"))))
        EXPECT_TRUE(code == 0xE0 || code == 0xDB || code == 0xC4 || code == 0xC0) << std::hex << code;
}
