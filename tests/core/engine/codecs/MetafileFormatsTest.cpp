// Windows metafiles (WMF, EMF) over the real-world samples.
#include "TestFiles.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/MetafileCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>

namespace {

const QString kData = qEnvironmentVariable("ZEPHRANE_TESTDATA", QStringLiteral(ZEPHRANE_TESTDATA));

QString path(const QString &relative)
{
    return kData + QLatin1String("/metafile/") + relative;
}

struct Expect {
    bool loads;
    int width = 0;
    int height = 0;
    const char *why = "";
};

Expect ok(int w, int h)
{
    return {true, w, h, ""};
}
Expect fails(const char *why)
{
    return {false, 0, 0, why};
}

// Sizes at 96 dpi: a placeable WMF by its box and units per inch, an EMF by
// its frame, a WMF without placeable header by libwmf's display size.
const std::map<QString, Expect> &table()
{
    static const std::map<QString, Expect> t = {
        {"anim0002.wmf", ok(394, 364)},
        {"drawing.wmf", ok(109, 109)},
        {"fulltest.wmf", ok(1056, 816)},
        {"sample.wmf", ok(302, 271)},
        {"test_libuemf_ref.wmf", fails("libwmf rejects one of its records as too short")},
        {"text.wmf", ok(337, 453)},
        {"EA-test-file-001.emf", ok(614, 671)},
        {"bad_corrupted_2014-12-02-215338.emf", fails("first record claims more bytes than the file has")},
        {"bad_corrupted_2014-12-07-140817.emf", ok(624, 468)},  // framing intact: what can be drawn is
        {"drawing.emf", ok(109, 109)},
        {"test-000.emf", ok(463, 239)},
        {"test-030.emf", ok(634, 761)},  // empty bounds: the frame gives the size
        {"test-037.emf", ok(623, 467)},
        {"test-152.emf", ok(297, 231)},
        {"test_libuemf_ref.emf", ok(1122, 793)},
        {"test_mm_anisotropic_ref.emf", ok(1122, 793)},
    };
    return t;
}

TEST(MetafileFormats, TableCoversEveryMetafileSample)
{
    for (const QFileInfo &info : QDir(path({})).entryInfoList({"*.wmf", "*.emf"}, QDir::Files))
        EXPECT_TRUE(table().count(info.fileName())) << qPrintable(info.fileName());
}

TEST(MetafileFormats, EverySampleLoadsOrFailsAsListed)
{
    for (const auto &[name, expect] : table()) {
        SCOPED_TRACE(name.toStdString());
        const QString file = path(name);
        if (!expect.loads) {
            EXPECT_THROW(loadImage(file), ImageError) << expect.why;
            continue;
        }
        LoadedImage image;
        ASSERT_NO_THROW(image = loadImage(file));
        EXPECT_EQ(image.raster.width, expect.width);
        EXPECT_EQ(image.raster.height, expect.height);
        EXPECT_EQ(image.params.format, QFileInfo(name).suffix().toUpper());
        const auto probed = readImageParameters(file);
        ASSERT_TRUE(probed.has_value());
        EXPECT_EQ(probed->format, image.params.format);
        EXPECT_EQ(probed->width, expect.width);
        EXPECT_EQ(probed->height, expect.height);
    }
}

// Upright, drawn where the file says, unpainted parts transparent over white.
TEST(MetafileFormats, PixelsLandWhereTheFileDrawsThem)
{
    struct Probe {
        const char *file;
        int x, y;
        uint8_t r, g, b, a;
    };
    const Probe probes[] = {
        {"drawing.emf", 54, 54, 255, 0, 0, 255},                   // red disc in the middle
        {"drawing.emf", 2, 2, 255, 255, 255, 0},                   // nothing drawn in the corner
        {"test_mm_anisotropic_ref.emf", 560, 60, 255, 0, 0, 255},  // the T's bar at the top
        {"test_mm_anisotropic_ref.emf", 60, 400, 255, 0, 0, 255},  // the L's stem on the left
        {"test_mm_anisotropic_ref.emf", 560, 700, 255, 255, 170, 255},
        {"test-152.emf", 150, 60, 255, 255, 255, 255},  // inside the speech bubble
    };
    for (const Probe &p : probes) {
        const Raster raster = loadImage(path(p.file)).raster;
        SCOPED_TRACE(QStringLiteral("%1 at %2,%3").arg(p.file).arg(p.x).arg(p.y).toStdString());
        const uint8_t *px = raster.at(p.x, p.y);
        EXPECT_NEAR(px[0], p.r, 8);
        EXPECT_NEAR(px[1], p.g, 8);
        EXPECT_NEAR(px[2], p.b, 8);
        EXPECT_EQ(px[3], p.a);
    }
    EXPECT_TRUE(loadImage(path("drawing.emf")).raster.hasAlpha);
    EXPECT_FALSE(loadImage(path("test_mm_anisotropic_ref.emf")).raster.hasAlpha);
}

// The content decides when the extension lies.
TEST(MetafileFormats, FoundByContentUnderAnotherExtension)
{
    QTemporaryDir dir;
    const std::pair<const char *, const char *> cases[] = {
        {"text.wmf", "WMF"}, {"drawing.wmf", "WMF"}, {"drawing.emf", "EMF"}};
    for (const auto &[name, format] : cases) {
        const QString copy = dir.filePath(QStringLiteral("%1.pcx").arg(name));
        writeBytes(copy, readBytes(path(name)));
        EXPECT_EQ(loadImage(copy).params.format, QLatin1String(format)) << name;
        const auto params = readImageParameters(copy);
        ASSERT_TRUE(params.has_value()) << name;
        EXPECT_EQ(params->format, QLatin1String(format)) << name;
    }
}

// Headers that promise nothing usable or far too much are refused before
// any library sees the file.
TEST(MetafileFormats, UnusableHeadersAreRefused)
{
    QByteArray placeable = readBytes(path("drawing.wmf"));
    QByteArray emf = readBytes(path("drawing.emf"));
    ASSERT_GE(placeable.size(), 22);
    ASSERT_GE(emf.size(), 40);
    QByteArray noUnits = placeable;
    noUnits[14] = noUnits[15] = 0;  // zero units per inch
    QByteArray huge = placeable;
    huge[6] = huge[7] = 0;  // box from 0 ...
    huge[10] = char(0xFF);  // ... to 32767 wide
    huge[11] = 0x7F;
    huge[14] = 1;  // at one unit per inch: 3 million pixels wide
    huge[15] = 0;
    QByteArray emptyEmf = emf;
    for (int i = 8; i < 40; ++i)
        emptyEmf[i] = 0;  // no bounds, no frame
    EXPECT_THROW(decodeWmf(noUnits), ImageError);
    EXPECT_THROW(decodeWmf(huge), ImageError);
    EXPECT_THROW(decodeEmf(emptyEmf), ImageError);
    EXPECT_THROW(decodeWmf(emf), ImageError);
    EXPECT_THROW(decodeEmf(placeable), ImageError);
    EXPECT_THROW(probeEmf(emf.left(40)), ImageError);
}

}  // namespace
