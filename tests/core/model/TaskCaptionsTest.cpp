/*
 * Pins the exact caption texts built from the resize, watermark, convert, rename and effects
 * settings. Each test fills a settings struct, passes it to the matching caption function and
 * compares the whole string, so a change in spacing, punctuation or a default value shows up here.
 * Where there is nothing to describe, the functions answer with an empty string or, for the
 * watermark, with no value.
 */
#include "model/TaskCaptions.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>

namespace {
// Fills the percentage, pixel and inch fields with different numbers whatever the type, so a
// caption that reads the wrong pair for its mode fails the comparison.
ResizeSettings resize(int type, bool inches = true)
{
    ResizeSettings r;
    r.resizeType = type;
    r.percent = 1000;
    r.widthPixels = 1920;
    r.heightPixels = 1080;
    r.widthInches = 15;
    r.heightInches = 10;
    r.inInches = inches;
    return r;
}
}  // namespace

TEST(TaskCaptions, ResizeByMode)
{
    EXPECT_EQ(resizeCaption(ResizeSettings{}), "Resize (50%)");  // never chosen: percentage
    EXPECT_EQ(resizeCaption(resize(1)), "Resize (1000%)");
    EXPECT_EQ(resizeCaption(resize(2)), "Resize (1920x1080)");
    EXPECT_EQ(resizeCaption(resize(3)), "Resize (15x10 inches)");
    EXPECT_EQ(resizeCaption(resize(3, false)), "Resize (15x10 cm)");
    // The helper sets no long edge, so 1600 is the default of ResizeSettings.
    EXPECT_EQ(resizeCaption(resize(4)), "Resize (long edge 1600)");
    // The shrink-only note joins the size inside the same parentheses, and it is tried with two
    // modes because it must not depend on the mode.
    ResizeSettings shrink = resize(4);
    shrink.shrinkOnly = true;
    EXPECT_EQ(resizeCaption(shrink), "Resize (long edge 1600, shrink only)");
    shrink.resizeType = 1;
    EXPECT_EQ(resizeCaption(shrink), "Resize (1000%, shrink only)");
}

TEST(TaskCaptions, Watermark)
{
    struct Case {
        const char *image;
        const char *text;
        bool asFilename;
        const char *caption;  // nullptr: none
    };
    // With no image, the file name flag gives a text watermark even when the text is empty. Next
    // to an image, the flag with an empty text adds nothing, so the second case names the image
    // alone.
    const Case cases[] = {
        {"/w.png", "(c) me", false, "Watermark (Image, Text)"},
        {"/w.png", "", true, "Watermark (Image)"},
        {"", "line 1\nline 2", false, "Watermark (Text)"},
        {"", "", true, "Watermark (Text)"},
        {"", "", false, nullptr},
    };
    for (const Case &c : cases) {
        WatermarkSettings w;
        w.imagePath = QString::fromUtf8(c.image);
        w.text = QString::fromUtf8(c.text);
        w.textIsFileName = c.asFilename;
        const auto caption = watermarkCaption(w);
        if (c.caption)
            EXPECT_EQ(caption.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.caption));
        else
            EXPECT_FALSE(caption.has_value());
    }
}

TEST(TaskCaptions, ConvertFormats)
{
    // The position in this list is the format number given to convertCaption, 0 for JPEG up to 6
    // for AVIF, so reordering the formats breaks the test.
    const char *expected[] = {"Convert (JPEG)", "Convert (PNG)",  "Convert (BMP)", "Convert (GIF)",
                              "Convert (TIFF)", "Convert (WebP)", "Convert (AVIF)"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(convertCaption(i), QString::fromLatin1(expected[i]));
    // Numbers just past either end give an empty caption instead of a neighbouring format's name.
    EXPECT_TRUE(convertCaption(7).isEmpty());
    EXPECT_TRUE(convertCaption(-1).isEmpty());
}

TEST(TaskCaptions, RenameQuotesTheName)
{
    RenameSettings r;
    EXPECT_EQ(renameCaption(r), "Rename (\"Image_\")");
    r.asPrefix = true;
    EXPECT_EQ(renameCaption(r), "Rename (prefix+\"Image_\")");
    r.asPrefix = false;
    r.pattern = QString();
    EXPECT_EQ(renameCaption(r), "Rename (\"\")");
    r.pattern = QStringLiteral("%1 a%2");  // no placeholder expansion
    EXPECT_EQ(renameCaption(r), "Rename (\"%1 a%2\")");
}

TEST(TaskCaptions, Effects)
{
    // One struct is changed step by step through the test. Values set for an earlier kind stay in
    // place, so each caption also has to ignore the fields of the other kinds.
    EffectsSettings e;
    EXPECT_EQ(effectsCaption(TaskKind::Colorize, e), "Effects: Colorize (H:0, S:0, L:1)");
    EXPECT_EQ(effectsCaption(TaskKind::Rotate, e), "Effects: Rotate (90 degrees)");
    e.rotation = 7;  // anything else than 0 or 1 is stored as 270
    EXPECT_EQ(effectsCaption(TaskKind::Rotate, e), "Effects: Rotate (270 degrees)");
    e.adjustBrightness = -20;
    e.adjustContrast = -100;
    e.adjustSaturation = 512;
    EXPECT_EQ(effectsCaption(TaskKind::Adjustment, e), "Effects: Adjustment (B:-20, C:-100, S:512)");
    e.cropX1 = 1;
    e.cropY1 = 2;
    e.cropX2 = 30;
    e.cropY2 = 40;
    EXPECT_EQ(effectsCaption(TaskKind::Crop, e), "Effects: Crop (1, 2, 30, 40)");
    e.filter = 3;
    EXPECT_EQ(effectsCaption(TaskKind::Filter, e), "Effects: Filter (Emboss)");
    EXPECT_EQ(effectsCaption(TaskKind::Round, e), "Effects: Round (16, 16)");
    e.contrastAmount = 10;
    EXPECT_EQ(effectsCaption(TaskKind::Contrast, e), "Effects: Contrast (10)");
    EXPECT_TRUE(effectsCaption(TaskKind::Sepia, e).isEmpty());
}

TEST(TaskCaptions, ListsKeepTheirTexts)
{
    // The size is asserted first because the at() calls below need indexes 7 and 10 to exist.
    ASSERT_EQ(resizeFilterNames().size(), 12);
    EXPECT_EQ(resizeFilterNames().at(7), "Lanczos3");
    // The trailing space is part of the expected text; trimming the name would fail here.
    EXPECT_EQ(resizeFilterNames().at(10), "Bilinear ");
    EXPECT_EQ(effectsFilterNames().size(), 9);
}
