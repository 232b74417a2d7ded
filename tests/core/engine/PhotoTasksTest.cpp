// The engine parts behind the photographers' tasks: text tokens, the
// target-size search, long-edge and shrink-only resizing, location removal,
// turning pictures upright.

#include "EngineTestSupport.h"
#include "PhotoFixtures.h"
#include "TestPrinters.h"
#include "engine/ImageIO.h"
#include "engine/MetadataIO.h"
#include "engine/TargetSize.h"
#include "engine/TextTokens.h"
#include "engine/Upright.h"
#include "engine/steps/MetadataSteps.h"
#include "engine/steps/Resize.h"

#include <gtest/gtest.h>
#include <limits>

TEST(TextTokens, ExpandsKnownTokensKeepsUnknownWordsAndGuardsFileNames)
{
    // The camera value holds a slash, a colon and quotes, which become underscores in a file name.
    // Its closing quote and the pattern's own final underscore make the double one at the end of
    // the first result.
    const TextTokens tokens{{"date", "2024-05-01"}, {"camera", "EOS 5D/II: \"pro\""}, {"name", "IMG_1"}};
    // In "{{name}}" the outer braces are ordinary text and only the inner {name} is replaced,
    // which leaves one pair around the value.
    struct Case {
        const char *text;
        bool forFileName;
        const char *expected;
    } cases[] = {
        {"{date}_{camera}_", true, "2024-05-01_EOS 5D_II_ _pro__"},
        {"{date} {camera}", false, "2024-05-01 EOS 5D/II: \"pro\""},  // a watermark keeps every character
        {"{lens}{iso}x", true, "x"},                                  // known but missing: empty
        {"{nosuch}_{date", true, "{nosuch}_{date"},                   // unknown and unclosed stay
        {"{{name}}", true, "{IMG_1}"},
        {"plain", true, "plain"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expandTextTokens(QString::fromUtf8(c.text), tokens, c.forFileName),
                  QString::fromUtf8(c.expected))
            << c.text;
    // No values are passed here, so a word counts as a token by its name alone, and the whole word
    // has to match.
    EXPECT_TRUE(containsTextToken("a{year}"));
    EXPECT_FALSE(containsTextToken("a{years}"));
}

TEST(TextTokens, ValuesComeFromTheSourcesMetadata)
{
    ImageParams params;
    params.width = 4000;
    params.height = 3000;
    // The colons of the EXIF date and time come out as hyphens, which suit file names. Aperture
    // and focal length turn into decimals (185/100 gives 1.85), but the exposure time stays a
    // fraction, as photographers write it.
    params.metadata.exif = makeExif({{"Exif.Photo.DateTimeOriginal", "2023:07:14 18:05:09"},
                                     {"Exif.Image.Model", "Pixel 7"},
                                     {"Exif.Photo.LensModel", "Main camera"},
                                     {"Exif.Photo.ISOSpeedRatings", "125"},
                                     {"Exif.Photo.ExposureTime", "1/250"},
                                     {"Exif.Photo.FNumber", "185/100"},
                                     {"Exif.Photo.FocalLength", "681/100"}});
    // Name and folder are taken from the text of the path: the file name without its extension,
    // and the last folder.
    const TextTokens t = textTokensFor("/photos/Trip/PXL_01.jpg", params);
    const QList<QPair<const char *, const char *>> expected = {
        {"date", "2023-07-14"},  {"time", "18-05-09"}, {"year", "2023"},      {"camera", "Pixel 7"},
        {"lens", "Main camera"}, {"iso", "125"},       {"exposure", "1/250"}, {"fnumber", "1.85"},
        {"focal", "6.81"},       {"width", "4000"},    {"height", "3000"},    {"name", "PXL_01"},
        {"folder", "Trip"}};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(t.value(key), QString::fromUtf8(value)) << key;

    // A real camera file, and a file without EXIF.
    const QString nikon = testdataFile("exif/Nikon_D70.jpg");
    const TextTokens real = textTokensFor(nikon, *readImageParameters(nikon));
    EXPECT_FALSE(real.value("date").isEmpty());
    EXPECT_TRUE(real.value("camera").contains("D70")) << real.value("camera").toStdString();
    // Without EXIF the date and camera are empty but still known words, so they vanish from the
    // expanded text instead of staying in braces.
    const TextTokens none = textTokensFor("/x/a.png", ImageParams());
    EXPECT_TRUE(none.value("date").isEmpty());
    EXPECT_EQ(expandTextTokens("{date}{camera}{name}", none, true), "a");
}

TEST(TargetSize, BisectionFindsTheHighestQualityThatFitsInEightEncodes)
{
    // A file that grows with quality, faster at the top as JPEG does.
    const auto sizeAt = [](int q) { return 1000 + q * q * 10; };
    // For a limit of 20000, quality 43 gives 1000 + 18490 = 19490 and fits, while 44 gives 20360
    // and does not. Even quality 1 needs 1010 bytes, which is why a limit of 500 cannot be met.
    struct Case {
        qint64 maxBytes;
        int highest;
        int quality;
        bool fits;
    } cases[] = {
        {200000, 90, 90, true},  // the chosen quality already fits: one encode
        {50000, 90, 70, true},   // 1000 + 4900*10 = 50000 exactly
        {49999, 90, 69, true},  {20000, 100, 43, true},
        {500, 90, 1, false},  // nothing fits: the smallest is written
    };
    for (const Case &c : cases) {
        // Counted inside the callback, since encoding is the costly part that the limit of tries
        // is there to hold down.
        int encodes = 0;
        const SizedEncoding r = encodeWithinSize(c.maxBytes, c.highest, [&](int q) {
            ++encodes;
            return QByteArray(sizeAt(q), 'x');
        });
        EXPECT_LE(encodes, kTargetSizeEncodes) << c.maxBytes;
        EXPECT_EQ(r.fits, c.fits) << c.maxBytes;
        // The bytes must belong to the reported quality. A search whose last try was too big could
        // otherwise return that try with an earlier quality.
        EXPECT_EQ(r.bytes.size(), sizeAt(r.quality)) << c.maxBytes;
        // Bisection within 8 encodes lands on the best quality or next to it.
        EXPECT_NEAR(r.quality, c.quality, 1) << c.maxBytes;
        // Closes the upper side of the tolerance above: 71 would be within one of 70, but its
        // 51410 bytes exceed 50000.
        if (c.fits)
            EXPECT_LE(r.bytes.size(), c.maxBytes);
    }
}

TEST(Resize, LongEdgeAndShrinkOnly)
{
    const auto settings = [](int type, int longEdge, bool shrinkOnly) {
        ResizeSettings r;
        r.resizeType = type;
        r.longEdge = longEdge;
        // Used by the cases of type 1, where 100x50 doubles to 200x100; the cases of type 4 go by
        // the long edge.
        r.percent = 200;
        r.shrinkOnly = shrinkOnly;
        return r;
    };
    struct Case {
        ResizeSettings settings;
        QSize image;
        // No value means that the picture keeps its size, either because enlarging is barred or
        // because it already has the wanted size.
        std::optional<QSize> expected;
    } cases[] = {
        {settings(4, 1600, false), {4000, 3000}, QSize(1600, 1200)},
        {settings(4, 1600, false), {3000, 4000}, QSize(1200, 1600)},  // portrait: the height is the long edge
        {settings(4, 1600, false), {800, 600}, QSize(1600, 1200)},    // enlarges without ShrinkOnly
        {settings(4, 1600, true), {800, 600}, std::nullopt},          // ... and not with it
        {settings(4, 1600, true), {1600, 900}, std::nullopt},         // already the size
        {settings(4, 1600, true), {6000, 10}, QSize(1600, 3)},        // 2.67 to the nearest pixel
        {settings(1, 0, true), {100, 50}, std::nullopt},              // ShrinkOnly holds for every type
        {settings(1, 0, false), {100, 50}, QSize(200, 100)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resizeResult(c.settings, c.image, c.image), c.expected)
            << c.image.width() << "x" << c.image.height();
}

TEST(RemoveLocation, DropsGpsAndXmpLocationAndKeepsTheRest)
{
    const QString sample = testdataFile("exif/exif_gps.jpg");
    LoadedImage loaded = loadImage(sample);
    // Makes sure that there is a location to remove, or the checks after the step would prove
    // nothing.
    ASSERT_TRUE(exifHasKeyStartingWith(loaded.params.metadata.exif, "Exif.GPSInfo."));
    // Read beforehand because removeGpsStep changes the parameters in place.
    const QString model = exifValue(loaded.params.metadata.exif, "Exif.Image.Model");
    // Replaces the sample's XMP with one that holds a location in two forms, coordinates and a
    // city name, beside a rating that has nothing to do with place and must stay.
    loaded.params.metadata.xmp = QByteArray(
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
        "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:exif='http://ns.adobe.com/exif/1.0/'"
        " xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'"
        " exif:GPSLatitude='48,51.5N' exif:GPSLongitude='2,17.6E' photoshop:City='Paris'"
        " xmp:Rating='4'/></rdf:RDF></x:xmpmeta>");
    removeGpsStep(loaded.params);
    const Metadata &md = loaded.params.metadata;
    EXPECT_FALSE(exifHasKeyStartingWith(md.exif, "Exif.GPSInfo."));
    // This tag in the main directory points to the GPS block, so it has to go together with the
    // block.
    EXPECT_EQ(exifValue(md.exif, "Exif.Image.GPSTag"), QString());
    EXPECT_EQ(exifValue(md.exif, "Exif.Image.Model"), model);
    // Searches the raw text, so an attribute left behind with an empty value would fail as well.
    EXPECT_FALSE(md.xmp.contains("GPS")) << md.xmp.toStdString();
    EXPECT_FALSE(md.xmp.contains("Paris"));
    EXPECT_TRUE(md.xmp.contains("Rating"));

    // Blocks that cannot be parsed go rather than keep a location.
    ImageParams damaged;
    // The length is given because the data contains a zero byte, where a plain C string would end.
    // The first four bytes are a valid TIFF start, so the damage shows only further in.
    damaged.metadata.exif = QByteArray("II*\0garbage-garbage", 19);
    damaged.metadata.xmp = "<x:xmpmeta unclosed";
    removeGpsStep(damaged);
    EXPECT_TRUE(damaged.metadata.xmp.isEmpty());
}

TEST(Upright, EveryOrientationGivesThePictureOfOrientationOne)
{
    // The samples store one picture transformed eight ways (each with its
    // own digit); of the eight ways to turn a stored picture, the one its tag
    // names must come closest to the upright sample.
    const Raster reference = loadImage(testdataFile("exif/orientation/landscape_1.jpg")).raster;
    // Adds up the colour differences at every third pixel in both directions, which is enough to
    // tell the eight turns apart. A candidate of another size gets the largest possible value and
    // can never win, as the comparison below is strict.
    const auto distance = [&](const Raster &r) {
        if (r.width != reference.width || r.height != reference.height)
            return std::numeric_limits<qint64>::max();
        qint64 d = 0;
        for (int y = 0; y < r.height; y += 3)
            for (int x = 0; x < r.width; x += 3)
                for (int c = 0; c < 3; ++c)
                    d += std::abs(int(r.at(x, y)[c]) - int(reference.at(x, y)[c]));
        return d;
    };
    for (int o = 1; o <= 8; ++o) {
        LoadedImage loaded =
            loadImage(testdataFile(QStringLiteral("exif/orientation/landscape_%1.jpg").arg(o)));
        ASSERT_EQ(loaded.params.exifOrientation, o);
        // Zero is not an orientation, so the check after the loop fails if no candidate had the
        // right size.
        int closest = 0;
        qint64 best = std::numeric_limits<qint64>::max();
        for (int turn = 1; turn <= 8; ++turn) {
            // turnUpright works in place, so each try needs a fresh copy of the stored pixels;
            // otherwise the turns would add up.
            Raster candidate = loaded.raster;
            turnUpright(candidate, turn);
            if (const qint64 d = distance(candidate); d < best) {
                best = d;
                closest = turn;
            }
        }
        EXPECT_EQ(closest, o);

        // Pixels, sizes, the orientation field and the EXIF tag have to change together. If the
        // tag kept its old value, a file saved from this image would be turned again when shown.
        // Orientations 5 to 8 are stored sideways, so for them width and height must also swap to
        // reach 600x450.
        turnLoadedImageUpright(loaded);
        EXPECT_EQ(loaded.params.exifOrientation, 1);
        EXPECT_EQ(exifOrientation(loaded.params.metadata.exif), 1) << o;
        EXPECT_EQ(QSize(loaded.params.width, loaded.params.height), QSize(600, 450)) << o;
        EXPECT_EQ(QSize(loaded.raster.width, loaded.raster.height), QSize(600, 450)) << o;
    }
}
