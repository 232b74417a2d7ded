#include "engine/codecs/AvifCodec.h"

#include "engine/ImageError.h"
#include "engine/codecs/CodecSupport.h"
#include "engine/codecs/HeifDecoding.h"

#include <QThread>

#include <algorithm>
#include <avif/avif.h>

namespace {

const QString kWhat = QStringLiteral("AVIF");

class AvifCodec : public Codec {
public:
    QString name() const override { return kWhat; }
    QStringList extensions() const override { return {QStringLiteral("avif")}; }
    bool sniff(const QByteArray &head) const override { return heifFamilyOf(head) == kWhat; }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            return probeHeif(readWholeFile(path), kWhat);
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeHeif(readWholeFile(path), kWhat); }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodeAvif(raster, params);
    }
};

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
