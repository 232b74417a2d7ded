#include "engine/OutputNaming.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>

TEST(OutputNaming, CounterWidthFollowsTheRowCount)
{
    struct Case {
        int index, rows;
        const char *text;
    } cases[] = {{0, 1, "1"},     {8, 9, "9"},       {6, 25, "07"},      {98, 99, "99"},
                 {0, 120, "001"}, {119, 120, "120"}, {999, 1200, "1000"}};
    for (const Case &c : cases)
        EXPECT_EQ(counterText(c.index, c.rows), QString::fromLatin1(c.text)) << c.index << "/" << c.rows;
}

TEST(OutputNaming, NewBaseNames)
{
    RenameSettings r;  // "Image_", no prefix, extension unchanged
    EXPECT_EQ(newBaseName("photo.jpg", "/p/Trip/", r, 6, 25), "Image_07.jpg");
    r.asPrefix = true;
    EXPECT_EQ(newBaseName("photo.jpg", "/p/Trip/", r, 6, 25), "TripImage_07.jpg");
    EXPECT_EQ(newBaseName("photo.jpg", "/", r, 0, 1), "Image_1.jpg");  // root: empty folder name
    r.asPrefix = false;
    r.pattern = "  \t ";
    EXPECT_EQ(newBaseName("photo.jpg", "/p/", r, 3, 5), "photo.jpg");
    r.asPrefix = true;  // blank name with prefix still renames
    EXPECT_EQ(newBaseName("photo.jpg", "/p/a/", r, 3, 5), "a  \t 4.jpg");
    r = RenameSettings();
    r.pattern = "../../etc/x";
    EXPECT_EQ(newBaseName("photo", "/p/", r, 0, 1), ".._.._etc_x1");
}

TEST(OutputNaming, ExtensionsAndCase)
{
    EXPECT_EQ(withConvertExtension("a.jpeg", 1), "a.png");
    EXPECT_EQ(withConvertExtension("a.b.tif", 0), "a.b.jpg");
    EXPECT_EQ(withConvertExtension("noext", 4), "noext.tif");
    EXPECT_EQ(withConvertExtension("a.heic", 5), "a.webp");
    EXPECT_EQ(withConvertExtension("a.heic", 6), "a.avif");
    EXPECT_EQ(withConvertExtension("a.jpeg", 7), "a.jpeg");
    EXPECT_EQ(withExtensionCase("Image_001.png", 2), "Image_001.PNG");
    EXPECT_EQ(withExtensionCase("Photo.JPG", 1), "Photo.jpg");
    EXPECT_EQ(withExtensionCase("Photo.JPG", 0), "Photo.JPG");
    EXPECT_EQ(withExtensionCase("README", 2), "README");
}

TEST(OutputNaming, FoldersStayInsideTheOutputFolder)
{
    EXPECT_EQ(relativeFolderFor("/photos/2020/", false), "/");
    EXPECT_EQ(relativeFolderFor("/photos/2020/", true), "/photos/2020/");
    EXPECT_EQ(outputPathFor("/out", "/", "a.jpg"), "/out/a.jpg");
    EXPECT_EQ(outputPathFor("/out/", "/photos/2020/", "a.jpg"), "/out/photos/2020/a.jpg");
    EXPECT_EQ(outputPathFor("/", "/photos/", "a.jpg"), "/photos/a.jpg");
    EXPECT_EQ(outputPathFor("/out", relativeFolderFor("/a/../../x/", true), "../y.jpg"), "/out/y.jpg");
}

TEST(OutputNaming, EncoderOptionsFromConvertSettings)
{
    ConvertSettings c;
    c.tiffCompression = 3;
    c.jpegColorSpace = 9;  // out of range: keeps the source's
    EncoderOptions source;
    source.jpegColorSpace = 1;
    const EncoderOptions o = encoderOptionsFrom(c, source);
    EXPECT_EQ(o.tiffCompression, 3);
    EXPECT_TRUE(o.tiffG3TwoDimensional);
    EXPECT_EQ(o.jpegColorSpace, 1);
    EXPECT_EQ(o.jpegQuality, 90);
    c.tiffCompression = 7;
    EXPECT_EQ(encoderOptionsFrom(c, source).tiffCompression, 32773);
    EXPECT_EQ(o.webpQuality, 80);
    EXPECT_FALSE(o.webpLossless);
    EXPECT_EQ(o.webpEffort, 4);
    EXPECT_EQ(o.avifQuality, 60);
    EXPECT_EQ(o.avifSpeed, 6);
    // Values from a hand-edited task file are kept inside their ranges.
    c.webpQuality = 140;
    c.webpEffort = -3;
    c.avifSpeed = 11;
    const EncoderOptions clamped = encoderOptionsFrom(c, source);
    EXPECT_EQ(clamped.webpQuality, 100);
    EXPECT_EQ(clamped.webpEffort, 0);
    EXPECT_EQ(clamped.avifSpeed, 10);
}
