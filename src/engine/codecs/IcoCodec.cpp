/*
 * Reads icon and cursor files by choosing one image from the directory, the largest and among
 * equals the one with most bits, and decoding only that. readDirectory() makes the choice,
 * entryBytes() cuts out the data, and its first bytes decide between an embedded PNG, left to Qt,
 * and a bitmap without file header, unpacked here. probeIco() and decodeIco() take the same path,
 * but the first stops at the image's header while the second builds the raster. The codec class
 * adds reading the file and a stricter test of its first bytes.
 */
#include "engine/codecs/IcoCodec.h"

#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"

#include <QBuffer>
#include <QImageReader>

#include <array>
#include <climits>

namespace {

constexpr int kEntrySize = 16;
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

struct Entry {
    int width = 0;  // as the directory says; the image itself is authoritative
    int height = 0;
    int bitCount = 0;
    qint64 offset = 0;
    qint64 size = 0;
};

struct Directory {
    QString format;  // "ICO" or "CUR"
    Entry chosen;
    int count = 0;
};

// Returns the entry to decode along with the count of all entries. Entries that cannot be used are
// skipped, and it throws only when none is left.
Directory readDirectory(const QByteArray &data)
{
    ByteReader in(data, QStringLiteral("ICO"));
    const int reserved = in.u16le(), type = in.u16le(), count = in.u16le();
    if (reserved != 0 || (type != 1 && type != 2))
        throw ImageError(QStringLiteral("ICO: not an icon or cursor file"));
    if (count == 0)
        throw ImageError(QStringLiteral("ICO: the file holds no image"));
    Directory dir;
    dir.format = type == 1 ? QStringLiteral("ICO") : QStringLiteral("CUR");
    dir.count = count;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.width = in.u8();
        e.height = in.u8();
        in.skip(4);  // colours, reserved, planes or hotspot x
        const int bits = in.u16le();
        e.bitCount = type == 1 ? bits : 0;  // cursors hold the hotspot there
        e.size = in.u32le();
        e.offset = in.u32le();
        // The size is stored in one byte, which cannot hold 256; 0 stands for it.
        if (e.width == 0)
            e.width = 256;
        if (e.height == 0)
            e.height = 256;
        // Only the start is tested against the file. An overlong size is accepted, because
        // entryBytes() does not use it.
        if (e.offset >= data.size() || e.size == 0)
            continue;
        const qint64 area = qint64(e.width) * e.height, best = qint64(dir.chosen.width) * dir.chosen.height;
        // A 32x32 entry with 32 bits replaces a 32x32 entry with 8 bits; on a full tie the earlier
        // entry stays. The found flag makes sure the first usable entry is taken.
        if (!found || area > best || (area == best && e.bitCount > dir.chosen.bitCount)) {
            dir.chosen = e;
            found = true;
        }
    }
    if (!found)
        throw ImageError(QStringLiteral("ICO: no readable image in the directory"));
    return dir;
}

QByteArray entryBytes(const QByteArray &data, const Entry &e)
{
    // Some writers store a wrong size: the image runs to its own end.
    return data.mid(e.offset);
}

LoadedImage decodePngEntry(const QByteArray &png)
{
    // QBuffer needs a mutable array. Qt shares the bytes until one side writes, so this costs no
    // real copy.
    QByteArray copy = png;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Taken from the PNG header, so the size is checked before Qt allocates the pixels.
    const QSize size = reader.size();
    checkImageSize(size.width(), size.height(), QStringLiteral("ICO"));
    QImage image;
    if (!reader.read(&image))
        throw ImageError(QStringLiteral("ICO: embedded PNG: %1").arg(reader.errorString()));
    LoadedImage result;
    result.raster = Raster::fromQImage(image);
    // Remembers how the PNG stored its colours, as the raster itself no longer shows it.
    switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        result.raster.layout = PixelLayout::Grey;
        break;
    case QImage::Format_Indexed8:
        result.raster.layout = PixelLayout::Palette;
        break;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        result.raster.layout = PixelLayout::OneBit;
        break;
    default:
        break;
    }
    result.params.bitsPerPixel = image.depth();
    return result;
}

struct DibHeader {
    int width = 0;
    int height = 0;  // of the colour image, half the stored height
    bool topDown = false;
    int bitCount = 0;
    int compression = 0;
    int coloursUsed = 0;
    int headerSize = 0;
};

// Reads and checks the header fields up to the colour count. That is 36 bytes, so the caller must
// seek to headerSize before reading on.
DibHeader readDibHeader(ByteReader &in)
{
    DibHeader h;
    h.headerSize = int(in.u32le());
    // A stored size above the int range turns negative in the conversion and is refused here too.
    if (h.headerSize < 40 || h.headerSize > 1024)
        throw ImageError(QStringLiteral("ICO: unsupported image header"));
    h.width = int32_t(in.u32le());
    const int storedHeight = int32_t(in.u32le());
    in.skip(2);
    h.bitCount = in.u16le();
    h.compression = int(in.u32le());
    in.skip(12);
    h.coloursUsed = int(in.u32le());
    h.topDown = storedHeight < 0;
    // The stored height counts the colour rows and the mask rows together: 64 means a picture of
    // 32 rows, and -64 the same with the top row first. The 64-bit step keeps the negation of the
    // lowest 32-bit value from overflowing.
    h.height = (storedHeight < 0 ? -qint64(storedHeight) : qint64(storedHeight)) / 2;
    checkImageSize(h.width, h.height, QStringLiteral("ICO"));
    const int b = h.bitCount;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
        throw ImageError(QStringLiteral("ICO: unsupported depth of %1 bits").arg(b));
    // Accepts plain pixels, and bit fields for 16 and 32 bits only.
    if (h.compression != 0 && !(h.compression == 3 && (b == 16 || b == 32)))
        throw ImageError(QStringLiteral("ICO: unsupported compression %1").arg(h.compression));
    return h;
}

LoadedImage decodeDibEntry(const QByteArray &dib)
{
    ByteReader in(dib, QStringLiteral("ICO"));
    const DibHeader h = readDibHeader(in);
    // The reader stands at byte 36 here. Seeking skips the rest of the header, 4 bytes for the
    // common size of 40 and more for longer ones.
    in.seek(h.headerSize);
    // Bit fields of 16/32-bit images: only the standard masks are supported.
    if (h.compression == 3)
        in.skip(12);

    std::vector<std::array<uint8_t, 4>> palette;
    if (h.bitCount <= 8) {
        const int max = 1 << h.bitCount;
        const int n = h.coloursUsed > 0 && h.coloursUsed < max ? h.coloursUsed : max;
        const uint8_t *p = in.take(qint64(n) * 4);
        // Sized for each value a pixel can hold, not just the colours stored. A 4 bit image with
        // 10 colours gets opaque black for 10 to 15, so no pixel can index past the end.
        palette.resize(max, {0, 0, 0, 255});
        // The file stores blue, green, red and an unused byte.
        for (int i = 0; i < n; ++i)
            palette[i] = {p[i * 4 + 2], p[i * 4 + 1], p[i * 4], 255};
    }

    // Rows are padded to 4 bytes: 33 pixels of 4 bits are 132 bits, which takes 20 bytes.
    const qint64 stride = ((qint64(h.width) * h.bitCount + 31) / 32) * 4;
    const uint8_t *colour = in.take(stride * h.height);
    // The AND mask follows; a short or missing mask leaves pixels opaque.
    const qint64 maskStride = ((qint64(h.width) + 31) / 32) * 4;
    const qint64 maskBytes = std::min(maskStride * h.height, in.remaining());
    const uint8_t *mask = in.take(maskBytes);

    LoadedImage result;
    Raster &r = result.raster;
    r = Raster(h.width, h.height, true);
    bool alphaChannelUsed = false;
    for (int row = 0; row < h.height; ++row) {
        // Bitmaps usually start with the bottom row: for a height of 32, stored row 0 is picture
        // row 31.
        const int y = h.topDown ? row : h.height - 1 - row;
        const uint8_t *src = colour + row * stride;
        uint8_t *dst = r.row(y);
        for (int x = 0; x < h.width; ++x, dst += 4) {
            std::array<uint8_t, 4> c{};
            switch (h.bitCount) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / h.bitCount;
                // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts by 4 and
                // x = 1 by 0; with 1 bit, x = 0 shifts by 7.
                const int shift = 8 - h.bitCount * (x % perByte + 1);
                c = palette[(src[x / perByte] >> shift) & ((1 << h.bitCount) - 1)];
                break;
            }
            case 16: {
                const int v = src[x * 2] | (src[x * 2 + 1] << 8);
                // Repeats the top bits at the bottom so that the full range is reached: 31 becomes
                // 255 and 16 becomes 132.
                auto expand = [](int k) { return uint8_t((k << 3) | (k >> 2)); };
                c = {expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31), 255};
                break;
            }
            case 24:
                c = {src[x * 3 + 2], src[x * 3 + 1], src[x * 3], 255};
                break;
            default:
                c = {src[x * 4 + 2], src[x * 4 + 1], src[x * 4], src[x * 4 + 3]};
                // A 32 bit image may leave its fourth byte at zero throughout. Only a value other
                // than zero shows that it holds alpha.
                alphaChannelUsed = alphaChannelUsed || c[3] != 0;
                break;
            }
            std::copy_n(c.begin(), 4, dst);
        }
    }
    // A 32-bit image with a real alpha channel ignores the mask; otherwise
    // the AND mask marks the transparent pixels.
    const bool useMask = !(h.bitCount == 32 && alphaChannelUsed);
    bool anyTransparent = false;
    // A second pass, because whether the mask counts is known only once all pixels have been seen.
    for (int row = 0; row < h.height; ++row) {
        const int y = h.topDown ? row : h.height - 1 - row;
        for (int x = 0; x < h.width; ++x) {
            uint8_t *px = r.at(x, y);
            if (useMask) {
                // For x = 10 this is the row's second byte, bit 5. Beyond the bytes that were
                // present the pixel stays opaque.
                const qint64 at = row * maskStride + x / 8;
                const bool transparent = at < maskBytes && ((mask[at] >> (7 - x % 8)) & 1);
                px[3] = transparent ? 0 : 255;
            }
            anyTransparent = anyTransparent || px[3] != 255;
        }
    }
    r.hasAlpha = anyTransparent;
    r.layout = h.bitCount == 1   ? PixelLayout::OneBit
               : h.bitCount <= 8 ? PixelLayout::Palette
                                 : PixelLayout::Rgb;
    result.params.bitsPerPixel = h.bitCount;
    return result;
}

class IcoCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("ICO"); }
    bool sniff(const QByteArray &head) const override
    {
        // The 6-byte directory header is weak; the first entry must agree.
        if (head.size() < 6 + kEntrySize || peekU16le(head, 0) != 0)
            return false;
        const int type = peekU16le(head, 2), count = peekU16le(head, 4);
        if ((type != 1 && type != 2) || count == 0 || count > 512)
            return false;
        // Positions count from the 6-byte header: the first entry's reserved byte is at 6 + 3, its
        // size at 6 + 8 and its offset at 6 + 12.
        const int reserved = uint8_t(head[9]);
        const qint64 size = peekU32le(head, 14), offset = peekU32le(head, 18);
        // Image data cannot start inside the directory: with two entries the offset must be at
        // least 38.
        return reserved == 0 && size > 0 && offset >= 6 + qint64(count) * kEntrySize;
    }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            return probeIco(readWholeFile(path, 64 << 20));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeIco(readWholeFile(path, 64 << 20)); }
};

}  // namespace

ImageParams probeIco(const QByteArray &data)
{
    const Directory dir = readDirectory(data);
    const QByteArray bytes = entryBytes(data, dir.chosen);
    ImageParams p;
    p.format = dir.format;
    p.pageCount = dir.count;
    if (bytes.startsWith(kPngSignature)) {
        // Reads a big-endian number, or 0 when the bytes end too early.
        auto be32 = [&](int at) {
            return at + 4 <= bytes.size()
                       ? (quint32(uint8_t(bytes[at])) << 24) | (uint8_t(bytes[at + 1]) << 16) |
                             (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3])
                       : 0u;
        };
        // Width and height follow the 8-byte signature and the first chunk's length and type, at
        // 16 and 20. Capping keeps a huge value from turning negative as an int.
        p.width = int(qMin<quint32>(be32(16), INT_MAX));
        p.height = int(qMin<quint32>(be32(20), INT_MAX));
        // A fixed figure, as the PNG's colour type is not read here; decodePngEntry() reports the
        // depth of the decoded image.
        p.bitsPerPixel = 32;
    } else {
        ByteReader in(bytes, QStringLiteral("ICO"));
        const DibHeader h = readDibHeader(in);
        p.width = h.width;
        p.height = h.height;
        p.bitsPerPixel = h.bitCount;
    }
    checkImageSize(p.width, p.height, QStringLiteral("ICO"));
    return p;
}

LoadedImage decodeIco(const QByteArray &data)
{
    const Directory dir = readDirectory(data);
    const QByteArray bytes = entryBytes(data, dir.chosen);
    LoadedImage result = bytes.startsWith(kPngSignature) ? decodePngEntry(bytes) : decodeDibEntry(bytes);
    result.params.format = dir.format;
    // The size comes from the decoded raster, since the directory's figures may disagree with the
    // image.
    result.params.width = result.raster.width;
    result.params.height = result.raster.height;
    result.params.pageCount = dir.count;
    return result;
}

std::unique_ptr<Codec> makeIcoCodec()
{
    return std::make_unique<IcoCodec>();
}
