/*
 * Reads and writes PNG through libpng, with memory buffers in place of files. Chunk lengths are
 * checked first; runDecode then fills a raster or hands rows to a PngRowTarget, or stops at the
 * header when probing. Encoding goes row by row through PngRowEncoder, or through a packed copy of
 * the picture when interlaced. libpng reports errors by long jump: the error callback leaves the
 * message in PngState, the function that called setjmp returns a bool, and its caller throws
 * ImageError. The contexts live outside the functions that are jumped into, so their memory is
 * released normally.
 */
#include "engine/codecs/PngCodec.h"

#include "engine/ImageError.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/CodecSupport.h"

#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>

namespace {

constexpr png_alloc_size_t kMaxChunkBytes = 32 * 1024 * 1024;  // ICC, XMP and text chunks
constexpr png_uint_32 kMaxAncillaryChunks = 1000;
const char kXmpKeyword[] = "XML:com.adobe.xmp";

// Handed to libpng as both its error pointer and its I/O pointer, so it must stay at one address
// while the libpng structures exist. data and out are borrowed: decoding sets the first, encoding
// the second.
struct PngState {
    const QByteArray *data = nullptr;
    qsizetype pos = 0;
    QByteArray *out = nullptr;
    char message[256] = {};
};

void onError(png_structp png, png_const_charp msg) noexcept
{
    // The message goes into a fixed buffer because the jump skips destructors, so nothing that
    // owns memory may be alive in this function. Text beyond 255 characters is cut.
    auto *state = static_cast<PngState *>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", msg);
    png_longjmp(png, 1);
}

// Installed because libpng prints warnings to stderr by itself when it is given no handler.
void onWarning(png_structp, png_const_charp) noexcept {}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) noexcept
{
    auto *state = static_cast<PngState *>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs with enough bytes left and pos cannot pass
    // the end. A partial read counts as an error.
    if (qsizetype(length) > state->data->size() - state->pos)
        png_error(png, "unexpected end of file");
    std::memcpy(out, state->data->constData() + state->pos, length);
    state->pos += qsizetype(length);
}

void writeToMemory(png_structp png, png_bytep in, png_size_t length) noexcept
{
    auto *state = static_cast<PngState *>(png_get_io_ptr(png));
    // Appending may throw, and an exception must not cross libpng's C frames, so it runs inside
    // the helper and a false result becomes a libpng error. png_error stays outside the lambda
    // because it leaves by a long jump.
    if (!succeedsInCallback(
            [&] { state->out->append(reinterpret_cast<const char *>(in), qsizetype(length)); }))
        png_error(png, "out of memory for the output");
}

// The bytes are in the array already. With a null handler libpng would use its own flush, which
// treats the I/O pointer as a FILE.
void flushMemory(png_structp) noexcept {}

// What runDecode builds up lives here and not in its locals: a long jump would skip their
// destructors, and locals changed after setjmp have no dependable value when it returns again.
struct DecodeContext {
    PngState state;
    bool headerOnly = false;
    PngRowTarget *rowTarget = nullptr;  // rows go here instead of into a raster
    std::vector<uint8_t> rowBuffer;
    LoadedImage result;
    std::vector<png_bytep> rows;
    bool pixelsDone = false;
};

// Copies text, EXIF and colour profile out of libpng's info structure, which owns the originals.
// The first non-empty Comment keeps its place and later ones go to textFields, while a repeated
// XMP field replaces the earlier one. A raw profile leaves its key with no value, as a mark for
// completeMetadata.
void readMetadata(png_structp png, png_infop info, Metadata &md)
{
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    for (int i = 0; i < count; ++i) {
        const QByteArray key(text[i].key);
        // Positive compression values denote iTXt entries, whose length libpng keeps in a field of
        // its own; tEXt and zTXt use text_length.
        const QByteArray value(text[i].text,
                               int(text[i].compression > 0 ? text[i].itxt_length : text[i].text_length));
        if (key == kXmpKeyword)
            md.xmp = value;
        else if (key.startsWith("Raw profile type"))
            md.textFields.append({QString::fromLatin1(key), QString()});  // decoded by Exiv2 below
        else if (key == "Comment" && md.comment.isEmpty())
            md.comment = decodeText(value);
        else
            md.textFields.append({QString::fromLatin1(key), decodeText(value)});
    }
    png_bytep exif = nullptr;
    png_uint_32 exifLength = 0;
    if (png_get_eXIf_1(png, info, &exifLength, &exif) && exif)
        md.exif = QByteArray(reinterpret_cast<const char *>(exif), int(exifLength));
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) && profile)
        md.icc = QByteArray(reinterpret_cast<const char *>(profile), int(profileLength));
}

void fillParams(png_structp png, png_infop info, DecodeContext &ctx)
{
    ImageParams &p = ctx.result.params;
    p.format = QStringLiteral("PNG");
    p.width = int(png_get_image_width(png, info));
    p.height = int(png_get_image_height(png, info));
    // Taken before runDecode requests its conversions, so it describes the file: a 4-bit palette
    // image gives 4, and 8-bit RGBA gives 32.
    p.bitsPerPixel = png_get_bit_depth(png, info) * png_get_channels(png, info);
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
        // Pixels per metre to dots per inch: 3780 * 0.0254 = 96.012. A pHYs chunk without a unit
        // states just an aspect ratio and leaves the dpi alone.
        p.dpiX = resX * 0.0254;
        p.dpiY = resY * 0.0254;
    }
    readMetadata(png, info, p.metadata);
    p.encoder.pngInterlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
}

PixelLayout layoutOf(int colorType, int bitDepth)
{
    // Depth is tested first, so 16-bit grey and 16-bit colour both become Deep16. Grey of 2 or 4
    // bits counts as Grey.
    if (bitDepth == 16)
        return PixelLayout::Deep16;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        return PixelLayout::Palette;
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        return bitDepth == 1 ? PixelLayout::OneBit : PixelLayout::Grey;
    return PixelLayout::Rgb;
}

// Bytes of pixel data the file holds (IDAT chunks, as far as the file goes).
qint64 pixelDataBytes(const QByteArray &data)
{
    qint64 total = 0;
    // Starts after the 8-byte signature; a chunk takes 12 bytes besides its data, for length, type
    // and checksum. An IDAT that declares 8192 bytes with 100 left counts 100. Clamping the step
    // lets a huge length end the loop.
    for (qsizetype pos = 8; pos + 8 <= data.size();) {
        const auto *p = reinterpret_cast<const uchar *>(data.constData() + pos);
        const qint64 length = qint64(p[0]) << 24 | qint64(p[1]) << 16 | qint64(p[2]) << 8 | p[3];
        if (data.mid(pos + 4, 4) == "IDAT")
            total += std::min<qint64>(length, data.size() - pos - 8);
        pos += qsizetype(std::min<qint64>(length + 12, data.size()));
    }
    return total;
}

// Deflate turns one byte into at most 1032; pixel data smaller than that
// share of the declared rows cannot fill the picture, so it is refused
// before the picture's memory is taken.
void requireEnoughPixelData(const QByteArray &data, png_structp png, png_infop info)
{
    const qint64 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const qint64 bits = qint64(png_get_channels(png, info)) * png_get_bit_depth(png, info);
    // A row has one filter byte in front and is rounded up to whole bytes. At 10000 x 10000 in
    // 8-bit RGB that is 10000 * 30001 = 300,010,000 bytes, so at least 290,707 bytes of IDAT data
    // are required.
    const qint64 rawBytes = h * (1 + (w * bits + 7) / 8);
    if (rawBytes > pixelDataBytes(data) * 1032 + 1024)
        throw ImageError(QStringLiteral("PNG: the file is truncated (too little image data for %1x%2 pixels)")
                             .arg(w)
                             .arg(h));
}

// libpng's structures, owned from the moment they exist: every way out (a
// libpng error, an ImageError, a bad_alloc from the raster or a row stage)
// frees them.
template <bool Writing> struct PngStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;

    // libpng keeps the address of state, so state has to outlive this object; decode and encodePng
    // declare their context first for that reason.
    explicit PngStructs(PngState &state)
        : png(Writing ? png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning)
                      : png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning))
    {
        info = png ? png_create_info_struct(png) : nullptr;
        if (!info)
            throw ImageError(QStringLiteral("PNG: out of memory"));
    }
    ~PngStructs()
    {
        if constexpr (Writing)
            png_destroy_write_struct(&png, &info);
        else
            png_destroy_read_struct(&png, &info, nullptr);
    }
    // A copy would destroy the same structures a second time.
    PngStructs(const PngStructs &) = delete;
    PngStructs &operator=(const PngStructs &) = delete;
};
using PngReadStruct = PngStructs<false>;
using PngWriteStruct = PngStructs<true>;

// Returns false when libpng fails before the pixels are complete, with the message in ctx.state.
// ImageError from the size checks passes through as an exception, which is possible because it is
// thrown from here and not from inside a libpng callback.
bool runDecode(DecodeContext &ctx, png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return ctx.pixelsDone;  // damage after the pixels (a cut-off end) is no loss
    png_set_read_fn(png, &ctx.state, readFromMemory);
    png_set_benign_errors(png, 1);
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    // The limits have to be set before png_read_info, which already allocates memory for the
    // chunks in front of the pixels.
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxAncillaryChunks);
    png_read_info(png, info);
    fillParams(png, info, ctx);
    if (ctx.headerOnly)
        return true;

    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    checkImageSize(w, h, QStringLiteral("PNG"));
    requireEnoughPixelData(*ctx.state.data, png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // tRNS transparency counts as alpha too, because the expansion below turns it into a real
    // alpha channel.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);

    // Together these bring the PNG colour types and depths to 8-bit RGBA. They take effect with
    // png_read_update_info, and the row size check after it protects the buffers, which hold width
    // * 4 bytes per row.
    png_set_expand(png);  // palette, low grey depths and tRNS to 8-bit channels
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4)
        png_error(png, "unexpected row layout");

    if (ctx.rowTarget) {
        ctx.rowTarget->start(int(w), int(h), alpha, layoutOf(colorType, bitDepth));
        ctx.rowBuffer.resize(size_t(w) * 4);
        // A single pass over the rows gives the finished picture just for files without
        // interlacing; probePngRows turns interlaced ones away, so ask it first.
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, ctx.rowBuffer.data(), nullptr);
            ctx.rowTarget->row(ctx.rowBuffer.data());
        }
        // Set before the trailing chunks are read, so that an error among them still counts as a
        // successful decode.
        ctx.pixelsDone = true;
        png_read_end(png, info);
        return true;
    }
    Raster &r = ctx.result.raster;
    r = Raster(int(w), int(h), alpha);
    r.layout = layoutOf(colorType, bitDepth);
    ctx.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        ctx.rows[y] = r.row(int(y));
    png_read_image(png, ctx.rows.data());
    ctx.pixelsDone = true;
    // What follows the pixels (text after IDAT) is read with the end info.
    png_read_end(png, info);
    // png_read_end adds to the same info structure, so reading it again returns the earlier
    // entries too; without this reset they would appear twice. When the trailing part is damaged,
    // the jump passes over these lines and the metadata from fillParams stands.
    ctx.result.params.metadata = Metadata();
    readMetadata(png, info, ctx.result.params.metadata);
    return true;
}

// A chunk's data length: the first four bytes of its header, big-endian.
quint64 chunkLength(const uchar *header)
{
    return quint64(header[0]) << 24 | quint64(header[1]) << 16 | quint64(header[2]) << 8 | header[3];
}

bool isTextOrExif(const QByteArray &type)
{
    return type == "eXIf" || type == "tEXt" || type == "zTXt" || type == "iTXt";
}

// libpng allocates an ancillary chunk's declared length before reading it, so
// a few bytes can ask for a gigabyte. Chunks that are larger than the limit
// or than the rest of the file are refused before pixels, cut off after.
QByteArray withoutOversizedChunks(const QByteArray &data, bool *metadataAfterPixels = nullptr)
{
    qsizetype pos = 8;
    bool seenPixels = false;
    while (pos + 8 <= data.size()) {
        const auto *p = reinterpret_cast<const uchar *>(data.constData() + pos);
        const quint64 length = chunkLength(p);
        const QByteArray type = data.mid(pos + 4, 4);
        const bool isPixels = type == "IDAT";
        seenPixels = seenPixels || isPixels;
        const bool beyondEnd = length + 12 > quint64(data.size() - pos);
        // IDAT is exempt because libpng reads it piece by piece; a cut-off one ends the walk below
        // and goes to the decoder as it is.
        if (!isPixels && (length > kMaxChunkBytes || beyondEnd)) {
            if (!seenPixels)
                throw ImageError(
                    QStringLiteral("PNG: chunk %1 is damaged or too large").arg(QString::fromLatin1(type)));
            // The shortened data has no IEND. runDecode then meets the end of the data after the
            // pixels, which it accepts if they were complete.
            return data.left(pos);
        }
        if (type == "IEND" || beyondEnd)
            break;
        if (seenPixels && metadataAfterPixels && (isTextOrExif(type) || type == "iCCP"))
            *metadataAfterPixels = true;
        pos += qsizetype(length) + 12;
    }
    return data;
}

// What a header read needs of a PNG file, without its pixel data: the chunks
// before the pixels, then the text and EXIF chunks that follow the pixels
// (allowed in front of them too), then an empty IDAT to stop at. Pixel data
// is skipped, not read, so listing large PNGs stays quick.
QByteArray readWithoutPixels(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImageError(QStringLiteral("PNG: cannot open the file"));
    const qint64 size = file.size();
    QByteArray head = file.read(8);
    QByteArray after;
    bool seenPixels = false;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            break;
        const auto *p = reinterpret_cast<const uchar *>(header.constData());
        const quint64 length = chunkLength(p);
        const QByteArray type = header.mid(4);
        const bool beyondEnd = length + 4 > quint64(size - file.pos());
        if (type == "IDAT") {
            seenPixels = true;
            // Jumps over the data and the 4-byte checksum. A cut-off IDAT ends the walk with
            // seenPixels set, so the header can still be read.
            if (beyondEnd || !file.seek(file.pos() + qint64(length) + 4))
                break;
            continue;
        }
        // In front of the pixels, an oversized chunk contributes its 8-byte header without data,
        // so withoutOversizedChunks finds it running past the end and throws. After the pixels,
        // the walk just ends and keeps what it has gathered.
        if (type == "IEND" || length > kMaxChunkBytes || beyondEnd) {
            // Before the pixels, the decoder refuses the file as a full read would.
            if (!seenPixels)
                head += header + (type == "IEND" ? file.read(4) : QByteArray());
            break;
        }
        const QByteArray chunk = header + file.read(qint64(length) + 4);
        if (!seenPixels)
            head += chunk;
        else if (isTextOrExif(type))
            after += chunk;
    }
    if (!seenPixels)
        return head;
    // The length is passed because the literal begins with zero bytes, where a plain C string
    // would end. png_read_info stops once it has read an IDAT header, so the absent checksum is
    // not looked for.
    return head + after + QByteArray("\0\0\0\0IDAT", 8);
}

LoadedImage decode(const QByteArray &file, bool headerOnly, PngRowTarget *rowTarget = nullptr)
{
    if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.constData()), 0, 8) != 0)
        throw ImageError(QStringLiteral("PNG: not a PNG file"));
    bool metadataAfterPixels = false;
    const QByteArray data = withoutOversizedChunks(file, &metadataAfterPixels);
    DecodeContext ctx;
    ctx.state.data = &data;
    ctx.rowTarget = rowTarget;
    // Chunks after the pixels are only reached by reading through them.
    ctx.headerOnly = headerOnly && !metadataAfterPixels;
    // Declared after data and ctx, hence destroyed before the memory libpng points to.
    const PngReadStruct reader(ctx.state);
    if (!runDecode(ctx, reader.png, reader.info))
        throw ImageError(QStringLiteral("PNG: %1").arg(QString::fromLatin1(ctx.state.message)));
    // ctx.result is a member, so without std::move the return would copy it.
    return std::move(ctx.result);
}

// Merges metadata Exiv2 finds in forms libpng leaves alone ("Raw profile
// type" text, IPTC).
void completeMetadata(const QString &path, ImageParams &params)
{
    Metadata &md = params.metadata;
    // Only chunks libpng accepted (within its size limits) go to Exiv2.
    bool rawProfiles = false;
    // Runs backwards, so removing an entry does not shift those still to be visited.
    for (qsizetype i = md.textFields.size() - 1; i >= 0; --i) {
        if (md.textFields[i].first.startsWith(QLatin1String("Raw profile type"))) {
            rawProfiles = true;
            md.textFields.removeAt(i);
        }
    }
    // Spares files without raw profiles a second read. Otherwise Exiv2 fills just the fields that
    // are still empty, so what libpng delivered wins.
    if (!rawProfiles)
        return;
    const Metadata extra = readMetadataFromFile(path);
    if (md.exif.isEmpty())
        md.exif = extra.exif;
    if (md.iptc.isEmpty())
        md.iptc = extra.iptc;
    if (md.xmp.isEmpty())
        md.xmp = extra.xmp;
}

}  // namespace

// Gives the header parameters for a row-wise decode, or nothing when the file does not suit one:
// metadata behind the pixels would be missed, and interlaced rows need several passes. Unlike
// PngCodec::probe it lets ImageError through. path and file must be the same picture, since raw
// profiles are read again from path.
std::optional<ImageParams> probePngRows(const QString &path, const QByteArray &file)
{
    bool metadataAfter = false;
    // Called for its flag; the returned data is not needed, as decode filters the file again.
    if (file.size() >= 8)
        withoutOversizedChunks(file, &metadataAfter);
    if (metadataAfter)
        return std::nullopt;
    ImageParams p = decode(file, true).params;
    if (p.encoder.pngInterlaced)
        return std::nullopt;
    completeMetadata(path, p);
    p.exifOrientation = exifOrientation(p.metadata.exif);
    return p;
}

void decodePngRows(const QByteArray &file, PngRowTarget &target)
{
    // The parameters in the result are dropped here; probePngRows is the way to get them.
    decode(file, false, &target);
}

namespace {
class PngCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("PNG"); }
    bool sniff(const QByteArray &head) const override
    {
        return head.size() >= 8 &&
               png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, 8) == 0;
    }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            ImageParams p = decode(readWithoutPixels(path), true).params;
            completeMetadata(path, p);
            p.exifOrientation = exifOrientation(p.metadata.exif);
            return p;
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override
    {
        LoadedImage img = decode(readWholeFile(path), false);
        completeMetadata(path, img.params);
        // Comes after completeMetadata, because the EXIF block may have been filled in there.
        img.params.exifOrientation = exifOrientation(img.params.metadata.exif);
        return img;
    }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodePng(raster, params);
    }
};

// Encoding ------------------------------------------------------------------

struct EncodeContext {
    PngState state;
    int width = 0, height = 0;
    bool hasAlpha = false;
    const ImageParams *params = nullptr;
    bool grey = false;
    std::vector<uint8_t> pixels;  // rows in the written layout
    // Pointers into pixels, one per row, so pixels must not be resized once they are set.
    std::vector<png_bytep> rows;
    // Key and value of text i sit at 2 * i and 2 * i + 1; the entries in texts point into them.
    std::vector<QByteArray> textStore;
    std::vector<png_text> texts;
};

// The pixels are compared even when the layout is grey, because packRow writes just the first
// channel of a grey picture; one coloured pixel is enough to choose RGB. Other layouts are written
// as RGB without a scan.
bool isGreyOnly(const Raster &r)
{
    if (r.layout != PixelLayout::Grey && r.layout != PixelLayout::OneBit)
        return false;
    for (size_t i = 0; i < r.pixels.size(); i += 4) {
        if (r.pixels[i] != r.pixels[i + 1] || r.pixels[i] != r.pixels[i + 2])
            return false;
    }
    return true;
}

int filterFlags(int option)
{
    switch (option) {
    case 1:
        return PNG_FILTER_SUB;
    case 2:
        return PNG_FILTER_PAETH;
    case 3:
        return PNG_FILTER_UP;
    case 4:
        return PNG_FILTER_AVG;
    case 5:
        return PNG_ALL_FILTERS;
    // Option 0 and unknown numbers end up here and leave the rows unfiltered.
    default:
        return PNG_FILTER_NONE;
    }
}

void prepareText(EncodeContext &ctx)
{
    const Metadata &md = ctx.params->metadata;
    auto add = [&ctx](const QByteArray &key, const QByteArray &value, bool international) {
        // A PNG keyword holds at most 79 bytes, so longer keys are cut.
        ctx.textStore.push_back(key.left(79));
        ctx.textStore.push_back(value);
        png_text t{};
        t.compression = international ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
        ctx.texts.push_back(t);
    };
    // Text up to U+00FF is stored as Latin-1; a single character beyond that, such as the euro
    // sign U+20AC, sends the whole field to an iTXt entry in UTF-8.
    auto isLatin1 = [](const QString &s) {
        for (QChar c : s) {
            if (c.unicode() > 0xFF)
                return false;
        }
        return true;
    };
    if (!md.xmp.isEmpty())
        add(kXmpKeyword, md.xmp, true);
    if (!md.comment.isEmpty()) {
        const bool latin = isLatin1(md.comment);
        add("Comment", latin ? md.comment.toLatin1() : md.comment.toUtf8(), !latin);
    }
    for (const auto &[key, value] : md.textFields) {
        if (key.isEmpty())
            continue;
        const bool latin = isLatin1(value);
        add(key.toLatin1(), latin ? value.toLatin1() : value.toUtf8(), !latin);
    }
    // The pointers are taken in a second pass, once both vectors have stopped growing.
    for (size_t i = 0; i < ctx.texts.size(); ++i) {
        png_text &t = ctx.texts[i];
        QByteArray &key = ctx.textStore[2 * i];
        QByteArray &value = ctx.textStore[2 * i + 1];
        t.key = key.data();
        t.text = value.data();
        if (t.compression == PNG_ITXT_COMPRESSION_NONE)
            t.itxt_length = size_t(value.size());
        else
            t.text_length = size_t(value.size());
    }
}

// One row of RGBA pixels in the written layout.
void packRow(const EncodeContext &ctx, const uint8_t *in, uint8_t *o)
{
    // With grey set, green and blue are dropped, so whoever sets it answers for the three being
    // equal.
    for (int x = 0; x < ctx.width; ++x, in += 4) {
        if (ctx.grey) {
            *o++ = in[0];
        } else {
            *o++ = in[0];
            *o++ = in[1];
            *o++ = in[2];
        }
        if (ctx.hasAlpha)
            *o++ = in[3];
    }
}

size_t packedRowBytes(const EncodeContext &ctx)
{
    // Has to agree with what packRow writes: 100 pixels take 400 bytes as RGBA and 100 as plain
    // grey.
    return size_t(ctx.width) * size_t((ctx.grey ? 1 : 3) + (ctx.hasAlpha ? 1 : 0));
}

// The header and the chunks before the pixels.
void writeHead(EncodeContext &ctx, png_structp png, png_infop info)
{
    // Runs under the setjmp of runEncode or startRows, where a libpng error lands. That jump would
    // skip the destructor of a local object, so keep such objects out of here.
    const EncoderOptions &opt = ctx.params->encoder;
    png_set_write_fn(png, &ctx.state, writeToMemory, flushMemory);
    // A profile libpng finds fault with is still the source's profile.
    png_set_benign_errors(png, 1);
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_set_compression_level(png, std::clamp(opt.pngCompression, 0, 9));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filterFlags(opt.pngFilter));
    const int colorType = ctx.grey ? (ctx.hasAlpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                                   : (ctx.hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    png_set_IHDR(png, info, png_uint_32(ctx.width), png_uint_32(ctx.height), 8, colorType,
                 opt.pngInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    // 96 dpi become 96 / 0.0254 = 3779.5, rounded to 3780 pixels per metre. A resolution of 0 on
    // either axis writes no pHYs chunk.
    if (ctx.params->dpiX > 0 && ctx.params->dpiY > 0)
        png_set_pHYs(png, info, png_uint_32(qRound(ctx.params->dpiX / 0.0254)),
                     png_uint_32(qRound(ctx.params->dpiY / 0.0254)), PNG_RESOLUTION_METER);
    const Metadata &md = ctx.params->metadata;
    if (!md.icc.isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(md.icc.constData()), png_uint_32(md.icc.size()));
    if (!md.exif.isEmpty())
        png_set_eXIf_1(png, info, png_uint_32(md.exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char *>(md.exif.constData())));
    if (!ctx.texts.empty())
        png_set_text(png, info, ctx.texts.data(), int(ctx.texts.size()));
    png_write_info(png, info);
    png_set_interlace_handling(png);
}

bool runEncode(EncodeContext &ctx, png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    writeHead(ctx, png, info);
    png_write_image(png, ctx.rows.data());
    png_write_end(png, info);
    return true;
}

}  // namespace

QByteArray encodePng(const Raster &raster, const ImageParams &params)
{
    if (raster.isEmpty())
        throw ImageError(QStringLiteral("PNG: empty image"));
    // Row by row, without a packed copy of the picture; an interlaced file is
    // written in passes over all rows, so only it packs them all first.
    if (!params.encoder.pngInterlaced) {
        PngRowEncoder encoder(raster.width, raster.height, raster.hasAlpha, isGreyOnly(raster), params);
        for (int y = 0; y < raster.height; ++y)
            encoder.writeRow(raster.row(y));
        return encoder.finish();
    }
    QByteArray out;
    EncodeContext ctx;
    ctx.state.out = &out;
    ctx.width = raster.width;
    ctx.height = raster.height;
    ctx.hasAlpha = raster.hasAlpha;
    ctx.params = &params;
    ctx.grey = isGreyOnly(raster);
    const size_t rowBytes = packedRowBytes(ctx);
    ctx.pixels.resize(rowBytes * size_t(raster.height));
    ctx.rows.resize(size_t(raster.height));
    for (int y = 0; y < raster.height; ++y) {
        ctx.rows[size_t(y)] = ctx.pixels.data() + rowBytes * size_t(y);
        packRow(ctx, raster.row(y), ctx.rows[size_t(y)]);
    }
    // Fills ctx.texts, which writeHead passes on, so it has to come before runEncode.
    prepareText(ctx);
    const PngWriteStruct writer(ctx.state);
    if (!runEncode(ctx, writer.png, writer.info))
        throw ImageError(QStringLiteral("PNG: %1").arg(QString::fromLatin1(ctx.state.message)));
    return out;
}

struct PngRowEncoder::State {
    QByteArray out;
    EncodeContext ctx;
    // Members are destroyed in reverse order, so the libpng structures go before ctx and out,
    // which they point to.
    std::unique_ptr<PngWriteStruct> writer;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> packed;

    [[noreturn]] void fail() const
    {
        throw ImageError(QStringLiteral("PNG: %1").arg(QString::fromLatin1(ctx.state.message)));
    }
};

namespace {
// Each libpng call that can fail sits alone behind its own setjmp.
bool startRows(PngRowEncoder::State &s)
{
    // A jump buffer is valid just while the function that set it is still running, so a step
    // cannot rely on the one set by an earlier call.
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    writeHead(s.ctx, s.png, s.info);
    return true;
}

bool writeOneRow(PngRowEncoder::State &s)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_write_row(s.png, s.packed.data());
    return true;
}

bool finishRows(PngRowEncoder::State &s)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_write_end(s.png, s.info);
    return true;
}
}  // namespace

qint64 pngRowEncoderBytes(int width, int height)
{
    // The reserve below, for the widest samples (RGBA).
    const qint64 row = qint64(std::max(width, 0)) * 4;
    // 1000 x 1000 gives a reserve of 4,000,000 bytes plus one packed row of 4000. The reserve is
    // capped at 1 GB as in the constructor, and negative sides count as 0.
    return std::min<qint64>(row * std::max(height, 0), qint64(1) << 30) + row;
}

PngRowEncoder::PngRowEncoder(int width, int height, bool hasAlpha, bool grey, const ImageParams &params)
    : d(std::make_unique<State>())
{
    if (width <= 0 || height <= 0)
        throw ImageError(QStringLiteral("PNG: empty image"));
    if (params.encoder.pngInterlaced)
        throw ImageError(QStringLiteral("PNG: interlaced files cannot be written row by row"));
    d->ctx.state.out = &d->out;
    d->ctx.width = width;
    d->ctx.height = height;
    d->ctx.hasAlpha = hasAlpha;
    d->ctx.grey = grey;
    // Read by prepareText and writeHead, which both run within this constructor, so params need
    // not outlive it; code that runs later must not follow this pointer.
    d->ctx.params = &params;
    d->packed.resize(packedRowBytes(d->ctx));
    // Room for a file the size of the raw pixels up front: pages are only
    // touched as the file grows, and it never has to be copied to grow.
    d->out.reserve(qsizetype(std::min<qint64>(qint64(d->packed.size()) * height, qint64(1) << 30)));
    // The texts must be ready before startRows, which writes them in front of the first row.
    prepareText(d->ctx);
    d->writer = std::make_unique<PngWriteStruct>(d->ctx.state);
    d->png = d->writer->png;
    d->info = d->writer->info;
    // When this throws, the member d is already built, so its destruction releases the writer and
    // the buffers.
    if (!startRows(*d))
        d->fail();
}

// Defined here because deleting State through a unique_ptr needs the complete type.
PngRowEncoder::~PngRowEncoder() = default;

void PngRowEncoder::writeRow(const uint8_t *rgba)
{
    // rgba must hold width * 4 bytes even for grey output. Rows are expected from top to bottom,
    // height of them, before finish.
    packRow(d->ctx, rgba, d->packed.data());
    if (!writeOneRow(*d))
        d->fail();
}

QByteArray PngRowEncoder::finish()
{
    if (!finishRows(*d))
        d->fail();
    // Moves the finished file out of the state, so the encoder is spent after this call.
    return std::move(d->out);
}

std::unique_ptr<Codec> makePngCodec()
{
    return std::make_unique<PngCodec>();
}
