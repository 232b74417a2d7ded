/*
 * Decodes TGA images held in memory and offers them to the engine as a codec. Sniffing, probing
 * and decoding share one header parser, so they agree on what counts as a TGA. Decoding then moves
 * forward through the data: image ID, colour map, pixel data unpacked to file order, and last a
 * loop that places pixels by the header's origin bits and turns them into RGBA. Whether stored
 * alpha is believed is decided before that loop and may be taken back after it.
 */
#include "engine/codecs/TgaCodec.h"

#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"

#include <array>

namespace {

// The footer is 26 bytes at the very end of the file: two 4-byte offsets and an 18-byte signature.
constexpr int kHeaderSize = 18;
constexpr int kFooterSize = 26;

enum ImageKind { ColourMapped = 1, TrueColour = 2, Grey = 3 };

struct TgaHeader {
    int idLength = 0;
    int colourMapType = 0;
    int kind = 0;
    bool rle = false;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int alphaBits = 0;
    bool rightToLeft = false;
    bool topDown = false;
};

// Reads and validates the fixed header; nothing when it cannot be a TGA.
std::optional<TgaHeader> parseHeader(const QByteArray &d)
{
    if (d.size() < kHeaderSize)
        return std::nullopt;
    auto byte = [&](int i) { return int(uint8_t(d[i])); };
    TgaHeader h;
    h.idLength = byte(0);
    h.colourMapType = byte(1);
    const int type = byte(2);
    // The low three bits give the kind and bit 3 marks RLE: type 10 is 8 + 2, run-length coded
    // true colour.
    h.kind = type & 7;
    h.rle = type & 8;
    h.mapFirst = peekU16le(d, 3);
    h.mapLength = peekU16le(d, 5);
    h.mapEntryBits = byte(7);
    h.width = peekU16le(d, 12);
    h.height = peekU16le(d, 14);
    h.depth = byte(16);
    const int descriptor = byte(17);
    h.alphaBits = descriptor & 15;
    h.rightToLeft = descriptor & 0x10;
    h.topDown = descriptor & 0x20;

    // Masking with ~11 leaves bits 0, 1 and 3 free, so with the kind check the types 1 to 3 and 9
    // to 11 pass.
    if ((type & ~11) != 0 || h.kind < ColourMapped || h.kind > Grey || h.colourMapType > 1)
        return std::nullopt;
    if ((descriptor & 0xC0) != 0 || h.width == 0 || h.height == 0)
        return std::nullopt;
    const bool validEntry =
        h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 || h.mapEntryBits == 32;
    // A map is checked even for true colour and grey images, because its size decides where the
    // pixels start.
    if (h.colourMapType == 1 && (!validEntry || h.mapLength == 0))
        return std::nullopt;
    switch (h.kind) {
    case ColourMapped:
        return h.colourMapType == 1 && (h.depth == 8 || h.depth == 16) ? std::optional(h) : std::nullopt;
    case TrueColour:
        return h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32 ? std::optional(h)
                                                                                : std::nullopt;
    default:
        return h.depth == 8 || h.depth == 16 ? std::optional(h) : std::nullopt;
    }
}

// A 15/16/24/32-bit BGR(A) value as RGBA; 16-bit keeps its attribute bit.
std::array<uint8_t, 4> colourOf(const uint8_t *p, int bits)
{
    if (bits <= 16) {
        const int v = p[0] | (p[1] << 8);
        // Repeating the top three bits below the five spreads 0..31 over the full 0..255: 31
        // becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
        auto expand = [](int c) { return uint8_t((c << 3) | (c >> 2)); };
        return {expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31), uint8_t(v & 0x8000 ? 255 : 0)};
    }
    return {p[2], p[1], p[0], bits == 32 ? p[3] : uint8_t(255)};
}

// The alpha attribute of the TGA 2.0 extension area: false when the file
// says its extra bits hold undefined data (1 or 2), true otherwise. Writers
// leave 0 ("no alpha") in files whose fourth bytes are real alpha, so 0
// does not count.
bool extensionAllowsAlpha(const QByteArray &d)
{
    if (d.size() < kHeaderSize + kFooterSize || !d.endsWith(QByteArray("TRUEVISION-XFILE.\0", 18)))
        return true;
    // The footer starts with the offset of the extension area. An offset that points into the
    // header or leaves no room for 495 bytes before the footer is ignored, and the alpha stays
    // allowed.
    const qint64 ext = peekU32le(d, int(d.size() - kFooterSize));
    if (ext < kHeaderSize || ext + 495 > d.size() - kFooterSize || peekU16le(d, int(ext)) < 495)
        return true;
    const int attributes = uint8_t(d[ext + 494]);
    return attributes != 1 && attributes != 2;
}

// Unpacks width x height pixels of pixelBytes each, from raw or RLE data;
// RLE packets may run across line ends.
std::vector<uint8_t> unpackPixels(ByteReader &in, const TgaHeader &h, int pixelBytes)
{
    // Computed in 64 bits: both sides can be 65535, and their product with the pixel size
    // overflows an int.
    const qint64 total = qint64(h.width) * h.height * pixelBytes;
    if (!h.rle) {
        const uint8_t *p = in.take(total);
        return std::vector<uint8_t>(p, p + total);
    }
    // RLE expands at most 128 pixels per pixelBytes + 1 bytes.
    if (total > (in.remaining() + 1) * 128 * pixelBytes)
        in.fail();
    std::vector<uint8_t> out(static_cast<size_t>(total));
    qint64 pos = 0;
    while (pos < total) {
        const uint8_t packet = in.u8();
        // A packet holds 1 to 128 pixels. The count is cut to what the image still needs, so a
        // last packet that runs too far cannot write past the buffer: with 5 pixels left, a run of
        // 20 writes 5.
        const qint64 count = std::min<qint64>((packet & 0x7F) + 1, (total - pos) / pixelBytes);
        if (packet & 0x80) {
            const uint8_t *pixel = in.take(pixelBytes);
            for (qint64 i = 0; i < count; ++i, pos += pixelBytes)
                std::copy_n(pixel, pixelBytes, out.begin() + pos);
        } else {
            const uint8_t *pixels = in.take(count * pixelBytes);
            std::copy_n(pixels, count * pixelBytes, out.begin() + pos);
            pos += count * pixelBytes;
        }
    }
    return out;
}

ImageParams paramsOf(const TgaHeader &h)
{
    ImageParams p;
    p.format = QStringLiteral("TGA");
    p.width = h.width;
    p.height = h.height;
    p.bitsPerPixel = h.depth;
    return p;
}

class TgaCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("TGA"); }
    // TGA has no signature: only a header whose every field is consistent
    // counts, so other formats are not taken for it.
    bool sniff(const QByteArray &head) const override { return parseHeader(head).has_value(); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            // The header alone is enough for the parameters, so no pixel data is read here.
            return probeTga(readFileHead(path, kHeaderSize));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeTga(readWholeFile(path)); }
};

}  // namespace

ImageParams probeTga(const QByteArray &head)
{
    const auto h = parseHeader(head);
    if (!h)
        throw ImageError(QStringLiteral("TGA: not a TGA file"));
    return paramsOf(*h);
}

LoadedImage decodeTga(const QByteArray &data)
{
    const auto header = parseHeader(data);
    if (!header)
        throw ImageError(QStringLiteral("TGA: not a TGA file"));
    const TgaHeader &h = *header;
    checkImageSize(h.width, h.height, QStringLiteral("TGA"));

    ByteReader in(data, QStringLiteral("TGA"));
    // The image ID has a variable length and sits between the header and the colour map.
    in.seek(kHeaderSize + h.idLength);

    std::vector<std::array<uint8_t, 4>> map;
    // The map is read whatever the kind, since taking it also moves the reader on to the pixel
    // data.
    if (h.colourMapType == 1) {
        // Rounds up to whole bytes, so a 15-bit entry takes two.
        const int entryBytes = (h.mapEntryBits + 7) / 8;
        const uint8_t *entries = in.take(qint64(h.mapLength) * entryBytes);
        map.resize(h.mapLength);
        for (int i = 0; i < h.mapLength; ++i)
            map[i] = colourOf(entries + i * entryBytes, h.mapEntryBits);
    }

    const int pixelBytes = (h.depth + 7) / 8;
    const std::vector<uint8_t> pixels = unpackPixels(in, h, pixelBytes);

    LoadedImage result;
    Raster &r = result.raster;
    r = Raster(h.width, h.height, true);
    bool anyAlpha = false;  // a pixel not fully transparent
    bool useAlpha = false;
    if (h.kind == TrueColour)
        // 32-bit pixels carry their fourth byte as alpha even when the
        // descriptor forgot to count its bits.
        useAlpha = (h.depth == 32 || (h.depth == 16 && h.alphaBits > 0)) && extensionAllowsAlpha(data);
    else if (h.kind == Grey)
        useAlpha = h.depth == 16;
    else
        useAlpha = h.mapEntryBits == 32 && h.alphaBits > 0 && extensionAllowsAlpha(data);

    for (int row = 0; row < h.height; ++row) {
        // Rows are stored bottom first unless the header says otherwise: with height 3, stored row
        // 0 lands on y = 2.
        const int y = h.topDown ? row : h.height - 1 - row;
        const uint8_t *src = pixels.data() + size_t(row) * h.width * pixelBytes;
        for (int col = 0; col < h.width; ++col, src += pixelBytes) {
            const int x = h.rightToLeft ? h.width - 1 - col : col;
            std::array<uint8_t, 4> c{};
            if (h.kind == ColourMapped) {
                // Stored indices count from mapFirst, while the vector starts at 0: with mapFirst
                // 16, index 20 is entry 4. An index outside the map gives opaque black.
                const int index = (pixelBytes == 2 ? src[0] | (src[1] << 8) : src[0]) - h.mapFirst;
                c = index >= 0 && index < int(map.size()) ? map[index] : std::array<uint8_t, 4>{0, 0, 0, 255};
            } else if (h.kind == Grey) {
                c = {src[0], src[0], src[0], pixelBytes == 2 ? src[1] : uint8_t(255)};
            } else {
                c = colourOf(src, h.depth);
            }
            // Needed before the pixel is stored: colourOf returns alpha 0 for 16-bit values whose
            // top bit is clear, and those would turn invisible.
            if (!useAlpha)
                c[3] = 255;
            anyAlpha = anyAlpha || c[3] != 0;
            std::copy_n(c.begin(), 4, r.at(x, y));
        }
    }
    // A writer that declares alpha but leaves it all zero meant no alpha.
    if (useAlpha && !anyAlpha) {
        useAlpha = false;
        for (size_t i = 3; i < r.pixels.size(); i += 4)
            r.pixels[i] = 255;
    }
    r.hasAlpha = useAlpha;
    r.layout = h.kind == ColourMapped ? PixelLayout::Palette
               : h.kind == Grey       ? PixelLayout::Grey
                                      : PixelLayout::Rgb;
    result.params = paramsOf(h);
    return result;
}

std::unique_ptr<Codec> makeTgaCodec()
{
    return std::make_unique<TgaCodec>();
}
