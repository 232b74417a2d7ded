#include "engine/ImageError.h"
#include "engine/codecs/CodecSupport.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/JpegHuffmanRecoder.h"
#include "engine/codecs/JpegSupport.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <utility>

namespace {

constexpr int kMaxMarkerPayload = 65533;

QByteArray photoshopFromIptc(const QByteArray &iptc)
{
    QByteArray block = kJpegPhotoshopId;
    block += "8BIM";
    block += char(0x04);
    block += char(0x04);
    block += QByteArray(2, 0);  // empty name, padded
    const quint32 size = quint32(iptc.size());
    block += char(size >> 24);
    block += char(size >> 16);
    block += char(size >> 8);
    block += char(size);
    block += iptc;
    if (size & 1)
        block += char(0);
    return block;
}

// The compressed bytes go straight into the array encodeJpeg returns,
// grown as the encoder fills it, up to a limit.
struct ByteArrayDestination {
    jpeg_destination_mgr pub;
    QByteArray *out;
    qsizetype initialSize;
    qint64 maxBytes;
};

// These run inside libjpeg's C frames: nothing may be thrown through them,
// so a failure becomes libjpeg's own error (and its longjmp) instead.
[[noreturn]] void destinationError(j_compress_ptr cinfo, const char *what) noexcept
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%s", what);
    longjmp(err->jump, 1);
}

bool resizeOutput(ByteArrayDestination *d, qsizetype size) noexcept
{
    return succeedsInCallback([&] { d->out->resize(size); });
}

void startDestination(j_compress_ptr cinfo) noexcept
{
    auto *d = reinterpret_cast<ByteArrayDestination *>(cinfo->dest);
    if (!resizeOutput(d, qsizetype(std::min<qint64>(d->initialSize, d->maxBytes + 1))))
        destinationError(cinfo, "out of memory for the output");
    d->pub.next_output_byte = reinterpret_cast<JOCTET *>(d->out->data());
    d->pub.free_in_buffer = size_t(d->out->size());
}

boolean growDestination(j_compress_ptr cinfo) noexcept
{
    // Called with the whole array full.
    auto *d = reinterpret_cast<ByteArrayDestination *>(cinfo->dest);
    const qsizetype used = d->out->size();
    // libjpeg hands the buffer back as soon as it is full, so one byte past
    // the limit shows a file that is really too large.
    if (used > d->maxBytes)
        destinationError(cinfo, "the compressed image exceeds the size limit");
    if (!resizeOutput(d, qsizetype(std::min<qint64>(qint64(used) * 2, d->maxBytes + 1))))
        destinationError(cinfo, "out of memory for the output");
    d->pub.next_output_byte = reinterpret_cast<JOCTET *>(d->out->data()) + used;
    d->pub.free_in_buffer = size_t(d->out->size() - used);
    return TRUE;
}

void finishDestination(j_compress_ptr cinfo) noexcept
{
    // Shrinking keeps the allocation: it cannot fail.
    auto *d = reinterpret_cast<ByteArrayDestination *>(cinfo->dest);
    d->out->truncate(d->out->size() - qsizetype(d->pub.free_in_buffer));
}

struct Marker {
    int code;
    QByteArray payload;
};

struct EncodeContext {
    const Raster *raster = nullptr;
    const ImageParams *params = nullptr;
    ByteArrayDestination destination{};
    std::vector<uint8_t> rowBuffer;
    // Built before compression starts, so no temporary lives across a
    // libjpeg call that may longjmp.
    std::vector<Marker> markers;
    QByteArray icc;
    size_t iccPosition = 0;  // the profile goes before markers[iccPosition]
};

J_COLOR_SPACE targetSpace(int option)
{
    switch (option) {
    case 0:
        return JCS_RGB;
    case 1:
        return JCS_GRAYSCALE;
    case 3:
        return JCS_CMYK;
    case 4:
        return JCS_YCCK;
    default:
        return JCS_YCbCr;
    }
}

// RGB to CMYK stored inverted, the way Adobe writes it (and readers expect
// when the Adobe marker is present).
void rgbaRowToInvertedCmyk(const uint8_t *in, uint8_t *out, int width)
{
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        const int maxc = std::max({in[0], in[1], in[2]});
        if (maxc == 0) {
            out[0] = out[1] = out[2] = 255;
            out[3] = 0;
            continue;
        }
        out[0] = uint8_t(in[0] * 255 / maxc);
        out[1] = uint8_t(in[1] * 255 / maxc);
        out[2] = uint8_t(in[2] * 255 / maxc);
        out[3] = uint8_t(maxc);
    }
}

// The markers in the order they are written; the ICC profile goes between
// the XMP and the IPTC markers.
void prepareMarkers(EncodeContext &ctx, const Metadata &md)
{
    auto add = [&ctx](int code, QByteArray payload) {
        if (payload.size() <= kMaxMarkerPayload)
            ctx.markers.push_back({code, std::move(payload)});
    };
    if (!md.exif.isEmpty())
        add(JPEG_APP0 + 1, kJpegExifId + md.exif);
    if (!md.xmp.isEmpty())
        add(JPEG_APP0 + 1, kJpegXmpId + md.xmp);
    ctx.icc = md.icc;
    ctx.iccPosition = ctx.markers.size();
    if (!md.iptc.isEmpty())
        add(JPEG_APP0 + 13, photoshopFromIptc(md.iptc));
    for (const auto &[code, payload] : md.jpegMarkers) {
        if (code >= JPEG_APP0 && code <= JPEG_APP0 + 15)
            add(code, payload);
    }
    if (!md.comment.isEmpty())
        add(JPEG_COM, md.comment.toUtf8());
}

void writeMarkers(j_compress_ptr cinfo, const EncodeContext &ctx)
{
    for (size_t i = 0; i <= ctx.markers.size(); ++i) {
        if (i == ctx.iccPosition && !ctx.icc.isEmpty())
            jpeg_write_icc_profile(cinfo, reinterpret_cast<const JOCTET *>(ctx.icc.constData()),
                                   unsigned(ctx.icc.size()));
        if (i < ctx.markers.size())
            jpeg_write_marker(cinfo, ctx.markers[i].code,
                              reinterpret_cast<const JOCTET *>(ctx.markers[i].payload.constData()),
                              unsigned(ctx.markers[i].payload.size()));
    }
}

}  // namespace

QByteArray encodeJpeg(const Raster &raster, const ImageParams &params, qint64 maxBytes)
{
    JpegRowEncoder encoder(raster.width, raster.height, params, maxBytes);
    for (int y = 0; y < raster.height; ++y)
        encoder.writeRow(raster.row(y));
    return encoder.finish();
}

struct JpegRowEncoder::State {
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    EncodeContext ctx;
    QByteArray out;
    int width = 0;
    bool cmykInput = false;
    bool created = false;
    bool recodeHuffman = false;
    qint64 maxBytes = 0;

    ~State()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
    [[noreturn]] void fail() const
    {
        throw ImageError(QStringLiteral("JPEG: %1").arg(QString::fromLatin1(err.message)));
    }
};

namespace {
// Each libjpeg call that can fail sits alone behind its own setjmp: the jump
// lands in a frame without C++ objects to unwind.
bool startCompress(JpegRowEncoder::State &s, int width, int height);
bool writeOneRow(JpegRowEncoder::State &s, JSAMPROW row);
bool finishCompress(JpegRowEncoder::State &s);
}  // namespace

JpegRowEncoder::JpegRowEncoder(int width, int height, const ImageParams &params, qint64 maxBytes)
    : d(std::make_unique<State>())
{
    if (width <= 0 || height <= 0)
        throw ImageError(QStringLiteral("JPEG: empty image"));
    if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        throw ImageError(QStringLiteral("JPEG: image too large for the format"));
    installJpegErrorManager(d->err);
    d->cinfo.err = &d->err.pub;
    EncodeContext &ctx = d->ctx;
    ctx.params = &params;
    ctx.destination.out = &d->out;
    // About what a photo at usual qualities needs, so it seldom grows.
    ctx.destination.initialSize = std::max<qsizetype>(qsizetype(64) << 10, qsizetype(width) * height / 4);
    const EncoderOptions &opt = params.encoder;
    d->recodeHuffman = opt.jpegOptimizeHuffman && !opt.jpegProgressive;
    d->maxBytes = maxBytes;
    // The standard tables give a somewhat larger file before it is recoded.
    ctx.destination.maxBytes = d->recodeHuffman ? maxBytes + maxBytes / 2 : maxBytes;
    prepareMarkers(ctx, params.metadata);
    ctx.rowBuffer.resize(size_t(width) * 4);
    d->width = width;
    if (!startCompress(*d, width, height))
        d->fail();
}

JpegRowEncoder::~JpegRowEncoder() = default;

void JpegRowEncoder::writeRow(const uint8_t *rgba)
{
    JSAMPROW row;
    if (d->cmykInput) {
        rgbaRowToInvertedCmyk(rgba, d->ctx.rowBuffer.data(), d->width);
        row = d->ctx.rowBuffer.data();
    } else {
        row = const_cast<JSAMPROW>(rgba);
    }
    if (!writeOneRow(*d, row))
        d->fail();
}

QByteArray JpegRowEncoder::finish()
{
    if (!finishCompress(*d))
        d->fail();
    if (!d->recodeHuffman)
        return std::move(d->out);
    QByteArray recoded = recodeWithOptimalHuffmanTables(std::exchange(d->out, {}));
    if (recoded.size() > d->maxBytes)
        throw ImageError(QStringLiteral("JPEG: the compressed image exceeds the size limit"));
    return recoded;
}

namespace {
bool startCompress(JpegRowEncoder::State &s, int width, int height)
{
    jpeg_compress_struct &cinfo = s.cinfo;
    EncodeContext &ctx = s.ctx;
    if (setjmp(s.err.jump))
        return false;
    jpeg_create_compress(&cinfo);
    s.created = true;
    ctx.destination.pub.init_destination = startDestination;
    ctx.destination.pub.empty_output_buffer = growDestination;
    ctx.destination.pub.term_destination = finishDestination;
    cinfo.dest = &ctx.destination.pub;
    const EncoderOptions &opt = ctx.params->encoder;
    const J_COLOR_SPACE target = targetSpace(opt.jpegColorSpace);
    s.cmykInput = target == JCS_CMYK || target == JCS_YCCK;
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = s.cmykInput ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, target);
    jpeg_set_quality(&cinfo, std::clamp(opt.jpegQuality, 0, 100), TRUE);
    cinfo.dct_method = opt.jpegDctMethod == 1 ? JDCT_IFAST : opt.jpegDctMethod == 2 ? JDCT_FLOAT : JDCT_ISLOW;
    // libjpeg optimises the tables of a sequential file only with the whole
    // image's coefficients in memory; the recoder does it afterwards from the
    // compressed scan. A progressive file keeps them anyway.
    cinfo.optimize_coding = opt.jpegOptimizeHuffman && !s.recodeHuffman ? TRUE : FALSE;
    cinfo.smoothing_factor = std::clamp(opt.jpegSmoothing, 0, 100);
    if (opt.jpegProgressive)
        jpeg_simple_progression(&cinfo);
    if (ctx.params->dpiX > 0 && ctx.params->dpiY > 0) {
        cinfo.density_unit = 1;
        cinfo.X_density = UINT16(std::clamp(qRound(ctx.params->dpiX), 1, 65535));
        cinfo.Y_density = UINT16(std::clamp(qRound(ctx.params->dpiY), 1, 65535));
    }
    jpeg_start_compress(&cinfo, TRUE);
    writeMarkers(&cinfo, ctx);
    return true;
}

bool writeOneRow(JpegRowEncoder::State &s, JSAMPROW row)
{
    if (setjmp(s.err.jump))
        return false;
    jpeg_write_scanlines(&s.cinfo, &row, 1);
    return true;
}

bool finishCompress(JpegRowEncoder::State &s)
{
    if (setjmp(s.err.jump))
        return false;
    jpeg_finish_compress(&s.cinfo);
    return true;
}
}  // namespace
