// Each encoder option, checked in the written file's own structure.
#include "EngineTestSupport.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/codecs/JpegCodec.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The payload leaves out the two length bytes, so offsets into it count from the first byte after
// them.
struct JpegSegment {
    int marker;
    QByteArray payload;
};

// Marker segments up to the start of scan.
std::vector<JpegSegment> jpegSegments(const QByteArray &d)
{
    std::vector<JpegSegment> out;
    // The start-of-image marker takes two bytes and has no length field, so the walk begins behind
    // it.
    qsizetype pos = 2;
    while (pos + 4 <= d.size() && uchar(d[pos]) == 0xFF) {
        const int marker = uchar(d[pos + 1]);
        // The big-endian length counts its own two bytes but not the marker. Length bytes 00 10
        // give 16: a payload of 14 bytes, and the next marker 18 bytes further on.
        const int len = uchar(d[pos + 2]) << 8 | uchar(d[pos + 3]);
        out.push_back({marker, d.mid(pos + 4, len - 2)});
        // Entropy-coded data follows the start of scan without any length to step by, so the walk
        // ends here, with this segment as the last entry.
        if (marker == 0xDA)
            break;
        pos += 2 + len;
    }
    return out;
}

// The result points into segs, so the vector must outlive it and stay unchanged. Gives nullptr
// when nothing matches, which callers use to test that a marker is absent.
const JpegSegment *findSegment(const std::vector<JpegSegment> &segs,
                               std::function<bool(const JpegSegment &)> pred)
{
    for (const auto &s : segs) {
        if (pred(s))
            return &s;
    }
    return nullptr;
}

struct Chunk {
    QByteArray type;
    QByteArray data;
};

// Starts behind the 8-byte signature. A chunk is 4 bytes of length, 4 of type, the data and a
// 4-byte CRC, so a 13-byte IHDR moves the position by 25. The CRC is stepped over without being
// checked.
std::vector<Chunk> pngChunks(const QByteArray &d)
{
    std::vector<Chunk> out;
    qsizetype pos = 8;
    while (pos + 12 <= d.size()) {
        const quint32 len = qFromBigEndian<quint32>(d.constData() + pos);
        out.push_back({d.mid(pos + 4, 4), d.mid(pos + 8, qsizetype(len))});
        pos += 12 + qsizetype(len);
    }
    return out;
}

// Gives the rows as they were before compression, each led by its filter byte. The IDAT chunks
// form one zlib stream and must be joined before unpacking. qUncompress wants a big-endian size in
// front of that stream and returns an empty array on failure.
QByteArray pngPixelStream(const QByteArray &file)
{
    QByteArray idat;
    for (const auto &c : pngChunks(file)) {
        if (c.type == "IDAT")
            idat += c.data;
    }
    QByteArray prefixed(4, 0);
    qToBigEndian<quint32>(1u << 26, prefixed.data());  // room for qUncompress
    return qUncompress(prefixed + idat);
}

// GoogleTest builds a new fixture for each test, so each one has its own empty folder, removed at
// its end. Within a test the same file name may be written again and again.
class EncoderOptions_ : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; the path comes
    // back even when the save failed.
    QString save(const QString &name, const Raster &r, const ImageParams &p)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(saveImage(path, r, p));
        return path;
    }
    static double meanDifference(const Raster &a, const Raster &b)
    {
        // Rasters of different sizes get the largest difference a byte can have, so a limit below
        // 255 fails.
        if (a.pixels.size() != b.pixels.size())
            return 255;
        double sum = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            if (i % 4 != 3)
                sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        }
        // Alpha bytes are left out of the sum and so must be left out of the count: 64x48 pixels
        // have 12288 bytes, of which 9216 are colour.
        return sum / double(a.pixels.size() / 4 * 3);
    }
    // Finds the worst single colour byte, which an average over the picture would hide. Alpha is
    // left out, and only the length both buffers share is compared.
    static int maxDifference(const Raster &a, const Raster &b)
    {
        int worst = 0;
        for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
            if (i % 4 != 3)
                worst = std::max(worst, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
        }
        return worst;
    }
};

}  // namespace

TEST_F(EncoderOptions_, JpegColourSpaceAndProgressiveShowInTheFrame)
{
    // The source has alpha, which JPEG cannot store; the check after loading relies on that.
    const Raster src = gradientRaster(64, 48, true);
    struct Case {
        int colourSpace;
        bool progressive;
        int sofMarker;
        int components;
        int adobeTransform;  // -1: no Adobe marker
        bool jfif;
    } cases[] = {
        {2, false, 0xC0, 3, -1, true},  // YCbCr, baseline
        {2, true, 0xC2, 3, -1, true},   // progressive
        {1, false, 0xC0, 1, -1, true},  // greyscale
        {0, false, 0xC0, 3, 0, false},  // RGB
        {3, false, 0xC0, 4, 0, false},  // CMYK
        {4, true, 0xC2, 4, 2, false},   // YCCK
    };
    for (const Case &c : cases) {
        ImageParams p;
        p.encoder.jpegColorSpace = c.colourSpace;
        p.encoder.jpegProgressive = c.progressive;
        p.encoder.jpegQuality = 95;
        const QString path = save(QStringLiteral("cs%1.jpg").arg(c.colourSpace), src, p);
        const auto segs = jpegSegments(fileBytes(path));
        // Covers the frame markers 0xC0 to 0xC2 only. The Huffman table marker 0xC4 lies just
        // above and must not be taken for a frame.
        const auto *sof =
            findSegment(segs, [](const JpegSegment &s) { return s.marker >= 0xC0 && s.marker <= 0xC2; });
        ASSERT_TRUE(sof) << c.colourSpace;
        EXPECT_EQ(sof->marker, c.sofMarker) << c.colourSpace;
        // In the frame header one byte of precision and two each of height and width come before
        // the component count, which puts it at offset 5.
        EXPECT_EQ(int(uchar(sof->payload[5])), c.components) << c.colourSpace;
        const auto *adobe = findSegment(
            segs, [](const JpegSegment &s) { return s.marker == 0xEE && s.payload.startsWith("Adobe"); });
        // The transform byte follows the five letters and three 16-bit fields, 5 + 6 = 11. Its
        // value 0 means the components are stored untransformed, 2 means YCCK.
        EXPECT_EQ(adobe ? int(uchar(adobe->payload[11])) : -1, c.adobeTransform) << c.colourSpace;
        EXPECT_EQ(findSegment(segs, [](const JpegSegment &s) { return s.marker == 0xE0; }) != nullptr,
                  c.jfif);

        const LoadedImage back = loadImage(path);
        EXPECT_FALSE(back.raster.hasAlpha);  // colour values only
        // Greyscale drops the colours of the source, so a difference from it says nothing; there
        // the layout is checked instead.
        if (c.colourSpace != 1)
            EXPECT_LT(meanDifference(src, back.raster), 10.0) << "colour space " << c.colourSpace;
        else
            EXPECT_EQ(back.raster.layout, PixelLayout::Grey);
    }
}

TEST_F(EncoderOptions_, JpegQualityDctHuffmanAndSmoothingChangeTheCoding)
{
    const Raster src = gradientRaster(96, 64);
    // Encodes the same picture with default options except for what set changes, so a difference
    // from base comes from that one option.
    auto encoded = [&](const std::function<void(EncoderOptions &)> &set) {
        ImageParams p;
        set(p.encoder);
        return fileBytes(save(QStringLiteral("o.jpg"), src, p));
    };
    const QByteArray base = encoded([](EncoderOptions &) {});
    EXPECT_LT(encoded([](EncoderOptions &o) { o.jpegQuality = 10; }).size(), base.size());
    EXPECT_GT(encoded([](EncoderOptions &o) { o.jpegOptimizeHuffman = false; }).size(), base.size());
    // Another DCT method rounds the coefficients differently, which can make the file larger or
    // smaller; only a change in the bytes can be expected.
    EXPECT_NE(encoded([](EncoderOptions &o) { o.jpegDctMethod = 1; }), base);
    EXPECT_NE(encoded([](EncoderOptions &o) { o.jpegDctMethod = 2; }), base);
    EXPECT_NE(encoded([](EncoderOptions &o) { o.jpegSmoothing = 60; }), base);
    EXPECT_FALSE(encoded([](EncoderOptions &o) { o.jpegQuality = 0; }).isEmpty());
}

TEST_F(EncoderOptions_, PngInterlaceFilterAndCompressionShowInTheFile)
{
    const Raster src = gradientRaster(40, 30);
    for (bool interlaced : {false, true}) {
        ImageParams p;
        p.encoder.pngInterlaced = interlaced;
        const QByteArray file = fileBytes(save(QStringLiteral("i.png"), src, p));
        const auto chunks = pngChunks(file);
        ASSERT_FALSE(chunks.empty());
        ASSERT_EQ(chunks.front().type, "IHDR");
        // Interlacing is the last of the 13 IHDR bytes, after width, height, depth, colour type,
        // compression and filter method.
        EXPECT_EQ(int(chunks.front().data[12]), interlaced ? 1 : 0);
        EXPECT_EQ(loadImage(dir.filePath("i.png")).raster, src);
    }
    // Row filter option -> the filter byte that starts every row (none, sub, up, average, Paeth).
    const std::pair<int, int> filters[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {2, 4}};
    // One filter byte and three bytes a pixel, as the opaque picture is stored without alpha: 1 +
    // 40 * 3 = 121 bytes a row, 3630 for 30 rows.
    const qsizetype rowBytes = 1 + src.width * 3;
    for (auto [option, byte] : filters) {
        ImageParams p;
        p.encoder.pngFilter = option;
        const QByteArray stream = pngPixelStream(fileBytes(save(QStringLiteral("f.png"), src, p)));
        // Must stop the test, since the loop below indexes by row and a stream that failed to
        // unpack is empty.
        ASSERT_EQ(stream.size(), rowBytes * src.height) << option;
        for (int y = 0; y < src.height; ++y)
            EXPECT_EQ(int(stream[y * rowBytes]), byte) << "option " << option << " row " << y;
    }
    ImageParams all;
    all.encoder.pngFilter = 5;
    const QByteArray stream = pngPixelStream(fileBytes(save(QStringLiteral("a.png"), src, all)));
    QSet<int> used;
    for (int y = 0; y < src.height; ++y)
        used.insert(stream[y * rowBytes]);
    EXPECT_GT(used.size(), 1);  // adaptive: several filters chosen

    ImageParams stored, packed;
    stored.encoder.pngCompression = 0;
    packed.encoder.pngCompression = 9;
    const qsizetype storedSize = fileBytes(save(QStringLiteral("c0.png"), src, stored)).size();
    // At level 0 the file must exceed the raw 40 * 30 * 3 = 3600 bytes, which shows that the
    // pixels were stored and not packed.
    EXPECT_GT(storedSize, src.width * src.height * 3);
    EXPECT_GT(storedSize, fileBytes(save(QStringLiteral("c9.png"), src, packed)).size());
}

TEST_F(EncoderOptions_, PngKeepsAlphaAndGrey)
{
    const Raster rgba = gradientRaster(20, 10, true);
    EXPECT_EQ(loadImage(save("alpha.png", rgba, {})).raster, rgba);
    Raster grey = gradientRaster(20, 10);
    // Grey needs the three colour bytes of a pixel to be equal, so red is copied over the other
    // two before the layout is set.
    for (size_t i = 0; i < grey.pixels.size(); i += 4)
        grey.pixels[i + 1] = grey.pixels[i + 2] = grey.pixels[i];
    grey.layout = PixelLayout::Grey;
    const QString path = save("grey.png", grey, {});
    EXPECT_EQ(int(pngChunks(fileBytes(path)).front().data[9]), 0);  // colour type grey
    EXPECT_EQ(loadImage(path).raster.pixels, grey.pixels);
}

TEST_F(EncoderOptions_, TiffCompressionTagFollowsTheOptionAndFaxNeedsOneBit)
{
    const Raster colour = gradientRaster(33, 21);
    Raster bilevel(33, 21);
    for (int y = 0; y < bilevel.height; ++y)
        for (int x = 0; x < bilevel.width; ++x) {
            // Black wherever x or y is a multiple of 3, white elsewhere. The width of 33 is no
            // multiple of 8, so the last byte of a packed one-bit row is only partly used.
            const uint8_t v = (x * y) % 3 ? 255 : 0;
            uint8_t *p = bilevel.at(x, y);
            p[0] = p[1] = p[2] = v;
        }
    bilevel.layout = PixelLayout::OneBit;
    // The fax options 2, 3 and 4 need a one-bit raster; with the colour one they fall back to tag
    // 1, uncompressed, as does the unknown option 99.
    struct Case {
        const Raster *raster;
        int option;
        bool twoD;
        int tag;
    } cases[] = {
        {&colour, 1, false, 1},         {&colour, 2, false, 1},          {&colour, 3, true, 1},
        {&colour, 4, false, 1},         {&colour, 5, false, 5},          {&colour, 7, false, 7},
        {&colour, 32773, false, 32773}, {&bilevel, 1, false, 1},         {&bilevel, 2, false, 2},
        {&bilevel, 3, false, 3},        {&bilevel, 3, true, 3},          {&bilevel, 4, false, 4},
        {&bilevel, 5, false, 5},        {&bilevel, 32773, false, 32773}, {&colour, 99, false, 1},
    };
    for (const Case &c : cases) {
        ImageParams p;
        p.encoder.tiffCompression = c.option;
        p.encoder.tiffG3TwoDimensional = c.twoD;
        const QString path = save(QStringLiteral("t.tif"), *c.raster, p);
        const auto read = readImageParameters(path);
        ASSERT_TRUE(read.has_value()) << c.option;
        EXPECT_EQ(read->encoder.tiffCompression, c.tag) << "option " << c.option;
        if (c.tag == 3)
            EXPECT_EQ(read->encoder.tiffG3TwoDimensional, c.twoD);
        const LoadedImage back = loadImage(path);
        // Tag 7 is JPEG and loses detail, so only closeness is asked for. The other compressions
        // must return the exact bytes.
        if (c.tag == 7)
            EXPECT_LT(meanDifference(*c.raster, back.raster), 4.0);
        else
            EXPECT_EQ(back.raster.pixels, c.raster->pixels) << "option " << c.option;
        if (c.raster == &bilevel && c.tag != 7)
            EXPECT_EQ(back.raster.layout, PixelLayout::OneBit);
    }
}

TEST_F(EncoderOptions_, GifInterlaceFlagTransparencyAndColourReduction)
{
    // Few colours with transparency: an exact round trip.
    Raster few = gradientRaster(30, 20, true);
    // Masking with 0xC0 leaves red and green four levels each (183 becomes 128), which keeps the
    // colours few enough for a palette. Fully transparent pixels are set to zero because their
    // colour does not survive in a GIF, and the byte comparison below would fail on it.
    for (size_t i = 0; i < few.pixels.size(); i += 4) {
        few.pixels[i] &= 0xC0;
        few.pixels[i + 1] &= 0xC0;
        if (few.pixels[i + 3] == 0)
            few.pixels[i] = few.pixels[i + 1] = few.pixels[i + 2] = 0;
    }
    for (bool interlaced : {false, true}) {
        ImageParams p;
        p.encoder.gifInterlaced = interlaced;
        p.metadata.comment = QStringLiteral("made here");
        const QString path = save(QStringLiteral("g.gif"), few, p);
        const QByteArray file = fileBytes(path);
        // Header 13 bytes + 256-entry colour table, then extensions, then the image descriptor.
        qsizetype pos = 13 + 768;
        // Steps over each extension: two bytes for introducer and label, then sub-blocks led by
        // their length up to a zero length. A graphic control extension takes 2 + 5 + 1 = 8 bytes.
        while (pos < file.size() && file[pos] == '!') {
            pos += 2;
            while (pos < file.size() && file[pos] != 0)
                pos += 1 + uchar(file[pos]);
            ++pos;
        }
        ASSERT_LT(pos + 9, file.size());
        ASSERT_EQ(file[pos], ',');
        // The flag byte follows the comma and four 16-bit fields, 1 + 8 = 9; bit 0x40 marks
        // interlaced rows.
        EXPECT_EQ((uchar(file[pos + 9]) & 0x40) != 0, interlaced);
        const LoadedImage back = loadImage(path);
        EXPECT_EQ(back.raster.pixels, few.pixels);
        EXPECT_TRUE(back.raster.hasAlpha);
        EXPECT_EQ(back.params.metadata.comment, p.metadata.comment);
    }
    // Many colours: reduced to a palette that stays close to the picture.
    const Raster many = gradientRaster(128, 128);
    const LoadedImage back = loadImage(save("many.gif", many, {}));
    // Tests the worst byte and not the mean, so a single badly matched colour is enough to fail.
    EXPECT_LT(maxDifference(many, back.raster), 48);
}

TEST_F(EncoderOptions_, BmpCompressionFieldAndDepth)
{
    Raster few = gradientRaster(37, 11);
    // Red and green both become 0 or 128, taken from red, so the picture has few enough colours
    // for the 8-bit palette that RLE needs.
    for (size_t i = 0; i < few.pixels.size(); i += 4)
        few.pixels[i] = few.pixels[i + 1] = uint8_t(few.pixels[i] & 0x80);
    const Raster many = gradientRaster(37, 11);
    const Raster alpha = gradientRaster(37, 11, true);
    // RLE is a wish: it is followed for the picture with few colours, while many colours give
    // plain 24 bits and alpha gives 32 bits with bit fields (3), whatever the flag. At a width of
    // 37, a 24-bit row has 111 bytes and is padded to 112.
    struct Case {
        const Raster *raster;
        bool rle;
        int compression;
        int bits;
    } cases[] = {
        {&few, true, 1, 8},     {&few, false, 0, 24},  {&many, true, 0, 24},
        {&alpha, false, 3, 32}, {&alpha, true, 3, 32},
    };
    for (const Case &c : cases) {
        ImageParams p;
        p.encoder.bmpRle = c.rle;
        const QString path = save(QStringLiteral("b.bmp"), *c.raster, p);
        const QByteArray file = fileBytes(path);
        // Offset 28 holds the bit depth and 30 the compression, both in the info header behind the
        // 14-byte file header; offset 2 holds the size of the whole file.
        EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), c.bits);
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 30), quint32(c.compression));
        EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 2), quint32(file.size()));
        EXPECT_EQ(loadImage(path).raster.pixels, c.raster->pixels) << c.compression << " " << c.bits;
    }
}

TEST_F(EncoderOptions_, SaveWithoutEncoderWritesNothingAndUnwritableTargetThrows)
{
    const Raster r = gradientRaster(4, 4);
    // A format without an encoder is reported by the return value and leaves no file, while a
    // target that cannot be written throws. Callers have to handle both.
    EXPECT_FALSE(saveImage(dir.filePath("x.pcx"), r, {}));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pcx")));
    EXPECT_THROW(saveImage(dir.filePath("missing/x.png"), r, {}), ImageError);
    for (const char *ext : {"jpg", "jpeg", "jpe", "png", "bmp", "gif", "tif", "tiff", "JPG"})
        EXPECT_TRUE(hasEncoderFor(QString::fromLatin1(ext))) << ext;
}

// An encoder error in the middle of compressing (here the output outgrowing
// its limit) comes back as an ImageError, with libjpeg's state released, and
// the next encode is unaffected.
TEST(JpegEncoder, FailureMidwayIsAnErrorAndLeavesNothingBehind)
{
    Raster noise(256, 256);
    uint32_t seed = 12345;
    for (uint8_t &b : noise.pixels) {
        // The unsigned product wraps at 32 bits, which is well defined, and the fixed seed gives
        // the same noise on each run. The top byte is taken because the low bits of such a
        // generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    ImageParams params;
    // Noise at full quality hardly compresses, which makes the output large enough to meet the
    // limits below.
    params.encoder.jpegQuality = 100;
    params.metadata.comment = QStringLiteral("a comment written before the pixels");
    params.metadata.icc = QByteArray(5000, 'p');

    const QByteArray full = encodeJpeg(noise, params);
    ASSERT_GT(full.size(), 64 << 10) << "noise must outgrow the first output block";
    // The first limit, 65536 bytes, stops the encoder well before the end; the second is one byte
    // short, so the error comes only with the last of the output.
    for (const qint64 limit : {qint64(64) << 10, qint64(full.size() - 1)}) {
        try {
            encodeJpeg(noise, params, limit);
            ADD_FAILURE() << "no error at a limit of " << limit;
        } catch (const ImageError &e) {
            EXPECT_NE(QString::fromStdString(e.what()).indexOf("size limit"), -1) << e.what();
        }
    }
    // A limit equal to the size is enough. The identical bytes also show that the two failed runs
    // changed nothing for later ones.
    EXPECT_EQ(encodeJpeg(noise, params, full.size()), full);
    EXPECT_EQ(decodeJpeg(full).params.metadata.comment, params.metadata.comment);
}
