#pragma once

#include "engine/codecs/Codec.h"

#include <memory>

std::unique_ptr<Codec> makeJpegCodec();

// True when the data start with a JPEG start-of-image marker.
bool looksLikeJpeg(const QByteArray &head);

// Decodes JPEG data; scaleDenominator 1, 2, 4 or 8 gives a reduced decode
// (for thumbnails). Throws ImageError.
LoadedImage decodeJpeg(const QByteArray &data, int scaleDenominator = 1);

// Header and metadata only, no pixel decoding. Throws ImageError.
ImageParams probeJpeg(const QByteArray &data);

// Encodes with params.encoder and writes params.metadata as markers. Alpha is
// dropped: JPEG holds colour values only. Throws ImageError.
QByteArray encodeJpeg(const Raster &raster, const ImageParams &params);
