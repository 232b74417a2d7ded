#pragma once

#include "engine/codecs/Codec.h"

#include <cstdint>
#include <memory>
#include <optional>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kPngCodecPriority = 0;
std::unique_ptr<Codec> makePngCodec();

// Receives a PNG's rows as the decoder makes them.
class PngRowTarget {
public:
    virtual ~PngRowTarget() = default;
    // Before the first row: what a loaded raster would be.
    virtual void start(int width, int height, bool hasAlpha, PixelLayout layout) = 0;
    // Each row in turn, top to bottom: width RGBA pixels.
    virtual void row(const uint8_t *rgba) = 0;
};

// The parameters and metadata loading gives, when the file can be decoded
// row by row: not interlaced, and no metadata after the pixels (that would
// be known only at the end). Nothing otherwise. Throws ImageError.
std::optional<ImageParams> probePngRows(const QString &path, const QByteArray &file);
// Decodes the pixels into target as loading would. Throws ImageError.
void decodePngRows(const QByteArray &file, PngRowTarget &target);

// Encodes with the PNG options of params.encoder and the metadata chunks
// (eXIf, iCCP, iTXt XMP, tEXt/iTXt text). Throws ImageError.
QByteArray encodePng(const Raster &raster, const ImageParams &params);

// The same for a picture handed over row by row, top to bottom, without the
// whole image in hand. grey writes grey samples (the red channel), as
// encodePng does for a grey-only raster; interlaced output is refused.
// Throws ImageError.
// What a PngRowEncoder holds at most: room for a file the size of the raw
// pixels, reserved up front, and a packed row.
qint64 pngRowEncoderBytes(int width, int height);

class PngRowEncoder {
public:
    PngRowEncoder(int width, int height, bool hasAlpha, bool grey, const ImageParams &params);
    ~PngRowEncoder();
    PngRowEncoder(const PngRowEncoder &) = delete;
    PngRowEncoder &operator=(const PngRowEncoder &) = delete;
    // The next row: width RGBA pixels.
    void writeRow(const uint8_t *rgba);
    // After the last row: the file's bytes.
    QByteArray finish();

    struct State;

private:
    std::unique_ptr<State> d;
};
