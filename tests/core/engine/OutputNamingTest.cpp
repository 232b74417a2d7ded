/*
 * Pins down how output files are named and placed, and how convert settings become encoder
 * options. newBaseName joins prefix, pattern, counter and extension, with the counter padded as
 * counterText does it, and distinctName finds a substitute when a name is taken. outputPathFor
 * joins the finished name to the output folder and to a relative folder, which comes from
 * relativeFolderFor or relativeFolderBelow.
 */
#include "engine/OutputNaming.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>

TEST(OutputNaming, CounterWidthFollowsTheRowCount)
{
    // The index counts from 0 and the text from 1, padded to as many digits as the row count has:
    // index 6 of 25 rows gives 7, written "07".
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
    // The prefix is the name of the last folder in the path, here "Trip".
    r.asPrefix = true;
    EXPECT_EQ(newBaseName("photo.jpg", "/p/Trip/", r, 6, 25), "TripImage_07.jpg");
    EXPECT_EQ(newBaseName("photo.jpg", "/", r, 0, 1), "Image_1.jpg");  // root: empty folder name
    r.asPrefix = false;
    // A pattern of nothing but white space means no renaming, so the source name comes back whole
    // and without a counter. Once a prefix is set, the same white space is kept literally between
    // the prefix and the counter.
    r.pattern = "  \t ";
    EXPECT_EQ(newBaseName("photo.jpg", "/p/", r, 3, 5), "photo.jpg");
    r.asPrefix = true;  // blank name with prefix still renames
    EXPECT_EQ(newBaseName("photo.jpg", "/p/a/", r, 3, 5), "a  \t 4.jpg");
    r = RenameSettings();
    // Slashes become underscores, so a pattern cannot name another folder, while the dots stay.
    // The source has no extension, so none is added after the counter.
    r.pattern = "../../etc/x";
    EXPECT_EQ(newBaseName("photo", "/p/", r, 0, 1), ".._.._etc_x1");
}

TEST(OutputNaming, TokenNamesGetNoCounterUnlessTheyAskForOne)
{
    const TextTokens tokens{{"date", "2024-06-12"}, {"name", "IMG_4101"}, {"camera", ""}};
    // Index 2 of 16 rows is number 3, so {n} gives "03" and {n:3} gives "003". A pattern with a
    // recognised token gets no counter at its end; {n:0} and {nope} are not recognised, so that
    // pattern is treated as plain text and gets its 1.
    struct Case {
        const char *pattern;
        bool prefix;
        int index, rows;
        const char *expected;
    } cases[] = {
        {"{date}_{name}", false, 2, 16, "2024-06-12_IMG_4101.heic"},
        {"trip_{n}", false, 2, 16, "trip_03.heic"},              // {n}: width by the list's size
        {"trip_{n:3}", false, 2, 16, "trip_003.heic"},           // {n:W}: W digits
        {"{n:2}-{name}", false, 122, 200, "123-IMG_4101.heic"},  // wider counters are not cut
        {"{date}", true, 0, 1, "Trip2024-06-12.heic"},
        {"{camera}", false, 0, 1, "IMG_4101.heic"},  // a name that comes out blank keeps the source's
        {"{n:0}_{nope}", false, 0, 1, "{n:0}_{nope}1.heic"},  // no token: the counter as always
        {"Image_", false, 6, 25, "Image_07.heic"},
    };
    for (const Case &c : cases) {
        RenameSettings r;
        r.pattern = QString::fromLatin1(c.pattern);
        r.asPrefix = c.prefix;
        EXPECT_EQ(newBaseName("IMG_4101.heic", "/p/Trip/", r, c.index, c.rows, tokens),
                  QString::fromLatin1(c.expected))
            << c.pattern;
    }
    // A value holding a counter token stays as it is.
    RenameSettings r;
    // Replaced values are not expanded a second time; otherwise the result would be "1.png".
    r.pattern = "{name}";
    EXPECT_EQ(newBaseName("a.png", "/p/", r, 0, 1, {{"name", "{n}"}}), "{n}.png");
}

TEST(OutputNaming, DistinctNamesCountFromTwo)
{
    // Neither "x" nor "y.tar.gz" is taken, yet both come back with a number: the name passed in is
    // not tried, so the function is meant for names already known to clash. The number goes before
    // the last extension only.
    const QStringList taken{"IMG.webp", "IMG-2.webp", "x-2"};
    const auto isTaken = [&](const QString &n) { return taken.contains(n); };
    EXPECT_EQ(distinctName("IMG.webp", isTaken), "IMG-3.webp");
    EXPECT_EQ(distinctName("x", isTaken), "x-3");
    EXPECT_EQ(distinctName("y.tar.gz", isTaken), "y.tar-2.gz");
}

TEST(OutputNaming, ExtensionsAndCase)
{
    // The second argument selects the format, and 7 leaves the name alone. Just the last extension
    // is replaced, as "a.b.tif" shows, and a name without one gets one added.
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
    // Parent steps in the source folder and in the file name must not lead above the output
    // folder.
    EXPECT_EQ(outputPathFor("/out", relativeFolderFor("/a/../../x/", true), "../y.jpg"), "/out/y.jpg");
}

TEST(OutputNaming, RelativeFoldersStartBelowTheAddedFolder)
{
    // A folder outside the root and an empty root give "/", the same as the root itself. Parent
    // steps are resolved before comparing, so "/mnt/x/../photos/b/" counts as lying below
    // "/mnt/photos/".
    const struct {
        const char *folder, *root, *relative;
    } cases[] = {
        {"/home/anna/photos/a/deep/", "/home/anna/photos/", "/a/deep/"},
        {"/home/anna/photos/a/deep/", "/home/anna/photos", "/a/deep/"},
        {"/home/anna/photos/", "/home/anna/photos/", "/"},     // the added folder itself
        {"/home/anna/photos/", "", "/"},                       // a file added as such
        {"/home/anna/photoshop/", "/home/anna/photos/", "/"},  // outside it: no partial names
        {"/mnt/x/../photos/b/", "/mnt/photos/", "/b/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(relativeFolderBelow(c.folder, c.root), c.relative) << c.folder << " below " << c.root;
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
    // The setting is a choice and not the value stored in the file: 3 gave compression 3 with the
    // two-dimensional flag, and 7 gives 32773, the TIFF code for PackBits.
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
    // These values move to the nearest end of their range (140 to 100, -3 to 0, 11 to 10), unlike
    // the colour space above, which falls back to the source's.
    const EncoderOptions clamped = encoderOptionsFrom(c, source);
    EXPECT_EQ(clamped.webpQuality, 100);
    EXPECT_EQ(clamped.webpEffort, 0);
    EXPECT_EQ(clamped.avifSpeed, 10);
}
