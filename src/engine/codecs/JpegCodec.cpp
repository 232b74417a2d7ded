#include "engine/codecs/JpegCodec.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/CodecSupport.h"
#include "engine/codecs/JpegHuffmanRecoder.h"

#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <jerror.h>
#include <jpeglib.h>
#include <utility>

namespace {

constexpr int kMaxProgressiveScans = 500;  // hostile files can hold millions
constexpr int kMaxMarkerPayload = 65533;
constexpr qint64 kProbeBytes = 256 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Warnings that data is missing end the decode while pixels are still to
// come: the rest of the picture would be made up (flat grey). The Huffman
// decoder reports running out of data inside a scan (the end of the file
// alone is no proof: it reads ahead, so a lost end marker shows up the same
// way); the arithmetic decoder does not, so for it the end of the file
// inside a scan counts.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level != -1 || !cinfo->is_decompressor)
        return;
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const int code = cinfo->err->msg_code;
    const bool outputDone = d->output_height > 0 && d->output_scanline >= d->output_height;
    const bool insideScan = d->input_iMCU_row < d->total_iMCU_rows;
    if (outputDone || !(code == JWRN_HIT_MARKER || (code == JWRN_JPEG_EOF && d->arith_code && insideScan)))
        return;
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::snprintf(err->message + std::strlen(err->message), sizeof err->message - std::strlen(err->message),
                  " (the file is truncated or damaged)");
    longjmp(err->jump, 1);
}

// Huffman coding spends at least one bit on every block of the first
// component; a file smaller than that cannot hold the picture it declares
// (arithmetic coding can go below a bit a block, so it is not judged).
bool tooShortForItsSize(const jpeg_decompress_struct &cinfo, qint64 fileBytes)
{
    if (cinfo.arith_code || cinfo.num_components < 1 || !cinfo.comp_info)
        return false;
    const jpeg_component_info &c = cinfo.comp_info[0];
    return qint64(c.width_in_blocks) * qint64(c.height_in_blocks) > fileBytes * 8;
}
void onOutput(j_common_ptr) {}

void limitScans(j_common_ptr cinfo)
{
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->is_decompressor && d->progressive_mode && d->input_scan_number > kMaxProgressiveScans) {
        auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "too many progressive scans");
        longjmp(err->jump, 1);
    }
}

void installErrorManager(ErrorManager &err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.pub.output_message = onOutput;
    err.message[0] = 0;
}

const QByteArray kExifId("Exif\0\0", 6);
const QByteArray kXmpId("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray kPhotoshopId("Photoshop 3.0\0", 14);

quint32 be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// IPTC records from a Photoshop image resource block (8BIM resources).
QByteArray iptcFromPhotoshop(const QByteArray &block)
{
    QByteArray iptc;
    const auto *p = reinterpret_cast<const uchar *>(block.constData());
    qsizetype pos = 0;
    const qsizetype n = block.size();
    while (pos + 12 <= n && std::memcmp(p + pos, "8BIM", 4) == 0) {
        const int id = p[pos + 4] << 8 | p[pos + 5];
        qsizetype nameLen = p[pos + 6];
        qsizetype q = pos + 6 + ((nameLen + 2) & ~qsizetype(1));  // Pascal string padded to even
        if (q + 4 > n)
            break;
        const quint32 size = be32(p + q);
        q += 4;
        if (size > quint32(n - q))
            break;
        if (id == 0x0404)
            iptc += block.mid(q, qsizetype(size));
        pos = q + qsizetype(size) + (size & 1);
    }
    return iptc;
}

QByteArray photoshopFromIptc(const QByteArray &iptc)
{
    QByteArray block = kPhotoshopId;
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

// Reads the file a block at a time, so a large photo is never in memory
// whole. At the end of the file it supplies an end marker, with libjpeg's
// warning, as libjpeg's own sources do.
struct FileSource {
    jpeg_source_mgr pub;
    QFile *file = nullptr;
    JOCTET *buffer = nullptr;
    size_t capacity = 0;
};

boolean fillFromFile(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    const qint64 n = src->file->read(reinterpret_cast<char *>(src->buffer), qint64(src->capacity));
    src->pub.next_input_byte = src->buffer;
    if (n < 0)
        ERREXIT(cinfo, JERR_FILE_READ);
    if (n > 0) {
        src->pub.bytes_in_buffer = size_t(n);
        return TRUE;
    }
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    src->pub.bytes_in_buffer = 2;
    WARNMS(cinfo, JWRN_JPEG_EOF);
    return TRUE;
}

void skipInFile(j_decompress_ptr cinfo, long count)
{
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    if (count <= 0)
        return;
    while (size_t(count) > src->pub.bytes_in_buffer) {
        count -= long(src->pub.bytes_in_buffer);
        fillFromFile(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}

void noSourceAction(j_decompress_ptr) {}

struct DecodeContext {
    const QByteArray *data = nullptr;
    QFile *file = nullptr;  // read instead of data when set
    FileSource fileSource;
    std::vector<JOCTET> fileBuffer;
    qint64 inputBytes = 0;
    int scaleDenominator = 1;
    bool headerOnly = false;
    JpegRowTarget *rows = nullptr;  // rows go here instead of into a raster
    LoadedImage result;
    std::vector<uint8_t> rowBuffer;
    std::vector<uint8_t> rgbaRow;
    std::vector<JSAMPROW> rowPointers;
    JOCTET *icc = nullptr;
    unsigned int iccLength = 0;
};

// Plain C++ over the saved markers: calls nothing in libjpeg.
void collectMarkers(j_decompress_ptr cinfo, DecodeContext &ctx)
{
    Metadata &md = ctx.result.params.metadata;
    bool haveExif = false;
    QStringList comments;
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        const QByteArray payload(reinterpret_cast<const char *>(m->data), int(m->data_length));
        const int code = m->marker;
        if (code == JPEG_COM) {
            comments << decodeText(payload);
        } else if (code == JPEG_APP0 && payload.startsWith("JFIF")) {
            // density comes from the decoder
        } else if (code == JPEG_APP0 + 1 && payload.startsWith(kExifId)) {
            if (!haveExif)
                md.exif = payload.mid(kExifId.size());
            haveExif = true;
        } else if (code == JPEG_APP0 + 1 && payload.startsWith(kXmpId)) {
            md.xmp = payload.mid(kXmpId.size());
        } else if (code == JPEG_APP0 + 2 && payload.startsWith("ICC_PROFILE")) {
            // assembled by jpeg_read_icc_profile
        } else if (code == JPEG_APP0 + 13 && payload.startsWith(kPhotoshopId)) {
            md.iptc += iptcFromPhotoshop(payload.mid(kPhotoshopId.size()));
        } else if (code == JPEG_APP0 + 14 && payload.startsWith("Adobe")) {
            // colour transform flag, written again by the encoder
        } else {
            md.jpegMarkers.append({code, payload});
        }
    }
    md.comment = comments.join(QLatin1Char('\n'));
    if (ctx.icc)
        md.icc = QByteArray(reinterpret_cast<const char *>(ctx.icc), int(ctx.iccLength));
}

void fillParams(j_decompress_ptr cinfo, DecodeContext &ctx)
{
    ImageParams &p = ctx.result.params;
    p.format = QStringLiteral("JPEG");
    p.width = int(cinfo->image_width);
    p.height = int(cinfo->image_height);
    p.bitsPerPixel = cinfo->num_components * 8;
    if (cinfo->saw_JFIF_marker && cinfo->X_density > 0 && cinfo->Y_density > 0) {
        if (cinfo->density_unit == 1) {
            p.dpiX = cinfo->X_density;
            p.dpiY = cinfo->Y_density;
        } else if (cinfo->density_unit == 2) {
            p.dpiX = cinfo->X_density * 2.54;
            p.dpiY = cinfo->Y_density * 2.54;
        }
    }
    collectMarkers(cinfo, ctx);
    p.exifOrientation = exifOrientation(p.metadata.exif);
}

void cmykRowToRgba(const uint8_t *in, uint8_t *out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[0] = uint8_t(c * k / 255);
        out[1] = uint8_t(m * k / 255);
        out[2] = uint8_t(y * k / 255);
        out[3] = 255;
    }
}

// Rows one at a time into the context's target, as RGBA.
void streamRows(jpeg_decompress_struct &cinfo, DecodeContext &ctx, bool cmyk, bool grey)
{
    const int width = int(cinfo.output_width);
    ctx.rows->start(width, int(cinfo.output_height));
    // Buffers live in the context: a decoding error jumps out of this frame.
    std::vector<uint8_t> &rgba = ctx.rgbaRow;
    rgba.assign(size_t(width) * 4, 255);
    ctx.rowBuffer.resize(size_t(width) * size_t(cinfo.output_components));
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = (cmyk || grey) ? ctx.rowBuffer.data() : rgba.data();
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
        if (cmyk) {
            cmykRowToRgba(row, rgba.data(), width, inverted);
        } else if (grey) {
            uint8_t *out = rgba.data();
            for (int x = 0; x < width; ++x, out += 4)
                out[0] = out[1] = out[2] = row[x];
        }
        ctx.rows->row(rgba.data());
    }
}

bool runDecode(DecodeContext &ctx, jpeg_decompress_struct &cinfo, ErrorManager &err)
{
    jpeg_progress_mgr progress{};
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = limitScans;
    cinfo.progress = &progress;
    if (ctx.file) {
        FileSource &src = ctx.fileSource;
        src.file = ctx.file;
        src.buffer = ctx.fileBuffer.data();
        src.capacity = ctx.fileBuffer.size();
        src.pub.init_source = noSourceAction;
        src.pub.fill_input_buffer = fillFromFile;
        src.pub.skip_input_data = skipInFile;
        src.pub.resync_to_restart = jpeg_resync_to_restart;
        src.pub.term_source = noSourceAction;
        src.pub.bytes_in_buffer = 0;
        src.pub.next_input_byte = nullptr;
        cinfo.src = &src.pub;
    } else {
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(ctx.data->constData()),
                     (unsigned long)ctx.data->size());
    }
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    for (int i = 0; i < 16; ++i)
        jpeg_save_markers(&cinfo, JPEG_APP0 + i, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // The last libjpeg call before C++ objects are built from the markers:
    // no destructor may be skipped by an error's longjmp.
    jpeg_read_icc_profile(&cinfo, &ctx.icc, &ctx.iccLength);
    fillParams(&cinfo, ctx);
    if (ctx.headerOnly)
        return true;

    checkImageSize(cinfo.image_width, cinfo.image_height, QStringLiteral("JPEG"));
    if (tooShortForItsSize(cinfo, ctx.inputBytes))
        throw ImageError(
            QStringLiteral("JPEG: the file is truncated (too little image data for %1x%2 pixels)")
                .arg(cinfo.image_width)
                .arg(cinfo.image_height));
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(ctx.scaleDenominator);
    if (ctx.rows) {
        const int eighths = ctx.rows->chooseScale(ctx.result.params);
        if (eighths <= 0)
            return true;
        cinfo.scale_num = unsigned(std::min(eighths, 8));
        cinfo.scale_denom = 8;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else if (grey)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else
        cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (ctx.rows) {
        streamRows(cinfo, ctx, cmyk, grey);
        jpeg_finish_decompress(&cinfo);
        return true;
    }

    Raster &r = ctx.result.raster;
    r = Raster(int(cinfo.output_width), int(cinfo.output_height));
    r.layout = grey ? PixelLayout::Grey : PixelLayout::Rgb;
    ctx.rowBuffer.resize(size_t(cinfo.output_width) * size_t(cinfo.output_components));
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        if (!cmyk && !grey) {
            // Straight into the raster, as many rows as the decoder offers.
            if (ctx.rowPointers.empty()) {
                ctx.rowPointers.resize(size_t(r.height));
                for (int i = 0; i < r.height; ++i)
                    ctx.rowPointers[size_t(i)] = r.row(i);
            }
            jpeg_read_scanlines(&cinfo, ctx.rowPointers.data() + y, JDIMENSION(r.height - y));
            continue;
        }
        JSAMPROW row = ctx.rowBuffer.data();
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) {
            cmykRowToRgba(row, r.row(y), r.width, inverted);
        } else {
            uint8_t *out = r.row(y);
            for (int x = 0; x < r.width; ++x, out += 4)
                out[0] = out[1] = out[2] = row[x];
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// From data, or from file when it is given.
LoadedImage decode(const QByteArray &data, int scaleDenominator, bool headerOnly,
                   JpegRowTarget *rows = nullptr, QFile *file = nullptr)
{
    DecodeContext ctx;
    ctx.data = &data;
    ctx.inputBytes = data.size();
    if (file) {
        ctx.file = file;
        ctx.inputBytes = file->size();
        ctx.fileBuffer.resize(size_t(256) << 10);
    }
    ctx.scaleDenominator = scaleDenominator;
    ctx.headerOnly = headerOnly;
    ctx.rows = rows;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    installErrorManager(err);
    cinfo.err = &err.pub;
    bool ok = false;
    std::exception_ptr failure;  // from a size check or the row target
    try {
        ok = runDecode(ctx, cinfo, err);
    } catch (...) {
        failure = std::current_exception();
    }
    jpeg_destroy_decompress(&cinfo);
    free(ctx.icc);
    if (failure)
        std::rethrow_exception(failure);
    if (!ok)
        throw ImageError(QStringLiteral("JPEG: %1").arg(QString::fromLatin1(err.message)));
    return std::move(ctx.result);
}

class JpegCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("JPEG"); }
    bool sniff(const QByteArray &head) const override { return looksLikeJpeg(head); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        // The markers before the frame sit at the start: read only that
        // much, and the whole file only when they reach further.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        try {
            return probeJpeg(f.read(kProbeBytes));
        } catch (const ImageError &) {
        }
        if (f.size() <= kProbeBytes)
            return std::nullopt;
        try {
            return probeJpeg(readWholeFile(path));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeJpeg(readWholeFile(path)); }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodeJpeg(raster, params);
    }
};

// Encoding ------------------------------------------------------------------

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
[[noreturn]] void destinationError(j_compress_ptr cinfo, const char *what)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "%s", what);
    longjmp(err->jump, 1);
}

bool resizeOutput(ByteArrayDestination *d, qsizetype size) noexcept
{
    try {
        d->out->resize(size);
        return true;
    } catch (...) {
        return false;
    }
}

void startDestination(j_compress_ptr cinfo)
{
    auto *d = reinterpret_cast<ByteArrayDestination *>(cinfo->dest);
    if (!resizeOutput(d, qsizetype(std::min<qint64>(d->initialSize, d->maxBytes + 1))))
        destinationError(cinfo, "out of memory for the output");
    d->pub.next_output_byte = reinterpret_cast<JOCTET *>(d->out->data());
    d->pub.free_in_buffer = size_t(d->out->size());
}

boolean growDestination(j_compress_ptr cinfo)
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

void finishDestination(j_compress_ptr cinfo)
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
        add(JPEG_APP0 + 1, kExifId + md.exif);
    if (!md.xmp.isEmpty())
        add(JPEG_APP0 + 1, kXmpId + md.xmp);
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

bool looksLikeJpeg(const QByteArray &head)
{
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

LoadedImage decodeJpeg(const QByteArray &data, int scaleDenominator)
{
    if (scaleDenominator != 1 && scaleDenominator != 2 && scaleDenominator != 4 && scaleDenominator != 8)
        scaleDenominator = 1;
    return decode(data, scaleDenominator, false);
}

ImageParams decodeJpegRows(const QByteArray &data, JpegRowTarget &target)
{
    return decode(data, 1, false, &target).params;
}

ImageParams decodeJpegFileRows(const QString &path, JpegRowTarget &target)
{
    QFile file;
    openForReading(file, path);
    return decode(QByteArray(), 1, false, &target, &file).params;
}

ImageParams probeJpeg(const QByteArray &data)
{
    return decode(data, 1, true).params;
}

QByteArray encodeJpeg(const Raster &raster, const ImageParams &params, qint64 maxBytes)
{
    JpegRowEncoder encoder(raster.width, raster.height, params, maxBytes);
    for (int y = 0; y < raster.height; ++y)
        encoder.writeRow(raster.row(y));
    return encoder.finish();
}

struct JpegRowEncoder::State {
    jpeg_compress_struct cinfo;
    ErrorManager err;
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
    installErrorManager(d->err);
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

std::unique_ptr<Codec> makeJpegCodec()
{
    return std::make_unique<JpegCodec>();
}
