/*
 * Recodes the single scan of a Huffman JPEG with tables fitted to the symbols it holds. The
 * headers are parsed first, since they give the decoders, the blocks of a unit, the number of
 * units and the bounds of the scan. One walk over the scan then counts symbols and notes where
 * each band starts; a second walk writes the same symbols with the new codes, the bands running in
 * parallel. The threads share the parsed state and the encoders read-only, and each has its own
 * reader and its own output.
 */
#include "engine/codecs/JpegHuffmanRecoder.h"

#include "engine/codecs/JpegHuffmanTables.h"
#include "engine/codecs/JpegScanBits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace {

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

// One thread each: more would not find the cores.
constexpr long kMostBands = 16;

class Recoder {
public:
    // m_data points into m_jpeg, so m_jpeg must be declared, and thus initialised, before it. The
    // non-const data() detaches a shared array, which keeps writes through m_data out of other
    // holders' copies.
    explicit Recoder(QByteArray jpeg)
        : m_jpeg(std::move(jpeg)), m_data(reinterpret_cast<uint8_t *>(m_jpeg.data())), m_size(m_jpeg.size())
    {
    }

    QByteArray run(int bands)
    {
        parseHeaders();
        BitReader scan(m_data + m_scanStart, m_data + m_scanEnd);
        // Where each band of units starts in the scan, found while counting.
        bands = int(std::clamp<long>(bands, 1, std::clamp(m_units, 1L, kMostBands)));
        // Rounded up so that the bands cover every unit. With 5 units in 4 bands this gives 2 a
        // band: 0-2, 2-4, 4-5, and a last band from 6 to 5, for which walkScan does nothing.
        const long unitsPerBand = (m_units + bands - 1) / bands;
        std::vector<qint64> bandStart(size_t(bands), 0);
        std::array<Frequencies, 8> freq{};  // DC tables 0-3, then AC 0-3
        for (int b = 0; b < bands; ++b) {
            // The bands are walked in order with one reader, so it stands at the first bit of band
            // b here. Huffman codes have no fixed length, so this position can't be worked out
            // without decoding what comes before.
            bandStart[size_t(b)] = scan.position();
            walkScan(scan, b * unitsPerBand, std::min(m_units, (b + 1) * unitsPerBand),
                     [&](int table, int symbol, uint32_t, int) { ++freq[size_t(table)][size_t(symbol)]; });
        }
        std::array<HuffmanTable, 8> tables;
        std::array<HuffmanEncoder, 8> encoders;
        for (size_t t = 0; t < 8; ++t) {
            // A slot the scan doesn't refer to has no counts to build from, so its table stays
            // empty. A used slot has at least one symbol, because there is at least one unit.
            if (m_used[t]) {
                tables[t] = optimalTable(freq[t]);
                encoders[t] = HuffmanEncoder(tables[t]);
            }
        }
        QByteArray out;
        out.reserve(m_size);
        writeHeaders(out, tables);
        const auto codeBand = [&](int b, auto &writer) {
            // A copy, so that threads can seek and read on their own while the reader they copy
            // from stays unchanged.
            BitReader from = scan;
            from.seek(bandStart[size_t(b)]);
            walkScan(from, b * unitsPerBand, std::min(m_units, (b + 1) * unitsPerBand),
                     [&](int table, int symbol, uint32_t extra, int extraCount) {
                         const HuffmanEncoder &e = encoders[size_t(table)];
                         // The shift binds before the OR, so the extra bits land behind the code:
                         // code 101 with extra bits 10 becomes 10110, 5 bits. At most 16 code bits
                         // and 15 extra bits come together, which fits in 32.
                         writer.put(uint32_t(e.code(symbol)) << extraCount | extra,
                                    e.length(symbol) + extraCount);
                     });
        };
        {
            BitWriter writer(out);
            // The first band goes straight into the file on this thread; the
            // others are coded at once on threads of their own, then their
            // bits follow in order, stuffed as one scan.
            const auto count = size_t(bands);
            std::vector<RawBits> coded(count);
            std::vector<std::exception_ptr> failed(count);
            std::vector<std::thread> threads;
            for (int b = 1; b < bands; ++b) {
                threads.emplace_back([&, b] {
                    // An exception that left the thread's function would end the program, so it is
                    // kept for the calling thread to throw.
                    try {
                        codeBand(b, coded[size_t(b)]);
                    } catch (...) {
                        failed[size_t(b)] = std::current_exception();
                    }
                });
            }
            // Caught here too: unwinding past threads that are not yet joined would end the
            // program, and they still use the local variables of this function.
            try {
                codeBand(0, writer);
            } catch (...) {
                failed[0] = std::current_exception();
            }
            for (std::thread &t : threads)
                t.join();
            // Looked at after every thread has been joined. When several bands failed, the error
            // of the earliest one is thrown.
            for (const std::exception_ptr &e : failed) {
                if (e)
                    std::rethrow_exception(e);
            }
            for (RawBits &band : coded)
                band.moveTo(writer);
            // Completes the scan's bytes in out; the end marker appended next must come after
            // them.
            writer.flush();
        }
        // Copies the end marker and whatever follows it in the file unchanged.
        out.append(m_jpeg.constData() + m_scanEnd, m_size - m_scanEnd);
        return out;
    }

private:
    // Header reads go through this check, so a parser may read a field before it knows that the
    // segment is long enough.
    uint8_t byteAt(qsizetype pos) const
    {
        if (pos >= m_size)
            huffmanRecodingFailed("the file ends inside a header");
        return m_data[pos];
    }
    int be16(qsizetype pos) const { return byteAt(pos) << 8 | byteAt(pos + 1); }

    void parseHeaders()
    {
        if (be16(0) != 0xFFD8)
            huffmanRecodingFailed("no start of image");
        qsizetype pos = 2;
        bool frame = false;
        for (;;) {
            if (byteAt(pos) != 0xFF)
                huffmanRecodingFailed("a header is not a marker");
            // A marker may be preceded by extra 0xFF fill bytes. Stepping to the last of them
            // makes the segment start there, so the fill bytes are not copied to the output.
            while (byteAt(pos + 1) == 0xFF)
                ++pos;
            Segment s;
            s.start = pos;
            s.marker = byteAt(pos + 1);
            // The length counts its own two bytes but not the marker. With pos 20 and length 67
            // the payload starts at 24 and the segment ends at 89, leaving 65 bytes of payload.
            const int length = be16(pos + 2);
            if (length < 2)
                huffmanRecodingFailed("a header's length is short");
            s.payload = pos + 4;
            s.end = pos + 2 + length;
            if (s.end > m_size)
                huffmanRecodingFailed("the file ends inside a header");
            // Kept in file order, the scan header included, because writeHeaders goes through this
            // list to write everything before the scan's data.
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
                // A restart interval of 0 means that there are none, so such a segment is accepted
                // and copied.
                if (be16(s.payload) != 0)
                    huffmanRecodingFailed("restart markers");
                break;
            case 0xDA:
                if (!frame)
                    huffmanRecodingFailed("a scan before the frame");
                parseScan(s);
                findScanEnd(s.end);
                // The scan header is the last segment to parse; what follows it is compressed
                // data, not segments.
                return;
            default:
                // Progressive, lossless, hierarchical or arithmetic coding.
                if (s.marker >= 0xC2 && s.marker <= 0xCF && s.marker != 0xC8)
                    huffmanRecodingFailed("not a sequential Huffman frame");
                break;
            }
            pos = s.end;
        }
    }

    void parseFrame(const Segment &s)
    {
        // The payload's first byte, the sample precision, is passed over since it doesn't change
        // how symbols are read. Then come height, width, the number of components and three bytes
        // for each component.
        m_height = be16(s.payload + 1);
        m_width = be16(s.payload + 3);
        const int n = byteAt(s.payload + 5);
        if (m_width <= 0 || m_height <= 0 || n < 1 || n > 4)
            huffmanRecodingFailed("an unusual frame");
        for (int i = 0; i < n; ++i) {
            Component c;
            c.id = byteAt(s.payload + 6 + 3 * i);
            const int hv = byteAt(s.payload + 7 + 3 * i);
            c.h = hv >> 4;
            c.v = hv & 15;
            if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
                huffmanRecodingFailed("an unusual sampling factor");
            m_components.push_back(c);
        }
    }

    void parseTables(const Segment &s)
    {
        qsizetype pos = s.payload;
        // One segment may define several tables back to back, each a slot byte, 16 counts and the
        // symbols.
        while (pos < s.end) {
            const int tc = byteAt(pos) >> 4, th = byteAt(pos) & 15;
            if (tc > 1 || th > 3)
                huffmanRecodingFailed("an unusual table slot");
            HuffmanTable table;
            int total = 0;
            for (int l = 1; l <= 16; ++l) {
                table.counts[size_t(l)] = byteAt(pos + l);
                total += table.counts[size_t(l)];
            }
            pos += 17;
            if (total > 256 || pos + total > s.end)
                huffmanRecodingFailed("a Huffman table overruns its header");
            table.symbols.assign(m_data + pos, m_data + pos + total);
            pos += total;
            // DC slots 0-3 map to 0-3 and AC slots 0-3 to 4-7, so AC table 1 is index 5. A later
            // definition of a slot replaces the earlier one.
            m_decoders[size_t(tc * 4 + th)] = HuffmanDecoder(table);
            m_defined[size_t(tc * 4 + th)] = true;
        }
    }

    void parseScan(const Segment &s)
    {
        const int n = byteAt(s.payload);
        if (n < 1 || n > int(m_components.size()))
            huffmanRecodingFailed("an unusual scan");
        std::vector<Component> inScan;
        for (int i = 0; i < n; ++i) {
            const int id = byteAt(s.payload + 1 + 2 * i);
            const int tables = byteAt(s.payload + 2 + 2 * i);
            auto it = std::find_if(m_components.begin(), m_components.end(),
                                   [id](const Component &c) { return c.id == id; });
            if (it == m_components.end())
                huffmanRecodingFailed("a scan names an unknown component");
            Component c = *it;
            c.dcTable = tables >> 4;
            // The same numbering as in parseTables. The range tests come before m_defined is
            // indexed, as a four-bit field can hold up to 15.
            c.acTable = 4 + (tables & 15);
            if (c.dcTable > 3 || c.acTable > 7 || !m_defined[size_t(c.dcTable)] ||
                !m_defined[size_t(c.acTable)])
                huffmanRecodingFailed("a scan uses a table that is not defined");
            m_used[size_t(c.dcTable)] = m_used[size_t(c.acTable)] = true;
            inScan.push_back(c);
        }
        const qsizetype tail = s.payload + 1 + 2 * n;
        // Coefficients 0 to 63 with no successive approximation: the one scan must carry the whole
        // of each block, as walkScan expects.
        if (byteAt(tail) != 0 || byteAt(tail + 1) != 63 || byteAt(tail + 2) != 0)
            huffmanRecodingFailed("not a full sequential scan");
        // The blocks of one minimum coded unit, with their tables.
        if (n == 1) {
            // With a single component a unit is one block, whatever its sampling factors, and the
            // blocks cover that component's own size. For an image 100 wide with h 1 and hMax 2,
            // the component is 50 samples wide, which takes 7 blocks.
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
                // A component puts h times v blocks in a row into each unit, so sampling 2x2, 1x1,
                // 1x1 gives 4 + 1 + 1 = 6 blocks.
                for (int b = 0; b < c.h * c.v; ++b)
                    m_blocks.push_back({c.dcTable, c.acTable});
            }
            if (m_blocks.size() > 10)
                huffmanRecodingFailed("too many blocks in a unit");
            // Partial units at the right and bottom edges are coded in full, hence the rounding
            // up. At 1920x1080 with factors of 2, units are 16x16 and there are 120 x 68 = 8160.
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
            // The last byte is left out of the search, so the byte after a found 0xFF can be read.
            const void *ff = std::memchr(m_data + p, 0xFF, size_t(m_size - 1 - p));
            if (!ff)
                break;
            p = static_cast<const uint8_t *>(ff) - m_data;
            // In scan data a 0xFF byte is followed by a stuffed 0x00, so this pair is data and not
            // a marker.
            if (m_data[p + 1] == 0x00)
                continue;
            const uint8_t marker = m_data[p + 1];
            // Fill before a marker: the next round tests the second 0xFF as the marker's start.
            if (marker == 0xFF)
                continue;
            if (marker >= 0xD0 && marker <= 0xD7)
                huffmanRecodingFailed("restart markers");
            if (marker != 0xD9)
                huffmanRecodingFailed("more than one scan");
            m_scanEnd = p;
            return;
        }
        huffmanRecodingFailed("no end of image");
    }

    // Hands each symbol of units [first, end) to f(table, symbol, extra bits,
    // their count); in stands at the first unit's first bit.
    template <class F> void walkScan(BitReader &in, long first, long end, F f) const
    {
        for (long unit = first; unit < end; ++unit) {
            for (const auto &[dc, ac] : m_blocks) {
                // The next unread bits stand at the top of the window, so its upper 16 are what
                // the decoder needs, and the extra bits follow the code in the same window.
                uint64_t window = in.window();
                int length = 0;
                int symbol = m_decoders[size_t(dc)].decode(uint32_t(window >> 48), length);
                if (symbol > 15)
                    huffmanRecodingFailed("a DC difference out of range");
                f(dc, symbol, extraBits(window, length, symbol), symbol);
                in.skip(length + symbol);
                const HuffmanDecoder &acDecoder = m_decoders[size_t(ac)];
                // A symbol is a run of zeros and the size of the value after
                // it; 0xF0 is sixteen zeros, 0x00 ends the block.
                for (int k = 1; k < 64;) {
                    window = in.window();
                    symbol = acDecoder.decode(uint32_t(window >> 48), length);
                    // The low half is the number of extra bits and the high half the run of zeros.
                    // 0x23 skips two zeros and takes a 3-bit value, moving k on by 3; 0xF0 moves
                    // it by 16 and takes no bits.
                    const int bits = symbol & 15;
                    f(ac, symbol, extraBits(window, length, bits), bits);
                    in.skip(length + bits);
                    if (symbol == 0)
                        break;
                    k += (symbol >> 4) + 1;
                }
                // Tested once a block and not for each symbol, which keeps the inner loop short; a
                // block that ran past the end is refused before the next begins.
                if (in.overran())
                    huffmanRecodingFailed("the scan ends early");
            }
        }
    }

    // Takes the count bits that follow the code. If the window starts 10110 and the code has 3
    // bits, a count of 2 gives binary 10. A single shift by 64 - count would be undefined for a
    // count of 0.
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
            // Walks the source's own table segment to learn which slots it held. The old counts
            // are needed just to step over the old symbols; what is written comes from the new
            // tables.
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
            // The length field includes itself: one table with 12 symbols has 1 + 16 + 12 = 29
            // bytes of payload and a length of 31.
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
    // From the first byte after the scan header up to the 0xFF of the end marker, which is not
    // included.
    qsizetype m_scanStart = 0, m_scanEnd = 0;
};

}  // namespace

// Moving the array on avoids a second reference to its buffer, which would make data() copy the
// whole file.
QByteArray recodeWithOptimalHuffmanTables(QByteArray jpeg, int bands)
{
    return Recoder(std::move(jpeg)).run(bands);
}
