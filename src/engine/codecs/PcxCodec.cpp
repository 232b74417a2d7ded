/*
 * Decodes PCX pictures, and the first page of a DCX directory, into rasters of four bytes per
 * pixel, and reads their parameters without unpacking pixels. The entry points look for the DCX
 * number first and take the page offset from its directory, or use offset 0 for a plain PCX.
 * parseHeader validates the 128-byte header, unpackLines expands the pixel stream into one buffer,
 * and decodePage maps each pixel through a palette or straight to channels. Malformed input raises
 * ImageError, which the codec's probe turns into an empty result.
 */
#include "engine/codecs/PcxCodec.h"

#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"

#include <array>

namespace {

constexpr uint32_t kDcxMagic = 0x3ADE68B1;
constexpr int kHeaderSize = 128;
// With the 4-byte number in front, a full directory takes 4 + 1023 * 4 = 4096 bytes, which fits in
// the 16 KB that probe reads.
constexpr int kMaxDcxPages = 1023;

using Rgb = std::array<uint8_t, 3>;

// The IBM EGA/VGA default 16 colours; also the CGA colour numbers.
constexpr std::array<Rgb, 16> kEgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

struct PcxHeader {
    int version = 0;
    bool rle = false;
    int bitsPerPlane = 0;
    int planes = 0;
    int width = 0;
    int height = 0;
    // Stored bytes of one plane in one row; a full row takes bytesPerLine * planes.
    int bytesPerLine = 0;
    double dpiX = 0;
    double dpiY = 0;
    const uint8_t *palette16 = nullptr;  // 48 bytes of the header
};

PcxHeader parseHeader(ByteReader &in)
{
    const qint64 start = in.pos();
    if (in.u8() != 0x0A)
        throw ImageError(QStringLiteral("PCX: not a PCX file"));
    PcxHeader h;
    h.version = in.u8();
    const int encoding = in.u8();
    h.bitsPerPlane = in.u8();
    const int xmin = in.u16le(), ymin = in.u16le(), xmax = in.u16le(), ymax = in.u16le();
    h.dpiX = in.u16le();
    h.dpiY = in.u16le();
    h.palette16 = in.take(48);
    in.skip(1);
    h.planes = in.u8();
    h.bytesPerLine = in.u16le();
    // The reads above stop at byte 68 of the header; the pixel stream starts at byte 128.
    in.seek(start + kHeaderSize);
    if (encoding > 1)
        throw ImageError(QStringLiteral("PCX: unknown encoding %1").arg(encoding));
    h.rle = encoding == 1;
    // The corners are inclusive: xmin 0 and xmax 319 give 320 pixels. Swapped corners give zero or
    // a negative size, which goes to checkImageSize below.
    h.width = xmax - xmin + 1;
    h.height = ymax - ymin + 1;
    const int bpp = h.bitsPerPlane, np = h.planes;
    const bool supported = (bpp == 1 && np >= 1 && np <= 4) || (bpp == 2 && np == 1) ||
                           (bpp == 4 && np == 1) || (bpp == 8 && (np == 1 || np == 3 || np == 4));
    if (!supported)
        throw ImageError(QStringLiteral("PCX: unsupported layout, %1 bits x %2 planes").arg(bpp).arg(np));
    checkImageSize(h.width, h.height, QStringLiteral("PCX"));
    // One value outside 10 to 10000 discards both, so the two are never a mix of stored and
    // missing.
    if (h.dpiX < 10 || h.dpiY < 10 || h.dpiX > 10000 || h.dpiY > 10000)
        h.dpiX = h.dpiY = 0;
    return h;
}

// CGA four-colour mode as PC Paintbrush stores it: background colour in the
// high nibble of the first header byte; in the fourth, bit 6 set turns the
// intensity off and bits 5 and 6 differing select red-green-yellow over
// cyan-magenta-white.
std::array<Rgb, 4> cgaPalette(const uint8_t *pal)
{
    // A first byte of 0x10 gives background 1, blue. A fourth byte of 0x20 has bit 5 set and bit 6
    // clear, so base is 2 and bright holds, giving colours 10, 12 and 14; 0x60 gives 3, 5 and 7.
    const int background = pal[0] >> 4;
    const bool redGreen = ((pal[3] >> 5) & 1) != ((pal[3] >> 6) & 1);
    const bool bright = !(pal[3] & 0x40);
    const int base = redGreen ? 2 : 3;  // green, red, brown / cyan, magenta, white
    std::array<Rgb, 4> out{};
    out[0] = kEgaPalette[background];
    for (int i = 0; i < 3; ++i) {
        int colour = base + i * 2;  // 2,4,6 or 3,5,7
        if (bright)
            colour += 8;
        out[i + 1] = kEgaPalette[colour];
    }
    return out;
}

// Decodes the RLE (or plain) stream into height * lineBytes bytes. Runs may
// cross line ends, so the whole image is one stream.
std::vector<uint8_t> unpackLines(ByteReader &in, const PcxHeader &h, qint64 lineBytes)
{
    const qint64 total = lineBytes * h.height;
    std::vector<uint8_t> out(size_t(total), 0);
    if (!h.rle) {
        std::copy_n(in.take(total), total, out.begin());
        return out;
    }
    qint64 pos = 0;
    // A byte with both top bits set starts a run: 0xC5 0x07 yields five bytes of 7. Other bytes
    // stand for themselves, so a literal of 0xC0 or above has to be stored as a run of one. A
    // count of 0 consumes two bytes and writes nothing.
    while (pos < total) {
        uint8_t b = in.u8();
        qint64 count = 1;
        if ((b & 0xC0) == 0xC0) {
            count = b & 0x3F;
            b = in.u8();
        }
        // A run that reaches past the last line is cut, so the fill stays inside the buffer.
        count = std::min(count, total - pos);
        std::fill_n(out.begin() + pos, count, b);
        pos += count;
    }
    return out;
}

LoadedImage decodePage(const QByteArray &data, qint64 offset, const QString &format, int pages)
{
    ByteReader in(data, QStringLiteral("PCX"));
    in.seek(offset);
    const PcxHeader h = parseHeader(in);
    // The stored line length rules, even when shorter than the width needs
    // (pixels past it stay 0) or odd.
    const qint64 stride = h.bytesPerLine;
    if (stride == 0)
        throw ImageError(QStringLiteral("PCX: line length of 0"));
    const qint64 lineBytes = stride * h.planes;
    // Tested before the buffer is allocated. Two stored bytes yield at most 63, so 64 per file
    // byte plus 1 MB leaves ample room; a 1000-byte file may ask for up to 1,112,576 bytes.
    if (lineBytes * h.height > qint64(64) * data.size() + 1024 * 1024)
        throw ImageError(QStringLiteral("PCX: image data is missing"));
    const std::vector<uint8_t> lines = unpackLines(in, h, lineBytes);

    LoadedImage result;
    Raster &r = result.raster;
    r = Raster(h.width, h.height);
    const int bpp = h.bitsPerPlane, np = h.planes;

    // The colour table for indexed modes.
    std::vector<Rgb> palette;
    if (bpp == 8 && np == 1) {
        const qint64 vga = data.size() - 769;
        // The 256-colour table is the marker 0x0C and 768 bytes at the very end of the data. It
        // counts when it starts past this page's header and the version is at least 5; otherwise
        // the palette stays empty and the bytes become grey levels.
        if (vga >= offset + kHeaderSize && uint8_t(data[vga]) == 0x0C && h.version >= 5) {
            palette.resize(256);
            for (int i = 0; i < 256; ++i)
                for (int c = 0; c < 3; ++c)
                    palette[i][c] = uint8_t(data[vga + 1 + i * 3 + c]);
        }
    } else if (bpp == 2 && np == 1) {
        const auto cga = cgaPalette(h.palette16);
        palette.assign(cga.begin(), cga.end());
    } else if ((bpp == 1 && np > 1) || bpp == 4) {
        palette.resize(16);
        for (int i = 0; i < 16; ++i)
            palette[i] = h.version == 3
                             ? kEgaPalette[i]
                             : Rgb{h.palette16[i * 3], h.palette16[i * 3 + 1], h.palette16[i * 3 + 2]};
    }

    for (int y = 0; y < h.height; ++y) {
        // The planes of a row lie one after another, each stride bytes long, so plane p starts at
        // line + p * stride.
        const uint8_t *line = lines.data() + size_t(y) * lineBytes;
        uint8_t *dst = r.row(y);
        for (int x = 0; x < h.width; ++x, dst += 4) {
            // With 4 bits per pixel and a stride of 10, x = 19 reads byte 9, while x = 20 would
            // read byte 10, the first one outside the plane.
            if ((qint64(x) * bpp) / 8 >= stride) {
                // Past the stored line: index 0.
                const Rgb c = palette.empty() ? Rgb{0, 0, 0} : palette[0];
                std::copy_n(c.begin(), 3, dst);
                continue;
            }
            if (bpp == 8 && np >= 3) {
                for (int c = 0; c < 3; ++c)
                    dst[c] = line[c * stride + x];
                if (np == 4)
                    dst[3] = line[3 * stride + x];
                continue;
            }
            if (bpp == 8) {
                const uint8_t v = line[x];
                if (palette.empty())
                    dst[0] = dst[1] = dst[2] = v;
                else
                    std::copy_n(palette[v].begin(), 3, dst);
                continue;
            }
            int index = 0;
            if (bpp == 1) {
                // Plane p supplies bit p of the index, with the leftmost pixel in the top bit: x =
                // 10 reads byte 1 of each plane, shifted right by 5.
                for (int p = 0; p < np; ++p)
                    index |= ((line[p * stride + x / 8] >> (7 - x % 8)) & 1) << p;
            } else if (bpp == 2) {
                // The leftmost of four pixels sits in the top two bits: x = 5 reads byte 1,
                // shifted right by 4.
                index = (line[x / 4] >> (6 - 2 * (x % 4))) & 3;
            } else {
                index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 15;
            }
            // A single one-bit plane has no palette built for it: 0 is black and 1 is white.
            if (bpp == 1 && np == 1) {
                dst[0] = dst[1] = dst[2] = index ? 255 : 0;
                continue;
            }
            std::copy_n(palette[index].begin(), 3, dst);
        }
    }
    if (bpp == 8 && np == 4)
        r.hasAlpha = true;
    r.layout = (bpp == 1 && np == 1)         ? PixelLayout::OneBit
               : bpp == 8 && np >= 3         ? PixelLayout::Rgb
               : bpp == 8 && palette.empty() ? PixelLayout::Grey
                                             : PixelLayout::Palette;

    ImageParams &p = result.params;
    p.format = format;
    p.width = h.width;
    p.height = h.height;
    p.bitsPerPixel = bpp * np;
    p.dpiX = h.dpiX;
    p.dpiY = h.dpiY;
    p.pageCount = pages;
    return result;
}

// Offsets of the pages of a DCX directory.
std::vector<qint64> dcxPages(const QByteArray &data)
{
    ByteReader in(data, QStringLiteral("DCX"));
    if (in.u32le() != kDcxMagic)
        throw ImageError(QStringLiteral("DCX: not a DCX file"));
    std::vector<qint64> pages;
    // The list ends at a zero entry, at the page limit or where the data runs out. Just the first
    // offset is checked against the data, because it is the page that gets decoded.
    while (int(pages.size()) < kMaxDcxPages && in.remaining() >= 4) {
        const uint32_t offset = in.u32le();
        if (offset == 0)
            break;
        pages.push_back(offset);
    }
    if (pages.empty() || pages.front() >= data.size())
        throw ImageError(QStringLiteral("DCX: no page"));
    return pages;
}

class PcxCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("PCX"); }
    bool sniff(const QByteArray &head) const override
    {
        if (peekU32le(head, 0) == kDcxMagic)
            return true;
        if (head.size() < kHeaderSize || uint8_t(head[0]) != 0x0A)
            return false;
        const int version = uint8_t(head[1]), encoding = uint8_t(head[2]), bpp = uint8_t(head[3]);
        // The plane count sits at byte 65, where parseHeader arrives after the palette and one
        // skipped byte.
        const int planes = uint8_t(head[65]);
        return (version <= 5 && version != 1) && encoding <= 1 &&
               (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8) && planes >= 1 && planes <= 4;
    }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            return probePcxOrDcx(readFileHead(path, 16 * 1024));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodePcxOrDcx(readWholeFile(path)); }
};

}  // namespace

ImageParams probePcxOrDcx(const QByteArray &head)
{
    QString format = QStringLiteral("PCX");
    qint64 offset = 0;
    int pages = 1;
    if (peekU32le(head, 0) == kDcxMagic) {
        const auto offsets = dcxPages(head);
        format = QStringLiteral("DCX");
        offset = offsets.front();
        pages = int(offsets.size());
    }
    // The header alone is enough here, so parseHeader starts at 0 in a small copy; decodePage
    // seeks within the whole data because it also needs the table at its end.
    QByteArray pageHead = head.mid(offset, kHeaderSize);
    ByteReader in(pageHead, format);
    const PcxHeader h = parseHeader(in);
    ImageParams p;
    p.format = format;
    p.width = h.width;
    p.height = h.height;
    p.bitsPerPixel = h.bitsPerPlane * h.planes;
    p.dpiX = h.dpiX;
    p.dpiY = h.dpiY;
    p.pageCount = pages;
    return p;
}

LoadedImage decodePcxOrDcx(const QByteArray &data)
{
    if (peekU32le(data, 0) == kDcxMagic) {
        const auto pages = dcxPages(data);
        return decodePage(data, pages.front(), QStringLiteral("DCX"), int(pages.size()));
    }
    return decodePage(data, 0, QStringLiteral("PCX"), 1);
}

std::unique_ptr<Codec> makePcxCodec()
{
    return std::make_unique<PcxCodec>();
}
