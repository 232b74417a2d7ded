#include "engine/codecs/JpegHuffmanRecoder.h"

#include "engine/ImageError.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const char *why)
{
    throw ImageError(QStringLiteral("JPEG: cannot optimise the Huffman tables: %1").arg(QLatin1String(why)));
}

// A table as a DHT segment holds it: the number of codes of each length
// 1..16, then the symbols in code order.
struct HuffmanTable {
    std::array<uint8_t, 17> counts{};
    std::vector<uint8_t> symbols;
};

// The canonical codes of a table (JPEG standard, Annex C).
struct CanonicalCodes {
    std::vector<uint16_t> codes;
    std::vector<uint8_t> lengths;
};

CanonicalCodes canonicalCodes(const HuffmanTable &table)
{
    CanonicalCodes c;
    uint32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.counts[length]; ++i) {
            c.codes.push_back(uint16_t(code));
            c.lengths.push_back(uint8_t(length));
            ++code;
        }
        // Codes of one length must leave room for the longer ones.
        if (code > (1u << length))
            fail("a Huffman table holds more codes than fit");
        code <<= 1;
    }
    if (c.codes.size() != table.symbols.size())
        fail("a Huffman table's counts do not match its symbols");
    return c;
}

// Looks up the next 11 bits for short codes, and walks the lengths for the rest.
class HuffmanDecoder {
public:
    HuffmanDecoder() = default;
    explicit HuffmanDecoder(const HuffmanTable &table) : m_symbols(table.symbols)
    {
        m_fast.fill(0);
        const CanonicalCodes c = canonicalCodes(table);
        m_maxCode.fill(-1);
        size_t k = 0;
        for (int length = 1; length <= 16; ++length) {
            if (table.counts[length] == 0)
                continue;
            m_offset[length] = int32_t(k) - int32_t(c.codes[k]);
            k += table.counts[length];
            m_maxCode[length] = c.codes[k - 1];
        }
        for (size_t i = 0; i < c.codes.size(); ++i) {
            const int length = c.lengths[i];
            if (length > kFastBits)
                break;
            const int shift = kFastBits - length;
            const uint32_t first = uint32_t(c.codes[i]) << shift;
            for (uint32_t j = 0; j < (1u << shift); ++j)
                m_fast[first + j] = uint16_t(length << 8 | table.symbols[i]);
        }
    }

    // Given the next 16 bits, the symbol and its code length.
    int decode(uint32_t next16, int &length) const
    {
        const uint16_t hit = m_fast[next16 >> (16 - kFastBits)];
        if (Q_LIKELY(hit)) {
            length = hit >> 8;
            return hit & 0xFF;
        }
        return decodeLong(next16, length);
    }

private:
    Q_NEVER_INLINE int decodeLong(uint32_t next16, int &length) const
    {
        for (length = kFastBits + 1; length <= 16; ++length) {
            const int32_t code = int32_t(next16 >> (16 - length));
            if (code <= m_maxCode[length])
                return m_symbols[size_t(m_offset[length] + code)];
        }
        fail("the scan holds a code its table lacks");
    }

    static constexpr int kFastBits = 11;
    std::array<uint16_t, 1 << kFastBits> m_fast{};
    std::array<int32_t, 17> m_maxCode{};
    std::array<int32_t, 17> m_offset{};
    std::vector<uint8_t> m_symbols;
};

class HuffmanEncoder {
public:
    HuffmanEncoder() = default;
    explicit HuffmanEncoder(const HuffmanTable &table)
    {
        const CanonicalCodes c = canonicalCodes(table);
        for (size_t i = 0; i < c.codes.size(); ++i) {
            m_code[table.symbols[i]] = c.codes[i];
            m_length[table.symbols[i]] = c.lengths[i];
        }
    }
    uint16_t code(int symbol) const { return m_code[size_t(symbol)]; }
    int length(int symbol) const { return m_length[size_t(symbol)]; }

private:
    std::array<uint16_t, 256> m_code{};
    std::array<uint8_t, 256> m_length{};
};

using Frequencies = std::array<long, 257>;

// The code lengths of Annex K.2, limited to 16 bits by K.3. Symbol 256 is a
// placeholder that keeps any real code from being all ones; of equally rare
// symbols the higher one is taken first, as libjpeg does, so the tables come
// out as libjpeg's own.
HuffmanTable optimalTable(Frequencies freq)
{
    constexpr int kMaxLength = 32;
    freq[256] = 1;
    std::array<int, 257> codeSize{};
    std::array<int, 257> next;
    next.fill(-1);
    auto rarest = [&](int except) {
        int found = -1;
        long least = LONG_MAX;
        for (int i = 0; i <= 256; ++i) {
            if (freq[size_t(i)] && freq[size_t(i)] <= least && i != except) {
                least = freq[size_t(i)];
                found = i;
            }
        }
        return found;
    };
    for (;;) {
        int c1 = rarest(-1);
        int c2 = rarest(c1);
        if (c2 < 0)
            break;
        freq[size_t(c1)] += freq[size_t(c2)];
        freq[size_t(c2)] = 0;
        // Both trees sink one level; c2's chain joins c1's.
        ++codeSize[size_t(c1)];
        while (next[size_t(c1)] >= 0) {
            c1 = next[size_t(c1)];
            ++codeSize[size_t(c1)];
        }
        next[size_t(c1)] = c2;
        ++codeSize[size_t(c2)];
        while (next[size_t(c2)] >= 0) {
            c2 = next[size_t(c2)];
            ++codeSize[size_t(c2)];
        }
    }
    std::array<int, kMaxLength + 1> bits{};
    for (int size : codeSize) {
        if (size > kMaxLength)
            fail("a code grew too long");
        if (size)
            ++bits[size_t(size)];
    }
    for (int i = kMaxLength; i > 16; --i) {
        while (bits[size_t(i)] > 0) {
            int j = i - 2;
            while (bits[size_t(j)] == 0)
                --j;
            bits[size_t(i)] -= 2;
            ++bits[size_t(i - 1)];
            bits[size_t(j + 1)] += 2;
            --bits[size_t(j)];
        }
    }
    int longest = 16;
    while (bits[size_t(longest)] == 0)
        --longest;
    --bits[size_t(longest)];  // the placeholder's code
    HuffmanTable table;
    for (int length = 1; length <= 16; ++length)
        table.counts[size_t(length)] = uint8_t(bits[size_t(length)]);
    for (int size = 1; size <= kMaxLength; ++size) {
        for (int symbol = 0; symbol < 256; ++symbol) {
            if (codeSize[size_t(symbol)] == size)
                table.symbols.push_back(uint8_t(symbol));
        }
    }
    return table;
}

// The scan's bits, read through a 64-bit window. The stuffed zero after each
// 0xFF is taken out where the scan lies, so the file's own buffer serves and
// no copy of the scan is made. Past the end the window reads zeros.
class BitReader {
public:
    BitReader(uint8_t *begin, const uint8_t *end) : m_data(begin)
    {
        uint8_t *to = begin;
        for (const uint8_t *p = begin; p < end;) {
            const auto *ff = static_cast<const uint8_t *>(std::memchr(p, 0xFF, size_t(end - p)));
            const uint8_t *stop = ff ? ff + 1 : end;
            std::memmove(to, p, size_t(stop - p));
            to += stop - p;
            p = stop + (ff ? 1 : 0);  // past the stuffed zero
        }
        m_size = size_t(to - begin);
    }
    // The next 64 bits.
    uint64_t window() const
    {
        const size_t at = size_t(m_pos >> 3);
        uint64_t v = 0;
        if (Q_LIKELY(at + 8 <= m_size))
            std::memcpy(&v, m_data + at, 8);
        else if (at < m_size)
            std::memcpy(&v, m_data + at, m_size - at);
        return qFromBigEndian(v) << (m_pos & 7);
    }
    void skip(int n) { m_pos += n; }
    void rewind() { m_pos = 0; }
    bool overran() const { return m_pos > qint64(m_size) * 8; }

private:
    const uint8_t *m_data;
    size_t m_size = 0;
    qint64 m_pos = 0;
};

class BitWriter {
public:
    explicit BitWriter(QByteArray &out) : m_out(out), m_used(out.size())
    {
        m_out.resize(std::max<qsizetype>(m_out.capacity(), m_used + 4096));
    }
    ~BitWriter() { m_out.resize(m_used); }
    void put(uint32_t bits, int n)
    {
        m_acc = (m_acc << n) | bits;
        m_count += n;
        if (m_count >= 32)
            emitWord();
    }
    // Whole bytes out, the last one padded with ones.
    void flush()
    {
        if (m_count % 8)
            put((1u << (8 - m_count % 8)) - 1, 8 - m_count % 8);
        while (m_count >= 8) {
            m_count -= 8;
            emitByte(uint8_t(m_acc >> m_count));
        }
    }

private:
    void emitWord()
    {
        m_count -= 32;
        const uint32_t word = uint32_t(m_acc >> m_count);
        if (m_out.size() - m_used < 8)
            m_out.resize(m_out.size() * 2);
        const uint32_t inverted = ~word;
        if (((inverted - 0x01010101u) & ~inverted & 0x80808080u) == 0) {
            const uint32_t be = qToBigEndian(word);
            std::memcpy(m_out.data() + m_used, &be, 4);
            m_used += 4;
            return;
        }
        for (int shift = 24; shift >= 0; shift -= 8)
            emitByte(uint8_t(word >> shift));
    }
    void emitByte(uint8_t b)
    {
        if (m_out.size() - m_used < 2)
            m_out.resize(m_out.size() * 2);
        m_out.data()[m_used++] = char(b);
        if (b == 0xFF)
            m_out.data()[m_used++] = 0;
    }

    QByteArray &m_out;
    qsizetype m_used;
    uint64_t m_acc = 0;
    int m_count = 0;
};

struct Component {
    int id = 0;
    int h = 1, v = 1;
    int dcTable = 0, acTable = 0;
};

// Where a segment lies in the file: its marker byte and payload.
struct Segment {
    uint8_t marker = 0;
    qsizetype start = 0;    // at the 0xFF
    qsizetype payload = 0;  // after the length
    qsizetype end = 0;
};

class Recoder {
public:
    explicit Recoder(QByteArray jpeg)
        : m_jpeg(std::move(jpeg)), m_data(reinterpret_cast<uint8_t *>(m_jpeg.data())), m_size(m_jpeg.size())
    {
    }

    QByteArray run()
    {
        parseHeaders();
        BitReader scan(m_data + m_scanStart, m_data + m_scanEnd);
        std::array<Frequencies, 8> freq{};  // DC tables 0-3, then AC 0-3
        walkScan(scan, [&](int table, int symbol, uint32_t, int) { ++freq[size_t(table)][size_t(symbol)]; });
        std::array<HuffmanTable, 8> tables;
        std::array<HuffmanEncoder, 8> encoders;
        for (size_t t = 0; t < 8; ++t) {
            if (m_used[t]) {
                tables[t] = optimalTable(freq[t]);
                encoders[t] = HuffmanEncoder(tables[t]);
            }
        }
        QByteArray out;
        out.reserve(m_size);
        writeHeaders(out, tables);
        {
            BitWriter writer(out);
            scan.rewind();
            walkScan(scan, [&](int table, int symbol, uint32_t extra, int extraCount) {
                const HuffmanEncoder &e = encoders[size_t(table)];
                writer.put(uint32_t(e.code(symbol)) << extraCount | extra, e.length(symbol) + extraCount);
            });
            writer.flush();
        }
        out.append(m_jpeg.constData() + m_scanEnd, m_size - m_scanEnd);
        return out;
    }

private:
    uint8_t byteAt(qsizetype pos) const
    {
        if (pos >= m_size)
            fail("the file ends inside a header");
        return m_data[pos];
    }
    int be16(qsizetype pos) const { return byteAt(pos) << 8 | byteAt(pos + 1); }

    void parseHeaders()
    {
        if (be16(0) != 0xFFD8)
            fail("no start of image");
        qsizetype pos = 2;
        bool frame = false;
        for (;;) {
            if (byteAt(pos) != 0xFF)
                fail("a header is not a marker");
            while (byteAt(pos + 1) == 0xFF)
                ++pos;
            Segment s;
            s.start = pos;
            s.marker = byteAt(pos + 1);
            const int length = be16(pos + 2);
            if (length < 2)
                fail("a header's length is short");
            s.payload = pos + 4;
            s.end = pos + 2 + length;
            if (s.end > m_size)
                fail("the file ends inside a header");
            m_segments.push_back(s);
            switch (s.marker) {
            case 0xC0:
            case 0xC1:
                parseFrame(s);
                frame = true;
                break;
            case 0xC4:
                parseTables(s);
                break;
            case 0xDD:
                if (be16(s.payload) != 0)
                    fail("restart markers");
                break;
            case 0xDA:
                if (!frame)
                    fail("a scan before the frame");
                parseScan(s);
                findScanEnd(s.end);
                return;
            default:
                // Progressive, lossless, hierarchical or arithmetic coding.
                if (s.marker >= 0xC2 && s.marker <= 0xCF && s.marker != 0xC8)
                    fail("not a sequential Huffman frame");
                break;
            }
            pos = s.end;
        }
    }

    void parseFrame(const Segment &s)
    {
        m_height = be16(s.payload + 1);
        m_width = be16(s.payload + 3);
        const int n = byteAt(s.payload + 5);
        if (m_width <= 0 || m_height <= 0 || n < 1 || n > 4)
            fail("an unusual frame");
        for (int i = 0; i < n; ++i) {
            Component c;
            c.id = byteAt(s.payload + 6 + 3 * i);
            const int hv = byteAt(s.payload + 7 + 3 * i);
            c.h = hv >> 4;
            c.v = hv & 15;
            if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
                fail("an unusual sampling factor");
            m_components.push_back(c);
        }
    }

    void parseTables(const Segment &s)
    {
        qsizetype pos = s.payload;
        while (pos < s.end) {
            const int tc = byteAt(pos) >> 4, th = byteAt(pos) & 15;
            if (tc > 1 || th > 3)
                fail("an unusual table slot");
            HuffmanTable table;
            int total = 0;
            for (int l = 1; l <= 16; ++l) {
                table.counts[size_t(l)] = byteAt(pos + l);
                total += table.counts[size_t(l)];
            }
            pos += 17;
            if (total > 256 || pos + total > s.end)
                fail("a Huffman table overruns its header");
            table.symbols.assign(m_data + pos, m_data + pos + total);
            pos += total;
            m_decoders[size_t(tc * 4 + th)] = HuffmanDecoder(table);
            m_defined[size_t(tc * 4 + th)] = true;
        }
    }

    void parseScan(const Segment &s)
    {
        const int n = byteAt(s.payload);
        if (n < 1 || n > int(m_components.size()))
            fail("an unusual scan");
        std::vector<Component> inScan;
        for (int i = 0; i < n; ++i) {
            const int id = byteAt(s.payload + 1 + 2 * i);
            const int tables = byteAt(s.payload + 2 + 2 * i);
            auto it = std::find_if(m_components.begin(), m_components.end(),
                                   [id](const Component &c) { return c.id == id; });
            if (it == m_components.end())
                fail("a scan names an unknown component");
            Component c = *it;
            c.dcTable = tables >> 4;
            c.acTable = 4 + (tables & 15);
            if (c.dcTable > 3 || c.acTable > 7 || !m_defined[size_t(c.dcTable)] ||
                !m_defined[size_t(c.acTable)])
                fail("a scan uses a table that is not defined");
            m_used[size_t(c.dcTable)] = m_used[size_t(c.acTable)] = true;
            inScan.push_back(c);
        }
        const qsizetype tail = s.payload + 1 + 2 * n;
        if (byteAt(tail) != 0 || byteAt(tail + 1) != 63 || byteAt(tail + 2) != 0)
            fail("not a full sequential scan");
        // The blocks of one minimum coded unit, with their tables.
        if (n == 1) {
            const Component &c = inScan.front();
            int hMax = 1, vMax = 1;
            for (const Component &k : m_components) {
                hMax = std::max(hMax, k.h);
                vMax = std::max(vMax, k.v);
            }
            const long width = (long(m_width) * c.h + hMax - 1) / hMax;
            const long height = (long(m_height) * c.v + vMax - 1) / vMax;
            m_units = ((width + 7) / 8) * ((height + 7) / 8);
            m_blocks.push_back({c.dcTable, c.acTable});
        } else {
            int hMax = 1, vMax = 1;
            for (const Component &c : inScan) {
                hMax = std::max(hMax, c.h);
                vMax = std::max(vMax, c.v);
                for (int b = 0; b < c.h * c.v; ++b)
                    m_blocks.push_back({c.dcTable, c.acTable});
            }
            if (m_blocks.size() > 10)
                fail("too many blocks in a unit");
            m_units = ((long(m_width) + 8 * hMax - 1) / (8 * hMax)) *
                      ((long(m_height) + 8 * vMax - 1) / (8 * vMax));
        }
    }

    // The scan's data ends at the first marker; a restart marker is not
    // expected, nor a second scan.
    void findScanEnd(qsizetype from)
    {
        m_scanStart = from;
        for (qsizetype p = from; p + 1 < m_size; ++p) {
            const void *ff = std::memchr(m_data + p, 0xFF, size_t(m_size - 1 - p));
            if (!ff)
                break;
            p = static_cast<const uint8_t *>(ff) - m_data;
            if (m_data[p + 1] == 0x00)
                continue;
            const uint8_t marker = m_data[p + 1];
            if (marker == 0xFF)
                continue;
            if (marker >= 0xD0 && marker <= 0xD7)
                fail("restart markers");
            if (marker != 0xD9)
                fail("more than one scan");
            m_scanEnd = p;
            return;
        }
        fail("no end of image");
    }

    // Hands each symbol of the scan to f(table, symbol, extra bits, their count).
    template <class F> void walkScan(BitReader &in, F f) const
    {
        for (long unit = 0; unit < m_units; ++unit) {
            for (const auto &[dc, ac] : m_blocks) {
                uint64_t window = in.window();
                int length = 0;
                int symbol = m_decoders[size_t(dc)].decode(uint32_t(window >> 48), length);
                if (symbol > 15)
                    fail("a DC difference out of range");
                f(dc, symbol, extraBits(window, length, symbol), symbol);
                in.skip(length + symbol);
                const HuffmanDecoder &acDecoder = m_decoders[size_t(ac)];
                // A symbol is a run of zeros and the size of the value after
                // it; 0xF0 is sixteen zeros, 0x00 ends the block.
                for (int k = 1; k < 64;) {
                    window = in.window();
                    symbol = acDecoder.decode(uint32_t(window >> 48), length);
                    const int bits = symbol & 15;
                    f(ac, symbol, extraBits(window, length, bits), bits);
                    in.skip(length + bits);
                    if (symbol == 0)
                        break;
                    k += (symbol >> 4) + 1;
                }
                if (in.overran())
                    fail("the scan ends early");
            }
        }
    }

    static uint32_t extraBits(uint64_t window, int codeLength, int count)
    {
        // Shifted in two steps so that a count of 0 gives 0 without a branch.
        return uint32_t(((window << codeLength) >> 1) >> (63 - count));
    }

    void writeHeaders(QByteArray &out, const std::array<HuffmanTable, 8> &tables) const
    {
        out.append(m_jpeg.constData(), 2);
        for (const Segment &s : m_segments) {
            if (s.marker != 0xC4) {
                out.append(m_jpeg.constData() + s.start, s.end - s.start);
                continue;
            }
            // The same tables in the same order, with their new codes.
            QByteArray payload;
            qsizetype pos = s.payload;
            while (pos < s.end) {
                const uint8_t slot = m_data[pos];
                const HuffmanTable &table = tables[size_t((slot >> 4) * 4 + (slot & 15))];
                int total = 0;
                for (int l = 1; l <= 16; ++l)
                    total += m_data[pos + l];
                pos += 17 + total;
                payload.append(char(slot));
                for (int l = 1; l <= 16; ++l)
                    payload.append(char(table.counts[size_t(l)]));
                payload.append(reinterpret_cast<const char *>(table.symbols.data()),
                               qsizetype(table.symbols.size()));
            }
            const int length = int(payload.size()) + 2;
            out.append(char(0xFF));
            out.append(char(0xC4));
            out.append(char(length >> 8));
            out.append(char(length & 0xFF));
            out.append(payload);
        }
    }

    QByteArray m_jpeg;
    uint8_t *m_data;
    qsizetype m_size;
    int m_width = 0, m_height = 0;
    std::vector<Component> m_components;
    std::vector<Segment> m_segments;
    std::array<HuffmanDecoder, 8> m_decoders;
    std::array<bool, 8> m_defined{};
    std::array<bool, 8> m_used{};
    std::vector<std::pair<int, int>> m_blocks;  // DC and AC table of each block of a unit
    long m_units = 0;
    qsizetype m_scanStart = 0, m_scanEnd = 0;
};

}  // namespace

QByteArray recodeWithOptimalHuffmanTables(QByteArray jpeg)
{
    return Recoder(std::move(jpeg)).run();
}
