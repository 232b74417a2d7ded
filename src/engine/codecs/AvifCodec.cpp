/*
 * Reads and writes AVIF pictures through libavif. Decoding parses the container, takes size and
 * metadata from it, decodes the first image to 8-bit RGBA and then applies the container's
 * rotation and mirroring to the pixels. Encoding goes through AvifRowEncoder: rows gather in a
 * band, each full band is converted and copied into the planes of the whole picture, and finish
 * converts the rest, attaches the metadata and runs the encoder. Rows must therefore all be
 * written, top to bottom, before finish. Small owner types release the libavif objects when an
 * exception passes through.
 */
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
#include <vector>

namespace {

// Besides naming the codec and the format, this text is compared with the result of heifFamilyOf,
// so changing it changes which files are recognised.
const QString kWhat = QStringLiteral("AVIF");

class AvifCodec : public Codec {
public:
    QString name() const override { return kWhat; }
    bool sniff(const QByteArray &head) const override { return heifFamilyOf(head) == kWhat; }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        // Probing answers a file that is unreadable or damaged with no value, whereas load lets
        // the ImageError through.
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
    // libavif keeps the pointer to the bytes instead of copying them, so data must outlive this
    // object. The size limits have to be set before the parse, which applies them. If a check
    // throws here, the already constructed m_decoder still destroys the decoder.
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
    // The angle counts quarter turns, so an odd one exchanges the sides: a stored 4000x3000 image
    // with angle 1 is reported as 3000x4000.
    return (image->transformFlags & AVIF_TRANSFORM_IROT) && (image->irot.angle & 1);
}

ImageParams paramsOf(const avifDecoder *decoder)
{
    const avifImage *image = decoder->image;
    ImageParams p;
    p.format = kWhat;
    p.width = int(turnsSideways(image) ? image->height : image->width);
    p.height = int(turnsSideways(image) ? image->width : image->height);
    // Counts the stored depth for each channel, so a 10-bit file with alpha gives 40, although
    // decodeAvif delivers 8 bits a channel.
    p.bitsPerPixel = int(image->depth) * (decoder->alphaPresent ? 4 : 3);
    Metadata &md = p.metadata;
    md.exif = bytesOf(image->exif);
    // The explicit length of 6 is needed because a plain string would end at the first zero byte.
    // Without this prefix the block starts directly at its TIFF header.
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
            // Each turn exchanges width and height, so the target is made anew every time. In a
            // 3x2 picture the top right pixel (2, 0) goes to (0, 0) of the 2x3 result.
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
    // Mirroring has to follow the turns, as its axis refers to the picture already rotated.
    if (image->transformFlags & AVIF_TRANSFORM_IMIR) {
        if (image->imir.mode == 0) {  // top and bottom exchanged
            // Going only halfway swaps each pair once; with 5 rows, 0 and 4 then 1 and 3 change
            // places and row 2 stays. Going the whole way would undo the swap.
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
    // The added 50 rounds to the nearest step: quality 100 gives 0, quality 75 gives 1625 / 100 =
    // 16 and quality 0 gives 63. Values outside 0..100 are clamped first.
    return ((100 - std::clamp(quality, 0, 100)) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100;
}

// The encoder by its libavif name; one this libavif lacks (or a name it does
// not know) leaves the choice to libavif.
avifCodecChoice avifEncoderChoiceFor(const QString &name)
{
    const avifCodecChoice choice = avifCodecChoiceFromName(name.toLatin1().constData());
    if (choice == AVIF_CODEC_CHOICE_AUTO || !avifCodecName(choice, AVIF_CODEC_FLAG_CAN_ENCODE))
        return AVIF_CODEC_CHOICE_AUTO;
    return choice;
}

// Owns one 8-bit 4:2:0 image. Creating it allocates no planes: the whole picture gets them from
// avifImageAllocatePlanes, a band's image from the RGB conversion. Copying is forbidden because
// two owners would destroy the same image twice.
struct Image {
    Image(int width, int height)
    {
        image = avifImageCreate(width, height, 8, AVIF_PIXEL_FORMAT_YUV420);
        if (!image)
            throw ImageError(QStringLiteral("AVIF: out of memory"));
        image->yuvRange = AVIF_RANGE_FULL;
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

// Tile columns, as a power of two, for the encoder's threads: one column
// per thread lets them work side by side; one image per core needs none.
int tileColumnsLog2For(int threads)
{
    int log2 = 0;
    // Doubles the columns as long as there are threads for all of them: 1 thread gives 0, 2 give
    // 1, 6 give 2 (four columns), and 8 or more give 3, the most used here.
    while (log2 < 3 && (2 << log2) <= threads)
        ++log2;
    return log2;
}

// Makes a new encoder for each call, so finish can call it a second time after a refused EXIF
// block. The image is only read, and out is changed only on success.
avifResult write(const Image &image, const EncoderOptions &opt, QByteArray &out)
{
    Encoder e;
    const int threads = std::max(1, opt.encoderThreads);
    e.encoder->codecChoice = avifEncoderChoiceFor(opt.avifEncoder);
    e.encoder->maxThreads = threads;
    e.encoder->tileColsLog2 = tileColumnsLog2For(threads);
    e.encoder->speed = std::clamp(opt.avifSpeed, AVIF_SPEED_SLOWEST, AVIF_SPEED_FASTEST);
    const int q = quantizerFor(opt.avifQuality);
    // Equal lower and upper bounds hold the encoder to this one quantizer; alpha gets the same
    // value.
    e.encoder->minQuantizer = e.encoder->maxQuantizer = q;
    e.encoder->minQuantizerAlpha = e.encoder->maxQuantizerAlpha = q;
    avifRWData data = AVIF_DATA_EMPTY;
    const avifResult result = avifEncoderWrite(e.encoder, image.image, &data);
    if (result == AVIF_RESULT_OK)
        out = QByteArray(reinterpret_cast<const char *>(data.data), qsizetype(data.size));
    // libavif allocated this buffer, so it is released here after the bytes were copied, and also
    // when encoding failed.
    avifRWDataFree(&data);
    return result;
}

void copyPlane(const uint8_t *from, uint32_t fromStride, uint8_t *to, uint32_t toStride, uint32_t width,
               uint32_t rows)
{
    // Goes row by row because the two planes may pad their rows differently; only width bytes of
    // each row are copied, never the padding.
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(to + size_t(y) * toStride, from + size_t(y) * fromStride, width);
}

}  // namespace

ImageParams probeAvif(const QByteArray &data)
{
    const Decoder decoder(data);
    return paramsOf(decoder.get());
}

// Works in two stages: the parse gives the parameters and a first size check, and only then are
// the pixels decoded. The raster takes the size as stored, and upright brings it to the size that
// paramsOf announced.
LoadedImage decodeAvif(const QByteArray &data)
{
    const Decoder decoder(data);
    avifDecoder *d = decoder.get();
    LoadedImage out;
    out.params = paramsOf(d);
    checkImageSize(out.params.width, out.params.height, kWhat);
    Decoder::check(avifDecoderNextImage(d));
    const avifImage *image = d->image;
    // Checked again with the values that the allocation below uses, which the decoder may have
    // updated while decoding.
    checkImageSize(image->width, image->height, kWhat);
    Raster r(int(image->width), int(image->height), d->alphaPresent);
    avifRGBImage rgb;
    // Fills in every field from the image, including its depth, so it has to come before the
    // settings below. Overriding the depth with 8 makes libavif scale deeper images down to the
    // raster's bytes.
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    rgb.pixels = r.pixels.data();
    rgb.rowBytes = uint32_t(r.stride());
    Decoder::check(avifImageYUVToRGB(image, &rgb));
    out.raster = upright(std::move(r), image);
    // Guarantees callers that the parameters, computed from the header alone, match the pixels
    // they get.
    if (out.raster.width != out.params.width || out.raster.height != out.params.height)
        throw ImageError(QStringLiteral("AVIF: unexpected decoded image"));
    return out;
}

// What the encoder keeps between rows. rowsDone + bandRows is the number of rows received so far,
// and rowsDone is also the row of the full picture where the next band goes.
struct AvifRowEncoder::State {
    State(int w, int h) : image(w, h) {}
    Image image;
    bool hasAlpha = false;
    ImageParams params;
    std::vector<uint8_t> band;  // rows waiting for their pair, RGBA
    uint32_t bandRows = 0;
    uint32_t rowsDone = 0;  // rows converted into the planes

    // The conversion takes rows in pairs (4:2:0): a band of them gives the
    // planes' bytes that converting the whole picture gives.
    void convertBand()
    {
        // finish calls this unconditionally, and after a picture of, say, 32 rows the last full
        // band is already converted.
        if (bandRows == 0)
            return;
        avifImage *full = image.image;
        // A small image just as high as the rows waiting, so a last band of 3 rows is converted
        // without touching stale rows behind them in the buffer.
        const Image part(int(full->width), int(bandRows));
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, part.image);
        rgb.format = AVIF_RGB_FORMAT_RGBA;
        rgb.depth = 8;
        rgb.ignoreAlpha = !hasAlpha;
        rgb.pixels = band.data();
        rgb.rowBytes = full->width * 4;
        if (avifImageRGBToYUV(part.image, &rgb) != AVIF_RESULT_OK)
            throw ImageError(QStringLiteral("AVIF: cannot convert the pixels"));
        const avifImage *p = part.image;
        copyPlane(p->yuvPlanes[AVIF_CHAN_Y], p->yuvRowBytes[AVIF_CHAN_Y],
                  full->yuvPlanes[AVIF_CHAN_Y] + size_t(rowsDone) * full->yuvRowBytes[AVIF_CHAN_Y],
                  full->yuvRowBytes[AVIF_CHAN_Y], full->width, bandRows);
        // Rounded up, so an odd last column or row keeps its chroma: width 5 gives 3 samples, and
        // a last band of 3 rows gives 2.
        const uint32_t uvWidth = (full->width + 1) / 2, uvRows = (bandRows + 1) / 2;
        // Halving rowsDone is exact because only the last band can be shorter than 16 rows: after
        // 32 rows the next chroma row is 16. An odd band size would make bands overlap here.
        for (const int c : {AVIF_CHAN_U, AVIF_CHAN_V})
            copyPlane(p->yuvPlanes[c], p->yuvRowBytes[c],
                      full->yuvPlanes[c] + size_t(rowsDone / 2) * full->yuvRowBytes[c], full->yuvRowBytes[c],
                      uvWidth, uvRows);
        // For an opaque picture the constructor allocates no alpha plane, so there is nothing to
        // copy into.
        if (hasAlpha && p->alphaPlane)
            copyPlane(p->alphaPlane, p->alphaRowBytes,
                      full->alphaPlane + size_t(rowsDone) * full->alphaRowBytes, full->alphaRowBytes,
                      full->width, bandRows);
        rowsDone += bandRows;
        bandRows = 0;
    }
};

// The size is checked before anything is allocated. The YUV planes are allocated for the whole
// picture at once, while RGBA is held for 16 rows only: 64000 bytes at width 1000. The parameters
// are copied, so the caller's need not last until finish.
AvifRowEncoder::AvifRowEncoder(int width, int height, bool hasAlpha, const ImageParams &params)
{
    checkImageSize(width, height, kWhat);
    d = std::make_unique<State>(width, height);
    d->hasAlpha = hasAlpha;
    d->params = params;
    avifImage *img = d->image.image;
    if (avifImageAllocatePlanes(img, hasAlpha ? AVIF_PLANES_ALL : AVIF_PLANES_YUV) != AVIF_RESULT_OK)
        throw ImageError(QStringLiteral("AVIF: out of memory"));
    d->band.resize(size_t(width) * 4 * kBandRows);
}

AvifRowEncoder::~AvifRowEncoder() = default;

void AvifRowEncoder::writeRow(const uint8_t *rgba)
{
    const avifImage *img = d->image.image;
    // Counts the waiting rows too; otherwise surplus rows would pass until their band was
    // converted and then run past the planes.
    if (d->rowsDone + d->bandRows >= img->height)
        throw ImageError(QStringLiteral("AVIF: more rows than the picture has"));
    // The row is copied, so the caller may reuse its buffer at once.
    std::memcpy(d->band.data() + size_t(d->bandRows) * img->width * 4, rgba, size_t(img->width) * 4);
    if (++d->bandRows == kBandRows)
        d->convertBand();
}

QByteArray AvifRowEncoder::finish()
{
    // The last rows seldom fill a band, and the row count below is right only after they are
    // converted.
    d->convertBand();
    avifImage *img = d->image.image;
    if (d->rowsDone != img->height)
        throw ImageError(QStringLiteral("AVIF: the picture ended early"));
    d->band = {};
    const Metadata &md = d->params.metadata;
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
    avifResult result = write(d->image, d->params.encoder, out);
    if (result == AVIF_RESULT_INVALID_EXIF_PAYLOAD) {
        // Damaged EXIF never stops an image from being written.
        avifImageSetMetadataExif(img, nullptr, 0);
        // libavif derives rotation and mirroring from the EXIF orientation when EXIF is set, so
        // these flags go together with the block they came from. ICC and XMP stay for the second
        // attempt.
        img->transformFlags &= ~avifTransformFlags(AVIF_TRANSFORM_IROT | AVIF_TRANSFORM_IMIR);
        result = write(d->image, d->params.encoder, out);
    }
    if (result != AVIF_RESULT_OK)
        throw ImageError(QStringLiteral("AVIF: cannot encode the image (%1)")
                             .arg(QString::fromUtf8(avifResultToString(result))));
    return out;
}

qint64 AvifRowEncoder::memoryBytes(int width, int height, const EncoderOptions &options)
{
    // Per pixel, 5/2 stands for one byte of luma, half a byte of chroma and one of alpha, counted
    // even for opaque pictures. 12 million pixels at one thread give 30 + 168 = 198 million bytes;
    // four threads raise the 14 to 20.
    const qint64 pixels = qint64(width) * height;
    // The planes (4:2:0 and alpha), and aom's frame buffers and analysis:
    // about 14 bytes a pixel at one thread (a 12-megapixel photo peaked at
    // about 190 MiB a worker), a little more for each further thread.
    return pixels * 5 / 2 + pixels * (14 + 2 * (std::max(1, options.encoderThreads) - 1));
}

QByteArray encodeAvif(const Raster &r, const ImageParams &params)
{
    AvifRowEncoder encoder(r.width, r.height, r.hasAlpha, params);
    for (int y = 0; y < r.height; ++y)
        encoder.writeRow(r.row(y));
    return encoder.finish();
}

QStringList avifEncoderNames()
{
    QStringList names;
    for (const char *name : {"aom", "rav1e", "svt"}) {
        // A name is listed only if this libavif was built with that encoder, so the list may be
        // empty.
        if (avifCodecName(avifCodecChoiceFromName(name), AVIF_CODEC_FLAG_CAN_ENCODE))
            names << QString::fromLatin1(name);
    }
    return names;
}

std::unique_ptr<Codec> makeAvifCodec()
{
    return std::make_unique<AvifCodec>();
}
