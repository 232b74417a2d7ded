/*
 * Reads JPEG data through libjpeg into a raster, a row target or a coefficient sink, or stops
 * after the headers. The public functions all go through decode, which sets up a DecodeContext,
 * calls runDecode and then releases what libjpeg allocated. Errors take two routes: libjpeg's jump
 * back to the setjmp in runDecode, which then returns false, while C++ code throws; decode turns
 * both into exceptions after cleaning up. Buffers are kept in the context because a jump runs no
 * destructors.
 */
#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/CodecSupport.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/JpegSupport.h"

#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr int kMaxProgressiveScans = 500;  // hostile files can hold millions

// Huffman coding spends at least one bit on every block of the first
// component; a file smaller than that cannot hold the picture it declares
// (arithmetic coding can go below a bit a block, so it is not judged).
bool tooShortForItsSize(const jpeg_decompress_struct &cinfo, qint64 fileBytes)
{
    // The block counts used below are filled in by jpeg_read_header, so the test belongs after it.
    if (cinfo.arith_code || cinfo.num_components < 1 || !cinfo.comp_info)
        return false;
    const jpeg_component_info &c = cinfo.comp_info[0];
    // A 4000x3000 picture whose first component is at full size has 500 x 375 = 187500 blocks, so
    // a file of 23437 bytes (187496 bits) is refused. Headers count towards the file's size, which
    // makes the test lenient. The 64-bit product can't overflow.
    return qint64(c.width_in_blocks) * qint64(c.height_in_blocks) > fileBytes * 8;
}

// Installed as libjpeg's progress monitor, which it calls repeatedly while it works. It leaves by
// the same jump as a libjpeg error, with the message that decode later puts into the ImageError.
void limitScans(j_common_ptr cinfo) noexcept
{
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->is_decompressor && d->progressive_mode && d->input_scan_number > kMaxProgressiveScans) {
        auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "too many progressive scans");
        longjmp(err->jump, 1);
    }
}

quint32 be32(const uchar *p)
{
    // Each byte is widened before it is shifted: a plain uchar becomes a signed int, which a top
    // byte of 0x80 or more would overflow.
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// IPTC records from a Photoshop image resource block (8BIM resources).
QByteArray iptcFromPhotoshop(const QByteArray &block)
{
    QByteArray iptc;
    const auto *p = reinterpret_cast<const uchar *>(block.constData());
    qsizetype pos = 0;
    const qsizetype n = block.size();
    // The smallest resource has 12 bytes: signature 4, id 2, empty padded name 2 and size 4. A
    // resource that doesn't fit ends the walk, and the records found so far are returned.
    while (pos + 12 <= n && std::memcmp(p + pos, "8BIM", 4) == 0) {
        const int id = p[pos + 4] << 8 | p[pos + 5];
        qsizetype nameLen = p[pos + 6];
        // The length byte and the name together are rounded up to an even count: an empty name
        // takes 2 bytes, a name of 3 takes 4 and a name of 4 takes 6.
        qsizetype q = pos + 6 + ((nameLen + 2) & ~qsizetype(1));  // Pascal string padded to even
        if (q + 4 > n)
            break;
        const quint32 size = be32(p + q);
        q += 4;
        // Compared with what remains, not added to q, so a huge size can't overflow the position.
        if (size > quint32(n - q))
            break;
        if (id == 0x0404)
            iptc += block.mid(q, qsizetype(size));
        // Data of odd size is followed by one padding byte that the size doesn't count.
        pos = q + qsizetype(size) + (size & 1);
    }
    return iptc;
}

// Reads the file a block at a time, so a large photo is never in memory
// whole. At the end of the file it supplies an end marker, with libjpeg's
// warning, as libjpeg's own sources do.
struct FileSource {
    // Must stay the first member: libjpeg holds a pointer to it, and the callbacks cast that
    // pointer back to FileSource.
    jpeg_source_mgr pub;
    QFile *file = nullptr;
    JOCTET *buffer = nullptr;
    size_t capacity = 0;
};

boolean fillFromFile(j_decompress_ptr cinfo) noexcept
{
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    const qint64 n = src->file->read(reinterpret_cast<char *>(src->buffer), qint64(src->capacity));
    src->pub.next_input_byte = src->buffer;
    // ERREXIT doesn't return, so the lines below see a count of zero or more.
    if (n < 0)
        ERREXIT(cinfo, JERR_FILE_READ);
    if (n > 0) {
        src->pub.bytes_in_buffer = size_t(n);
        return TRUE;
    }
    // With an end marker in the buffer a cut-off file ends in an orderly way, and the rows decoded
    // so far can still be used.
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    src->pub.bytes_in_buffer = 2;
    WARNMS(cinfo, JWRN_JPEG_EOF);
    return TRUE;
}

void skipInFile(j_decompress_ptr cinfo, long count) noexcept
{
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    if (count <= 0)
        return;
    // Skips across as many blocks as needed. With 100 bytes left and 300000 to skip, 299900 remain
    // after the first round and 37756 after a full block of 262144. Past the end of the file each
    // refill gives two bytes, so the loop still finishes.
    while (size_t(count) > src->pub.bytes_in_buffer) {
        count -= long(src->pub.bytes_in_buffer);
        fillFromFile(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}

// Serves as both the init and the term hook: the file is opened before decoding, and its owner
// closes it.
void noSourceAction(j_decompress_ptr) noexcept {}

// Everything a decode needs that must outlive runDecode, however that function is left.
struct DecodeContext {
    const QByteArray *data = nullptr;
    QFile *file = nullptr;  // read instead of data when set
    FileSource fileSource;
    std::vector<JOCTET> fileBuffer;
    qint64 inputBytes = 0;
    int scaleDenominator = 1;
    bool headerOnly = false;
    JpegRowTarget *rows = nullptr;                // rows go here instead of into a raster
    JpegCoefficientSink *coefficients = nullptr;  // or the coefficients, not decoded at all
    LoadedImage result;
    std::vector<uint8_t> rowBuffer;
    std::vector<uint8_t> rgbaRow;
    std::vector<JSAMPROW> rowPointers;
    // Allocated by jpeg_read_icc_profile and freed in decode; null when the file has no profile.
    JOCTET *icc = nullptr;
    unsigned int iccLength = 0;
};

// Plain C++ over the saved markers: calls nothing in libjpeg.
void collectMarkers(j_decompress_ptr cinfo, DecodeContext &ctx)
{
    Metadata &md = ctx.result.params.metadata;
    bool haveExif = false;
    QStringList comments;
    // The list is in file order, which settles what happens with repeated markers: the first Exif
    // block counts, the last XMP packet replaces earlier ones, and IPTC records and comments are
    // joined.
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        const QByteArray payload(reinterpret_cast<const char *>(m->data), int(m->data_length));
        const int code = m->marker;
        if (code == JPEG_COM) {
            comments << decodeText(payload);
        } else if (code == JPEG_APP0 && payload.startsWith("JFIF")) {
            // density comes from the decoder
        } else if (code == JPEG_APP0 + 1 && payload.startsWith(kJpegExifId)) {
            if (!haveExif)
                md.exif = payload.mid(kJpegExifId.size());
            haveExif = true;
        } else if (code == JPEG_APP0 + 1 && payload.startsWith(kJpegXmpId)) {
            md.xmp = payload.mid(kJpegXmpId.size());
        } else if (code == JPEG_APP0 + 2 && payload.startsWith("ICC_PROFILE")) {
            // assembled by jpeg_read_icc_profile
        } else if (code == JPEG_APP0 + 13 && payload.startsWith(kJpegPhotoshopId)) {
            md.iptc += iptcFromPhotoshop(payload.mid(kJpegPhotoshopId.size()));
        } else if (code == JPEG_APP0 + 14 && payload.startsWith("Adobe")) {
            // colour transform flag, written again by the encoder
        } else {
            // Markers that nothing above recognises are kept with their code and raw payload.
            md.jpegMarkers.append({code, payload});
        }
    }
    // The array constructor below copies the profile, as decode frees the original.
    md.comment = comments.join(QLatin1Char('\n'));
    if (ctx.icc)
        md.icc = QByteArray(reinterpret_cast<const char *>(ctx.icc), int(ctx.iccLength));
}

// Plain C++ over the frame header: calls nothing in libjpeg.
std::optional<JpegFrame> frameOf(j_decompress_ptr cinfo)
{
    JpegFrame frame;
    frame.colorSpace = int(cinfo->jpeg_color_space);
    frame.adobe = cinfo->saw_Adobe_marker;
    frame.arithmetic = cinfo->arith_code;
    frame.precision = cinfo->data_precision;
    for (int ci = 0; ci < cinfo->num_components; ++ci) {
        const jpeg_component_info &c = cinfo->comp_info[ci];
        // A component may name a table number out of range or one not defined yet. Either way the
        // frame is left out as a whole, not given with a gap.
        const JQUANT_TBL *table = c.quant_tbl_no >= 0 && c.quant_tbl_no < NUM_QUANT_TBLS
                                      ? cinfo->quant_tbl_ptrs[c.quant_tbl_no]
                                      : nullptr;
        if (!table)
            return std::nullopt;  // defined after the first scan, if at all
        JpegFrame::Component component;
        component.h = c.h_samp_factor;
        component.v = c.v_samp_factor;
        std::copy(std::begin(table->quantval), std::end(table->quantval), component.quant.begin());
        frame.components.push_back(component);
    }
    return frame;
}

void fillParams(j_decompress_ptr cinfo, DecodeContext &ctx)
{
    ImageParams &p = ctx.result.params;
    p.format = QStringLiteral("JPEG");
    p.width = int(cinfo->image_width);
    p.height = int(cinfo->image_height);
    p.bitsPerPixel = cinfo->num_components * 8;
    if (cinfo->saw_JFIF_marker && cinfo->X_density > 0 && cinfo->Y_density > 0) {
        // Unit 1 is dots per inch and unit 2 dots per centimetre, so 118 becomes 299.72 dpi. With
        // unit 0 the two numbers give just the shape of a pixel, and the resolution is left as it
        // was.
        if (cinfo->density_unit == 1) {
            p.dpiX = cinfo->X_density;
            p.dpiY = cinfo->Y_density;
        } else if (cinfo->density_unit == 2) {
            p.dpiX = cinfo->X_density * 2.54;
            p.dpiY = cinfo->Y_density * 2.54;
        }
    }
    collectMarkers(cinfo, ctx);
    p.jpegFrame = frameOf(cinfo);
    // Has to follow collectMarkers, which puts the Exif block in place.
    p.exifOrientation = exifOrientation(p.metadata.exif);
}

void cmykRowToRgba(const uint8_t *in, uint8_t *out, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        // The products below need 255 to mean no ink. Files with an Adobe marker are taken as
        // stored that way; others are flipped first. Cyan 0 and black 127 become 255 and 128,
        // which gives red 128.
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
    // Sets alpha to 255 once for the whole picture; the grey branch then writes just the three
    // colour bytes of each pixel.
    rgba.assign(size_t(width) * 4, 255);
    ctx.rowBuffer.resize(size_t(width) * size_t(cinfo.output_components));
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        // Colour rows are decoded straight into the RGBA row. CMYK has four bytes a pixel and grey
        // one, so these go through rowBuffer and are converted.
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
        // The same buffer is used again for the next row, so a target must take what it needs
        // before it returns. It is called between libjpeg calls, so an exception from it doesn't
        // pass through libjpeg's C code.
        ctx.rows->row(rgba.data());
    }
}

bool runDecode(DecodeContext &ctx, jpeg_decompress_struct &cinfo, JpegErrorManager &err)
{
    jpeg_progress_mgr progress{};
    // Must come before the first libjpeg call, since an error in any of them jumps here. The
    // message is then in err.
    if (setjmp(err.jump))
        return false;
    jpeg_create_decompress(&cinfo);
    // Set after jpeg_create_decompress, which clears the structure except for the error manager
    // and client data.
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
        // An empty buffer makes libjpeg call fillFromFile for its first byte.
        src.pub.bytes_in_buffer = 0;
        src.pub.next_input_byte = nullptr;
        cinfo.src = &src.pub;
    } else {
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(ctx.data->constData()),
                     (unsigned long)ctx.data->size());
    }
    // Must be asked for before the header is read, because libjpeg discards markers it wasn't told
    // to save. The limit of 0xFFFF is more than a marker can hold, so none is cut short.
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    for (int i = 0; i < 16; ++i)
        jpeg_save_markers(&cinfo, JPEG_APP0 + i, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // The last libjpeg call before C++ objects are built from the markers:
    // no destructor may be skipped by an error's longjmp.
    jpeg_read_icc_profile(&cinfo, &ctx.icc, &ctx.iccLength);
    fillParams(&cinfo, ctx);
    // A probe ends before the size checks, so it can report the dimensions of a picture that
    // decoding would refuse.
    if (ctx.headerOnly)
        return true;

    checkImageSize(cinfo.image_width, cinfo.image_height, QStringLiteral("JPEG"));
    if (tooShortForItsSize(cinfo, ctx.inputBytes))
        throw ImageError(
            QStringLiteral("JPEG: the file is truncated (too little image data for %1x%2 pixels)")
                .arg(cinfo.image_width)
                .arg(cinfo.image_height));
    if (ctx.coefficients) {
        ctx.coefficients->start(ctx.result.params);
        // The arrays belong to cinfo and go away when decode destroys it, so the sink must finish
        // with them inside write.
        jvirt_barray_ptr *arrays = jpeg_read_coefficients(&cinfo);
        ctx.coefficients->write(&cinfo, arrays);
        return true;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(ctx.scaleDenominator);
    if (ctx.rows) {
        const int eighths = ctx.rows->chooseScale(ctx.result.params);
        // The target wants no pixels: the parameters are returned, and its start and row are not
        // called.
        if (eighths <= 0)
            return true;
        // libjpeg takes the scale as a fraction, so 4 eighths decode at half size. Values above 8
        // are cut to full size.
        cinfo.scale_num = unsigned(std::min(eighths, 8));
        cinfo.scale_denom = 8;
    }
    // libjpeg turns YCCK into CMYK but neither into RGB, so both are asked for as CMYK and
    // cmykRowToRgba does the rest.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else if (grey)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else
        cinfo.out_color_space = JCS_EXT_RGBA;
    // The output size and the number of components are settled here, so buffers are sized after
    // this call.
    jpeg_start_decompress(&cinfo);
    if (ctx.rows) {
        streamRows(cinfo, ctx, cmyk, grey);
        jpeg_finish_decompress(&cinfo);
        return true;
    }

    Raster &r = ctx.result.raster;
    r = Raster(int(cinfo.output_width), int(cinfo.output_height));
    // Grey pictures are stored as RGBA too, with three equal colour values; the layout records
    // that they came from one component.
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
            // May return fewer rows than it was offered. It moves output_scanline on by the number
            // it wrote, and the next round continues from there.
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
                   JpegRowTarget *rows = nullptr, QFile *file = nullptr,
                   JpegCoefficientSink *coefficients = nullptr)
{
    DecodeContext ctx;
    ctx.data = &data;
    ctx.inputBytes = data.size();
    if (file) {
        ctx.file = file;
        ctx.inputBytes = file->size();
        // 256 KiB, the block size in which fillFromFile reads.
        ctx.fileBuffer.resize(size_t(256) << 10);
    }
    ctx.scaleDenominator = scaleDenominator;
    ctx.headerOnly = headerOnly;
    ctx.rows = rows;
    ctx.coefficients = coefficients;
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    installJpegErrorManager(err);
    // The error manager has to be in place before jpeg_create_decompress, which can itself report
    // an error.
    cinfo.err = &err.pub;
    bool ok = false;
    std::exception_ptr failure;  // from a size check or the row target
    try {
        ok = runDecode(ctx, cinfo, err);
    } catch (...) {
        // Held back until cinfo and the profile are released; thrown straight on, it would leak
        // both.
        failure = std::current_exception();
    }
    jpeg_destroy_decompress(&cinfo);
    // libjpeg hands out the profile from malloc, so it is freed with free, which accepts null.
    free(ctx.icc);
    if (failure)
        std::rethrow_exception(failure);
    if (!ok)
        throw ImageError(QStringLiteral("JPEG: %1").arg(QString::fromLatin1(err.message)));
    // A member isn't moved implicitly on return, so without the move the result would be copied.
    return std::move(ctx.result);
}

}  // namespace

LoadedImage decodeJpeg(const QByteArray &data, int scaleDenominator)
{
    // An unsupported denominator falls back to full size and is not an error.
    if (scaleDenominator != 1 && scaleDenominator != 2 && scaleDenominator != 4 && scaleDenominator != 8)
        scaleDenominator = 1;
    return decode(data, scaleDenominator, false);
}

ImageParams decodeJpegRows(const QByteArray &data, JpegRowTarget &target)
{
    // The raster of the result stays empty, as the rows went to the target.
    return decode(data, 1, false, &target).params;
}

ImageParams decodeJpegFileRows(const QString &path, JpegRowTarget &target)
{
    QFile file;
    openForReading(file, path);
    // The empty array is a placeholder: with a file given, decode takes both the bytes and their
    // count from it.
    return decode(QByteArray(), 1, false, &target, &file).params;
}

ImageParams probeJpeg(const QByteArray &data)
{
    return decode(data, 1, true).params;
}

void readJpegCoefficients(const QByteArray &data, JpegCoefficientSink &sink)
{
    // The result is dropped because the sink receives the parameters through start and the
    // coefficients through write.
    decode(data, 1, false, nullptr, nullptr, &sink);
}
