// WebP, HEIF, AVIF and JPEG XL: decoded pixels equal the libraries' own
// command-line decoders (dwebp, heif-convert, avifdec, djxl; their outputs
// are kept beside the samples), files are found by content, metadata comes
// through, and the WebP and AVIF encoders keep what their options promise.
#include "EngineTestSupport.h"
#include "PhotoFixtures.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/MetadataIO.h"
#include "engine/codecs/AvifCodec.h"
#include "engine/codecs/HeifDecoding.h"
#include "engine/codecs/WebpCodec.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <avif/avif.h>
#include <gtest/gtest.h>
#include <webp/encode.h>

namespace {

// One row drives one pass of the first test. Both paths are relative to the test data folder and
// both go through loadImage, format must equal params.format letter for letter, and alpha must
// equal raster.hasAlpha.
struct ReferenceCase {
    const char *sample;
    const char *reference;  // the library decoder's output
    const char *format;
    bool alpha;
};

// The references are PNG files read by the program's own loader, so a change in PNG reading can
// make these cases fail too.
const ReferenceCase kReferences[] = {
    {"webp/hopper_q80.webp", "webp/hopper_q80.dwebp.png", "WebP", false},
    {"webp/rgba_lossless.webp", "webp/rgba_lossless.dwebp.png", "WebP", true},
    {"webp/animated.webp", "webp/animated.dwebp.png", "WebP", true},
    {"heif/phone_orientation6_gps.heic", "heif/phone_orientation6_gps.heif-convert.png", "HEIF", false},
    {"avif/hopper.avif", "avif/hopper.avifdec.png", "AVIF", false},
    {"avif/rgba.avif", "avif/rgba.avifdec.png", "AVIF", true},
    {"jxl/hopper_d1.jxl", "jxl/hopper_d1.djxl.png", "JXL", false},
    {"jxl/rgba_lossless.jxl", "jxl/rgba_lossless.djxl.png", "JXL", true},
};

// Averages the absolute difference over all bytes of a, the alpha bytes included. Differences of
// 4, 8, 12 and 0 in one pixel give 24 / 4 = 6, so equal alpha lowers the mean. The caller must
// pass rasters of the same size, since b is indexed by the length of a, and an empty a would
// divide zero by zero.
double meanDifference(const Raster &a, const Raster &b)
{
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / double(a.pixels.size());
}

}  // namespace

TEST(ModernFormats, DecodeLikeTheLibraryToolsAndAreFoundByContent)
{
    // One folder serves all samples, so each pass finds the copies that the pass before it left
    // under the same two names.
    QTemporaryDir dir;
    for (const ReferenceCase &c : kReferences) {
        SCOPED_TRACE(c.sample);
        const LoadedImage image = loadImage(testdataFile(QLatin1String(c.sample)));
        const LoadedImage reference = loadImage(testdataFile(QLatin1String(c.reference)));
        EXPECT_EQ(image.params.format, QLatin1String(c.format));
        EXPECT_EQ(image.raster.hasAlpha, c.alpha);
        // The sizes are asserted, so a mismatch ends the whole test and the samples after it are
        // not run.
        ASSERT_EQ(image.raster.width, reference.raster.width);
        ASSERT_EQ(image.raster.height, reference.raster.height);
        // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would try to print both
        // pixel buffers.
        EXPECT_TRUE(image.raster.pixels == reference.raster.pixels);

        // Reading only the parameters must report the size that the full decode gives.
        const auto probed = readImageParameters(testdataFile(QLatin1String(c.sample)));
        ASSERT_TRUE(probed.has_value());
        EXPECT_EQ(probed->width, image.raster.width);
        EXPECT_EQ(probed->height, image.raster.height);

        // Under a wrong extension and under none, the content decides.
        for (const char *name : {"photo.jpg", "photo"}) {
            const QString copy = dir.filePath(QLatin1String(name));
            // QFile::copy does not overwrite and returns false when the target exists, so the copy
            // of the previous sample has to go first. On the first pass there is nothing to remove
            // and the result does not matter.
            QFile::remove(copy);
            ASSERT_TRUE(QFile::copy(testdataFile(QLatin1String(c.sample)), copy));
            EXPECT_TRUE(loadImage(copy).raster.pixels == image.raster.pixels) << name;
        }
    }
}

TEST(ModernFormats, MetadataComesThroughAndHeifOrientationIsNotAppliedTwice)
{
    const LoadedImage heic = loadImage(testdataFile("heif/phone_orientation6_gps.heic"));
    EXPECT_EQ(exifValue(heic.params.metadata.exif, "Exif.GPSInfo.GPSLatitudeRef"), QStringLiteral("N"));
    // The container's transformations are applied: its EXIF orientation must
    // not turn the picture again.
    EXPECT_EQ(heic.params.exifOrientation, 1);
    // The tag inside the returned EXIF block must read 1 as well, not just the parsed field, or
    // whoever reads the block later would turn the picture.
    EXPECT_EQ(exifOrientation(heic.params.metadata.exif), 1);
    // The file has no rotation of its own: the tag's quarter turn is not
    // made, and the log is told.
    EXPECT_TRUE(heic.params.readerNote.startsWith("EXIF orientation 6 ignored"))
        << heic.params.readerNote.toStdString();
    // This sample carries orientation 6 too, but there the value is handed on and not ignored, so
    // no note may appear.
    EXPECT_TRUE(loadImage(testdataFile("webp/hopper_q80.webp")).params.readerNote.isEmpty());

    const LoadedImage webp = loadImage(testdataFile("webp/hopper_q80.webp"));
    EXPECT_EQ(webp.params.exifOrientation, 6);  // stored order, orientation as metadata
}

TEST(ModernFormats, BrokenFilesFailWithAnImageError)
{
    for (const char *name :
         {"broken/truncated.webp", "broken/truncated.heic", "broken/truncated.avif", "broken/truncated.jxl"})
        EXPECT_THROW(loadImage(testdataFile(QLatin1String(name))), ImageError) << name;
    // An overlay whose canvas is far larger than its declared size: refused
    // before the canvas is allocated, not after composing 1.6 GB.
    try {
        // The decoder is called directly on the bytes, and the text of its error is checked,
        // because another ImageError would not show that the size check was the one that refused.
        decodeHeif(fileBytes(testdataFile(QStringLiteral("broken/overlay_canvas_larger_than_declared.heic"))),
                   QStringLiteral("HEIF"));
        // Reached only if decodeHeif returns; without this line a successful decode would pass the
        // test.
        ADD_FAILURE() << "decoded";
    } catch (const ImageError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("declares 128x128 pixels but composes a larger picture")))
            << e.message().toStdString();
    }
    // The lengths are given because the data contain zero bytes, at which a plain C string would
    // end. The last literal is split after \x18 because a hex escape takes every hex digit that
    // follows, and the f of ftyp is one.
    for (const QByteArray &junk :
         {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), QByteArray("\xFF\x0A\xFF\xFF", 4),
          QByteArray("\0\0\0\x18"
                     "ftypheic\0\0\0\0mif1heic",
                     24)}) {
        // Each input goes to all three decoders without the search by content, so a decoder must
        // refuse foreign data as well as a bare header of its own format.
        EXPECT_THROW(decodeWebp(junk), ImageError);
        EXPECT_THROW(decodeHeif(junk, QStringLiteral("HEIF")), ImageError);
        EXPECT_THROW(decodeAvif(junk), ImageError);
    }
}

TEST(WebpEncoder, KeepsAlphaMetadataAndFollowsItsOptions)
{
    const Raster source = gradientRaster(64, 48, true);
    ImageParams params;
    params.metadata.exif = readMetadataFromFile(testdataFile("exif/exif_gps.jpg")).exif;
    params.metadata.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
    params.metadata.icc = readMetadataFromFile(testdataFile("jpeg/icc_profile_big.jpg")).icc;
    // If a fixture gave no EXIF or ICC, the comparisons after decoding would match empty with
    // empty and prove nothing.
    ASSERT_FALSE(params.metadata.exif.isEmpty());
    ASSERT_FALSE(params.metadata.icc.isEmpty());

    params.encoder.webpLossless = true;
    const LoadedImage lossless = decodeWebp(encodeWebp(source, params));
    EXPECT_TRUE(lossless.raster.hasAlpha);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            // Colour under fully transparent pixels is the encoder's to choose.
            const int bytes = source.at(x, y)[3] == 0 ? 1 : 4;
            // With alpha 0, bytes is 1 and the comparison starts at offset 4 - 1 = 3, the alpha
            // byte alone. Otherwise bytes is 4, the offset is 0 and all four channels must match.
            EXPECT_EQ(0,
                      std::memcmp(source.at(x, y) + 4 - bytes, lossless.raster.at(x, y) + 4 - bytes, bytes))
                << x << "," << y;
        }
    }
    EXPECT_EQ(lossless.params.metadata.exif, params.metadata.exif);
    EXPECT_EQ(lossless.params.metadata.xmp, params.metadata.xmp);
    EXPECT_EQ(lossless.params.metadata.icc, params.metadata.icc);

    params.encoder.webpLossless = false;
    params.metadata = Metadata();
    const Raster opaque = gradientRaster(64, 48);
    params.encoder.webpQuality = 10;
    const QByteArray low = encodeWebp(opaque, params);
    params.encoder.webpQuality = 95;
    const QByteArray high = encodeWebp(opaque, params);
    // Only the quality differs between the two calls, so the order of the sizes shows that the
    // option reaches the encoder.
    EXPECT_LT(low.size(), high.size());
    const LoadedImage decoded = decodeWebp(high);
    EXPECT_FALSE(decoded.raster.hasAlpha);
    EXPECT_LT(meanDifference(decoded.raster, opaque), 8.0);  // sharp colour edges, halved chroma
    // Quality 95 is still set. Method 0 is the fastest that libwebp has, and here it only has to
    // give a file that decodes.
    params.encoder.webpEffort = 0;
    EXPECT_NO_THROW(decodeWebp(encodeWebp(opaque, params)));
}

TEST(AvifEncoder, KeepsAlphaMetadataAndTurnsExifOrientationIntoTheContainersRotation)
{
    ImageParams params;
    const Raster opaque = gradientRaster(64, 48);
    params.encoder.avifQuality = 20;
    // Speed 10 is the fastest that libavif takes; it stays set for every encode in this test.
    params.encoder.avifSpeed = 10;
    const QByteArray low = encodeAvif(opaque, params);
    params.encoder.avifQuality = 90;
    const QByteArray high = encodeAvif(opaque, params);
    EXPECT_LT(low.size(), high.size());
    const LoadedImage decoded = decodeAvif(high);
    EXPECT_FALSE(decoded.raster.hasAlpha);
    EXPECT_LT(meanDifference(decoded.raster, opaque), 8.0);

    const Raster withAlpha = gradientRaster(64, 48, true);
    const LoadedImage alpha = decodeAvif(encodeAvif(withAlpha, params));
    EXPECT_TRUE(alpha.raster.hasAlpha);
    // The encode is still lossy at quality 90, yet these two alpha values must come back exactly.
    EXPECT_EQ(alpha.raster.at(2, 2)[3], 255);
    EXPECT_EQ(alpha.raster.at(60, 2)[3], 0);

    // A sideways photo: EXIF orientation 6 and GPS, pixels in stored order.
    const LoadedImage phone = loadImage(testdataFile("webp/hopper_q80.webp"));
    // The sizes expected below follow from orientation 6, so a sample with another value would
    // make them meaningless.
    ASSERT_EQ(phone.params.exifOrientation, 6);
    Raster wide = gradientRaster(40, 20);
    params.metadata = phone.params.metadata;
    params.metadata.icc = readMetadataFromFile(testdataFile("jpeg/icc_profile_big.jpg")).icc;
    const LoadedImage upright = decodeAvif(encodeAvif(wide, params));
    // Orientation 6 asks for a quarter turn, so the stored 40x20 pixels come back as 20x40. The
    // orientation then has to read 1, or the turn would be made twice.
    EXPECT_EQ(upright.raster.width, 20);
    EXPECT_EQ(upright.raster.height, 40);
    EXPECT_EQ(upright.params.exifOrientation, 1);
    EXPECT_EQ(upright.params.metadata.icc, params.metadata.icc);
    EXPECT_FALSE(upright.params.metadata.exif.isEmpty());
}

namespace {
// What the libraries write from the whole picture converted at once: the
// row encoders convert a band at a time and must write the same bytes.
QByteArray webpFromWholePicture(const Raster &r, const EncoderOptions &opt)
{
    // WebPConfigInit fills in every default, so it has to run before the three options are set;
    // the picture's init call below follows the same rule.
    WebPConfig config;
    WebPConfigInit(&config);
    config.quality = float(opt.webpQuality);
    config.method = opt.webpEffort;
    config.lossless = opt.webpLossless;
    WebPPicture pic;
    WebPPictureInit(&pic);
    pic.width = r.width;
    pic.height = r.height;
    // Must be set before the import, which fills ARGB pixels when the flag is on and converts to
    // YUV 4:2:0 planes when it is off.
    pic.use_argb = config.lossless;
    // The RGBX import skips the fourth byte, so a raster without alpha gives a picture without an
    // alpha plane whatever that byte holds.
    r.hasAlpha ? WebPPictureImportRGBA(&pic, r.pixels.data(), int(r.stride()))
               : WebPPictureImportRGBX(&pic, r.pixels.data(), int(r.stride()));
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    // WebPMemoryWrite appends each chunk to the writer found through custom_ptr, so both fields
    // are needed before encoding.
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &writer;
    WebPEncode(&config, &pic);
    // QByteArray copies the bytes here, so this must come before the writer's memory is freed.
    const QByteArray out(reinterpret_cast<const char *>(writer.mem), qsizetype(writer.size));
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&pic);
    return out;
}

QByteArray avifFromWholePicture(const Raster &r, const EncoderOptions &opt)
{
    avifImage *image = avifImageCreate(r.width, r.height, 8, AVIF_PIXEL_FORMAT_YUV420);
    // The range has to be set before avifImageRGBToYUV, which scales the samples by it.
    image->yuvRange = AVIF_RANGE_FULL;
    avifRGBImage rgb;
    // Takes the size and depth from the image and sets the other fields to defaults, so the
    // assignments below must follow it.
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.ignoreAlpha = !r.hasAlpha;
    // The conversion to YUV only reads the pixels; the cast is needed because the same struct also
    // serves as the target of the opposite conversion.
    rgb.pixels = const_cast<uint8_t *>(r.pixels.data());
    rgb.rowBytes = uint32_t(r.stride());
    avifImageRGBToYUV(image, &rgb);
    avifEncoder *encoder = avifEncoderCreate();
    encoder->codecChoice = AVIF_CODEC_CHOICE_AOM;
    encoder->speed = opt.avifSpeed;
    // Turns quality 0..100 into libavif's quantizer, where 0 is best and 63 worst; adding 50
    // rounds to the nearest. Quality 90 gives (10 * 63 + 50) / 100 = 6, quality 100 gives 0 and
    // quality 0 gives 63. encodeAvif must arrive at the same number or the bytes differ.
    const int q = ((100 - opt.avifQuality) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100;
    encoder->minQuantizer = encoder->maxQuantizer = encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha =
        q;
    avifRWData data = AVIF_DATA_EMPTY;
    avifEncoderWrite(encoder, image, &data);
    const QByteArray out(reinterpret_cast<const char *>(data.data), qsizetype(data.size));
    avifRWDataFree(&data);
    avifEncoderDestroy(encoder);
    avifImageDestroy(image);
    return out;
}
}  // namespace

TEST(WebEncoders, RowsConvertedInBandsWriteWhatTheWholePictureWrites)
{
    // Odd sides and heights across several bands; transparency that starts
    // in a later band, and none at all.
    Raster opaque = noisyRaster(45, 53, 120, 90, 60, 50);
    Raster late = noisyRaster(38, 41, 200, 40, 90, 50, 3);
    late.hasAlpha = true;
    // The alpha runs from 0 at the left to 37 * 6 = 222 at the right, so it fits a byte and no
    // pixel of row 35 is fully opaque.
    for (int x = 0; x < late.width; ++x)
        late.at(x, 35)[3] = uint8_t(x * 6);
    Raster clear = noisyRaster(20, 18, 10, 240, 130, 50, 5);
    // The flag is set although no alpha value is written here, so both sides have to deal alike
    // with an alpha channel that is merely declared.
    clear.hasAlpha = true;
    EncoderOptions lossless;
    lossless.webpLossless = true;
    EncoderOptions fast;
    fast.avifSpeed = 10;
    for (const Raster *r : {&opaque, &late, &clear}) {
        ImageParams params;
        for (const EncoderOptions &opt : {EncoderOptions(), lossless}) {
            params.encoder = opt;
            // The params carry no metadata, because the helpers write none. The heights 53, 41 and
            // 18 differ, so the printed one tells which raster failed.
            EXPECT_TRUE(encodeWebp(*r, params) == webpFromWholePicture(*r, opt)) << r->height;
        }
        params.encoder = fast;
        EXPECT_TRUE(encodeAvif(*r, params) == avifFromWholePicture(*r, fast)) << r->height;
    }
}
