#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <memory>

// AVIF, read and written through libavif.
// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kAvifCodecPriority = 0;
std::unique_ptr<Codec> makeAvifCodec();

// The primary image from memory, its pixels exactly as libavif converts
// them, turned upright by the file's rotation and mirroring; its EXIF
// orientation, which AVIF readers ignore, reset to normal. EXIF, XMP and ICC
// as metadata. Throw ImageError.
LoadedImage decodeAvif(const QByteArray &data);
ImageParams probeAvif(const QByteArray &data);

// Encodes 8-bit 4:2:0 with the AVIF options of params.encoder, alpha as its
// own plane; EXIF (its orientation as the container's rotation), XMP and ICC
// kept. Throws ImageError.
QByteArray encodeAvif(const Raster &raster, const ImageParams &params);

// Encodes a picture handed over row by row, top to bottom: the rows are
// converted to the encoder's YUV planes a few at a time, so the RGBA picture
// is never whole. encodeAvif is this over a raster's rows. With more than one
// encoder thread the picture is cut into as many tile columns. Throws
// ImageError.
class AvifRowEncoder {
public:
    AvifRowEncoder(int width, int height, bool hasAlpha, const ImageParams &params);
    ~AvifRowEncoder();
    AvifRowEncoder(const AvifRowEncoder &) = delete;
    AvifRowEncoder &operator=(const AvifRowEncoder &) = delete;
    // The next row: width RGBA pixels (alpha ignored unless hasAlpha).
    void writeRow(const uint8_t *rgba);
    // After the last row: the file's bytes.
    QByteArray finish();
    // What the encoder holds at most, for a run's memory budget.
    static qint64 memoryBytes(int width, int height, const EncoderOptions &options);

private:
    // Rows converted at once: even, as 4:2:0 chroma takes rows in pairs.
    static constexpr uint32_t kBandRows = 16;
    struct State;
    std::unique_ptr<State> d;
};

// The AV1 encoders this libavif can write with, by the names the AVIFEncoder
// setting takes ("aom", "rav1e", "svt").
QStringList avifEncoderNames();
