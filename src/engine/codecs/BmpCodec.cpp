/*
 * Writes pictures as BMP and recognises and probes such files, leaving the decoding of pixels to
 * decodeBmp. encodeBmp picks the form: 8-bit run-length coding when it is asked for and the
 * picture is opaque with at most 256 colours, otherwise 24 bits, or 32 bits with alpha. Both
 * encoders write headers with the sizes left at zero, append the rows from bottom to top and let
 * finish fill in the sizes.
 */
#include "engine/codecs/BmpCodec.h"

#include "engine/ImageError.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/BmpDecoder.h"

#include <QFile>

#include <map>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kV4HeaderSize = 108;
constexpr quint32 kBiRgb = 0, kBiRle8 = 1, kBiBitfields = 3;

void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

void patch32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

qint32 pixelsPerMetre(double dpi)
{
    // An inch is 0.0254 m, so 300 dpi gives 11811. An unset resolution gets 2835, which is 72 dpi.
    return dpi > 0 ? qint32(qRound(dpi / 0.0254)) : 2835;
}

void writeHeaders(QByteArray &b, const Raster &r, const ImageParams &p, int headerSize, int bits,
                  quint32 compression, int paletteEntries)
{
    b.append("BM");
    put32(b, 0);  // file size, patched at the end
    put32(b, 0);
    // Where the pixels start: 14 + 40 + 256 * 4 = 1078 with a full palette, 14 + 108 = 122 with
    // alpha. The caller must append exactly paletteEntries entries of four bytes next, or this
    // offset is wrong.
    put32(b, quint32(kFileHeaderSize + headerSize + paletteEntries * 4));
    put32(b, quint32(headerSize));
    put32(b, quint32(r.width));
    put32(b, quint32(r.height));  // bottom-up
    put16(b, 1);
    put16(b, quint16(bits));
    put32(b, compression);
    put32(b, 0);  // image size, patched
    put32(b, quint32(pixelsPerMetre(p.dpiX)));
    put32(b, quint32(pixelsPerMetre(p.dpiY)));
    put32(b, quint32(paletteEntries));
    put32(b, 0);
    if (headerSize == kV4HeaderSize) {
        put32(b, 0x00FF0000);  // red mask
        put32(b, 0x0000FF00);
        put32(b, 0x000000FF);
        put32(b, 0xFF000000);  // alpha mask
        b.append("BGRs");      // LCS_sRGB, stored little-endian
        // Zeros for the colour endpoints and gammas, which bring the header to its declared 108
        // bytes: 40 + 16 + 4 + 48.
        b.append(QByteArray(36 + 12, 0));
    }
}

void finish(QByteArray &b, int pixelOffset)
{
    // The file size stands at byte 2 and the image size at byte 34, so this must run after the
    // last pixel byte is appended.
    patch32(b, 2, quint32(b.size()));
    patch32(b, kFileHeaderSize + 20, quint32(b.size() - pixelOffset));
}

QByteArray encodeTrueColour(const Raster &r, const ImageParams &p)
{
    const bool alpha = r.hasAlpha;
    const int headerSize = alpha ? kV4HeaderSize : kInfoHeaderSize;
    QByteArray b;
    writeHeaders(b, r, p, headerSize, alpha ? 32 : 24, alpha ? kBiBitfields : kBiRgb, 0);
    const int offset = int(b.size());
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are
    // stored in 16.
    const int rowBytes = alpha ? r.width * 4 : (r.width * 3 + 3) & ~3;
    b.reserve(offset + rowBytes * r.height);
    // Reused for each row; the padding bytes are never written, so they stay zero.
    QByteArray row(rowBytes, 0);
    for (int y = r.height - 1; y >= 0; --y) {
        const uint8_t *in = r.row(y);
        char *o = row.data();
        for (int x = 0; x < r.width; ++x, in += 4) {
            *o++ = char(in[2]);
            *o++ = char(in[1]);
            *o++ = char(in[0]);
            if (alpha)
                *o++ = char(in[3]);
        }
        b.append(row);
    }
    finish(b, offset);
    return b;
}

// Palette of an opaque image with at most 256 colours; empty when it has more.
std::vector<uint32_t> smallPalette(const Raster &r, std::vector<uint8_t> &indices)
{
    // Maps a colour to its palette position, given in order of first appearance. Alpha is left out
    // of the key, which is why the caller passes opaque pictures only.
    std::map<uint32_t, int> index;
    std::vector<uint32_t> colours;
    indices.resize(size_t(r.width) * size_t(r.height));
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint8_t *px = &r.pixels[i * 4];
        const uint32_t key = uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
        auto it = index.find(key);
        if (it == index.end()) {
            // The 257th colour ends the search, since an index must fit a byte. The indices are
            // then only partly filled and must not be used.
            if (colours.size() == 256)
                return {};
            it = index.emplace(key, int(colours.size())).first;
            colours.push_back(key);
        }
        indices[i] = uint8_t(it->second);
    }
    return colours;
}

void encodeRle8Row(QByteArray &b, const uint8_t *row, int width)
{
    // The row 7 7 7 1 2 3 3 becomes 03 07, then 01 01 and 01 02, then 02 03, and 00 00 as the end
    // of line. Runs and literal stretches stop at 255, the most a count byte holds.
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x])
            ++run;
        if (run >= 2) {
            b.append(char(run));
            b.append(char(row[x]));
            x += run;
            continue;
        }
        // Literal stretch up to the next run of two or more.
        int len = 1;
        while (x + len < width && len < 255 && !(x + len + 1 < width && row[x + len] == row[x + len + 1]))
            ++len;
        // After a zero byte the values 0, 1 and 2 are escape codes, so a stretch shorter than
        // three cannot be stored as a literal and goes out as runs of one.
        if (len < 3) {
            for (int i = 0; i < len; ++i) {
                b.append(char(1));
                b.append(char(row[x + i]));
            }
        } else {
            b.append(char(0));
            b.append(char(len));
            b.append(reinterpret_cast<const char *>(row + x), len);
            // Literal stretches must fill an even number of bytes, so 5 values get one zero after
            // them.
            if (len & 1)
                b.append(char(0));
        }
        x += len;
    }
    b.append(char(0));
    b.append(char(0));  // end of line
}

QByteArray encodeRle8(const Raster &r, const ImageParams &p, const std::vector<uint32_t> &palette,
                      const std::vector<uint8_t> &indices)
{
    QByteArray b;
    writeHeaders(b, r, p, kInfoHeaderSize, 8, kBiRle8, int(palette.size()));
    // Entries are stored blue, green, red and a zero byte; the key holds red in its high bits.
    for (uint32_t c : palette) {
        b.append(char(c & 0xFF));
        b.append(char((c >> 8) & 0xFF));
        b.append(char((c >> 16) & 0xFF));
        b.append(char(0));
    }
    const int offset = int(b.size());
    for (int y = r.height - 1; y >= 0; --y)
        encodeRle8Row(b, indices.data() + size_t(y) * size_t(r.width), r.width);
    b.append(char(0));
    b.append(char(1));  // end of bitmap
    finish(b, offset);
    return b;
}

class BmpCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("BMP"); }
    bool sniff(const QByteArray &head) const override { return head.size() >= 18 && head.startsWith("BM"); }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Enough for every field read below, the last of which ends at byte 29.
        const QByteArray head = f.read(64);
        const QSize size = storedSize(head);
        // isEmpty also catches the invalid size returned for a short head, and a zero or negative
        // width.
        if (size.isEmpty() || bitsPerPixel(head) == 0)
            return std::nullopt;
        ImageParams p;
        p.format = name();
        p.width = size.width();
        p.height = size.height();
        p.bitsPerPixel = bitsPerPixel(head);
        return p;
    }
    LoadedImage load(const QString &path) const override { return decodeBmp(readWholeFile(path)); }
    bool canWrite() const override { return true; }
    std::optional<QByteArray> encode(const Raster &raster, const ImageParams &params) const override
    {
        return encodeBmp(raster, params);
    }

private:
    // Width and height from the header (negative height: rows top-down).
    static QSize storedSize(const QByteArray &head)
    {
        if (head.size() < 26 || !head.startsWith("BM"))
            return {};
        const auto *p = reinterpret_cast<const uchar *>(head.constData());
        const quint32 headerSize = p[14] | p[15] << 8 | p[16] << 16 | quint32(p[17]) << 24;
        if (headerSize == 12)
            return QSize(p[18] | p[19] << 8, p[20] | p[21] << 8);
        const qint32 w = qint32(p[18] | p[19] << 8 | p[20] << 16 | quint32(p[21]) << 24);
        const qint32 h = qint32(p[22] | p[23] << 8 | p[24] << 16 | quint32(p[25]) << 24);
        // Negated in 64 bits because the lowest 32-bit value has no positive counterpart; the
        // result is then capped at INT_MAX.
        const qint64 height = h < 0 ? -qint64(h) : qint64(h);
        return QSize(int(std::min<qint64>(w, INT_MAX)), int(std::min<qint64>(height, INT_MAX)));
    }
    static int bitsPerPixel(const QByteArray &head)
    {
        if (head.size() < 30)
            return 24;
        const auto *p = reinterpret_cast<const uchar *>(head.constData());
        const quint32 headerSize = p[14] | p[15] << 8 | p[16] << 16 | quint32(p[17]) << 24;
        const int at = headerSize == 12 ? 24 : 28;  // OS/2 1.x header is shorter
        return p[at] | p[at + 1] << 8;
    }
};

}  // namespace

QByteArray encodeBmp(const Raster &raster, const ImageParams &params)
{
    if (raster.isEmpty())
        throw ImageError(QStringLiteral("BMP: empty image"));
    // The run-length setting is only a wish: with alpha or too many colours the picture is written
    // in true colour without an error.
    if (params.encoder.bmpRle && !raster.hasAlpha) {
        std::vector<uint8_t> indices;
        const auto palette = smallPalette(raster, indices);
        if (!palette.empty())
            return encodeRle8(raster, params, palette, indices);
    }
    return encodeTrueColour(raster, params);
}

std::unique_ptr<Codec> makeBmpCodec()
{
    return std::make_unique<BmpCodec>();
}
