#include "engine/ImageError.h"
#include "engine/codecs/CodecSupport.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/JpegHuffmanRecoder.h"
#include "engine/codecs/JpegSupport.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <optional>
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

// The compressor writes into the context's array.
void writeInto(j_compress_ptr cinfo, EncodeContext &ctx)
{
    ctx.destination.pub.init_destination = startDestination;
    ctx.destination.pub.empty_output_buffer = growDestination;
    ctx.destination.pub.term_destination = finishDestination;
    cinfo->dest = &ctx.destination.pub;
}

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

// Where the coefficients the compressor codes come from.
enum class Source { Pixels, Coefficients };

// libjpeg optimises the tables of a sequential file only with the whole
// image's coefficients in memory; from pixels, the recoder does it
// afterwards from the compressed scan, faster. A progressive file keeps them
// anyway, and coefficients written again are in memory already: libjpeg's
// own pass over them is cheaper than decoding the scan a second time.
bool recodesHuffman(const EncoderOptions &opt, Source source)
{
    return opt.jpegOptimizeHuffman && !opt.jpegProgressive && source == Source::Pixels;
}

// The file as written, with its optimised tables.
QByteArray finishedOutput(QByteArray out, const EncoderOptions &opt, Source source, qint64 maxBytes)
{
    if (!recodesHuffman(opt, source))
        return out;
    // The cores the run leaves this image, for its bands of at least a
    // megabyte each.
    const int bands = int(std::clamp<qsizetype>(out.size() >> 20, 1, std::max(1, opt.encoderThreads)));
    QByteArray recoded = recodeWithOptimalHuffmanTables(std::move(out), bands);
    if (recoded.size() > maxBytes)
        throw ImageError(QStringLiteral("JPEG: the compressed image exceeds the size limit"));
    return recoded;
}

// What the file is made of, set after the picture's size and input: its
// colour space and sampling, quantisation tables, DCT, Huffman tables,
// progression and density. Pixels and coefficients are written with the
// same choices, so both ways make the same kind of file.
void chooseEncoding(j_compress_ptr cinfo, J_COLOR_SPACE target, const ImageParams &params, Source source)
{
    const EncoderOptions &opt = params.encoder;
    jpeg_set_defaults(cinfo);
    jpeg_set_colorspace(cinfo, target);
    jpeg_set_quality(cinfo, std::clamp(opt.jpegQuality, 0, 100), TRUE);
    cinfo->dct_method = opt.jpegDctMethod == 1   ? JDCT_IFAST
                        : opt.jpegDctMethod == 2 ? JDCT_FLOAT
                                                 : JDCT_ISLOW;
    cinfo->optimize_coding = opt.jpegOptimizeHuffman && !recodesHuffman(opt, source) ? TRUE : FALSE;
    cinfo->smoothing_factor = std::clamp(opt.jpegSmoothing, 0, 100);
    if (opt.jpegProgressive)
        jpeg_simple_progression(cinfo);
    if (params.dpiX > 0 && params.dpiY > 0) {
        cinfo->density_unit = 1;
        cinfo->X_density = UINT16(std::clamp(qRound(params.dpiX), 1, 65535));
        cinfo->Y_density = UINT16(std::clamp(qRound(params.dpiY), 1, 65535));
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

// Where the compressed bytes go, and the markers to write.
void prepareOutput(EncodeContext &ctx, QByteArray &out, int width, int height, Source source, qint64 maxBytes)
{
    ctx.destination.out = &out;
    // About what a photo at usual qualities needs, so it seldom grows.
    ctx.destination.initialSize = std::max<qsizetype>(qsizetype(64) << 10, qsizetype(width) * height / 4);
    // The standard tables give a somewhat larger file before it is recoded.
    ctx.destination.maxBytes = recodesHuffman(ctx.params->encoder, source) ? maxBytes + maxBytes / 2 : maxBytes;
    prepareMarkers(ctx, ctx.params->metadata);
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
    d->maxBytes = maxBytes;
    prepareOutput(ctx, d->out, width, height, Source::Pixels, maxBytes);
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
    return finishedOutput(std::exchange(d->out, {}), d->ctx.params->encoder, Source::Pixels, d->maxBytes);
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
    writeInto(&cinfo, ctx);
    const EncoderOptions &opt = ctx.params->encoder;
    const J_COLOR_SPACE target = targetSpace(opt.jpegColorSpace);
    s.cmykInput = target == JCS_CMYK || target == JCS_YCCK;
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = s.cmykInput ? JCS_CMYK : JCS_EXT_RGBX;
    chooseEncoding(&cinfo, target, *ctx.params, Source::Pixels);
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

namespace {
// A compressor that is destroyed however its work ends.
struct Compressor {
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    bool created = false;
    Compressor()
    {
        installJpegErrorManager(err);
        cinfo.err = &err.pub;
    }
    ~Compressor()
    {
        // The error manager may have been one that is gone by now.
        cinfo.err = &err.pub;
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;
};

bool chooseFor(Compressor &c, const ImageParams &params)
{
    if (setjmp(c.err.jump))
        return false;
    jpeg_create_compress(&c.cinfo);
    c.created = true;
    c.cinfo.image_width = 8;
    c.cinfo.image_height = 8;
    c.cinfo.input_components = 4;
    c.cinfo.in_color_space = JCS_EXT_RGBX;
    chooseEncoding(&c.cinfo, targetSpace(params.encoder.jpegColorSpace), params, Source::Pixels);
    return true;
}

const JQUANT_TBL *tableOf(const jpeg_compress_struct &cinfo, int component)
{
    const int slot = cinfo.comp_info[component].quant_tbl_no;
    return slot >= 0 && slot < NUM_QUANT_TBLS ? cinfo.quant_tbl_ptrs[slot] : nullptr;
}

// Each coefficient c becomes c * from / to rounded to the nearest integer,
// within what 8-bit Huffman coding can hold (a hostile source's coefficients
// may lie beyond it). A tie goes toward zero for the AC coefficients: both
// neighbours are equally far from the source's value, and the smaller costs
// fewer bits (away from zero, tables twice as coarse made files 12% larger
// than the pixel way's at equal quality). The DC coefficient's tie goes away
// from zero, as libjpeg's quantiser rounds: a white block then decodes to
// 255 again (clamped) rather than to 254.
//
// ratio is from / to: |c * from| < 2^31, so c * ratio is within 2^-21 of the
// true quotient, while a quotient that is no tie lies at least 1 / (2 * to)
// >= 2^-17 from one; 2^-20 more or less than a half decides every tie and no
// other quotient. No branches: the compiler may use vector instructions (a
// test for zero, though most coefficients are, made it slower).
void rescaleBlock(JCOEF *c, const double *ratio)
{
    constexpr double kAcHalf = 0.5 - 1.0 / (1 << 20), kDcHalf = 0.5 + 1.0 / (1 << 20);
    for (int k = 0; k < DCTSIZE2; ++k) {
        const double v = double(c[k]) * ratio[k];
        const double rounded = v + std::copysign(k == 0 ? kDcHalf : kAcHalf, v);
        c[k] = JCOEF(std::min(std::max(rounded, k == 0 ? -1024.0 : -1023.0), 1023.0));  // toward zero
    }
}

void requantizeComponent(j_decompress_ptr source, jvirt_barray_ptr array, int component,
                         const JQUANT_TBL *to) noexcept
{
    const jpeg_component_info &in = source->comp_info[component];
    // The table its scans were read with; none when no scan held it (its
    // coefficients are all zero then).
    const JQUANT_TBL *from = in.quant_table;
    if (!from || !to)
        return;
    double ratio[DCTSIZE2];
    for (int k = 0; k < DCTSIZE2; ++k)
        ratio[k] = double(from->quantval[k]) / std::max<UINT16>(to->quantval[k], 1);
    for (JDIMENSION row = 0; row < in.height_in_blocks; ++row) {
        JBLOCKARRAY blocks =
            (*source->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(source), array, row, 1, TRUE);
        for (JDIMENSION col = 0; col < in.width_in_blocks; ++col)
            rescaleBlock(blocks[0][col], ratio);
    }
}

// Writes a source's coefficients with the tables encodeJpeg would use.
class Requantizer final : public JpegCoefficientSink {
public:
    // The source's frame does not fit the output's options after all.
    struct Unfit {};

    Requantizer(const std::function<void(ImageParams &)> &header, qint64 maxBytes)
        : m_header(header), m_maxBytes(maxBytes)
    {
    }
    void start(ImageParams &params) override
    {
        m_header(params);
        if (!params.jpegFrame || !canRequantizeJpeg(*params.jpegFrame, params.encoder))
            throw Unfit{};
        m_params = params;
        m_ctx.params = &m_params;
        prepareOutput(m_ctx, m_out, params.width, params.height, Source::Coefficients, m_maxBytes);
    }
    void write(j_decompress_ptr source, jvirt_barray_ptr *coefficients) noexcept override;
    QByteArray take() { return std::exchange(m_out, {}); }

private:
    std::function<void(ImageParams &)> m_header;
    qint64 m_maxBytes;
    ImageParams m_params;
    EncodeContext m_ctx;
    QByteArray m_out;
    Compressor m_compressor;
};

void Requantizer::write(j_decompress_ptr source, jvirt_barray_ptr *coefficients) noexcept
{
    // Errors go to the reader's error manager, whose jump is set.
    jpeg_compress_struct &cinfo = m_compressor.cinfo;
    cinfo.err = source->err;
    jpeg_create_compress(&cinfo);
    m_compressor.created = true;
    writeInto(&cinfo, m_ctx);
    cinfo.image_width = source->image_width;
    cinfo.image_height = source->image_height;
    cinfo.input_components = source->num_components;
    cinfo.in_color_space = source->jpeg_color_space;
    chooseEncoding(&cinfo, targetSpace(m_params.encoder.jpegColorSpace), m_params, Source::Coefficients);
    // The arrays are laid out by the source's sampling: the file must keep it.
    bool sameLayout = cinfo.num_components == source->num_components;
    for (int ci = 0; sameLayout && ci < cinfo.num_components; ++ci) {
        sameLayout = cinfo.comp_info[ci].h_samp_factor == source->comp_info[ci].h_samp_factor &&
                     cinfo.comp_info[ci].v_samp_factor == source->comp_info[ci].v_samp_factor;
    }
    if (!sameLayout)
        destinationError(&cinfo, "the coefficients do not fit the output's sampling");
    for (int ci = 0; ci < cinfo.num_components; ++ci)
        requantizeComponent(source, coefficients[ci], ci, tableOf(cinfo, ci));
    jpeg_write_coefficients(&cinfo, coefficients);
    writeMarkers(&cinfo, m_ctx);
    jpeg_finish_compress(&cinfo);
}
}  // namespace

JpegFrame encodedJpegFrame(const EncoderOptions &options)
{
    Compressor c;
    ImageParams params;
    params.encoder = options;
    if (!chooseFor(c, params))
        throw ImageError(QStringLiteral("JPEG: %1").arg(QString::fromLatin1(c.err.message)));
    JpegFrame frame;
    frame.colorSpace = int(c.cinfo.jpeg_color_space);
    frame.adobe = c.cinfo.write_Adobe_marker;
    for (int ci = 0; ci < c.cinfo.num_components; ++ci) {
        JpegFrame::Component component;
        component.h = c.cinfo.comp_info[ci].h_samp_factor;
        component.v = c.cinfo.comp_info[ci].v_samp_factor;
        if (const JQUANT_TBL *table = tableOf(c.cinfo, ci))
            std::copy(std::begin(table->quantval), std::end(table->quantval), component.quant.begin());
        frame.components.push_back(component);
    }
    return frame;
}

bool canRequantizeJpeg(const JpegFrame &source, const EncoderOptions &options)
{
    // Smoothing and the choice of DCT work on pixels.
    if (std::clamp(options.jpegSmoothing, 0, 100) != 0 || options.jpegDctMethod != 0)
        return false;
    if (source.precision != 8 || source.arithmetic)
        return false;
    const JpegFrame target = encodedJpegFrame(options);
    // CMYK is written inverted, as Adobe writes it: the source must be stored so.
    const bool cmyk = target.colorSpace == JCS_CMYK || target.colorSpace == JCS_YCCK;
    if (source.colorSpace != target.colorSpace || (cmyk && !source.adobe) ||
        source.components.size() != target.components.size())
        return false;
    for (size_t i = 0; i < source.components.size(); ++i) {
        if (source.components[i].h != target.components[i].h ||
            source.components[i].v != target.components[i].v)
            return false;
    }
    return true;
}

std::optional<QByteArray> requantizeJpeg(const QByteArray &data,
                                         const std::function<void(ImageParams &)> &header, qint64 maxBytes)
{
    Requantizer sink(header, maxBytes);
    try {
        readJpegCoefficients(data, sink);
    } catch (const Requantizer::Unfit &) {
        return std::nullopt;
    }
    return sink.take();
}
