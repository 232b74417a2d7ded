#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>
#include <memory>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kWebpCodecPriority = 0;
std::unique_ptr<Codec> makeWebpCodec();

// WebP from memory: a still image, or the first frame of an animation on its
// canvas; EXIF, XMP and ICC chunks as metadata. A valid box scales a still
// image down to fit it while decoding (thumbnails). Throw ImageError.
LoadedImage decodeWebp(const QByteArray &data, QSize box = QSize());
bool looksLikeWebp(const QByteArray &head);
ImageParams probeWebp(const QByteArray &data);

// Encodes with the WebP options of params.encoder; EXIF, XMP and ICC of the
// metadata go into their chunks. Throws ImageError.
QByteArray encodeWebp(const Raster &raster, const ImageParams &params);

// Encodes a picture handed over row by row, top to bottom: the rows go into
// the encoder's own planes a few at a time (YUV 4:2:0 for lossy, ARGB for
// lossless), so the RGBA picture is never whole. encodeWebp is this over a
// raster's rows. Throws ImageError.
class WebpRowEncoder {
public:
    WebpRowEncoder(int width, int height, bool hasAlpha, const ImageParams &params);
    ~WebpRowEncoder();
    WebpRowEncoder(const WebpRowEncoder &) = delete;
    WebpRowEncoder &operator=(const WebpRowEncoder &) = delete;
    // The next row: width RGBA pixels (alpha ignored unless hasAlpha).
    void writeRow(const uint8_t *rgba);
    // After the last row: the file's bytes.
    QByteArray finish();
    // What the encoder holds at most, for a run's memory budget.
    static qint64 memoryBytes(int width, int height, const EncoderOptions &options);

private:
    // Rows converted at once: even, as 4:2:0 chroma takes rows in pairs.
    static constexpr int kBandRows = 16;
    struct State;
    std::unique_ptr<State> d;
};
