#pragma once

// Huffman tables of JPEG scans: decoding, encoding, and the optimal table
// for given symbol counts.

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

// Why recoding a scan failed; throws ImageError.
[[noreturn]] void huffmanRecodingFailed(const char *why);

// A table as a DHT segment holds it: the number of codes of each length
// 1..16, then the symbols in code order.
struct HuffmanTable {
    std::array<uint8_t, 17> counts{};
    std::vector<uint8_t> symbols;
};

// Looks up the next 11 bits for short codes, and walks the lengths for the rest.
class HuffmanDecoder {
public:
    HuffmanDecoder() = default;
    explicit HuffmanDecoder(const HuffmanTable &table);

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
    Q_NEVER_INLINE int decodeLong(uint32_t next16, int &length) const;

    static constexpr int kFastBits = 11;
    std::array<uint16_t, 1 << kFastBits> m_fast{};
    std::array<int32_t, 17> m_maxCode{};
    std::array<int32_t, 17> m_offset{};
    std::vector<uint8_t> m_symbols;
};

class HuffmanEncoder {
public:
    HuffmanEncoder() = default;
    explicit HuffmanEncoder(const HuffmanTable &table);
    uint16_t code(int symbol) const { return m_code[size_t(symbol)]; }
    int length(int symbol) const { return m_length[size_t(symbol)]; }

private:
    std::array<uint16_t, 256> m_code{};
    std::array<uint8_t, 256> m_length{};
};

using Frequencies = std::array<long, 257>;

// The code lengths of the JPEG standard's Annex K.2, limited to 16 bits by K.3. Symbol 256 is a
// placeholder that keeps any real code from being all ones; of equally rare
// symbols the higher one is taken first, as libjpeg does, so the tables come
// out as libjpeg's own.
HuffmanTable optimalTable(Frequencies freq);
