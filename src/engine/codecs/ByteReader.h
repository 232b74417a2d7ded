#pragma once

#include "engine/ImageError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// A bounds-checked cursor over bytes held in memory. Every read past the end
// throws ImageError, so decoders of hostile files need no checks of their own.
class ByteReader {
public:
    ByteReader(const QByteArray &data, const QString &what) : m_data(data), m_what(what) {}

    qint64 pos() const { return m_pos; }
    qint64 size() const { return m_data.size(); }
    qint64 remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    void seek(qint64 pos)
    {
        if (pos < 0 || pos > m_data.size())
            fail();
        m_pos = pos;
    }
    void skip(qint64 n) { seek(m_pos + n); }
    uint8_t u8()
    {
        if (m_pos >= m_data.size())
            fail();
        return uint8_t(m_data[m_pos++]);
    }
    uint16_t u16le()
    {
        const uint16_t lo = u8();
        return uint16_t(lo | (u8() << 8));
    }
    uint32_t u32le()
    {
        const uint32_t lo = u16le();
        return lo | (uint32_t(u16le()) << 16);
    }
    // A pointer to n bytes at the cursor, which then moves past them.
    const uint8_t *take(qint64 n)
    {
        if (n < 0 || n > remaining())
            fail();
        const auto *p = reinterpret_cast<const uint8_t *>(m_data.constData()) + m_pos;
        m_pos += n;
        return p;
    }
    [[noreturn]] void fail() const
    {
        throw ImageError(QStringLiteral("%1: file is truncated or corrupt").arg(m_what));
    }

private:
    const QByteArray &m_data;
    QString m_what;
    qint64 m_pos = 0;
};

inline uint16_t peekU16le(const QByteArray &d, int at)
{
    return at + 2 <= d.size() ? uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8)) : 0;
}
inline uint32_t peekU32le(const QByteArray &d, int at)
{
    return at + 4 <= d.size() ? uint32_t(peekU16le(d, at)) | (uint32_t(peekU16le(d, at + 2)) << 16) : 0;
}
