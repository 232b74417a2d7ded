/*
 * Turns portable anymap bytes into an RGBA raster, for both the text and the binary variants.
 * parseHeader reads the kind, size and maximum through a TokenReader and notes where the samples
 * begin; decodePnm starts again from that offset, with a new TokenReader for text samples or a
 * ByteReader for binary rows. The codec class only fetches bytes from disk and passes them to the
 * two functions that work in memory. Bad input raises ImageError, which the codec's probe turns
 * into an empty result.
 */
#include "engine/codecs/PnmCodec.h"

#include "engine/base/FileBytes.h"
#include "engine/codecs/ByteReader.h"
#include "engine/codecs/Codec.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the text tokens of the header and the plain formats' samples,
// skipping whitespace and '#' comments.
class TokenReader {
public:
    // Keeps a reference to data, not a copy, so the array must outlive the reader.
    explicit TokenReader(const QByteArray &data, qint64 start) : m_data(data), m_pos(start) {}
    qint64 pos() const { return m_pos; }
    void skipSpaceAndComments()
    {
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos];
            if (c == '#') {
                // The line end itself is left for the next round, where it is skipped as
                // whitespace.
                while (m_pos < m_data.size() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                    ++m_pos;
            } else if (isSpace(c)) {
                ++m_pos;
            } else {
                break;
            }
        }
    }
    // A decimal number; throws when none is there or it is absurdly long.
    qint64 number()
    {
        skipSpaceAndComments();
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_data.size() && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
            // Nine digits, leading zeros included, keep the value at or below 999999999, so
            // callers can narrow it to int without overflow.
            if (++digits > 9)
                throw ImageError(QStringLiteral("PNM: number too large"));
            value = value * 10 + (m_data[m_pos++] - '0');
        }
        if (digits == 0)
            throw ImageError(QStringLiteral("PNM: file is truncated or corrupt"));
        return value;
    }
    // One plain-PBM bit: a '0' or '1', whitespace between bits optional.
    int bit()
    {
        skipSpaceAndComments();
        // Takes one character at a time, because plain PBM may pack its bits: "0110" is four
        // pixels here, while number() would read it as one value.
        if (m_pos >= m_data.size() || (m_data[m_pos] != '0' && m_data[m_pos] != '1'))
            throw ImageError(QStringLiteral("PNM: file is truncated or corrupt"));
        return m_data[m_pos++] - '0';
    }
    // The single whitespace byte that ends the header of binary formats.
    void endOfHeader()
    {
        // Exactly one byte is consumed. Skipping further would eat samples whose value happens to
        // equal a space or '#'.
        if (m_pos >= m_data.size() || !isSpace(m_data[m_pos]))
            throw ImageError(QStringLiteral("PNM: malformed header"));
        ++m_pos;
    }

private:
    const QByteArray &m_data;
    qint64 m_pos = 0;
};

struct PnmHeader {
    int kind = 0;  // 1..6
    int width = 0;
    int height = 0;
    int maxValue = 1;
    qint64 dataStart = 0;
    int channels() const { return kind == 3 || kind == 6 ? 3 : 1; }
    bool bitmap() const { return kind == 1 || kind == 4; }
    bool plain() const { return kind <= 3; }
};

PnmHeader parseHeader(const QByteArray &d)
{
    // The size test comes first because the other tests index the first three bytes.
    if (d.size() < 3 || d[0] != 'P' || d[1] < '1' || d[1] > '6' || !isSpace(d[2]))
        throw ImageError(QStringLiteral("PNM: not a portable anymap file"));
    PnmHeader h;
    h.kind = d[1] - '0';
    TokenReader t(d, 2);
    const qint64 w = t.number(), hgt = t.number();
    checkImageSize(w, hgt, QStringLiteral("PNM"));
    h.width = int(w);
    h.height = int(hgt);
    if (!h.bitmap()) {
        const qint64 maxValue = t.number();
        // The lower bound keeps decodePnm from dividing by zero when it scales. The upper bound
        // means a sample fits two bytes.
        if (maxValue < 1 || maxValue > 65535)
            throw ImageError(QStringLiteral("PNM: invalid maximum value %1").arg(maxValue));
        h.maxValue = int(maxValue);
    }
    // Plain files need no such step, since their samples are tokens and number() or bit() skips
    // the whitespace before each.
    if (!h.plain())
        t.endOfHeader();
    h.dataStart = t.pos();
    return h;
}

ImageParams paramsOf(const PnmHeader &h)
{
    ImageParams p;
    p.format = QStringLiteral("PNM");
    p.width = h.width;
    p.height = h.height;
    // Describes the file, not the 8-bit raster: P4 gives 1, P6 with maximum 255 gives 24, and P6
    // with maximum 1023 gives 16 * 3 = 48.
    const int bits = h.bitmap() ? 1 : h.maxValue > 255 ? 16 : 8;
    p.bitsPerPixel = bits * h.channels();
    return p;
}

class PnmCodec : public Codec {
public:
    QString name() const override { return QStringLiteral("PNM"); }
    bool sniff(const QByteArray &head) const override
    {
        return head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' && isSpace(head[2]);
    }
    std::optional<ImageParams> probe(const QString &path) const override
    {
        try {
            return probePnm(readFileHead(path, 4096));
        } catch (const ImageError &) {
            return std::nullopt;
        }
    }
    LoadedImage load(const QString &path) const override { return decodePnm(readWholeFile(path)); }
};

}  // namespace

ImageParams probePnm(const QByteArray &head)
{
    return paramsOf(parseHeader(head));
}

LoadedImage decodePnm(const QByteArray &data)
{
    const PnmHeader h = parseHeader(data);
    const int channels = h.channels();
    // Widened before multiplying, so the product is not worked out in int. The check below runs
    // before the raster is created, so a tiny plain file claiming a huge size fails early.
    const qint64 samples = qint64(h.width) * h.height * channels;
    // Even plain files need at least one byte per sample (PBM: per bit).
    if (h.plain() && samples > data.size())
        throw ImageError(QStringLiteral("PNM: file is truncated or corrupt"));

    LoadedImage result;
    Raster &r = result.raster;
    r = Raster(h.width, h.height);
    // Maps 0..maxValue to 0..255, rounding to nearest and clamping samples above the maximum. With
    // maximum 31, sample 8 gives (2040 + 15) / 31 = 66. The largest product, 65535 * 255, still
    // fits an int.
    auto scale = [&](int v) {
        return uint8_t((std::min(v, h.maxValue) * 255 + h.maxValue / 2) / h.maxValue);
    };

    if (h.plain()) {
        TokenReader t(data, h.dataStart);
        for (int y = 0; y < h.height; ++y) {
            uint8_t *dst = r.row(y);
            for (int x = 0; x < h.width; ++x, dst += 4) {
                if (h.bitmap()) {
                    // In PBM a set bit is black, the reverse of the grey formats.
                    dst[0] = dst[1] = dst[2] = t.bit() ? 0 : 255;
                } else if (channels == 1) {
                    dst[0] = dst[1] = dst[2] = scale(int(t.number()));
                } else {
                    for (int c = 0; c < 3; ++c)
                        dst[c] = scale(int(t.number()));
                }
            }
        }
    } else {
        ByteReader in(data, QStringLiteral("PNM"));
        in.seek(h.dataStart);
        const int sampleBytes = h.maxValue > 255 ? 2 : 1;
        // Bitmap rows are padded to whole bytes, so 10 pixels take (10 + 7) / 8 = 2 bytes and the
        // next row starts on a fresh byte.
        const qint64 rowBytes =
            h.bitmap() ? (qint64(h.width) + 7) / 8 : qint64(h.width) * channels * sampleBytes;
        for (int y = 0; y < h.height; ++y) {
            const uint8_t *src = in.take(rowBytes);
            uint8_t *dst = r.row(y);
            for (int x = 0; x < h.width; ++x, dst += 4) {
                if (h.bitmap()) {
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by
                    // 5.
                    dst[0] = dst[1] = dst[2] = (src[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
                    continue;
                }
                for (int c = 0; c < channels; ++c) {
                    const qint64 i = (qint64(x) * channels + c) * sampleBytes;
                    // Two-byte samples are big-endian: bytes 1 and 2 make 258.
                    const int v = sampleBytes == 2 ? (src[i] << 8) | src[i + 1] : src[i];
                    dst[c] = scale(v);
                }
                if (channels == 1)
                    dst[1] = dst[2] = dst[0];
            }
        }
    }
    // The order of the tests matters: 16-bit grey is reported as Deep16, not Grey.
    r.layout = h.bitmap()         ? PixelLayout::OneBit
               : h.maxValue > 255 ? PixelLayout::Deep16
               : channels == 1    ? PixelLayout::Grey
                                  : PixelLayout::Rgb;
    result.params = paramsOf(h);
    return result;
}

std::unique_ptr<Codec> makePnmCodec()
{
    return std::make_unique<PnmCodec>();
}
