// TIFF samples beyond what libtiff's RGBA reader does right (odd and deep
// integer depths, floating point, CIE L*a*b*, every orientation in stored
// order) and Targa's right-to-left origin and alpha.
#include "EngineTestSupport.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <map>

namespace {

// A little-endian, uncompressed, single-strip TIFF with the given tags
// (all SHORT or LONG values that fit the entry) and pixel bytes.
QByteArray tinyTiff(std::map<uint16_t, uint32_t> tags, const QByteArray &pixels)
{
    tags[273] = 0;  // StripOffsets, set below
    tags[279] = uint32_t(pixels.size());
    tags.emplace(277, 1);          // SamplesPerPixel
    tags.emplace(278, tags[257]);  // RowsPerStrip
    const uint32_t ifdOffset = 8;
    const uint32_t dataOffset = ifdOffset + 2 + uint32_t(tags.size()) * 12 + 4;
    tags[273] = dataOffset;
    QByteArray out("II*\0", 4);
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char *>(&v), 2); };
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char *>(&v), 4); };
    u32(ifdOffset);
    u16(uint16_t(tags.size()));
    for (const auto &[tag, value] : tags) {
        const bool isLong = tag == 256 || tag == 257 || tag == 273 || tag == 278 || tag == 279;
        u16(tag);
        u16(isLong ? 4 : 3);
        u32(1);
        if (isLong) {
            u32(value);
        } else {
            u16(uint16_t(value));
            u16(0);
        }
    }
    u32(0);
    return out + pixels;
}

LoadedImage loadBytes(const QByteArray &bytes, const char *name)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(name));
    writeBytes(path, bytes);
    return loadImage(path);
}

template <typename T> QByteArray samples(std::initializer_list<T> values)
{
    QByteArray out;
    for (T v : values)
        out.append(reinterpret_cast<const char *>(&v), sizeof v);
    return out;
}

std::array<int, 4> pixel(const Raster &r, int x, int y)
{
    const uint8_t *p = r.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(TiffReading, EveryOrientationKeepsTheStoredPixelOrder)
{
    // 3x2 grey pixels 10..60 in stored order.
    const QByteArray grey("\x0A\x14\x1E\x28\x32\x3C", 6);
    for (uint32_t orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const LoadedImage image =
            loadBytes(tinyTiff({{256, 3}, {257, 2}, {258, 8}, {262, 1}, {274, orientation}}, grey), "o.tif");
        ASSERT_EQ(image.raster.width, 3);
        ASSERT_EQ(image.raster.height, 2);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(image.raster.at(i % 3, i / 3)[0], uint8_t(grey[i])) << i;
        EXPECT_EQ(image.params.exifOrientation, int(orientation));
    }
    const LoadedImage fax = loadImage(testdataFile("tiff/g4_orientation_6.tif"));
    EXPECT_EQ(fax.raster.width, 88);
    EXPECT_EQ(fax.raster.height, 590);
    EXPECT_EQ(fax.params.exifOrientation, 6);
}

TEST(TiffReading, DeepOddAndFloatingPointSamplesBecomeEightBits)
{
    struct Case {
        const char *what;
        std::map<uint16_t, uint32_t> tags;
        QByteArray pixels;
        std::array<int, 3> expected;  // grey of the three pixels
    } cases[] = {
        {"16-bit", {{258, 16}}, samples<uint16_t>({0, 32896, 65535}), {0, 128, 255}},
        {"32-bit integer", {{258, 32}}, samples<uint32_t>({0, 0x80000000u, 0xFFFFFFFFu}), {0, 128, 255}},
        // 12 bits packed: 0x000, 0x800, 0xFFF
        {"12-bit", {{258, 12}}, QByteArray("\x00\x08\x00\xFF\xF0", 5), {0, 128, 255}},
        {"float, clamped", {{258, 32}, {339, 3}}, samples<float>({-0.5f, 0.5f, 7.0f}), {0, 128, 255}},
        {"double", {{258, 64}, {339, 3}}, samples<double>({0.0, 0.25, 1.0}), {0, 64, 255}},
        {"min-is-white 12-bit", {{258, 12}, {262, 0}}, QByteArray("\x00\x08\x00\xFF\xF0", 5), {255, 127, 0}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.tags.emplace(256, 3);
        c.tags.emplace(257, 1);
        c.tags.emplace(262, 1);
        const LoadedImage image = loadBytes(tinyTiff(c.tags, c.pixels), "deep.tif");
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixel(image.raster, x, 0),
                      (std::array<int, 4>{c.expected[x], c.expected[x], c.expected[x], 255}))
                << x;
    }
    // The real-world samples of these kinds load.
    for (const char *name :
         {"tiff/12bit.cropped.tif", "tiff/test_float64_predictor2_le_lzw.tif", "tiff/10ct_32bit_128.tiff"})
        EXPECT_NO_THROW(loadImage(testdataFile(QLatin1String(name)))) << name;
}

TEST(TiffReading, CieLabIsConvertedFromD50ToSrgb)
{
    // 8-bit L*a*b* as stored (L scaled to 0..255, a and b signed) and the sRGB
    // colour it is: D50 to D65 by the Bradford transform, then sRGB's matrix
    // and curve, worked out apart from the program.
    struct Lab {
        int L, a, b;
        std::array<int, 3> rgb;
    } colours[] = {
        {255, 0, 0, {255, 255, 255}},  {137, 0, 0, {128, 128, 128}},  {0, 0, 0, {0, 0, 0}},
        {138, 38, 46, {199, 100, 50}}, {150, -42, 28, {62, 160, 89}}, {99, 26, -65, {69, 80, 199}},
    };
    QByteArray pixels;
    for (const Lab &c : colours)
        pixels.append(char(c.L)).append(char(c.a)).append(char(c.b));
    const LoadedImage image =
        loadBytes(tinyTiff({{256, 6}, {257, 1}, {258, 8}, {262, 8}, {277, 3}}, pixels), "lab.tif");
    for (int x = 0; x < 6; ++x) {
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(image.raster.at(x, 0)[ch], colours[x].rgb[size_t(ch)], 1) << x << "/" << ch;
    }
    EXPECT_NO_THROW(loadImage(testdataFile("tiff/lab.tif")));
}

TEST(TgaReading, RightToLeftOriginAndThirtyTwoBitAlpha)
{
    // 2x2, RLE true colour, 32 bits, descriptor: top-down, right-to-left and
    // (as some writers do) no alpha bits counted; one raw packet of 4 pixels.
    QByteArray tga(18, '\0');
    tga[2] = 10;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 32;
    tga[17] = 0x30;
    tga.append('\x03');
    // BGRA: stored order is top row first, each row from the right.
    tga.append(QByteArray("\x01\x02\x03\x0A"
                          "\x04\x05\x06\x14"
                          "\x07\x08\x09\x1E"
                          "\x0A\x0B\x0C\x28",
                          16));
    const LoadedImage image = loadBytes(tga, "t.tga");
    EXPECT_TRUE(image.raster.hasAlpha);
    EXPECT_EQ(pixel(image.raster, 1, 0), (std::array<int, 4>{3, 2, 1, 10}));
    EXPECT_EQ(pixel(image.raster, 0, 0), (std::array<int, 4>{6, 5, 4, 20}));
    EXPECT_EQ(pixel(image.raster, 1, 1), (std::array<int, 4>{9, 8, 7, 30}));
    EXPECT_EQ(pixel(image.raster, 0, 1), (std::array<int, 4>{12, 11, 10, 40}));

    EXPECT_TRUE(loadImage(testdataFile("tga/rgb32rle_top_right.tga")).raster.hasAlpha);
}
