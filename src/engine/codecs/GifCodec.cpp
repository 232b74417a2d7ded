/*
 * Decodes the first frame of a GIF into a Raster and encodes a Raster as a single-frame GIF, both
 * through giflib with callbacks on byte arrays in memory. Decoding is one loop over the file's
 * records: a control extension ahead of the first image supplies the transparent index, that image
 * is painted onto the canvas, and later records are walked only for comments. Encoding settles the
 * palette first, then writes screen, control extension, comment, image descriptor and rows in that
 * order, since giflib streams them out as they come. Both directions share the interlace tables,
 * and small handle structs close giflib when an ImageError unwinds.
 */
#include "engine/codecs/GifCodec.h"

#include "engine/ImageError.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/CodecSupport.h"

#include <cstring>
#include <gif_lib.h>
#include <unordered_map>

namespace {

// Start row and step of the four interlace passes. For a height of 10 the rows are stored as 0, 8,
// then 4, then 2, 6, then 1, 3, 5, 7, 9.
constexpr int kInterlaceOffset[] = {0, 4, 2, 1};
constexpr int kInterlaceJump[] = {8, 8, 4, 2};

// A read position over borrowed bytes, which must outlive the giflib handle. decode() also uses
// pos to tell how much of the file is left.
struct MemoryReader {
    const QByteArray *data;
    qsizetype pos = 0;
};

// Hands over what is left when giflib asks for more: with 10 bytes, pos 8 and length 4 it copies
// 2. At the end it returns 0, and giflib treats a short count as a read error.
int readFromMemory(GifFileType *gif, GifByteType *out, int length) noexcept
{
    auto *r = static_cast<MemoryReader *>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(length, r->data->size() - r->pos);
    if (n <= 0)
        return 0;
    std::memcpy(out, r->data->constData() + r->pos, size_t(n));
    r->pos += n;
    return int(n);
}

// A short count is giflib's write failure.
int writeToMemory(GifFileType *gif, const GifByteType *in, int length) noexcept
{
    auto *out = static_cast<QByteArray *>(gif->UserData);
    return succeedsInCallback([&] { out->append(reinterpret_cast<const char *>(in), length); }) ? length : 0;
}

// GifErrorString returns null for a code it does not know; the bare number is shown then.
QString gifError(int code)
{
    const char *text = GifErrorString(code);
    return QStringLiteral("GIF: %1").arg(text ? QString::fromLatin1(text) : QString::number(code));
}

// Closes the decoder on every way out of decode(), a throw included.
struct GifHandle {
    GifFileType *gif = nullptr;
    ~GifHandle()
    {
        int err = 0;
        if (gif)
            DGifCloseFile(gif, &err);
    }
};

// Reads the first frame (or only the header and comments when headerOnly).
LoadedImage decode(const QByteArray &data, bool headerOnly)
{
    // Declared before the handle so that it is destroyed after it: giflib holds its address until
    // closed.
    MemoryReader reader{&data};
    int err = 0;
    GifHandle h;
    h.gif = DGifOpen(&reader, readFromMemory, &err);
    if (!h.gif)
        throw ImageError(gifError(err));
    GifFileType *gif = h.gif;

    LoadedImage out;
    ImageParams &p = out.params;
    p.format = QStringLiteral("GIF");
    p.width = gif->SWidth;
    p.height = gif->SHeight;
    p.bitsPerPixel = gif->SColorMap ? gif->SColorMap->BitsPerPixel : 8;
    QStringList comments;
    // Palette indices run from 0 to 255, so -1 matches no pixel.
    int transparent = -1;
    bool haveFrame = false;

    // The loop goes on after the first frame because comment extensions may follow it.
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            if (haveFrame)
                break;  // damage after the first frame does not matter
            throw ImageError(gifError(gif->Error));
        }
        if (type == TERMINATE_RECORD_TYPE)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *ext = nullptr;
            // A broken extension ends the walk without an error of its own. If no frame was read
            // by then, the checks after the loop decide whether the file is refused.
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                break;
            QByteArray comment;
            // A control extension applies to the image after it, so one that follows the first
            // frame must not change transparent.
            const bool firstGce = code == GRAPHICS_EXT_FUNC_CODE && !haveFrame;
            // ext[0] is the block's length and the data starts at ext[1]: flags, two bytes of
            // delay, then the index. The bytes 4, 1, 0, 0, 7 have the transparency flag set and
            // make index 7 transparent.
            if (firstGce && ext && ext[0] >= 4 && (ext[1] & 1))
                transparent = ext[4];
            // All sub-blocks have to be read, wanted or not, before giflib can find the next
            // record; ext becomes null after the last one. A comment longer than 255 bytes spans
            // several blocks, so they are joined before decoding and no character is cut at a
            // block border.
            while (ext) {
                if (code == COMMENT_EXT_FUNC_CODE)
                    comment.append(reinterpret_cast<const char *>(ext + 1), ext[0]);
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
                    ext = nullptr;
                    break;
                }
            }
            if (code == COMMENT_EXT_FUNC_CODE && !comment.isEmpty())
                comments << decodeText(comment);
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            if (haveFrame)
                break;
            throw ImageError(gifError(gif->Error));
        }
        if (!haveFrame) {
            // A screen without a size takes the first frame's extent: the
            // header says what the picture will be.
            const GifImageDesc &d = gif->Image;
            // A frame at left 2 with a width of 30 gives a canvas 32 wide.
            if (gif->SWidth <= 0 || gif->SHeight <= 0) {
                p.width = d.Left + d.Width;
                p.height = d.Top + d.Height;
            }
        }
        if (haveFrame || headerOnly) {
            // Skip the pixel data of frames we do not show.
            int codeSize = 0;
            GifByteType *block = nullptr;
            // Fetches the compressed blocks without unpacking them. They still have to be
            // consumed, since the next record starts behind them.
            if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
                break;
            bool damaged = false;
            while (block) {
                if (DGifGetCodeNext(gif, &block) == GIF_ERROR) {
                    damaged = true;
                    break;
                }
            }
            // Set for a header-only read as well, so that damage further on no longer makes the
            // probe fail.
            haveFrame = true;
            if (damaged)
                break;
            continue;
        }
        // From here on errors in later records are tolerated, but damage inside this frame's own
        // pixels still throws from readLine.
        haveFrame = true;
        const GifImageDesc &d = gif->Image;
        const int canvasW = p.width, canvasH = p.height;
        checkImageSize(canvasW, canvasH, QStringLiteral("GIF"));
        checkImageSize(d.Width, d.Height, QStringLiteral("GIF frame"));
        // An LZW code takes at least two bits and stands for at most 4096
        // pixels: a frame larger than the rest of the file can describe is
        // cut off, and is refused before its memory is taken.
        if (qint64(d.Width) * d.Height > (data.size() - reader.pos + 1) * 4 * 4096)
            throw ImageError(
                QStringLiteral("GIF: the file is truncated (too little image data for %1x%2 pixels)")
                    .arg(d.Width)
                    .arg(d.Height));
        const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // Pixels outside the frame are not painted below, so the raster needs an alpha channel
        // unless the frame fills the whole canvas. A frame at left 10 on a canvas of 100 does not
        // cover it, even when it reaches the right edge.
        const bool covers =
            d.Left <= 0 && d.Top <= 0 && d.Left + d.Width >= canvasW && d.Top + d.Height >= canvasH;
        Raster &r = out.raster;
        r = Raster(canvasW, canvasH, transparent >= 0 || !covers);
        r.layout = PixelLayout::Palette;
        // Each line goes straight onto the screen: the only copy of the picture.
        std::vector<GifByteType> line(size_t(d.Width));
        // Unpacks the next stored row and paints it at frame row y. It must run once for each row
        // in stored order, and it unpacks before testing the canvas bounds, because skipping a
        // clipped row would shift all rows after it.
        auto readLine = [&](int y) {
            if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR)
                throw ImageError(gifError(gif->Error));
            const int cy = d.Top + y;
            if (cy < 0 || cy >= canvasH)
                return;
            for (int x = 0; x < d.Width; ++x) {
                const int cx = d.Left + x;
                if (cx < 0 || cx >= canvasW)
                    continue;
                uint8_t *px = r.at(cx, cy);
                const int index = line[size_t(x)];
                // The transparent index is tested before the palette, as it usually has a colour
                // entry too. An index beyond the palette, or a file without one, gives opaque
                // black instead of a read past the colours.
                if (index == transparent) {
                    px[0] = px[1] = px[2] = px[3] = 0;
                } else if (map && index < map->ColorCount) {
                    px[0] = map->Colors[index].Red;
                    px[1] = map->Colors[index].Green;
                    px[2] = map->Colors[index].Blue;
                    px[3] = 255;
                } else {
                    px[0] = px[1] = px[2] = 0;
                    px[3] = 255;
                }
            }
        };
        // The stream holds the rows in pass order, so y jumps over the picture while the data is
        // read straight through.
        if (d.Interlace) {
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kInterlaceOffset[pass]; y < d.Height; y += kInterlaceJump[pass])
                    readLine(y);
        } else {
            for (int y = 0; y < d.Height; ++y)
                readLine(y);
        }
        // encodeGif() reads this flag back, so a picture saved with its own parameters keeps its
        // row order.
        p.encoder.gifInterlaced = d.Interlace;
    }
    // A header-only read accepts a file without a frame as long as the screen gives a size.
    if (!haveFrame && !headerOnly)
        throw ImageError(QStringLiteral("GIF: no image in the file"));
    if (headerOnly && (p.width <= 0 || p.height <= 0))
        throw ImageError(QStringLiteral("GIF: invalid size"));
    p.metadata.comment = comments.join(QLatin1Char('\n'));
    return out;
}

class GifCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("GIF"); }
    bool sniff(const QByteArray &head) const override
    {
        return head.startsWith("GIF87a") || head.startsWith("GIF89a");
    }
    // Walks the records of the whole file without unpacking pixels, which also finds comments
    // stored behind the frames. An ImageError means no parameters; other exceptions pass through.
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            return decode(readWholeFile(path), true).params;
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decode(readWholeFile(path), false); }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodeGif(raster, params);
    }
};

// The picture's colours as palette indices. When its own colours fit, each
// row is mapped as it is written, without an indexed copy of the picture;
// otherwise giflib's quantizer picks the palette and indexes every pixel.
struct Indexed {
    std::vector<GifByteType> indices;  // the quantized picture; empty for an exact palette
    // Colour key to palette index. Emptied when the quantizer is used.
    std::unordered_map<uint32_t, GifByteType> exact;
    // Zero-filled, so entries beyond the colours in use are black in the 256-entry map that gets
    // written.
    GifColorType colors[256] = {};
    // Either -1 for none or 255.
    int transparent = -1;

    // One row's indices, from the quantized picture or through the palette.
    const GifByteType *row(const Raster &r, int y, std::vector<GifByteType> &buffer) const;
};

// GIF has no partial transparency, so alpha is cut in two: 127 is transparent, 128 is opaque.
// Without an alpha channel the fourth byte is ignored.
bool isTransparent(const uint8_t *px, bool alpha)
{
    return alpha && px[3] < 128;
}

// Packs the colour as 0xRRGGBB: (255, 128, 0) becomes 0xFF8000. Alpha is left out, so opaque and
// half-opaque pixels of one colour share an entry.
uint32_t colourKey(const uint8_t *px)
{
    return uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
}

// The raster must be the one given to reduceColours(), since at() throws for a colour that is not
// in the palette. The result points into indices or into buffer, so it holds only until the next
// call with the same buffer.
const GifByteType *Indexed::row(const Raster &r, int y, std::vector<GifByteType> &buffer) const
{
    if (!indices.empty())
        return indices.data() + size_t(y) * size_t(r.width);
    buffer.resize(size_t(r.width));
    const uint8_t *px = r.row(y);
    uint32_t lastKey = 0;
    GifByteType lastIndex = 0;
    bool haveLast = false;
    for (int x = 0; x < r.width; ++x, px += 4) {
        if (isTransparent(px, r.hasAlpha)) {
            buffer[size_t(x)] = GifByteType(transparent);
            continue;
        }
        const uint32_t key = colourKey(px);
        // Neighbouring pixels often share a colour; the hash lookup is done only when it changes.
        if (!haveLast || key != lastKey) {
            lastKey = key;
            lastIndex = exact.at(key);
            haveLast = true;
        }
        buffer[size_t(x)] = lastIndex;
    }
    return buffer.data();
}

// Collects distinct colours until they exceed the limit, and falls back to the quantizer if they
// do. Transparent pixels take no palette entry in the exact case. Expects a picture that is not
// empty, which encodeGif() checks first.
Indexed reduceColours(const Raster &r)
{
    Indexed out;
    const size_t n = size_t(r.width) * size_t(r.height);
    bool anyTransparent = false;
    for (size_t i = 0; i < n; ++i)
        anyTransparent = anyTransparent || isTransparent(&r.pixels[i * 4], r.hasAlpha);
    // With transparency the colours get indices 0 to 254 and 255 stays reserved.
    const int limit = anyTransparent ? 255 : 256;
    if (anyTransparent)
        out.transparent = 255;

    // Exact palette when the colours fit.
    bool fits = true;
    for (size_t i = 0; i < n && fits; ++i) {
        const uint8_t *px = &r.pixels[i * 4];
        if (isTransparent(px, r.hasAlpha))
            continue;
        const uint32_t key = colourKey(px);
        if (out.exact.count(key))
            continue;
        // Tested before inserting: exactly 256 colours still fit, and the 257th (the 256th with
        // transparency) ends the attempt.
        if (int(out.exact.size()) == limit) {
            fits = false;
            break;
        }
        const int index = int(out.exact.size());
        out.exact.emplace(key, GifByteType(index));
        out.colors[index] = {px[0], px[1], px[2]};
    }
    if (fits)
        return out;

    // The map holds only the colours seen so far. A filled indices vector is what makes row() stop
    // using it.
    out.exact.clear();
    out.indices.resize(n);
    std::vector<GifByteType> red(n), green(n), blue(n);
    for (size_t i = 0; i < n; ++i) {
        red[i] = r.pixels[i * 4];
        green[i] = r.pixels[i * 4 + 1];
        blue[i] = r.pixels[i * 4 + 2];
    }
    // Limits the quantizer to 255 colours when index 255 is reserved.
    int mapSize = limit;
    if (GifQuantizeBuffer(unsigned(r.width), unsigned(r.height), &mapSize, red.data(), green.data(),
                          blue.data(), out.indices.data(), out.colors) == GIF_ERROR)
        throw ImageError(QStringLiteral("GIF: colour reduction failed"));
    // The quantizer knows nothing of alpha and gave these pixels an ordinary colour, so their
    // indices are replaced afterwards.
    if (anyTransparent) {
        for (size_t i = 0; i < n; ++i) {
            if (isTransparent(&r.pixels[i * 4], r.hasAlpha))
                out.indices[i] = GifByteType(out.transparent);
        }
    }
    return out;
}

// Frees both objects when encoding throws. Closing can still write through the callback, so the
// output array must be declared before this handle.
struct EncodeHandle {
    GifFileType *gif = nullptr;
    ColorMapObject *map = nullptr;
    ~EncodeHandle()
    {
        int err = 0;
        if (gif)
            EGifCloseFile(gif, &err);
        if (map)
            GifFreeMapObject(map);
    }
};

}  // namespace

QByteArray encodeGif(const Raster &raster, const ImageParams &params)
{
    if (raster.isEmpty())
        throw ImageError(QStringLiteral("GIF: empty image"));
    // The format stores width and height in 16 bits.
    if (raster.width > 65535 || raster.height > 65535)
        throw ImageError(QStringLiteral("GIF: image too large for the format"));
    const Indexed indexed = reduceColours(raster);
    QByteArray out;
    EncodeHandle h;
    int err = 0;
    // giflib accepts only powers of two as the colour count, so the full 256 entries are passed
    // however few are used.
    h.map = GifMakeMapObject(256, indexed.colors);
    h.gif = EGifOpen(&out, writeToMemory, &err);
    if (!h.map || !h.gif)
        throw ImageError(gifError(err));
    GifFileType *gif = h.gif;
    // Extension blocks belong to GIF89a. The version must be set before the screen descriptor,
    // because that call writes the file header.
    EGifSetGifVersion(gif, true);
    auto check = [gif](int rc) {
        if (rc == GIF_ERROR)
            throw ImageError(gifError(gif->Error));
    };
    check(EGifPutScreenDesc(gif, raster.width, raster.height, 8, 0, h.map));
    // Has to come before the image descriptor, as it applies to the image that follows.
    if (indexed.transparent >= 0) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.DelayTime = 0;
        gcb.TransparentColor = indexed.transparent;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext));
    }
    if (!params.metadata.comment.isEmpty()) {
        const QByteArray comment = params.metadata.comment.toUtf8();
        check(EGifPutComment(gif, comment.constData()));
    }
    const bool interlaced = params.encoder.gifInterlaced;
    // No local palette: the frame uses the screen's.
    check(EGifPutImageDesc(gif, 0, 0, raster.width, raster.height, interlaced, nullptr));
    std::vector<GifByteType> rowBuffer;
    // giflib only records the interlace flag and does not reorder rows, so the caller must supply
    // them in pass order.
    auto putRow = [&](int y) {
        check(EGifPutLine(gif, const_cast<GifByteType *>(indexed.row(raster, y, rowBuffer)), raster.width));
    };
    if (interlaced) {
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kInterlaceOffset[pass]; y < raster.height; y += kInterlaceJump[pass])
                putRow(y);
    } else {
        for (int y = 0; y < raster.height; ++y)
            putRow(y);
    }
    // Closed here and not left to the handle, so that a failure to write the end of the file is
    // reported. The pointer is cleared before the throw, or the destructor would close it twice.
    const int rc = EGifCloseFile(gif, &err);
    h.gif = nullptr;
    if (rc == GIF_ERROR)
        throw ImageError(gifError(err));
    return out;
}

std::unique_ptr<Codec> makeGifCodec()
{
    return std::make_unique<GifCodec>();
}
