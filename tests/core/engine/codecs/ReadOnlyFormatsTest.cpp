// Reading the formats with read-only codecs over the real-world samples.
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/codecs/CodecRegistry.h"
#include "engine/codecs/RawCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>

namespace {

// The samples folder; ZEPHRANE_TESTDATA in the environment overrides the
// built-in path (worktrees sit at a different depth).
const QString kData = qEnvironmentVariable("ZEPHRANE_TESTDATA", QStringLiteral(ZEPHRANE_TESTDATA));

// What loading one sample must give. A width of 0 switches off the height check too, because the
// test looks at the width alone before comparing both.
struct Expect {
    bool loads;
    int width = 0;  // 0: not checked
    int height = 0;
    const char *why = "";  // for files that must fail
};

// Without arguments the file must load but its size is left unchecked, as for two of the JPEG 2000
// samples.
Expect ok(int w = 0, int h = 0)
{
    return {true, w, h, ""};
}
// The reason is only printed when the expected error does not come; it is not compared with the
// text of the exception.
Expect fails(const char *why)
{
    return {false, 0, 0, why};
}

// Every image file of the sample folders of these formats.
const std::map<QString, Expect> &table()
{
    // Built once, on the first call. The keys are folder, slash and file name with the case kept,
    // so CGA_FSD.PCX must be spelled as on disk. Of two entries with the same key the map keeps
    // one and drops the other without a word.
    static const std::map<QString, Expect> t = {
        {"pcx/01r_00.pcx", ok(88, 52)},
        {"pcx/animals.pcx", ok(239, 157)},
        {"pcx/CGA_FSD.PCX", ok(320, 200)},
        {"pcx/CGA_TST1.PCX", ok(320, 200)},
        {"pcx/hopper.dcx", ok(128, 128)},
        {"pcx/input.dcx", ok(70, 46)},
        {"pcx/no-palette-monochrome.pcx", ok(128, 152)},
        {"pcx/odd_stride.pcx", ok(371, 150)},
        {"pcx/p_4_planes.pcx", ok(1, 1)},
        {"pcx/pil184.pcx", ok(447, 144)},
        {"pcx/rose.pcx", ok(38, 48)},
        {"tga/200x32_l_tl_rle.tga", ok(200, 32)},
        {"tga/200x32_la_bl_raw.tga", ok(200, 32)},
        {"tga/200x32_p_bl_rle.tga", ok(200, 32)},
        {"tga/200x32_p_tl_raw.tga", ok(200, 32)},
        {"tga/200x32_rgb_bl_raw.tga", ok(200, 32)},
        {"tga/200x32_rgb_tl_rle.tga", ok(200, 32)},
        {"tga/200x32_rgba_bl_rle.tga", ok(200, 32)},
        {"tga/alpha-no-extension.tga", ok(167, 64)},
        {"tga/autodesk-3dsmax-extsize494.tga", ok(440, 200)},
        {"tga/CBW8.TGA", ok(128, 128)},
        {"tga/CCM8.TGA", ok(128, 128)},
        {"tga/cmap_offset.tga", ok(12, 6)},
        {"tga/cross_scan_line.tga", ok(2, 2)},
        {"tga/CTC16.TGA", ok(128, 128)},
        {"tga/FLAG_T16.TGA", ok(124, 124)},
        {"tga/monochrome16_top_left_rle.tga", ok(64, 64)},
        {"tga/p_16.tga", ok(128, 128)},
        {"tga/rgb32rle_top_right.tga", ok(199, 199)},
        {"tga/tga_id_field.tga", ok(100, 100)},
        {"tga/UTC16.TGA", ok(128, 128)},
        {"tga/XING_T32.TGA", ok(240, 164)},
        {"ico/black_and_white.ico", ok(16, 16)},
        {"ico/bmp-32bpp-conflicting-and-mask.ico", ok(16, 16)},
        {"ico/decompression_bomb.ico", fails("embedded header promises 65535x65535 pixels")},
        {"ico/deerstalker.cur", ok(32, 32)},
        {"ico/hopper.ico", ok(16, 16)},
        {"ico/hopper_mask.ico", ok(16, 16)},
        {"ico/hopper_unexpected.ico", ok(16, 16)},
        {"ico/mask_1.cur", ok(1, 4)},
        {"ico/mask_L.cur", ok(1, 4)},
        {"ico/no_cursors.cur", fails("directory holds no image")},
        {"ico/pillow.ico", ok(256, 256)},
        {"ico/png_l8.ico", ok(32, 32)},
        {"ico/python.ico", ok(48, 48)},
        {"ico/truncated_mask_32bpp.ico", ok(64, 64)},
        {"pnm/16_bit_binary.pgm", ok(20, 100)},
        {"pnm/colors.ppm", ok(3, 2)},
        {"pnm/feep.pgm", ok(24, 7)},
        {"pnm/hopper.ppm", ok(128, 128)},
        {"pnm/hopper_1bit.pbm", ok(128, 128)},
        {"pnm/hopper_1bit_plain.pbm", ok(128, 128)},
        {"pnm/hopper_8bit.pgm", ok(128, 128)},
        {"pnm/hopper_8bit_plain.pgm", ok(128, 128)},
        {"pnm/hopper_8bit_plain.ppm", ok(128, 128)},
        {"pnm/negative_size.ppm", fails("no separator after the magic, overflowing size")},
        {"wbmp/Icon32.wbmp", ok(32, 32)},
        {"wbmp/WBMP_sample.wbmp", ok(100, 100)},
        {"jpeg2000/16bit.cropped.j2k", ok(64, 64)},
        {"jpeg2000/16bit.cropped.jp2", ok(64, 64)},
        {"jpeg2000/9bit.j2k", ok(128, 128)},
        {"jpeg2000/comment.jp2", ok(1, 1)},
        {"jpeg2000/file3.jp2", ok(480, 640)},
        {"jpeg2000/file8.jp2", ok(700, 400)},
        {"jpeg2000/file9.jp2", ok(768, 512)},
        {"jpeg2000/issue_6194.j2k", ok(8, 8)},
        {"jpeg2000/p0_03.j2k", ok(256, 256)},
        {"jpeg2000/p0_12.j2k", ok(3, 5)},
        {"jpeg2000/p1_01.j2k", ok()},
        {"jpeg2000/p1_07.j2k", ok()},
        {"jpeg2000/rgb_trns_ycbc.j2k", ok(64, 64)},
        {"jpeg2000/rgb_trns_ycbc.jp2", ok(64, 64)},
        {"jpeg2000/test-card-lossless.jp2", ok(640, 480)},
        {"jpeg2000/test-card-lossy-tiled.jp2", ok(640, 480)},
        {"jpeg2000/zero_dpi.jp2", ok(640, 480)},
        {"dicom/CT_small.dcm", ok(128, 128)},
        {"dicom/examples_palette.dcm", ok(800, 350)},
        {"dicom/ExplVR_BigEnd.dcm", ok(80, 60)},
        {"dicom/JPEG-lossy.dcm", ok(256, 1024)},
        {"dicom/JPEG2000.dcm", ok(256, 1024)},
        {"dicom/MR_small.dcm", ok(64, 64)},
        {"dicom/MR_small_bigendian.dcm", ok(64, 64)},
        {"dicom/MR_small_implicit.dcm", ok(64, 64)},
        {"dicom/MR_small_RLE.dcm", ok(64, 64)},
        {"dicom/MR_truncated.dcm", ok(64, 64)},  // GDCM pads the short pixel data
        {"dicom/no_meta.dcm", fails("no preamble and no file meta group: GDCM cannot read it")},
        {"dicom/rtplan.dcm", fails("RT plan without pixel data")},
        {"dicom/SC_rgb_jpeg_dcmtk.dcm", ok(100, 100)},
        {"dicom/SC_rgb_rle_2frame.dcm", ok(100, 100)},
        {"raw/CanonRaw.cr2", fails("raw data stripped; LibRaw does not recognise it")},
        {"raw/CanonRaw.crw", fails("raw data cut off")},
        {"raw/exiv2-canon-powershot-s40.crw", fails("raw data cut off")},
        {"raw/FujiFilm.raf", fails("raw data cut off")},
        {"raw/KyoceraRaw.raw", fails("raw data cut off")},
        {"raw/Minolta.mrw", fails("raw data cut off")},
        {"raw/Nikon.nef", fails("raw data missing: LibRaw reports damage yet succeeds")},
        {"raw/Sigma.x3f", fails("format LibRaw no longer reads")},
    };
    return t;
}

// The coverage test lists these folders only, so a folder added to the table must be added here
// too, or its unlisted files go unnoticed.
const QStringList kFolders = {"pcx", "tga", "ico", "pnm", "wbmp", "jpeg2000", "dicom", "raw"};

// Joins with a forward slash, the same separator as in the table's keys, so a key can be passed in
// as it stands.
QString path(const QString &relative)
{
    return kData + QLatin1Char('/') + relative;
}

// Walks the folders and looks up each file that belongs to a read-only codec. It checks one
// direction, from disk to table; an entry whose file is gone shows up in the load test instead.
TEST(ReadOnlyFormats, TableCoversEverySampleOfOurExtensions)
{
    const auto &registry = CodecRegistry::instance();
    for (const QString &folder : kFolders) {
        // A folder that does not exist gives an empty list and so passes here; a wrong data path
        // is noticed when the table's files are loaded.
        for (const QFileInfo &info : QDir(path(folder)).entryInfoList(QDir::Files)) {
            const Codec *codec = registry.byExtension(info.suffix());
            // The codec pointer is null for an unknown extension and must be tested before
            // canWrite is called. Codecs that can write are skipped, which leaves the read-only
            // ones.
            if (!codec || codec->canWrite())
                continue;  // reference PNGs, notes, other extensions
            EXPECT_TRUE(table().count(folder + QLatin1Char('/') + info.fileName()))
                << qPrintable(info.fileName());
        }
    }
}

TEST(ReadOnlyFormats, EverySampleLoadsOrFailsAsListed)
{
    // The map is sorted, so the samples run in the order of their keys and not in that of the list
    // above.
    for (const auto &[name, expect] : table()) {
        SCOPED_TRACE(name.toStdString());
        if (!expect.loads) {
            // Only an ImageError will do: a file that loads, or an exception of another type,
            // fails the check. There is no picture to look at afterwards, so the loop goes on to
            // the next entry.
            EXPECT_THROW(loadImage(path(name)), ImageError) << expect.why;
            continue;
        }
        LoadedImage image;
        // A sample that throws here ends the whole test, so the entries after it are not tried
        // until it is mended.
        ASSERT_NO_THROW(image = loadImage(path(name)));
        EXPECT_FALSE(image.raster.isEmpty());
        // Pixels take four bytes each whatever the layout says, even for one-bit, grey or palette
        // files: 88x52 gives 18304 bytes. The cast comes first so that the product is computed in
        // size_t.
        EXPECT_EQ(image.raster.pixels.size(), size_t(image.raster.width) * image.raster.height * 4);
        if (expect.width) {
            EXPECT_EQ(image.raster.width, expect.width);
            EXPECT_EQ(image.raster.height, expect.height);
        }
        // The header-only read agrees with the decode.
        const Codec *codec = CodecRegistry::instance().byExtension(QFileInfo(name).suffix());
        // The lookup has to accept upper case as well, since names such as CBW8.TGA pass their
        // suffix unchanged.
        ASSERT_TRUE(codec);
        const auto probed = codec->probe(path(name));
        ASSERT_TRUE(probed.has_value());
        // The probe is compared with the params of the decoded image, the sizes above with its
        // raster, so a codec has to fill in both.
        EXPECT_EQ(probed->width, image.params.width);
        EXPECT_EQ(probed->height, image.params.height);
        EXPECT_EQ(probed->format, image.params.format);
    }
}

// Content decides: a format without a strong signature is still found by
// the registry's sniffing when parameters are read.
TEST(ReadOnlyFormats, ParametersAreReadByContent)
{
    // Variants that share a codec family keep separate names: PCX and DCX, ICO and CUR, JP2 and
    // J2K. CanonRaw.crw is listed although its pixels cannot be decoded, because the parameters
    // need the header alone.
    const std::pair<const char *, const char *> cases[] = {
        {"pcx/rose.pcx", "PCX"},         {"pcx/hopper.dcx", "DCX"},      {"tga/CBW8.TGA", "TGA"},
        {"ico/pillow.ico", "ICO"},       {"ico/deerstalker.cur", "CUR"}, {"pnm/feep.pgm", "PNM"},
        {"wbmp/Icon32.wbmp", "WBMP"},    {"jpeg2000/file9.jp2", "JP2"},  {"jpeg2000/p0_12.j2k", "J2K"},
        {"dicom/CT_small.dcm", "DICOM"}, {"raw/CanonRaw.crw", "RAW"},
    };
    for (const auto &[name, format] : cases) {
        const auto params = readImageParameters(path(name));
        ASSERT_TRUE(params.has_value()) << name;
        EXPECT_EQ(params->format, QLatin1String(format)) << name;
    }
    // Neither file holds a picture. The answer must be an empty optional and not an exception,
    // which would end the test here.
    EXPECT_FALSE(readImageParameters(path("dicom/rtplan.dcm")).has_value());
    EXPECT_FALSE(readImageParameters(path("pcx/cga-pcx.txt")).has_value());
}

TEST(ReadOnlyFormats, PixelsMatchKnownValues)
{
    // 1x4 cursor: black opaque, white opaque, then two transparent pixels.
    const Raster cursor = loadImage(path("ico/mask_1.cur")).raster;
    // For the two opaque pixels the red byte and the alpha are checked; for the transparent ones
    // the alpha alone, so the colour beneath them is left open.
    EXPECT_EQ(cursor.at(0, 0)[0], 0);
    EXPECT_EQ(cursor.at(0, 0)[3], 255);
    EXPECT_EQ(cursor.at(0, 1)[0], 255);
    EXPECT_EQ(cursor.at(0, 1)[3], 255);
    EXPECT_EQ(cursor.at(0, 2)[3], 0);
    EXPECT_EQ(cursor.at(0, 3)[3], 0);
    EXPECT_TRUE(cursor.hasAlpha);

    // TGA decodes against the reference PNGs beside them (origins, RLE
    // across lines, palettes, alpha).
    const std::pair<const char *, const char *> references[] = {
        {"tga/cross_scan_line.tga", "tga/cross_scan_line.png"},
        {"tga/200x32_rgb_bl_raw.tga", "tga/200x32_rgb.png"},
        {"tga/200x32_rgb_tl_rle.tga", "tga/200x32_rgb.png"},
        {"tga/200x32_p_bl_rle.tga", "tga/200x32_p.png"},
        {"tga/200x32_p_tl_raw.tga", "tga/200x32_p.png"},
        {"tga/200x32_rgba_bl_rle.tga", "tga/200x32_rgba.png"},
    };
    // Several files share one reference, since raw or RLE data and a top or bottom origin must all
    // end in the same picture.
    for (const auto &[tga, png] : references) {
        // QImage's comparison also looks at the pixel format, so both sides are brought to
        // RGBA8888 first; otherwise a palette PNG could differ from equal colours stored another
        // way.
        const QImage expected = QImage(path(png)).convertToFormat(QImage::Format_RGBA8888);
        const QImage actual = loadImage(path(tga)).raster.toQImage().convertToFormat(QImage::Format_RGBA8888);
        EXPECT_EQ(actual, expected) << tga;
    }

    // Plain PPM with the values its comments give; 16-bit grey scaled down.
    const Raster colours = loadImage(path("pnm/colors.ppm")).raster;
    EXPECT_EQ(colours.at(0, 0)[0], 255);
    EXPECT_EQ(colours.at(0, 0)[1], 0);
    // Deep16 tells how the file stores its samples. The raster itself still has one byte per
    // channel, as the size check in the load test requires.
    EXPECT_EQ(loadImage(path("pnm/16_bit_binary.pgm")).raster.layout, PixelLayout::Deep16);

    const LoadedImage mono = loadImage(path("pcx/no-palette-monochrome.pcx"));
    // The layout follows the file and not the bytes in memory: these three PCX family samples come
    // back as one-bit, RGB and palette, though each raster is stored as RGBA.
    EXPECT_EQ(mono.raster.layout, PixelLayout::OneBit);
    EXPECT_EQ(loadImage(path("pcx/hopper.dcx")).raster.layout, PixelLayout::Rgb);
    EXPECT_EQ(loadImage(path("pcx/rose.pcx")).raster.layout, PixelLayout::Palette);
}

TEST(ReadOnlyFormats, DicomWindowsGreyAndKeepsMainTags)
{
    const LoadedImage ct = loadImage(path("dicom/CT_small.dcm"));
    EXPECT_EQ(ct.raster.layout, PixelLayout::Grey);
    // The limits start at the wrong ends, so the first pixel replaces both. The step of 4 reads
    // the red byte of each pixel, which is enough because in a grey picture the three colours are
    // equal.
    int lo = 255, hi = 0;
    for (size_t i = 0; i < ct.raster.pixels.size(); i += 4) {
        // The type is spelled out because an int and a byte would leave std::min without a single
        // type to deduce.
        lo = std::min<int>(lo, ct.raster.pixels[i]);
        hi = std::max<int>(hi, ct.raster.pixels[i]);
    }
    EXPECT_LT(lo, 30);  // windowed to use the 8-bit range, not a dark smear
    EXPECT_GT(hi, 200);
    // Group 0008, element 0060 is DICOM's Modality. The loop accepts the tag at any position in
    // the list, but the value must be exactly CT.
    bool hasModality = false;
    for (const auto &[tag, value] : ct.params.metadata.dicomTags)
        hasModality = hasModality || (tag == "0008,0060" && value == "CT");
    EXPECT_TRUE(hasModality);
}

TEST(ReadOnlyFormats, RealRawDecodesAndOffersItsPreview)
{
    // The one real raw sample has an extension intake does not take: copy it.
    QTemporaryDir dir;
    const QString copy = dir.filePath("kodak.dcr");
    ASSERT_TRUE(QFile::copy(path("raw/RAW_KODAK_DC50.KDC"), copy));
    // loadRaw is called directly, so this checks the RAW decoder and not the choice of a codec.
    // The copy must outlive the call, and the folder is deleted when dir goes out of scope.
    const LoadedImage image = loadRaw(copy);
    // Only lower bounds are set, so a small change in the borders LibRaw crops does not break the
    // test.
    EXPECT_GT(image.raster.width, 500);
    EXPECT_GT(image.raster.height, 300);
    // The pixel data of this sample are cut off, its embedded preview is not.
    EXPECT_FALSE(rawEmbeddedPreview(path("raw/FujiFilm.raf")).isNull());
    // A file that is not RAW gives a null preview and no exception.
    EXPECT_TRUE(rawEmbeddedPreview(path("pnm/feep.pgm")).isNull());
}

}  // namespace
