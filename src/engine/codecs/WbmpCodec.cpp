/*
 * Reads type 0 WBMP pictures: a short header, then rows of one-bit pixels, each padded to a whole
 * byte. parseHeader is the common first step of recognising, probing and decoding, and reports a
 * bad header as an empty result, which probeWbmp and decodeWbmp turn into an ImageError. Decoding
 * expands the bits to black and white RGBA and marks the raster as OneBit.
 */
#include "engine/codecs/WbmpCodec.h"

#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"

namespace {

// A multi-byte integer: 7 bits per byte, high bit set on all but the last.
std::optional<qint64> readMultiByte(ByteReader &in)
{
    qint64 value = 0;
    // Four bytes carry 28 bits, so the value cannot overflow; a fourth byte that still has its
    // high bit set is refused. The bytes 0x81 0x20 give 1 * 128 + 32 = 160.
    for (int i = 0; i < 4; ++i) {
        if (in.atEnd())
            return std::nullopt;
        const uint8_t b = in.u8();
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return value;
    }
    return std::nullopt;
}

struct WbmpHeader {
    int width = 0;
    int height = 0;
    qint64 dataStart = 0;
};

std::optional<WbmpHeader> parseHeader(const QByteArray &d)
{
    ByteReader in(d, QStringLiteral("WBMP"));
    const auto type = readMultiByte(in);
    // The type and the fixed header byte after it must both be zero; atEnd() is asked before that
    // byte is read.
    if (!type || *type != 0 || in.atEnd() || in.u8() != 0)
        return std::nullopt;
    const auto w = readMultiByte(in), h = readMultiByte(in);
    if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxImageSide || *h > kMaxImageSide)
        return std::nullopt;
    return WbmpHeader{int(*w), int(*h), in.pos()};
}

ImageParams paramsOf(const WbmpHeader &h)
{
    ImageParams p;
    p.format = QStringLiteral("WBMP");
    p.width = h.width;
    p.height = h.height;
    p.bitsPerPixel = 1;
    return p;
}

class WbmpCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("WBMP"); }
    // Only a weak signature: two zero bytes and a plausible size. When the
    // whole file is in view, its length must match exactly.
    bool sniff(const QByteArray &head) const override
    {
        const auto h = parseHeader(head);
        // Pictures one pixel wide or high are not recognised here, though decodeWbmp takes them.
        if (!h || h->width < 2 || h->height < 2)
            return false;
        // A 10 x 3 picture has 2 bytes a row, so 6 bytes after a 4-byte header: 10 in all. A head
        // of 256 bytes or more counts as cut off, and the picture must then reach beyond it.
        const qint64 expected = h->dataStart + (qint64(h->width) + 7) / 8 * h->height;
        return head.size() >= 256 ? expected > head.size() : expected == head.size();
    }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            // 16 bytes are enough: the longest header accepted is 4 + 1 + 4 + 4 = 13.
            return probeWbmp(readFileHead(path, 16));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodeWbmp(readWholeFile(path)); }
};

}  // namespace

ImageParams probeWbmp(const QByteArray &head)
{
    const auto h = parseHeader(head);
    if (!h)
        throw ImageError(QStringLiteral("WBMP: not a type 0 wireless bitmap"));
    return paramsOf(*h);
}

LoadedImage decodeWbmp(const QByteArray &data)
{
    const auto h = parseHeader(data);
    if (!h)
        throw ImageError(QStringLiteral("WBMP: not a type 0 wireless bitmap"));
    checkImageSize(h->width, h->height, QStringLiteral("WBMP"));
    ByteReader in(data, QStringLiteral("WBMP"));
    in.seek(h->dataStart);
    const qint64 rowBytes = (qint64(h->width) + 7) / 8;
    // Compared before the raster is allocated, for all rows at once. Bytes after the last row are
    // ignored.
    if (rowBytes * h->height > in.remaining())
        in.fail();
    LoadedImage result;
    Raster &r = result.raster;
    r = Raster(h->width, h->height);
    for (int y = 0; y < h->height; ++y) {
        const uint8_t *src = in.take(rowBytes);
        uint8_t *dst = r.row(y);
        // The highest bit is the leftmost pixel, and a set bit is white: x = 10 reads byte 1
        // shifted right by 5. Alpha is not written here and stays as the Raster constructor left
        // it.
        for (int x = 0; x < h->width; ++x, dst += 4)
            dst[0] = dst[1] = dst[2] = (src[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
    }
    r.layout = PixelLayout::OneBit;
    result.params = paramsOf(*h);
    return result;
}

std::unique_ptr<Codec> makeWbmpCodec()
{
    return std::make_unique<WbmpCodec>();
}
