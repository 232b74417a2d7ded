#pragma once

#include "engine/ImageParams.h"
#include "engine/Raster.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

// Encodes with the TIFF options of params.encoder, the resolution and the
// metadata (EXIF, XMP, IPTC, ICC, comment). Throws ImageError.
QByteArray encodeTiff(const Raster &raster, const ImageParams &params);

// True when the encoder's choice between grey and colour samples depends on
// the pixels (all of them grey), not only on the picture's flags.
bool tiffGreyDependsOnPixels(PixelLayout layout, bool hasAlpha, const EncoderOptions &options);

// What the encoder holds at most: the file is built in memory.
qint64 tiffEncoderBytes(int width, int height, const EncoderOptions &options);

// The same for a picture handed over row by row, top to bottom, without the
// whole image in hand; encodeTiff is this over a raster's rows. greyOnly
// says every row is grey (R = G = B); with checkGrey a row that is not is
// refused. Throws ImageError.
class TiffRowEncoder {
public:
    TiffRowEncoder(int width, int height, PixelLayout layout, bool hasAlpha, bool greyOnly, bool checkGrey,
                   const ImageParams &params);
    ~TiffRowEncoder();
    TiffRowEncoder(const TiffRowEncoder &) = delete;
    TiffRowEncoder &operator=(const TiffRowEncoder &) = delete;
    // The next row: width RGBA pixels. False, writing nothing, for a row
    // with colour after grey was promised: the picture must be encoded again
    // in colour.
    [[nodiscard]] bool writeRow(const uint8_t *rgba);
    // After the last row: the file's bytes.
    QByteArray finish();

    struct State;

private:
    std::unique_ptr<State> d;
};
