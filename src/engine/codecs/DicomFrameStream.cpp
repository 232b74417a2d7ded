/*
 * Packs a DicomFrame into bytes and unpacks it again with QDataStream. The order and width of the
 * fields are the whole format, so both functions must change together.
 */
#include "engine/codecs/DicomFrameStream.h"

#include "engine/ImageError.h"

#include <QDataStream>
#include <QIODevice>

QByteArray serialiseDicomFrame(const DicomFrame &frame)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << qint32(frame.width) << qint32(frame.height) << qint32(frame.bitsPerPixel) << qint32(frame.pageCount)
      << qint32(frame.kind) << frame.tags << frame.rgba;
    return out;
}

DicomFrame deserialiseDicomFrame(const QByteArray &bytes)
{
    DicomFrame frame;
    QDataStream s(bytes);
    qint32 width = 0, height = 0, bits = 0, pages = 0, kind = 0;
    s >> width >> height >> bits >> pages >> kind >> frame.tags >> frame.rgba;
    // One test after the last read is enough, because a stream error persists. It catches short
    // replies, not senseless sizes, which rasterOf checks.
    if (s.status() != QDataStream::Ok)
        throw ImageError(QStringLiteral("DICOM: the decoder returned no image"));
    frame.width = width;
    frame.height = height;
    frame.bitsPerPixel = bits;
    frame.pageCount = pages;
    frame.kind = DicomFrame::Kind(kind);
    return frame;
}
