#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

#include <memory>

// AVIF: read through libheif, written through libavif.
std::unique_ptr<Codec> makeAvifCodec();

// Encodes 8-bit 4:2:0 with the AVIF options of params.encoder, alpha as its
// own plane; EXIF (its orientation as the container's rotation), XMP and ICC
// kept. Throws ImageError.
QByteArray encodeAvif(const Raster &raster, const ImageParams &params);
