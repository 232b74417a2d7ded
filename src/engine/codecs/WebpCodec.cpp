#include "engine/codecs/WebpCodec.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"

#include <algorithm>
#include <cstring>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace {

const QString kWhat = QStringLiteral("WebP");

bool isWebp(const QByteArray &head)
{
    return head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP";
}

struct Demux {
    explicit Demux(const QByteArray &data)
    {
        const WebPData webp{reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size())};
        handle = WebPDemux(&webp);
        if (!handle)
            throw ImageError(QStringLiteral("WebP: not a WebP file or damaged"));
    }
    ~Demux() { WebPDemuxDelete(handle); }
    Demux(const Demux &) = delete;
    Demux &operator=(const Demux &) = delete;

    QByteArray chunk(const char fourcc[4]) const
    {
        WebPChunkIterator it;
        if (!WebPDemuxGetChunk(handle, fourcc, 1, &it))
            return {};
        QByteArray bytes(reinterpret_cast<const char *>(it.chunk.bytes), qsizetype(it.chunk.size));
        WebPDemuxReleaseChunkIterator(&it);
        return bytes;
    }
    WebPDemuxer *handle = nullptr;
};

ImageParams paramsOf(const Demux &demux)
{
    ImageParams p;
    p.format = kWhat;
    p.width = int(WebPDemuxGetI(demux.handle, WEBP_FF_CANVAS_WIDTH));
    p.height = int(WebPDemuxGetI(demux.handle, WEBP_FF_CANVAS_HEIGHT));
    const uint32_t flags = WebPDemuxGetI(demux.handle, WEBP_FF_FORMAT_FLAGS);
    p.bitsPerPixel = flags & ALPHA_FLAG ? 32 : 24;
    p.pageCount = std::max(1, int(WebPDemuxGetI(demux.handle, WEBP_FF_FRAME_COUNT)));
    Metadata &md = p.metadata;
    md.exif = demux.chunk("EXIF");
    // Some writers keep the JPEG APP1 prefix in front of the TIFF structure.
    if (md.exif.startsWith(QByteArray("Exif\0\0", 6)))
        md.exif.remove(0, 6);
    md.xmp = demux.chunk("XMP ");
    md.icc = demux.chunk("ICCP");
    p.exifOrientation = exifOrientation(md.exif);
    if (p.width <= 0 || p.height <= 0)
        throw ImageError(QStringLiteral("WebP: invalid image size"));
    return p;
}

void decodeStill(const QByteArray &data, Raster &r)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw ImageError(QStringLiteral("WebP: decoder version mismatch"));
    if (WebPGetFeatures(bytes, size_t(data.size()), &config.input) != VP8_STATUS_OK)
        throw ImageError(QStringLiteral("WebP: damaged header"));
    if (config.input.width != r.width || config.input.height != r.height)
        throw ImageError(QStringLiteral("WebP: frame and canvas sizes differ"));
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = r.pixels.data();
    config.output.u.RGBA.stride = int(r.stride());
    config.output.u.RGBA.size = r.pixels.size();
    const VP8StatusCode status = WebPDecode(bytes, size_t(data.size()), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        throw ImageError(QStringLiteral("WebP: cannot decode the image (status %1)").arg(int(status)));
}

// The first frame as it shows on the canvas: the animation decoder blends it
// over the transparent background when it covers only part of it.
void decodeFirstFrame(const QByteArray &data, Raster &r)
{
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData webp{reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size())};
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&webp, &options);
    if (!decoder)
        throw ImageError(QStringLiteral("WebP: cannot decode the animation"));
    uint8_t *frame = nullptr;
    int timestamp = 0;
    const bool ok = WebPAnimDecoderGetNext(decoder, &frame, &timestamp) && frame;
    if (ok)
        std::memcpy(r.pixels.data(), frame, r.pixels.size());
    WebPAnimDecoderDelete(decoder);
    if (!ok)
        throw ImageError(QStringLiteral("WebP: cannot decode the first frame"));
}

class WebpCodec : public Codec {
public:
    QString name() const override { return kWhat; }
    bool sniff(const QByteArray &head) const override { return isWebp(head); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            return probeWebp(readWholeFile(path));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeWebp(readWholeFile(path)); }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodeWebp(raster, params);
    }
};

struct Picture {
    Picture() { WebPPictureInit(&pic); }
    ~Picture() { WebPPictureFree(&pic); }
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
    WebPPicture pic;
};

QByteArray withMetadata(const WebPMemoryWriter &image, const Metadata &md)
{
    const QByteArray plain(reinterpret_cast<const char *>(image.mem), qsizetype(image.size));
    if (md.exif.isEmpty() && md.xmp.isEmpty() && md.icc.isEmpty())
        return plain;
    WebPMux *mux = WebPMuxNew();
    if (!mux)
        throw ImageError(QStringLiteral("WebP: out of memory"));
    auto asData = [](const QByteArray &b) {
        return WebPData{reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size())};
    };
    const WebPData bitstream{image.mem, image.size};
    bool ok = WebPMuxSetImage(mux, &bitstream, 0) == WEBP_MUX_OK;
    const std::pair<const char *, const QByteArray *> chunks[] = {
        {"ICCP", &md.icc}, {"EXIF", &md.exif}, {"XMP ", &md.xmp}};
    for (const auto &[fourcc, bytes] : chunks) {
        const WebPData chunk = asData(*bytes);
        if (ok && !bytes->isEmpty())
            ok = WebPMuxSetChunk(mux, fourcc, &chunk, 0) == WEBP_MUX_OK;
    }
    WebPData assembled{nullptr, 0};
    ok = ok && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (!ok) {
        WebPDataClear(&assembled);
        throw ImageError(QStringLiteral("WebP: cannot add the metadata"));
    }
    const QByteArray out(reinterpret_cast<const char *>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    return out;
}

}  // namespace

ImageParams probeWebp(const QByteArray &data)
{
    if (!isWebp(data))
        throw ImageError(QStringLiteral("WebP: not a WebP file"));
    return paramsOf(Demux(data));
}

LoadedImage decodeWebp(const QByteArray &data)
{
    if (!isWebp(data))
        throw ImageError(QStringLiteral("WebP: not a WebP file"));
    LoadedImage out;
    bool animated = false;
    {
        const Demux demux(data);
        out.params = paramsOf(demux);
        animated = WebPDemuxGetI(demux.handle, WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG;
    }
    checkImageSize(out.params.width, out.params.height, kWhat);
    Raster &r = out.raster;
    r = Raster(out.params.width, out.params.height, out.params.bitsPerPixel == 32);
    if (animated)
        decodeFirstFrame(data, r);
    else
        decodeStill(data, r);
    return out;
}

QByteArray encodeWebp(const Raster &r, const ImageParams &params)
{
    if (r.width > WEBP_MAX_DIMENSION || r.height > WEBP_MAX_DIMENSION)
        throw ImageError(QStringLiteral("WebP: %1x%2 pixels is larger than the format allows (16383 a side)")
                             .arg(r.width)
                             .arg(r.height));
    const EncoderOptions &opt = params.encoder;
    WebPConfig config;
    if (!WebPConfigInit(&config))
        throw ImageError(QStringLiteral("WebP: encoder version mismatch"));
    config.quality = float(std::clamp(opt.webpQuality, 0, 100));
    config.method = std::clamp(opt.webpEffort, 0, 6);
    config.lossless = opt.webpLossless ? 1 : 0;
    Picture picture;
    WebPPicture &pic = picture.pic;
    pic.width = r.width;
    pic.height = r.height;
    pic.use_argb = config.lossless;
    const int ok = r.hasAlpha ? WebPPictureImportRGBA(&pic, r.pixels.data(), int(r.stride()))
                              : WebPPictureImportRGBX(&pic, r.pixels.data(), int(r.stride()));
    if (!ok)
        throw ImageError(QStringLiteral("WebP: out of memory"));
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &writer;
    if (!WebPEncode(&config, &pic)) {
        const int error = pic.error_code;
        WebPMemoryWriterClear(&writer);
        throw ImageError(QStringLiteral("WebP: cannot encode the image (error %1)").arg(error));
    }
    try {
        const QByteArray out = withMetadata(writer, params.metadata);
        WebPMemoryWriterClear(&writer);
        return out;
    } catch (...) {
        WebPMemoryWriterClear(&writer);
        throw;
    }
}

std::unique_ptr<Codec> makeWebpCodec()
{
    return std::make_unique<WebpCodec>();
}
