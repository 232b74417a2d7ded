#include "engine/codecs/TiffCodec.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/codecs/CodecSupport.h"
#include "engine/codecs/TiffCodecSamples.h"

#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <tiffio.h>

namespace {

constexpr tmsize_t kMaxSingleAllocation = tmsize_t(1) << 30;

struct TiffErrors {
    QString first;
    QString last;
    int count = 0;
};

QString tiffMessage(const char *module, const char *fmt, va_list ap)
{
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, fmt, ap);
    return QStringLiteral("TIFF: %1%2")
        .arg(module ? QString::fromLatin1(module) + QStringLiteral(": ") : QString(),
             QString::fromLatin1(buffer));
}

int onError(TIFF *, void *user, const char *module, const char *fmt, va_list ap)
{
    auto *errors = static_cast<TiffErrors *>(user);
    if (errors) {
        errors->last = tiffMessage(module, fmt, ap);
        if (errors->first.isEmpty())
            errors->first = errors->last;
        ++errors->count;
    }
    return 1;
}

// Codecs inside TIFF (JPEG, fax) report data that ends early ("Premature
// end", "Premature EOF/EOL") only as a warning; it counts as an error, like
// a short strip.
int onWarning(TIFF *tif, void *user, const char *module, const char *fmt, va_list ap)
{
    va_list copy;
    va_copy(copy, ap);
    const QString message = tiffMessage(module, fmt, copy);
    va_end(copy);
    if (message.contains(QLatin1String("premature"), Qt::CaseInsensitive))
        return onError(tif, user, module, fmt, ap);
    return 1;
}

// The handle with its own error collector; global handlers never print.
class TiffFile {
public:
    TiffFile(const QString &path, const char *mode)
    {
        static std::once_flag once;
        std::call_once(once, [] {
            TIFFSetErrorHandler(nullptr);
            TIFFSetWarningHandler(nullptr);
        });
        TIFFOpenOptions *opts = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxSingleAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, &m_errors);
        TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, &m_errors);
        m_tif = TIFFOpenExt(QFile::encodeName(path).constData(), mode, opts);
        TIFFOpenOptionsFree(opts);
        if (!m_tif)
            throw ImageError(m_errors.first.isEmpty() ? QStringLiteral("TIFF: cannot open %1").arg(path)
                                                      : m_errors.first);
    }
    ~TiffFile() { close(); }
    TiffFile(const TiffFile &) = delete;
    TiffFile &operator=(const TiffFile &) = delete;
    void close()
    {
        if (m_tif)
            TIFFClose(m_tif);
        m_tif = nullptr;
    }
    TIFF *get() const { return m_tif; }
    const QString &error() const { return m_errors.first; }
    const QString &lastError() const { return m_errors.last; }
    int errorCount() const { return m_errors.count; }

private:
    TiffErrors m_errors;
    TIFF *m_tif = nullptr;
};

QByteArray blobTag(TIFF *tif, ttag_t tag)
{
    uint32_t count = 0;
    void *data = nullptr;
    if (TIFFGetField(tif, tag, &count, &data) && data && count > 0)
        return QByteArray(static_cast<const char *>(data), int(count));
    return {};
}

// libtiff versions differ in how they count the IPTC tag's values.
bool iptcCountedInLongs(TIFF *tif)
{
    const TIFFField *field = TIFFFieldWithTag(tif, TIFFTAG_RICHTIFFIPTC);
    return field && TIFFFieldDataType(field) == TIFF_LONG;
}

ImageParams readParams(TIFF *tif, const QString &path)
{
    ImageParams p;
    p.format = QStringLiteral("TIFF");
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    if (w == 0 || h == 0)
        throw ImageError(QStringLiteral("TIFF: invalid image size"));
    p.width = int(std::min<uint32_t>(w, INT_MAX));
    p.height = int(std::min<uint32_t>(h, INT_MAX));
    p.bitsPerPixel = bps * spp;
    float xres = 0, yres = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres) &&
        xres > 0 && yres > 0) {
        const double factor = unit == RESUNIT_CENTIMETER ? 2.54 : unit == RESUNIT_INCH ? 1.0 : 0.0;
        p.dpiX = xres * factor;
        p.dpiY = yres * factor;
    }
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    p.encoder.tiffCompression = compression;
    uint32_t g3 = 0;
    if (compression == COMPRESSION_CCITTFAX3 && TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &g3))
        p.encoder.tiffG3TwoDimensional = (g3 & GROUP3OPT_2DENCODING) != 0;

    Metadata &md = p.metadata;
    md.icc = blobTag(tif, TIFFTAG_ICCPROFILE);
    md.xmp = blobTag(tif, TIFFTAG_XMLPACKET);
    {
        uint32_t count = 0;
        void *data = nullptr;
        if (TIFFGetField(tif, TIFFTAG_RICHTIFFIPTC, &count, &data) && data && count > 0) {
            const int bytes = iptcCountedInLongs(tif) ? int(count * 4) : int(count);
            md.iptc = QByteArray(static_cast<const char *>(data), bytes);
            while (md.iptc.endsWith('\0'))
                md.iptc.chop(1);
        }
    }
    char *description = nullptr;
    if (TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &description) && description)
        md.comment = decodeText(QByteArray(description));
    md.exif = readMetadataFromFile(path).exif;
    p.exifOrientation = exifOrientation(md.exif);
    uint16_t orientation = ORIENTATION_TOPLEFT;
    if (TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation) && orientation >= ORIENTATION_TOPRIGHT &&
        orientation <= ORIENTATION_LEFTBOT)
        p.exifOrientation = orientation;
    const tdir_t current = TIFFCurrentDirectory(tif);
    p.pageCount = std::max(1, int(TIFFNumberOfDirectories(tif)));
    TIFFSetDirectory(tif, current);
    return p;
}

PixelLayout layoutOf(TIFF *tif)
{
    uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric == PHOTOMETRIC_PALETTE)
        return PixelLayout::Palette;
    if (bps == 1 && spp == 1)
        return PixelLayout::OneBit;
    if (bps == 16)
        return PixelLayout::Deep16;
    if ((photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) && bps == 8)
        return PixelLayout::Grey;
    return PixelLayout::Rgb;
}

bool hasAlpha(TIFF *tif)
{
    uint16_t count = 0;
    uint16_t *types = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &types) || !types)
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        if (types[i] == EXTRASAMPLE_ASSOCALPHA || types[i] == EXTRASAMPLE_UNASSALPHA)
            return true;
    }
    return false;
}

class TiffCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("TIFF"); }
    QStringList extensions() const override { return {"tif", "tiff", "fax", "g3n", "g3f", "xif"}; }
    bool sniff(const QByteArray &head) const override
    {
        return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)) ||
               head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4));
    }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            TiffFile file(path, "r");
            return readParams(file.get(), path);
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override
    {
        TiffFile file(path, "r");
        TIFF *tif = file.get();
        LoadedImage out;
        out.params = readParams(tif, path);
        checkImageSize(out.params.width, out.params.height, QStringLiteral("TIFF"));
        Raster &r = out.raster;
        if (needsSampleReader(tif)) {
            r = Raster(out.params.width, out.params.height, false);
            r.layout = layoutOf(tif);
            readTiffSamples(tif, r);
            return out;
        }
        char message[1024] = {};
        if (!TIFFRGBAImageOK(tif, message))
            throw ImageError(QStringLiteral("TIFF: %1").arg(QString::fromLatin1(message)));
        r = Raster(out.params.width, out.params.height, hasAlpha(tif));
        r.layout = layoutOf(tif);
        // Asking for the file's own orientation keeps the stored pixel order,
        // as every other format does; the orientation travels as metadata.
        uint16_t orientation = ORIENTATION_TOPLEFT;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
        if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
            orientation = ORIENTATION_TOPLEFT;
        // A strip or tile that cannot be read (cut off, damaged) stops the
        // read: the picture would be partly made up.
        const int errorsBefore = file.errorCount();
        if (!TIFFReadRGBAImageOriented(tif, uint32_t(r.width), uint32_t(r.height),
                                       reinterpret_cast<uint32_t *>(r.pixels.data()), orientation, 1) ||
            file.errorCount() > errorsBefore)
            throw ImageError(file.errorCount() > errorsBefore
                                 ? file.lastError()
                                 : QStringLiteral("TIFF: cannot decode the image"));
        if (!r.hasAlpha) {
            for (size_t i = 3; i < r.pixels.size(); i += 4)
                r.pixels[i] = 255;
        }
        return out;
    }
    bool canWrite() const override { return true; }
    void save(const QString &path, const Raster &raster, const ImageParams &params) const override;
};

int effectiveCompression(const Raster &r, const EncoderOptions &opt)
{
    const int c = opt.tiffCompression;
    switch (c) {
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
        // The fax schemes code black and white only.
        return r.layout == PixelLayout::OneBit ? c : COMPRESSION_NONE;
    case COMPRESSION_LZW:
    case COMPRESSION_JPEG:
    case COMPRESSION_PACKBITS:
        return c;
    default:
        return COMPRESSION_NONE;
    }
}

bool isGreyOnly(const Raster &r)
{
    for (size_t i = 0; i < r.pixels.size(); i += 4) {
        if (r.pixels[i] != r.pixels[i + 1] || r.pixels[i] != r.pixels[i + 2])
            return false;
    }
    return true;
}

void TiffCodec::save(const QString &path, const Raster &r, const ImageParams &params) const
{
    const EncoderOptions &opt = params.encoder;
    const int compression = effectiveCompression(r, opt);
    const bool oneBit = r.layout == PixelLayout::OneBit && compression != COMPRESSION_JPEG;
    const bool alpha = r.hasAlpha && !oneBit && compression != COMPRESSION_JPEG;
    const bool grey = !oneBit && !alpha &&
                      (r.layout == PixelLayout::Grey || r.layout == PixelLayout::OneBit) && isGreyOnly(r);
    const int samples = oneBit || grey ? 1 : alpha ? 4 : 3;
    {
        TiffFile file(path, "w");
        TIFF *tif = file.get();
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(r.width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(r.height));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(oneBit ? 1 : 8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
        const bool fax = compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
                         compression == COMPRESSION_CCITTFAX4;
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     oneBit ? (fax ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK)
                     : grey ? PHOTOMETRIC_MINISBLACK
                            : PHOTOMETRIC_RGB);
        if (alpha) {
            const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
        }
        TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(compression));
        if (compression == COMPRESSION_CCITTFAX3)
            TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS,
                         uint32_t(opt.tiffG3TwoDimensional ? GROUP3OPT_2DENCODING : 0));
        if (compression == COMPRESSION_JPEG)
            TIFFSetField(tif, TIFFTAG_JPEGQUALITY, std::clamp(opt.jpegQuality, 1, 100));
        if (compression == COMPRESSION_LZW && !oneBit)
            TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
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
            QByteArray iptc = md.iptc;
            while (iptc.size() % 4)
                iptc.append('\0');
            const uint32_t count =
                iptcCountedInLongs(tif) ? uint32_t(iptc.size() / 4) : uint32_t(iptc.size());
            TIFFSetField(tif, TIFFTAG_RICHTIFFIPTC, count, iptc.constData());
        }
        if (!md.comment.isEmpty())
            TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, md.comment.toUtf8().constData());

        std::vector<uint8_t> line(size_t(r.width) * size_t(samples) + 8, 0);
        for (int y = 0; y < r.height; ++y) {
            const uint8_t *in = r.row(y);
            if (oneBit) {
                std::fill(line.begin(), line.end(), 0);
                for (int x = 0; x < r.width; ++x) {
                    const int luminance =
                        (in[x * 4] * 299 + in[x * 4 + 1] * 587 + in[x * 4 + 2] * 114) / 1000;
                    const bool white = luminance >= 128;
                    // MINISWHITE: a set bit is black; MINISBLACK: a set bit is white.
                    if (white != fax)
                        line[size_t(x) >> 3] |= uint8_t(0x80 >> (x & 7));
                }
            } else {
                uint8_t *o = line.data();
                for (int x = 0; x < r.width; ++x, in += 4) {
                    *o++ = in[0];
                    if (!grey) {
                        *o++ = in[1];
                        *o++ = in[2];
                    }
                    if (alpha)
                        *o++ = in[3];
                }
            }
            if (TIFFWriteScanline(tif, line.data(), uint32_t(y), 0) < 0)
                throw ImageError(file.error().isEmpty() ? QStringLiteral("TIFF: cannot write %1").arg(path)
                                                        : file.error());
        }
        if (!TIFFWriteDirectory(tif))
            throw ImageError(file.error().isEmpty() ? QStringLiteral("TIFF: cannot write %1").arg(path)
                                                    : file.error());
        file.close();
        if (!file.error().isEmpty())
            throw ImageError(file.error());
    }
    if (params.metadata.hasExif())
        writeExifIntoTiff(path, params.metadata.exif);
}

}  // namespace

std::unique_ptr<Codec> makeTiffCodec()
{
    return std::make_unique<TiffCodec>();
}
