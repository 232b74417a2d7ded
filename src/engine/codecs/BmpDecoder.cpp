/*
 * Decodes a bitmap held in memory into RGBA rows plus the file's parameters. decodeBmp reads the
 * header, has it checked, builds a palette of 256 entries and then hands all three to the
 * run-length or the plain row decoder, chosen by the compression. The check has to come first: the
 * decoders cast the sizes to int, divide by the row size and handle just the accepted bit counts.
 * Layout and resolution are filled in last, from the header and from whether the palette was grey.
 */
#include "engine/codecs/BmpDecoder.h"

#include "engine/ImageError.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;
constexpr int kFileHeaderSize = 14;

[[noreturn]] void fail(const QString &why)
{
    throw ImageError(QStringLiteral("BMP: %1").arg(why));
}

[[noreturn]] void truncated()
{
    fail(QStringLiteral("the file is truncated (pixel data missing)"));
}

// Values as the file states them, partly normalised by readHeader; they can be relied on only
// after checkHeader. Offsets count from the start of the file. The masks stay zero unless the
// compression is a bit-field one.
struct Header {
    qint64 width = 0;
    qint64 height = 0;  // rows stored, always positive
    bool topDown = false;
    int bits = 0;
    uint32_t compression = kRgb;
    uint32_t coloursUsed = 0;
    uint32_t pixelOffset = 0;
    int paletteAt = 0;
    int paletteEntrySize = 4;
    std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
    qint32 ppmX = 0, ppmY = 0;
};

Header readHeader(const QByteArray &data)
{
    // 14 + 12 = 26 bytes cover the file header and the smallest info header, so the fields of a
    // 12-byte header need no further check.
    if (data.size() < kFileHeaderSize + 12 || !data.startsWith("BM"))
        fail(QStringLiteral("not a bitmap file"));
    Header h;
    h.pixelOffset = peekU32le(data, 10);
    const uint32_t size = peekU32le(data, kFileHeaderSize);
    const int at = kFileHeaderSize + 4;
    // Sizes are unsigned 16-bit here, so rows cannot be top-down, and palette entries lack the
    // fourth byte.
    if (size == 12) {  // OS/2 1.x
        h.width = peekU16le(data, at);
        h.height = peekU16le(data, at + 2);
        h.bits = peekU16le(data, at + 6);
        h.paletteEntrySize = 3;
    } else if (size >= 16 && size <= 1024) {
        // At most the first 40 header bytes are required. Masks further on are read with
        // peekU32le, which gives 0 past the end of the data.
        if (data.size() < kFileHeaderSize + qint64(std::min<uint32_t>(size, 40)))
            truncated();
        h.width = qint32(peekU32le(data, at));
        // Widened before the sign is dropped, since the lowest 32-bit value has no positive 32-bit
        // counterpart. A stored -480 becomes 480 rows, top-down.
        const qint64 height = qint32(peekU32le(data, at + 4));
        h.topDown = height < 0;
        h.height = height < 0 ? -height : height;
        h.bits = peekU16le(data, at + 10);
        if (size >= 40) {
            h.compression = peekU32le(data, at + 12);
            h.ppmX = qint32(peekU32le(data, at + 20));
            h.ppmY = qint32(peekU32le(data, at + 24));
            h.coloursUsed = peekU32le(data, at + 28);
        }
    } else {
        fail(QStringLiteral("unknown header"));
    }
    h.paletteAt = kFileHeaderSize + int(size);
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
        // Masks follow a plain info header, or sit inside a larger one.
        const int count = h.compression == kAlphaBitfields || size >= 56 ? 4 : 3;
        // The first mask is at byte 54 in both layouts. Only after a 40-byte header do the masks
        // push the palette back, by 12 or 16 bytes; in a larger header they are already counted in
        // its size.
        for (int i = 0; i < count; ++i)
            h.masks[i] = peekU32le(data, kFileHeaderSize + 40 + 4 * i);
        if (size == 40)
            h.paletteAt += 4 * count;
    }
    return h;
}

// Limits the bit count to the values the decoders have branches for, and ties each compression to
// its depths. A positive width also keeps the row size in decodeRows from being zero.
void checkHeader(const Header &h)
{
    if (h.width <= 0 || h.height <= 0)
        fail(QStringLiteral("invalid image size %1x%2").arg(h.width).arg(h.height));
    checkImageSize(h.width, h.height, QStringLiteral("BMP"));
    const bool known =
        (h.compression == kRgb &&
         (h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32)) ||
        (h.compression == kRle8 && h.bits == 8) || (h.compression == kRle4 && h.bits == 4) ||
        ((h.compression == kBitfields || h.compression == kAlphaBitfields) && (h.bits == 16 || h.bits == 32));
    if (!known)
        fail(QStringLiteral("unsupported bit count %1 or compression %2").arg(h.bits).arg(h.compression));
}

// Colours of the palette as RGBA; entries the file does not hold are black.
std::array<uint32_t, 256> readPalette(const QByteArray &data, const Header &h, bool &grey)
{
    std::array<uint32_t, 256> palette;
    // Filled beforehand so that pixel indices, at most 255, can be looked up without a range
    // check.
    palette.fill(0xFF000000u);
    grey = true;
    if (h.bits > 8)
        return palette;
    // Zero colours used means the full palette for the depth, such as 16 entries for 4 bits.
    qint64 count = h.coloursUsed ? std::min<qint64>(h.coloursUsed, 256) : qint64(1) << h.bits;
    // The palette stops at the pixel data or the end of the file, whichever comes first. With the
    // palette at 54, pixels at 118 and 4-byte entries, (118 - 54) / 4 leaves room for 16. A pixel
    // offset before the palette leaves room for none.
    const qint64 end = std::min<qint64>(data.size(), std::max<qint64>(h.pixelOffset, h.paletteAt));
    count = std::min<qint64>(count, std::max<qint64>(0, end - h.paletteAt) / h.paletteEntrySize);
    const auto *p = reinterpret_cast<const uint8_t *>(data.constData()) + h.paletteAt;
    for (qint64 i = 0; i < count; ++i, p += h.paletteEntrySize) {
        palette[size_t(i)] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];  // stored BGR
        grey = grey && p[0] == p[1] && p[1] == p[2];
    }
    return palette;
}

inline void putColour(uint8_t *px, uint32_t argb)
{
    px[0] = uint8_t(argb >> 16);
    px[1] = uint8_t(argb >> 8);
    px[2] = uint8_t(argb);
    px[3] = uint8_t(argb >> 24);
}

// One channel of a bit-field pixel scaled to 8 bits; 255 without a mask when
// it is the alpha channel, else 0.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m)
    {
        // Shifting by the 32 that countr_zero gives for an empty mask would be undefined, so max
        // stays 0 and marks the channel as absent.
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    uint8_t operator()(uint32_t v, uint8_t absent) const
    {
        if (!max)
            return absent;
        // Rounds to nearest, in 64 bits because a wide mask times 255 overflows 32. With mask
        // 0x03E0, shift is 5 and max 31; a field of 16 gives (4080 + 15) / 31 = 132.
        return uint8_t((uint64_t((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

Raster decodeRows(const QByteArray &data, const Header &h, const std::array<uint32_t, 256> &palette)
{
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, so 30 bytes are needed and 32
    // stored.
    const qint64 rowBytes = ((h.width * h.bits + 31) / 32) * 4;
    const qint64 needed = (h.width * h.bits + 7) / 8;  // the last row may lack its padding
    // Dividing the space left counts the full rows before the last. Three such rows need 94 bytes:
    // (94 - 30) / 32 = 2. The last test catches a one-row image, where a small negative remainder
    // divides to 0 and would pass.
    if (h.pixelOffset > uint32_t(data.size()) ||
        (data.size() - h.pixelOffset - needed) / rowBytes < h.height - 1 ||
        data.size() - h.pixelOffset < needed)
        truncated();
    std::array<uint32_t, 4> masks = h.masks;
    // Without masks in the file, 16-bit pixels are read as 5-5-5 and the top byte of 32-bit ones
    // is ignored, which makes them opaque.
    if (h.compression == kRgb && h.bits == 16)
        masks = {0x7C00, 0x03E0, 0x001F, 0};
    else if (h.compression == kRgb && h.bits == 32)
        masks = {0xFF0000, 0xFF00, 0xFF, 0};
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    Raster r(int(h.width), int(h.height), alpha.max != 0);
    bool anyAlpha = false;
    const auto *base = reinterpret_cast<const uint8_t *>(data.constData()) + h.pixelOffset;
    for (qint64 stored = 0; stored < h.height; ++stored) {
        const uint8_t *in = base + stored * rowBytes;
        uint8_t *out = r.row(int(h.topDown ? stored : h.height - 1 - stored));
        for (qint64 x = 0; x < h.width; ++x, out += 4) {
            switch (h.bits) {
            case 1:
            case 4:
            case 8: {
                const qint64 bit = x * h.bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shifted by 0, so the low half.
                const int index = (in[bit / 8] >> (8 - h.bits - bit % 8)) & ((1 << h.bits) - 1);
                putColour(out, palette[size_t(index)]);
                break;
            }
            case 24:
                out[0] = in[x * 3 + 2];
                out[1] = in[x * 3 + 1];
                out[2] = in[x * 3];
                out[3] = 255;
                break;
            default: {
                uint32_t v = in[x * (h.bits / 8)] | uint32_t(in[x * (h.bits / 8) + 1]) << 8;
                if (h.bits == 32)
                    v |= uint32_t(in[x * 4 + 2]) << 16 | uint32_t(in[x * 4 + 3]) << 24;
                out[0] = red(v, 0);
                out[1] = green(v, 0);
                out[2] = blue(v, 0);
                out[3] = alpha(v, 255);
                anyAlpha = anyAlpha || out[3] != 255;
            }
            }
        }
    }
    // An alpha mask alone is not enough: an image whose alpha is 255 throughout is reported as
    // opaque.
    r.hasAlpha = anyAlpha;
    return r;
}

// Run-length data: what the codes skip (delta, end of line, end of bitmap)
// stays transparent. Runs past the end of a row are cut off there.
Raster decodeRle(const QByteArray &data, const Header &h, const std::array<uint32_t, 256> &palette)
{
    if (h.pixelOffset >= uint32_t(data.size()))
        truncated();
    Raster r(int(h.width), int(h.height), true);
    const bool four = h.compression == kRle4;
    ByteReader in(data, QStringLiteral("BMP"));
    in.seek(h.pixelOffset);
    qint64 x = 0, y = 0;  // y counts stored rows, from the first one in the file
    // x advances even when nothing is drawn, so an overlong run still counts as having filled its
    // row.
    const auto put = [&](int index) {
        if (x < h.width && y < h.height)
            putColour(r.at(int(x), int(h.topDown ? y : h.height - 1 - y)), palette[size_t(index)]);
        ++x;
    };
    // Reaching the last row's end-of-line code finishes the image, so a missing end-of-bitmap code
    // after it does no harm.
    while (y < h.height) {
        if (in.atEnd()) {
            // Encoders may leave out the final end-of-line and end-of-bitmap codes.
            if (y == h.height - 1 && x >= h.width)
                break;
            truncated();
        }
        const uint8_t count = in.u8();
        if (in.atEnd())
            truncated();
        const uint8_t value = in.u8();
        if (count > 0) {
            // In RLE4 the two halves of the byte alternate, high first: count 5 with 0x37 draws 3,
            // 7, 3, 7, 3.
            for (int i = 0; i < count; ++i)
                put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta
            // dx comes before dy in the file. A jump below the last row ends the loop.
            const uint8_t dx = in.u8(), dy = in.u8();
            x += dx;
            y += dy;
        } else {  // literal run, padded to a 16-bit boundary
            // Five RLE4 pixels take 3 bytes and are padded to 4; five RLE8 pixels take 5, padded
            // to 6. The padding must be consumed, or the next code would be read from the wrong
            // byte.
            const int bytes = four ? (value + 1) / 2 : value;
            const uint8_t *p = in.take(bytes + (bytes & 1));
            for (int i = 0; i < value; ++i)
                put(four ? (i % 2 ? p[i / 2] & 0x0F : p[i / 2] >> 4) : p[i]);
        }
    }
    // Palette colours have alpha 255, so any other value marks a skipped pixel; the scan stops at
    // the first one.
    r.hasAlpha = false;
    for (size_t i = 3; i < r.pixels.size() && !r.hasAlpha; i += 4)
        r.hasAlpha = r.pixels[i] != 255;
    return r;
}

}  // namespace

LoadedImage decodeBmp(const QByteArray &data)
{
    const Header h = readHeader(data);
    checkHeader(h);
    bool grey = true;
    const auto palette = readPalette(data, h, grey);
    LoadedImage out;
    out.raster = h.compression == kRle8 || h.compression == kRle4 ? decodeRle(data, h, palette)
                                                                  : decodeRows(data, h, palette);
    out.raster.layout = h.bits == 1   ? PixelLayout::OneBit
                        : h.bits <= 8 ? (grey ? PixelLayout::Grey : PixelLayout::Palette)
                                      : PixelLayout::Rgb;
    ImageParams &p = out.params;
    p.format = QStringLiteral("BMP");
    p.width = int(h.width);
    p.height = int(h.height);
    p.bitsPerPixel = h.bits;
    // Pixels per metre to pixels per inch: 3780 gives about 96. Unless both are positive, the
    // resolution keeps its default.
    if (h.ppmX > 0 && h.ppmY > 0) {
        p.dpiX = h.ppmX * 0.0254;
        p.dpiY = h.ppmY * 0.0254;
    }
    return out;
}
