#pragma once

// Reading and writing the bits of a JPEG scan's entropy-coded data.

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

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
    // Where the next bit lies, to come back to it (a copy reads on its own).
    qint64 position() const { return m_pos; }
    void seek(qint64 position) { m_pos = position; }
    bool overran() const { return m_pos > qint64(m_size) * 8; }

private:
    const uint8_t *m_data;
    size_t m_size = 0;
    qint64 m_pos = 0;
};

// Bits kept as they come, without the stuffing a file needs: one part of a
// scan coded on its own, for a BitWriter to take in order afterwards. Kept in
// blocks of 4 MB mapped for them, each given back to the system as soon as
// it is taken, so that the file grows as these shrink (the allocator could
// keep freed blocks of this size in its heap).
class RawBits {
public:
    void put(uint32_t bits, int n)
    {
        m_acc = (m_acc << n) | bits;
        m_count += n;
        if (m_count >= 32) {
            m_count -= 32;
            if (m_used == kBlockWords) {
                m_blocks.push_back(mappedBlock());
                m_used = 0;
            }
            m_blocks.back()[m_used++] = uint32_t(m_acc >> m_count);
        }
    }
    template <class Writer> void moveTo(Writer &writer)
    {
        for (size_t b = 0; b < m_blocks.size(); ++b) {
            const size_t words = b + 1 < m_blocks.size() ? kBlockWords : m_used;
            for (size_t i = 0; i < words; ++i)
                writer.put(m_blocks[b][i], 32);
            m_blocks[b].reset();
        }
        m_blocks.clear();
        m_used = kBlockWords;
        if (m_count > 0)
            writer.put(uint32_t(m_acc & ((uint64_t(1) << m_count) - 1)), m_count);
        m_count = 0;
    }

private:
    static constexpr size_t kBlockWords = size_t(1) << 20;
    struct Unmap {
        void operator()(uint32_t *words) const { munmap(words, kBlockWords * sizeof(uint32_t)); }
    };
    using Block = std::unique_ptr<uint32_t[], Unmap>;
    static Block mappedBlock()
    {
        void *p = mmap(nullptr, kBlockWords * sizeof(uint32_t), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        return Block(static_cast<uint32_t *>(p));
    }
    std::vector<Block> m_blocks;
    size_t m_used = kBlockWords;  // in the last block
    uint64_t m_acc = 0;
    int m_count = 0;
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
