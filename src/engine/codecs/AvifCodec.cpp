#include "engine/codecs/AvifCodec.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/HeifDecoding.h"

#include <QImage>
#include <QThread>

#include <algorithm>
#include <avif/avif.h>
#include <cstring>
#include <memory>

namespace {

const QString kWhat = QStringLiteral("AVIF");

class AvifCodec : public Codec {
public:
    QString name() const override { return kWhat; }
    bool sniff(const QByteArray &head) const override { return heifFamilyOf(head) == kWhat; }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            return probeAvif(readWholeFile(path));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeAvif(readWholeFile(path)); }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodeAvif(raster, params);
    }
};

// Owns the decoder from the moment it is allocated: a file that fails to
// parse must not leak it.
class Decoder {
public:
    explicit Decoder(const QByteArray &data) : m_decoder(avifDecoderCreate())
    {
        if (!m_decoder)
            throw ImageError(QStringLiteral("AVIF: out of memory"));
        m_decoder->maxThreads = 1;
        m_decoder->imageSizeLimit = uint32_t(kMaxImagePixels);
        m_decoder->imageDimensionLimit = uint32_t(kMaxImageSide);
        check(avifDecoderSetIOMemory(get(), reinterpret_cast<const uint8_t *>(data.constData()),
                                     size_t(data.size())));
        check(avifDecoderParse(get()));
    }
    avifDecoder *get() const { return m_decoder.get(); }
    static void check(avifResult result)
    {
        if (result != AVIF_RESULT_OK)
            throw ImageError(QStringLiteral("AVIF: %1").arg(QString::fromUtf8(avifResultToString(result))));
    }

private:
    struct Destroy {
        void operator()(avifDecoder *d) const { avifDecoderDestroy(d); }
    };
    std::unique_ptr<avifDecoder, Destroy> m_decoder;
};

QByteArray bytesOf(const avifRWData &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data), qsizetype(data.size));
}

bool turnsSideways(const avifImage *image)
{
    return (image->transformFlags & AVIF_TRANSFORM_IROT) && (image->irot.angle & 1);
}

ImageParams paramsOf(const avifDecoder *decoder)
{
    const avifImage *image = decoder->image;
    ImageParams p;
    p.format = kWhat;
    p.width = int(turnsSideways(image) ? image->height : image->width);
    p.height = int(turnsSideways(image) ? image->width : image->height);
    p.bitsPerPixel = int(image->depth) * (decoder->alphaPresent ? 4 : 3);
    Metadata &md = p.metadata;
    md.exif = bytesOf(image->exif);
    if (md.exif.startsWith(QByteArray("Exif\0\0", 6)))
        md.exif.remove(0, 6);
    // The container's rotation is applied: the EXIF orientation must not
    // turn the picture a second time.
    if (exifOrientation(md.exif) != 1)
        md.exif = exifAfterRotation(md.exif, QImage());
    md.xmp = bytesOf(image->xmp);
    md.icc = bytesOf(image->icc);
    return p;
}

// Rotation (anticlockwise quarter turns), then mirroring, as HEIF orders them.
Raster upright(Raster in, const avifImage *image)
{
    if (image->transformFlags & AVIF_TRANSFORM_IROT) {
        for (int turn = 0; turn < (image->irot.angle & 3); ++turn) {
            Raster out(in.height, in.width, in.hasAlpha);
            out.layout = in.layout;
            // A quarter turn anticlockwise: (x, y) goes to (y, width - 1 - x).
            for (int y = 0; y < in.height; ++y) {
                for (int x = 0; x < in.width; ++x)
                    std::memcpy(out.at(y, in.width - 1 - x), in.at(x, y), 4);
            }
            in = std::move(out);
        }
    }
    if (image->transformFlags & AVIF_TRANSFORM_IMIR) {
        if (image->imir.mode == 0) {  // top and bottom exchanged
            for (int y = 0; y < in.height / 2; ++y)
                std::swap_ranges(in.row(y), in.row(y) + in.stride(), in.row(in.height - 1 - y));
        } else {  // left and right exchanged
            for (int y = 0; y < in.height; ++y) {
                for (int x = 0; x < in.width / 2; ++x)
                    std::swap_ranges(in.at(x, y), in.at(x, y) + 4, in.at(in.width - 1 - x, y));
            }
        }
    }
    return in;
}

// Quality 0..100 to the AV1 quantizer 63..0, as libavif's own quality
// setting maps it in later versions.
int quantizerFor(int quality)
{
    return ((100 - std::clamp(quality, 0, 100)) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100;
}

struct Image {
    Image(const Raster &r)
    {
        image = avifImageCreate(r.width, r.height, 8, AVIF_PIXEL_FORMAT_YUV420);
        if (!image)
            throw ImageError(QStringLiteral("AVIF: out of memory"));
    }
    ~Image() { avifImageDestroy(image); }
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;
    avifImage *image = nullptr;
};

struct Encoder {
    Encoder()
    {
        encoder = avifEncoderCreate();
        if (!encoder)
            throw ImageError(QStringLiteral("AVIF: out of memory"));
    }
    ~Encoder() { avifEncoderDestroy(encoder); }
    Encoder(const Encoder &) = delete;
    Encoder &operator=(const Encoder &) = delete;
    avifEncoder *encoder = nullptr;
};

avifResult write(const Image &image, const EncoderOptions &opt, QByteArray &out)
{
    Encoder e;
    e.encoder->maxThreads = std::max(1, QThread::idealThreadCount());
    e.encoder->speed = std::clamp(opt.avifSpeed, AVIF_SPEED_SLOWEST, AVIF_SPEED_FASTEST);
    const int q = quantizerFor(opt.avifQuality);
    e.encoder->minQuantizer = e.encoder->maxQuantizer = q;
    e.encoder->minQuantizerAlpha = e.encoder->maxQuantizerAlpha = q;
    avifRWData data = AVIF_DATA_EMPTY;
    const avifResult result = avifEncoderWrite(e.encoder, image.image, &data);
    if (result == AVIF_RESULT_OK)
        out = QByteArray(reinterpret_cast<const char *>(data.data), qsizetype(data.size));
    avifRWDataFree(&data);
    return result;
}

}  // namespace

ImageParams probeAvif(const QByteArray &data)
{
    const Decoder decoder(data);
    return paramsOf(decoder.get());
}

LoadedImage decodeAvif(const QByteArray &data)
{
    const Decoder decoder(data);
    avifDecoder *d = decoder.get();
    LoadedImage out;
    out.params = paramsOf(d);
    checkImageSize(out.params.width, out.params.height, kWhat);
    Decoder::check(avifDecoderNextImage(d));
    const avifImage *image = d->image;
    checkImageSize(image->width, image->height, kWhat);
    Raster r(int(image->width), int(image->height), d->alphaPresent);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.pixels = r.pixels.data();
    rgb.rowBytes = uint32_t(r.stride());
    Decoder::check(avifImageYUVToRGB(image, &rgb));
    out.raster = upright(std::move(r), image);
    if (out.raster.width != out.params.width || out.raster.height != out.params.height)
        throw ImageError(QStringLiteral("AVIF: unexpected decoded image"));
    return out;
}

QByteArray encodeAvif(const Raster &r, const ImageParams &params)
{
    Image image(r);
    avifImage *img = image.image;
    img->yuvRange = AVIF_RANGE_FULL;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, img);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.ignoreAlpha = !r.hasAlpha;
    rgb.pixels = const_cast<uint8_t *>(r.pixels.data());
    rgb.rowBytes = uint32_t(r.stride());
    if (avifImageRGBToYUV(img, &rgb) != AVIF_RESULT_OK)
        throw ImageError(QStringLiteral("AVIF: cannot convert the pixels"));

    const Metadata &md = params.metadata;
    if (!md.icc.isEmpty())
        avifImageSetProfileICC(img, reinterpret_cast<const uint8_t *>(md.icc.constData()),
                               size_t(md.icc.size()));
    if (!md.xmp.isEmpty())
        avifImageSetMetadataXMP(img, reinterpret_cast<const uint8_t *>(md.xmp.constData()),
                                size_t(md.xmp.size()));
    if (!md.exif.isEmpty())
        avifImageSetMetadataExif(img, reinterpret_cast<const uint8_t *>(md.exif.constData()),
                                 size_t(md.exif.size()));

    QByteArray out;
    avifResult result = write(image, params.encoder, out);
    if (result == AVIF_RESULT_INVALID_EXIF_PAYLOAD) {
        // Damaged EXIF never stops an image from being written.
        avifImageSetMetadataExif(img, nullptr, 0);
        img->transformFlags &= ~avifTransformFlags(AVIF_TRANSFORM_IROT | AVIF_TRANSFORM_IMIR);
        result = write(image, params.encoder, out);
    }
    if (result != AVIF_RESULT_OK)
        throw ImageError(QStringLiteral("AVIF: cannot encode the image (%1)")
                             .arg(QString::fromUtf8(avifResultToString(result))));
    return out;
}

std::unique_ptr<Codec> makeAvifCodec()
{
    return std::make_unique<AvifCodec>();
}
