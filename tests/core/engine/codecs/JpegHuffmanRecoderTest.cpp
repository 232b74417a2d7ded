// The recoded file must be the very file libjpeg writes when it optimises
// the tables itself from the whole image.
#include "engine/codecs/JpegHuffmanRecoder.h"

#include "engine/ImageError.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <random>
#include <vector>

namespace {

// Holds the recoder to libjpeg's own optimising pass, byte for byte. A Case gives size, colour
// space, quality and a Pattern; the samples painted from it are compressed in memory by libjpeg,
// once with its standard Huffman tables and once with optimised ones. The recoder receives the
// first file and must return the second, whatever number of bands it is given. A second test
// damages a small encoded file in several ways and expects an ImageError each time.
enum class Pattern { Photo, Flat, Noise, Skewed };

struct Case {
    const char *name;
    int width, height;
    J_COLOR_SPACE space;  // of the file
    int quality;
    Pattern pattern;
    bool fullChroma = false;
};

// The generator starts from the same seed on each call, so both encodings of a Case compress
// identical samples and differ only through the optimise flag.
std::vector<uint8_t> pixels(const Case &c, int channels)
{
    std::vector<uint8_t> p(size_t(c.width) * c.height * channels);
    std::mt19937 random(7);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            for (int ch = 0; ch < channels; ++ch) {
                int v = 0;
                switch (c.pattern) {
                case Pattern::Photo:
                    v = (x * 3 + y * (ch + 1)) % 256 + int(random() % 9) - 4;
                    break;
                case Pattern::Flat:
                    v = 90 + 40 * ch;
                    break;
                case Pattern::Noise:
                    v = int(random() % 256);
                    break;
                case Pattern::Skewed: {
                    // Blocks of noise whose strength halves in frequency
                    // as it doubles: symbol counts fall off so steeply that
                    // some codes first come out longer than 16 bits.
                    uint32_t block = uint32_t(y / 8) * 2654435761u ^ uint32_t(x / 8) * 40503u;
                    int level = 0;
                    while (level < 7 && (block >> (2 * level)) % 3 == 0)
                        ++level;
                    // Level 0 gives 127 or 128, level 7 the whole range 0 to 255. An 8x8 square
                    // shares one level, since block depends only on x / 8 and y / 8.
                    v = 128 + int(random() % (2u << level)) - (1 << level);
                    break;
                }
                }
                // Photo values run from -4 to 259; unclamped, they would wrap to the opposite
                // extreme.
                p[(size_t(y) * c.width + x) * channels + ch] = uint8_t(std::clamp(v, 0, 255));
            }
        }
    }
    return p;
}

QByteArray encode(const Case &c, bool optimise)
{
    const int channels = c.space == JCS_GRAYSCALE ? 1 : c.space == JCS_CMYK ? 4 : 3;
    const std::vector<uint8_t> p = pixels(c, channels);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(c.width);
    cinfo.image_height = JDIMENSION(c.height);
    cinfo.input_components = channels;
    cinfo.in_color_space = c.space == JCS_YCbCr ? JCS_RGB : c.space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, c.space);
    // Must follow jpeg_set_colorspace, which sets luma back to 2x2 sampling; 1x1 equals the chroma
    // factors, hence 4:4:4.
    if (c.fullChroma)
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    // TRUE caps quantiser steps at 255, as baseline requires. At quality 5 the tables scale by
    // ten, so a step of 121 would otherwise become 1210.
    jpeg_set_quality(&cinfo, c.quality, TRUE);
    cinfo.optimize_coding = optimise ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    const char comment[] = "kept as it is";
    // libjpeg takes extra markers only between jpeg_start_compress and the first scanline. The 14
    // bytes, closing zero included, must come through recoding unchanged or the files differ.
    jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET *>(comment), sizeof comment);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(p.data() + size_t(cinfo.next_scanline) * c.width * channels);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated this memory because buffer began null; destroying cinfo does not
    // release it, so it is copied, then freed.
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

TEST(JpegHuffmanRecoder, GivesTheFileLibjpegOptimisesItself)
{
    const Case cases[] = {
        {"photo 4:2:0", 301, 203, JCS_YCbCr, 90, Pattern::Photo},
        {"photo 4:4:4", 64, 48, JCS_YCbCr, 75, Pattern::Photo, true},
        {"grey", 257, 129, JCS_GRAYSCALE, 92, Pattern::Photo},
        {"CMYK", 40, 33, JCS_CMYK, 85, Pattern::Photo},
        {"one pixel", 1, 1, JCS_YCbCr, 90, Pattern::Photo},
        {"flat", 80, 80, JCS_YCbCr, 50, Pattern::Flat},
        {"noise at 100", 97, 61, JCS_YCbCr, 100, Pattern::Noise},
        {"noise at 5", 97, 61, JCS_GRAYSCALE, 5, Pattern::Noise},
        {"skewed", 1600, 1200, JCS_GRAYSCALE, 100, Pattern::Skewed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray standard = encode(c, false);
        const QByteArray optimised = encode(c, true);
        // Coded in bands at once, the same file: bands that end inside an
        // MCU row, more bands than a small picture has units.
        for (const int bands : {1, 2, 3, 7, 5000}) {
            // The 301x203 photo has 19 x 13 = 247 MCUs of 16x16 pixels, far fewer than 5000 bands.
            const QByteArray recoded = recodeWithOptimalHuffmanTables(standard, bands);
            EXPECT_EQ(recoded.size(), optimised.size()) << bands << " bands";
            EXPECT_TRUE(recoded == optimised) << bands << " bands";
        }
    }
}

TEST(JpegHuffmanRecoder, RefusesWhatItCannotRecode)
{
    const Case photo{"photo", 33, 17, JCS_YCbCr, 90, Pattern::Photo};
    const QByteArray standard = encode(photo, false);
    // Leaves out the two-byte end-of-image marker, so cutting 40 bytes more removes coded scan
    // data.
    const qsizetype scanEnd = standard.size() - 2;
    QByteArray progressive = standard;
    // Turns the baseline frame marker FF C0 into the progressive FF C2; all other bytes stay as
    // they were.
    progressive[progressive.indexOf("\xFF\xC0") + 1] = char(0xC2);
    const QByteArray refused[] = {
        QByteArray(),
        standard.left(standard.indexOf("\xFF\xDA")),              // no scan
        standard.left(scanEnd - 40),                              // no end of image
        standard.left(scanEnd - 40) + QByteArray("\xFF\xD9", 2),  // scan cut short
        progressive,
    };
    for (const QByteArray &file : refused) {
        EXPECT_THROW(recodeWithOptimalHuffmanTables(file), ImageError);
        // Refusal must not depend on the band count: a fault met while working in bands has to
        // surface as ImageError too.
        EXPECT_THROW(recodeWithOptimalHuffmanTables(file, 3), ImageError);
    }
}

}  // namespace
