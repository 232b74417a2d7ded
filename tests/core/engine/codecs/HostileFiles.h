#pragma once

// Small files that declare far more picture than they hold: the decoders
// must refuse them quickly, without taking the memory they ask for.

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

namespace hostile {

inline void le16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline void le32(QByteArray &b, quint32 v)
{
    le16(b, quint16(v & 0xFFFF));
    le16(b, quint16(v >> 16));
}

inline void be32(QByteArray &b, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
}

// A GIF of 35 bytes: a two-colour palette, a screen of side x side and one
// frame of frameSide x frameSide at its top left holding two bytes of codes.
inline QByteArray gifOnScreen(quint16 side, quint16 frameSide, const char codes[2])
{
    QByteArray b("GIF89a");
    le16(b, side);
    le16(b, side);
    b.append("\x80\0\0", 3);            // global palette of two colours
    b.append("\0\0\0\xFF\xFF\xFF", 6);  // black, white
    b.append(',');
    le16(b, 0);
    le16(b, 0);
    le16(b, frameSide);
    le16(b, frameSide);
    b.append("\0\x02\x02", 3);  // no local palette; codes of 3 bits, one block of 2 bytes
    b.append(codes, 2);
    b.append("\0;", 2);
    return b;
}

// Its screen and only frame claim side x side pixels: a few codes, then the end.
inline QByteArray gifBomb(quint16 side = 16000)
{
    return gifOnScreen(side, side, "\x4C\x01");
}

// A valid picture: one black pixel at the top left of a side x side screen
// that is otherwise transparent.
inline QByteArray hugeScreenGif(quint16 side = 16000)
{
    return gifOnScreen(side, 1, "\x44\x01");
}

inline void pngChunk(QByteArray &b, const char *type, const QByteArray &data)
{
    be32(b, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    b.append(typed);
    be32(b, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

// An RGBA PNG that declares side x side pixels but holds the compressed data
// of only a few rows.
inline QByteArray pngBomb(quint32 side = 16000)
{
    QByteArray b("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    be32(ihdr, side);
    be32(ihdr, side);
    ihdr.append("\x08\x06\0\0\0", 5);  // 8 bits, RGBA, deflate, adaptive, not interlaced
    pngChunk(b, "IHDR", ihdr);
    const QByteArray rows(4 * (1 + 4 * qsizetype(side)), '\0');
    uLongf size = compressBound(uLong(rows.size()));
    QByteArray idat(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(idat.data()), &size,
              reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()), 9);
    idat.truncate(qsizetype(size));
    pngChunk(b, "IDAT", idat);
    pngChunk(b, "IEND", {});
    return b;
}

// An 8x8 grey uncompressed TIFF whose one strip is declared 64 bytes long
// but holds only cut bytes.
inline QByteArray shortStripTiff(int cut = 32)
{
    QByteArray b("II*\0", 4);
    le32(b, 8);
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    const int entries = 9;
    const quint32 stripAt = 8 + 2 + entries * 12 + 4;
    const Entry list[entries] = {
        {256, 3, 1, 8},       {257, 3, 1, 8}, {258, 3, 1, 8}, {259, 3, 1, 1},  {262, 3, 1, 1},
        {273, 4, 1, stripAt}, {277, 3, 1, 1}, {278, 3, 1, 8}, {279, 4, 1, 64},
    };
    le16(b, entries);
    for (const Entry &e : list) {
        le16(b, e.tag);
        le16(b, e.type);
        le32(b, e.count);
        le32(b, e.value);
    }
    le32(b, 0);
    for (int i = 0; i < cut; ++i)
        b.append(char(i * 4));
    return b;
}

inline void dicomElement(QByteArray &b, quint16 group, quint16 element, const char *vr,
                         const QByteArray &value)
{
    le16(b, group);
    le16(b, element);
    b.append(vr, 2);
    QByteArray v = value;
    if (v.size() % 2)
        v.append(vr[0] == 'U' && vr[1] == 'I' ? '\0' : ' ');
    le16(b, quint16(v.size()));
    b.append(v);
}

inline QByteArray dicomUs(quint16 v)
{
    QByteArray b;
    le16(b, v);
    return b;
}

// A DICOM file of a few kilobytes (RLE, explicit little endian) whose
// header claims a 16-bit image of side x side pixels; the run-length data
// is a handful of runs.
inline QByteArray dicomBomb(quint16 side = 16000)
{
    QByteArray b(128, '\0');
    b.append("DICM");
    QByteArray meta;
    dicomElement(meta, 0x0002, 0x0001, "OB", QByteArray());
    meta.chop(2);  // OB has a 4-byte length after two reserved bytes
    le16(meta, 0);
    le32(meta, 2);
    meta.append("\0\x01", 2);
    dicomElement(meta, 0x0002, 0x0002, "UI", "1.2.840.10008.5.1.4.1.1.7");
    dicomElement(meta, 0x0002, 0x0003, "UI", "1.2.3.4");
    dicomElement(meta, 0x0002, 0x0010, "UI", "1.2.840.10008.1.2.5");
    QByteArray groupLength;
    le32(groupLength, quint32(meta.size()));
    dicomElement(b, 0x0002, 0x0000, "UL", groupLength);
    b.append(meta);
    dicomElement(b, 0x0008, 0x0016, "UI", "1.2.840.10008.5.1.4.1.1.7");
    dicomElement(b, 0x0008, 0x0018, "UI", "1.2.3.4");
    dicomElement(b, 0x0028, 0x0002, "US", dicomUs(1));
    dicomElement(b, 0x0028, 0x0004, "CS", "MONOCHROME2");
    dicomElement(b, 0x0028, 0x0010, "US", dicomUs(side));
    dicomElement(b, 0x0028, 0x0011, "US", dicomUs(side));
    dicomElement(b, 0x0028, 0x0100, "US", dicomUs(16));
    dicomElement(b, 0x0028, 0x0101, "US", dicomUs(16));
    dicomElement(b, 0x0028, 0x0102, "US", dicomUs(15));
    dicomElement(b, 0x0028, 0x0103, "US", dicomUs(0));
    // Encapsulated pixel data: an empty offset table, one RLE fragment.
    le16(b, 0x7FE0);
    le16(b, 0x0010);
    b.append("OB\0\0", 4);
    le32(b, 0xFFFFFFFF);
    le16(b, 0xFFFE);
    le16(b, 0xE000);
    le32(b, 0);
    QByteArray fragment;
    le32(fragment, 2);   // two segments: high and low bytes
    le32(fragment, 64);  // where they start
    le32(fragment, 64 + 4096);
    fragment.append(QByteArray(52, '\0'));
    for (int segment = 0; segment < 2; ++segment)
        for (int i = 0; i < 2048; ++i)
            fragment.append("\x81\x07", 2);  // 128 copies of a byte
    le16(b, 0xFFFE);
    le16(b, 0xE000);
    le32(b, quint32(fragment.size()));
    b.append(fragment);
    le16(b, 0xFFFE);
    le16(b, 0xE0DD);
    le32(b, 0);
    return b;
}

}  // namespace hostile
