/*
 * Reads and writes WebP through libwebp, with ImageError for each failure it detects. Decoding
 * checks the signature, takes size, flags and metadata chunks from the demuxer, then fills an RGBA
 * raster from the still bitstream or from the first composed animation frame. Encoding gathers
 * rows in a small band, converts each band into the encoder's planes, and compresses only when
 * finish() is called, after which the mux API adds metadata if there is any. Rows must come top to
 * bottom, exactly as many as the height, before finish().
 */
#include "engine/codecs/WebpCodec.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace {

const QString kWhat = QStringLiteral("WebP");

bool isWebp(const QByteArray &head)
{
    // Bytes 4 to 7 hold the RIFF size and are not compared. A head shorter than 12 bytes is simply
    // not WebP.
    return head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP";
}

// Owns the demuxer handle, so it cannot be copied: two owners would delete it twice. libwebp keeps
// pointers into the given bytes instead of copying them, so the QByteArray must outlive this
// object.
struct Demux {
    explicit Demux(const QByteArray &data)
    {
        const WebPData webp{reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size())};
        handle = WebPDemux(&webp);
        // A throw here skips the destructor, which is fine because there is no handle to delete.
        if (!handle)
            throw ImageError(QStringLiteral("WebP: not a WebP file or damaged"));
    }
    ~Demux() { WebPDemuxDelete(handle); }
    Demux(const Demux &) = delete;
    Demux &operator=(const Demux &) = delete;

    // Returns the first chunk with this four-character code, or an empty array when the file has
    // none; callers treat both absent and empty as no metadata.
    QByteArray chunk(const char fourcc[4]) const
    {
        WebPChunkIterator it;
        if (!WebPDemuxGetChunk(handle, fourcc, 1, &it))
            return {};
        // A deep copy, because the iterator's bytes point into the file data and the result
        // outlives it.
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
    // Also carries the alpha decision: decodeWebp gives the raster an alpha channel exactly when
    // this is 32.
    p.bitsPerPixel = flags & ALPHA_FLAG ? 32 : 24;
    p.pageCount = std::max(1, int(WebPDemuxGetI(demux.handle, WEBP_FF_FRAME_COUNT)));
    Metadata &md = p.metadata;
    md.exif = demux.chunk("EXIF");
    // Some writers keep the JPEG APP1 prefix in front of the TIFF structure.
    if (md.exif.startsWith(QByteArray("Exif\0\0", 6)))
        md.exif.remove(0, 6);
    md.xmp = demux.chunk("XMP ");
    md.icc = demux.chunk("ICCP");
    // Must follow the prefix removal, so that the orientation is read from the same bytes the
    // metadata keeps.
    p.exifOrientation = exifOrientation(md.exif);
    if (p.width <= 0 || p.height <= 0)
        throw ImageError(QStringLiteral("WebP: invalid image size"));
    return p;
}

// With a raster smaller than the picture, libwebp scales while it decodes.
void decodeStill(const QByteArray &data, Raster &r)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(data.constData());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        throw ImageError(QStringLiteral("WebP: decoder version mismatch"));
    // Fills config.input with the bitstream's own size, which the two comparisons below need.
    if (WebPGetFeatures(bytes, size_t(data.size()), &config.input) != VP8_STATUS_OK)
        throw ImageError(QStringLiteral("WebP: damaged header"));
    // Scaling only ever goes down. A raster wider or taller than the bitstream means the canvas
    // promised more than the frame holds, for example an 80x50 frame on a 100x50 canvas.
    if (config.input.width < r.width || config.input.height < r.height)
        throw ImageError(QStringLiteral("WebP: frame and canvas sizes differ"));
    if (config.input.width != r.width || config.input.height != r.height) {
        config.options.use_scaling = 1;
        config.options.scaled_width = r.width;
        config.options.scaled_height = r.height;
    }
    config.output.colorspace = MODE_RGBA;
    // libwebp writes straight into the raster, so its pixels must already be allocated at the
    // final size; stride and size below tell the decoder where that memory ends.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = r.pixels.data();
    config.output.u.RGBA.stride = int(r.stride());
    config.output.u.RGBA.size = r.pixels.size();
    const VP8StatusCode status = WebPDecode(bytes, size_t(data.size()), &config);
    // Releases what libwebp allocated itself and leaves the external pixels alone. It comes before
    // the status check so that a failed decode is cleaned up too.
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
    // The frame buffer belongs to the decoder and dies with it, hence the copy before the delete
    // below and the throw only after it.
    const bool ok = WebPAnimDecoderGetNext(decoder, &frame, &timestamp) && frame;
    // Copies the raster's full byte count out of a canvas-sized frame, so the raster must have the
    // canvas dimensions; decodeWebp does not apply its box to animations.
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
    // Reads the whole file, not just its head, since EXIF and XMP chunks normally follow the image
    // data. An ImageError becomes nullopt here, while load() lets it through.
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

// Pairs WebPPictureInit with WebPPictureFree. Freeing also resets the plane pointers, so finish()
// can free the picture early and the destructor then finds nothing left.
struct Picture {
    Picture() { WebPPictureInit(&pic); }
    ~Picture() { WebPPictureFree(&pic); }
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
    WebPPicture pic;
};

// Returns the bare bitstream when there is no metadata; otherwise builds a container around it.
// The result is a copy in both cases, so the caller may clear the writer afterwards.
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
    // The last argument 0 makes the mux refer to the caller's bytes without copying, here and for
    // the chunks, so image and md must stay alive until the assembly is done.
    bool ok = WebPMuxSetImage(mux, &bitstream, 0) == WEBP_MUX_OK;
    const std::pair<const char *, const QByteArray *> chunks[] = {
        {"ICCP", &md.icc}, {"EXIF", &md.exif}, {"XMP ", &md.xmp}};
    // Once ok is false no further mux call is made, but control still reaches the delete below, so
    // no failure leaks the mux.
    for (const auto &[fourcc, bytes] : chunks) {
        const WebPData chunk = asData(*bytes);
        if (ok && !bytes->isEmpty())
            ok = WebPMuxSetChunk(mux, fourcc, &chunk, 0) == WEBP_MUX_OK;
    }
    WebPData assembled{nullptr, 0};
    ok = ok && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (!ok) {
        // Clearing the initial empty value is harmless, so this one branch serves failures both
        // before and during assembly.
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
    // The temporary demuxer lives until paramsOf has returned, and the chunks in the result are
    // copies.
    return paramsOf(Demux(data));
}

LoadedImage decodeWebp(const QByteArray &data, QSize box)
{
    if (!isWebp(data))
        throw ImageError(QStringLiteral("WebP: not a WebP file"));
    LoadedImage out;
    bool animated = false;
    {
        // The block ends the demuxer's life before the pixels are decoded; only the parameters and
        // the animation flag are kept.
        const Demux demux(data);
        out.params = paramsOf(demux);
        animated = WebPDemuxGetI(demux.handle, WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG;
    }
    // Judges the full size from the file before the box reduces it and before the raster is
    // allocated.
    checkImageSize(out.params.width, out.params.height, kWhat);
    QSize size(out.params.width, out.params.height);
    // The default QSize() is invalid and means no scaling, and smaller images are not enlarged.
    // 4000x3000 in a 256x256 box becomes 256x192; 5000x10 in 100x100 would round to 100x0, which
    // expandedTo lifts to 100x1.
    if (!animated && box.isValid() && (size.width() > box.width() || size.height() > box.height()))
        size = size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    Raster &r = out.raster;
    r = Raster(size.width(), size.height(), out.params.bitsPerPixel == 32);
    if (animated)
        decodeFirstFrame(data, r);
    else
        decodeStill(data, r);
    return out;
}

// Rows accepted so far are rowsDone + bandRows: the first part is already in the picture's planes,
// the second still waits as RGBA in band.
struct WebpRowEncoder::State {
    WebPConfig config;
    Picture picture;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    ImageParams params;
    std::vector<uint8_t> band;  // rows waiting for their pair, RGBA
    int bandRows = 0;
    int rowsDone = 0;  // rows moved into the picture
    // Lossy pictures get an alpha plane only once a pixel is not opaque, as
    // libwebp's import decides for a whole picture; rows before it are opaque.
    std::vector<uint8_t> alpha;

    // Lets libwebp convert the band as a small picture of its own, then copies the planes to row
    // rowsDone of the full one. A height of 40 gives bands at rows 0, 16 and 32, the last with 8
    // rows.
    void importBand()
    {
        // Happens in finish() when the height is a multiple of the band size.
        if (bandRows == 0)
            return;
        WebPPicture &full = picture.pic;
        Picture part;
        WebPPicture &pic = part.pic;
        pic.width = width;
        pic.height = bandRows;
        // The import picks its output planes by this flag, so both pictures must agree on it.
        pic.use_argb = full.use_argb;
        const int stride = width * 4;
        const int ok = hasAlpha ? WebPPictureImportRGBA(&pic, band.data(), stride)
                                : WebPPictureImportRGBX(&pic, band.data(), stride);
        if (!ok)
            throw ImageError(QStringLiteral("WebP: out of memory"));
        // argb_stride counts 32-bit pixels, not bytes, so only the copied length is multiplied by
        // 4.
        if (full.use_argb) {
            for (int y = 0; y < bandRows; ++y)
                std::memcpy(full.argb + size_t(rowsDone + y) * size_t(full.argb_stride),
                            pic.argb + size_t(y) * size_t(pic.argb_stride), size_t(width) * 4);
        } else {
            copyPlane(pic.y, pic.y_stride, full.y + size_t(rowsDone) * size_t(full.y_stride), full.y_stride,
                      width, bandRows);
            // Bands hold an even number of rows but the last: chroma rows pair up.
            const int uvWidth = (width + 1) / 2, uvRows = (bandRows + 1) / 2;
            // rowsDone is a multiple of 16 here, so halving is exact: luma row 32 goes with chroma
            // row 16. An odd width or last band rounds up, so 5x3 pixels have 3x2 chroma samples.
            const size_t uvAt = size_t(rowsDone / 2) * size_t(full.uv_stride);
            copyPlane(pic.u, pic.uv_stride, full.u + uvAt, full.uv_stride, uvWidth, uvRows);
            copyPlane(pic.v, pic.uv_stride, full.v + uvAt, full.uv_stride, uvWidth, uvRows);
            // Filling the whole plane with opaque covers the rows already done as well as later
            // bands that bring no alpha.
            if (pic.a && alpha.empty())
                alpha.assign(size_t(width) * size_t(height), 0xff);
            if (pic.a)
                copyPlane(pic.a, pic.a_stride, alpha.data() + size_t(rowsDone) * size_t(width), width, width,
                          bandRows);
        }
        rowsDone += bandRows;
        bandRows = 0;
    }
    // Copies width bytes a row and steps each side by its own stride, so padding in either plane
    // is neither copied nor overwritten.
    static void copyPlane(const uint8_t *from, int fromStride, uint8_t *to, int toStride, int width, int rows)
    {
        for (int y = 0; y < rows; ++y)
            std::memcpy(to + size_t(y) * size_t(toStride), from + size_t(y) * size_t(fromStride),
                        size_t(width));
    }
};

WebpRowEncoder::WebpRowEncoder(int width, int height, bool hasAlpha, const ImageParams &params)
    : d(std::make_unique<State>())
{
    if (width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
        throw ImageError(QStringLiteral("WebP: %1x%2 pixels is larger than the format allows (16383 a side)")
                             .arg(width)
                             .arg(height));
    const EncoderOptions &opt = params.encoder;
    if (!WebPConfigInit(&d->config))
        throw ImageError(QStringLiteral("WebP: encoder version mismatch"));
    d->config.quality = float(std::clamp(opt.webpQuality, 0, 100));
    d->config.method = std::clamp(opt.webpEffort, 0, 6);
    d->config.lossless = opt.webpLossless ? 1 : 0;
    d->width = width;
    d->height = height;
    d->hasAlpha = hasAlpha;
    // Kept as a copy because finish() needs the metadata after the constructor's argument may be
    // gone.
    d->params = params;
    WebPPicture &pic = d->picture.pic;
    pic.width = width;
    pic.height = height;
    // Chooses ARGB for lossless and YUV for lossy; it must be set together with the size before
    // WebPPictureAlloc. The colorspace starts without alpha, and finish() changes it if needed.
    pic.use_argb = d->config.lossless;
    pic.colorspace = WEBP_YUV420;
    if (!WebPPictureAlloc(&pic))
        throw ImageError(QStringLiteral("WebP: out of memory"));
    d->band.resize(size_t(width) * 4 * kBandRows);
}

WebpRowEncoder::~WebpRowEncoder() = default;

void WebpRowEncoder::writeRow(const uint8_t *rgba)
{
    // Counts the waiting rows too, so an extra row is refused before it enters the band. After
    // finish() this also rejects every further row.
    if (d->rowsDone + d->bandRows >= d->height)
        throw ImageError(QStringLiteral("WebP: more rows than the picture has"));
    std::memcpy(d->band.data() + size_t(d->bandRows) * size_t(d->width) * 4, rgba, size_t(d->width) * 4);
    if (++d->bandRows == kBandRows)
        d->importBand();
}

QByteArray WebpRowEncoder::finish()
{
    // Flushes the last, partly filled band; only then can rowsDone be compared with the height.
    d->importBand();
    if (d->rowsDone != d->height)
        throw ImageError(QStringLiteral("WebP: the picture ended early"));
    d->band = {};
    WebPPicture &pic = d->picture.pic;
    // Lends the separately kept plane to the picture for the encode. Lossless pictures never fill
    // it, as their alpha is inside the ARGB pixels.
    if (!d->alpha.empty()) {
        pic.colorspace = WEBP_YUV420A;
        pic.a = d->alpha.data();
        pic.a_stride = d->width;
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &writer;
    const int encoded = WebPEncode(&d->config, &pic);
    // The plane is ours: the picture must not free it.
    pic.a = nullptr;
    if (!encoded) {
        const int error = pic.error_code;
        // A failed encode may have written part of the file, and the writer does not free itself.
        WebPMemoryWriterClear(&writer);
        throw ImageError(QStringLiteral("WebP: cannot encode the image (error %1)").arg(error));
    }
    // The planes are no longer needed beside the file and its copy with the metadata.
    WebPPictureFree(&pic);
    d->alpha = {};
    try {
        const QByteArray out = withMetadata(writer, d->params.metadata);
        WebPMemoryWriterClear(&writer);
        return out;
    } catch (...) {
        WebPMemoryWriterClear(&writer);
        throw;
    }
}

qint64 WebpRowEncoder::memoryBytes(int width, int height, const EncoderOptions &options)
{
    // Widened before multiplying so that large sizes cannot overflow int. 1000x1000 gives
    // 8,000,000 bytes for lossless and 2,500,000 + 1,000,000 for lossy.
    const qint64 pixels = qint64(width) * height;
    // The planes (ARGB for lossless, else YUV 4:2:0 and perhaps alpha), and
    // the encoder's own work (tokens, per-macroblock state) about as much again.
    return options.webpLossless ? pixels * 8 : pixels * 5 / 2 + pixels;
}

QByteArray encodeWebp(const Raster &r, const ImageParams &params)
{
    WebpRowEncoder encoder(r.width, r.height, r.hasAlpha, params);
    for (int y = 0; y < r.height; ++y)
        encoder.writeRow(r.row(y));
    return encoder.finish();
}

bool looksLikeWebp(const QByteArray &head)
{
    return isWebp(head);
}

std::unique_ptr<Codec> makeWebpCodec()
{
    return std::make_unique<WebpCodec>();
}
