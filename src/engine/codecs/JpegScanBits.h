#pragma once

// Reading and writing the bits of a JPEG scan's entropy-coded data.

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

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
