/*
 * Builds optimal Huffman tables from symbol counts and turns tables into forms for quick decoding
 * and encoding. The decoder and the encoder both take their codes from canonicalCodes, so a
 * table's counts and symbol order alone fix its codes. Tables that break the rules, and codes a
 * table lacks, end in an ImageError.
 */
#include "engine/codecs/JpegHuffmanTables.h"

#include "engine/ImageError.h"

#include <climits>

void huffmanRecodingFailed(const char *why)
{
    throw ImageError(QStringLiteral("JPEG: cannot optimise the Huffman tables: %1").arg(QLatin1String(why)));
}

namespace {
// The canonical codes of a table (JPEG standard, Annex C).
struct CanonicalCodes {
    std::vector<uint16_t> codes;
    std::vector<uint8_t> lengths;
};

// Codes of one length count upwards, and a zero bit is appended for the next length. Two codes of
// length 2 and one of length 3 come out as 00, 01 and 100.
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
            huffmanRecodingFailed("a Huffman table holds more codes than fit");
        code <<= 1;
    }
    // Callers index the symbols by a code's position, so the two lists must be equally long.
    if (c.codes.size() != table.symbols.size())
        huffmanRecodingFailed("a Huffman table's counts do not match its symbols");
    return c;
}

}  // namespace

HuffmanDecoder::HuffmanDecoder(const HuffmanTable &table) : m_symbols(table.symbols)
{
    // Zero marks a miss. A real entry can't be zero, even for symbol 0, because its high byte
    // holds a length of at least 1.
    m_fast.fill(0);
    const CanonicalCodes c = canonicalCodes(table);
    // Lengths without codes keep -1, which no code is less than or equal to, so decodeLong passes
    // over them.
    m_maxCode.fill(-1);
    size_t k = 0;
    for (int length = 1; length <= 16; ++length) {
        if (table.counts[length] == 0)
            continue;
        // Added to a code, this gives its index in the symbols. If the first code of length 3 is
        // 100 and two shorter ones precede it, the offset is 2 - 4 = -2.
        m_offset[length] = int32_t(k) - int32_t(c.codes[k]);
        k += table.counts[length];
        m_maxCode[length] = c.codes[k - 1];
    }
    for (size_t i = 0; i < c.codes.size(); ++i) {
        const int length = c.lengths[i];
        if (length > kFastBits)
            break;
        // A short code owns every 11-bit value that starts with it: code 100 fills entries 1024 to
        // 1279. The codes come in order of length, so the loop can stop at the first long one.
        const int shift = kFastBits - length;
        const uint32_t first = uint32_t(c.codes[i]) << shift;
        for (uint32_t j = 0; j < (1u << shift); ++j)
            m_fast[first + j] = uint16_t(length << 8 | table.symbols[i]);
    }
}

int HuffmanDecoder::decodeLong(uint32_t next16, int &length) const
{
    // Codes of up to 11 bits were found in the fast table, so the search starts at 12.
    for (length = kFastBits + 1; length <= 16; ++length) {
        const int32_t code = int32_t(next16 >> (16 - length));
        if (code <= m_maxCode[length])
            return m_symbols[size_t(m_offset[length] + code)];
    }
    huffmanRecodingFailed("the scan holds a code its table lacks");
}

HuffmanEncoder::HuffmanEncoder(const HuffmanTable &table)
{
    const CanonicalCodes c = canonicalCodes(table);
    for (size_t i = 0; i < c.codes.size(); ++i) {
        m_code[table.symbols[i]] = c.codes[i];
        m_length[table.symbols[i]] = c.lengths[i];
    }
}

// The code lengths of Annex K.2, limited to 16 bits by K.3. Symbol 256 is a
// placeholder that keeps any real code from being all ones; of equally rare
// symbols the higher one is taken first, as libjpeg does, so the tables come
// out as libjpeg's own.
HuffmanTable optimalTable(Frequencies freq)
{
    constexpr int kMaxLength = 32;
    // At least one real symbol must have been counted as well, or no code would exist to take away
    // below.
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
        // One tree is left, so the code sizes are final. With counts 3 for symbol 5 and 1 for
        // symbol 7, the placeholder joins 7 first and then 5, giving sizes 1 for 5 and 2 for 7 and
        // the placeholder.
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
            huffmanRecodingFailed("a code grew too long");
        if (size)
            ++bits[size_t(size)];
    }
    for (int i = kMaxLength; i > 16; --i) {
        while (bits[size_t(i)] > 0) {
            // Two codes of length i share a prefix. One takes over that prefix at i - 1; the other
            // pairs with a shorter code of length j, both becoming j + 1. From two 18s and a 16
            // come three 17s, which fill the same code space.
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
    // Ordered by the sizes before the limit, up to 32, since limiting changes how many codes a
    // length has but not which symbols are rarer. Symbol 256 is left out, matching the code
    // removed above.
    for (int size = 1; size <= kMaxLength; ++size) {
        for (int symbol = 0; symbol < 256; ++symbol) {
            if (codeSize[size_t(symbol)] == size)
                table.symbols.push_back(uint8_t(symbol));
        }
    }
    return table;
}
