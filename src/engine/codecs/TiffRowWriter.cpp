/*
 * Turns rows of RGBA pixels into a TIFF file built in memory. shapeOf settles compression, bit
 * depth, alpha and grey from the picture's flags, and the TiffRowEncoder constructor turns that
 * into tags before any pixel is written. writeRow then packs each row into one reused line buffer
 * and passes it to libtiff, and finish writes the directory, closes the handle and hands out the
 * bytes. Rows must come top to bottom, with finish called once after the last. encodeTiff runs the
 * same path over a whole raster.
 */
#include "engine/codecs/TiffRowWriter.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/codecs/TiffHandle.h"

#include <algorithm>
#include <vector>

namespace {

// A choice that does not fit falls back to uncompressed instead of failing: a fax scheme on a
// layout other than OneBit, or a value not listed here.
int effectiveCompression(PixelLayout layout, const EncoderOptions &opt)
{
    const int c = opt.tiffCompression;
    switch (c) {
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        // The fax schemes code black and white only.
        return layout == PixelLayout::OneBit ? c : COMPRESSION_NONE;
    case COMPRESSION_LZW:
    case COMPRESSION_JPEG:
    case COMPRESSION_PACKBITS:
        return c;
    default:
        return COMPRESSION_NONE;
    }
}

// What the file stores, from the picture's flags.
struct Shape {
    int compression = COMPRESSION_NONE;
    bool oneBit = false;
    bool alpha = false;
    bool greyCandidate = false;  // grey when every pixel is
};

// Compression is settled first because the other fields depend on it. JPEG rules out both one-bit
// samples and alpha, so a OneBit picture saved as JPEG becomes a grey candidate with 8-bit
// samples. A picture stored as one bit loses its alpha, and a Grey one that keeps alpha is stored
// as RGBA, not grey.
Shape shapeOf(PixelLayout layout, bool hasAlpha, const EncoderOptions &opt)
{
    Shape s;
    s.compression = effectiveCompression(layout, opt);
    s.oneBit = layout == PixelLayout::OneBit && s.compression != COMPRESSION_JPEG;
    s.alpha = hasAlpha && !s.oneBit && s.compression != COMPRESSION_JPEG;
    s.greyCandidate = !s.oneBit && !s.alpha && (layout == PixelLayout::Grey || layout == PixelLayout::OneBit);
    return s;
}

// Alpha is not looked at; only R, G and B have to agree.
bool isGreyRow(const uint8_t *rgba, int width)
{
    for (size_t i = 0; i < size_t(width) * 4; i += 4) {
        if (rgba[i] != rgba[i + 1] || rgba[i] != rgba[i + 2])
            return false;
    }
    return true;
}

bool isGreyOnly(const Raster &r)
{
    for (int y = 0; y < r.height; ++y) {
        if (!isGreyRow(r.row(y), r.width))
            return false;
    }
    return true;
}

}  // namespace

bool tiffGreyDependsOnPixels(PixelLayout layout, bool hasAlpha, const EncoderOptions &options)
{
    return shapeOf(layout, hasAlpha, options).greyCandidate;
}

qint64 tiffEncoderBytes(int width, int height, const EncoderOptions &options)
{
    // Up to four bytes a pixel before compression (LZW and PackBits can grow
    // that), in a buffer that grows by half again; JPEG stays well below.
    const qint64 pixels = qint64(width) * height;
    // For 1000 x 1000 pixels without JPEG this is 4,000,000 bytes, times 3/2, plus 256,000 for 64
    // rows of RGBA: 6,256,000. With JPEG it is 750,000 + 256,000.
    const qint64 file = options.tiffCompression == COMPRESSION_JPEG ? pixels / 2 : pixels * 4;
    return file * 3 / 2 + qint64(width) * 4 * 64;
}

struct TiffRowEncoder::State {
    // Default constructed, so it writes into memory.
    TiffFile file;
    int width = 0;
    int height = 0;
    // The number of the next row to write; a refused row does not advance it.
    int y = 0;
    bool oneBit = false;
    bool fax = false;
    bool alpha = false;
    bool grey = false;
    bool checkGrey = false;
    QByteArray exif;
    std::vector<uint8_t> line;

    // Falls back to a general message when libtiff has reported nothing.
    [[noreturn]] void fail() const
    {
        throw ImageError(file.error().isEmpty() ? QStringLiteral("TIFF: cannot write the image")
                                                : file.error());
    }
};

TiffRowEncoder::TiffRowEncoder(int width, int height, PixelLayout layout, bool hasAlpha, bool greyOnly,
                               bool checkGrey, const ImageParams &params)
    : d(std::make_unique<State>())
{
    const EncoderOptions &opt = params.encoder;
    const Shape shape = shapeOf(layout, hasAlpha, opt);
    const int compression = shape.compression;
    d->width = width;
    d->height = height;
    d->oneBit = shape.oneBit;
    d->alpha = shape.alpha;
    // The caller's promise counts only where the shape allows grey. Otherwise checkGrey is dropped
    // too, so coloured rows are accepted and stored as colour or one bit.
    d->grey = shape.greyCandidate && greyOnly;
    d->checkGrey = d->grey && checkGrey;
    d->fax = compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
             compression == COMPRESSION_CCITTFAX4;
    d->exif = params.metadata.hasExif() ? params.metadata.exif : QByteArray();
    const int samples = d->oneBit || d->grey ? 1 : d->alpha ? 4 : 3;
    TIFF *tif = d->file.get();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(d->oneBit ? 1 : 8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The fax schemes get MINISWHITE, other one-bit files MINISBLACK; writeRow picks the bit's
    // sense from the same fax flag, so the two must change together.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 d->oneBit ? (d->fax ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK)
                 : d->grey ? PHOTOMETRIC_MINISBLACK
                           : PHOTOMETRIC_RGB);
    // Unassociated alpha: the colours are stored as they come, not multiplied by alpha.
    if (d->alpha) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    }
    // Must precede the Group 3, JPEG quality and predictor tags below: libtiff knows those fields
    // only once the codec they belong to is chosen.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(compression));
    if (compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS,
                     uint32_t(opt.tiffG3TwoDimensional ? GROUP3OPT_2DENCODING : 0));
    if (compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, std::clamp(opt.jpegQuality, 1, 100));
    // Horizontal differencing works on whole samples of 8 bits or more, so one-bit rows go without
    // it.
    if (compression == COMPRESSION_LZW && !d->oneBit)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // JPEG strips need a height that is a multiple of the coding block's, which 64 is. For the
    // rest libtiff derives the height from the row size, so width, depth and samples must be set
    // by now.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                 compression == COMPRESSION_JPEG ? uint32_t(64) : TIFFDefaultStripSize(tif, 0));
    if (params.dpiX > 0 && params.dpiY > 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(params.dpiX));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(params.dpiY));
    }
    const Metadata &md = params.metadata;
    if (!md.icc.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(md.icc.size()), md.icc.constData());
    if (!md.xmp.isEmpty())
        TIFFSetField(tif, TIFFTAG_XMLPACKET, uint32_t(md.xmp.size()), md.xmp.constData());
    if (!md.iptc.isEmpty()) {
        // Padded with zeros to a multiple of four so that it can be counted in longs: 10 bytes
        // become 12, passed as a count of 3 or of 12, whichever this libtiff expects.
        QByteArray iptc = md.iptc;
        while (iptc.size() % 4)
            iptc.append('\0');
        const uint32_t count = iptcCountedInLongs(tif) ? uint32_t(iptc.size() / 4) : uint32_t(iptc.size());
        TIFFSetField(tif, TIFFTAG_RICHTIFFIPTC, count, iptc.constData());
    }
    if (!md.comment.isEmpty())
        TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, md.comment.toUtf8().constData());
    // One byte per sample and a little spare; one-bit rows need far less, for example 2 bytes for
    // 10 pixels.
    d->line.assign(size_t(width) * size_t(samples) + 8, 0);
}

TiffRowEncoder::~TiffRowEncoder() = default;

bool TiffRowEncoder::writeRow(const uint8_t *in)
{
    // Tested before the row is packed, so a refusal leaves the file and the row count as they
    // were.
    if (d->checkGrey && !isGreyRow(in, d->width))
        return false;
    std::vector<uint8_t> &line = d->line;
    if (d->oneBit) {
        // The loop only sets bits, so those of the previous row have to be cleared first.
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < d->width; ++x) {
            // The weights add up to 1000, which keeps the result within 0 to 255. Pure green gives
            // 149 and turns white, pure red gives 76 and turns black. Alpha plays no part.
            const int luminance = (in[x * 4] * 299 + in[x * 4 + 1] * 587 + in[x * 4 + 2] * 114) / 1000;
            // The leftmost pixel takes the highest bit: x = 10 lands in byte 1 under the mask
            // 0x20.
            const bool white = luminance >= 128;
            // MINISWHITE: a set bit is black; MINISBLACK: a set bit is white.
            if (white != d->fax)
                line[size_t(x) >> 3] |= uint8_t(0x80 >> (x & 7));
        }
    } else {
        uint8_t *o = line.data();
        for (int x = 0; x < d->width; ++x, in += 4) {
            *o++ = in[0];
            // A grey row stores R alone, since G and B equal it.
            if (!d->grey) {
                *o++ = in[1];
                *o++ = in[2];
            }
            if (d->alpha)
                *o++ = in[3];
        }
    }
    if (TIFFWriteScanline(d->file.get(), line.data(), uint32_t(d->y), 0) < 0)
        d->fail();
    ++d->y;
    return true;
}

QByteArray TiffRowEncoder::finish()
{
    // Written explicitly so that a failure shows in the return value. close() returns nothing, so
    // its errors are looked up in the handle afterwards, and the bytes are taken only once it has
    // closed without any.
    if (!TIFFWriteDirectory(d->file.get()))
        d->fail();
    d->file.close();
    if (!d->file.error().isEmpty())
        throw ImageError(d->file.error());
    QByteArray bytes = d->file.takeBytes();
    // EXIF is not among the tags set above; it is added to the finished file.
    return d->exif.isEmpty() ? bytes : tiffWithExif(bytes, d->exif);
}

QByteArray encodeTiff(const Raster &r, const ImageParams &params)
{
    // The pixels are scanned only when the answer matters. As the scan covers every row, the
    // encoder need not check them again.
    const bool greyOnly = tiffGreyDependsOnPixels(r.layout, r.hasAlpha, params.encoder) && isGreyOnly(r);
    TiffRowEncoder encoder(r.width, r.height, r.layout, r.hasAlpha, greyOnly, false, params);
    for (int y = 0; y < r.height; ++y)
        static_cast<void>(encoder.writeRow(r.row(y)));  // no grey promise to break
    return encoder.finish();
}
