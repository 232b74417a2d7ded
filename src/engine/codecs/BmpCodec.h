#pragma once

#include "engine/codecs/Codec.h"

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kBmpCodecPriority = 0;
std::unique_ptr<Codec> makeBmpCodec();

// Writes an uncompressed 24-bit BMP (32-bit with an alpha mask, BITMAPV4
// header, when the raster has alpha). With run-length encoding asked for, an
// opaque image of at most 256 colours becomes an 8-bit RLE8 file; any other
// image is written uncompressed as above, since BMP has no run-length scheme
// for more colours.
QByteArray encodeBmp(const Raster &raster, const ImageParams &params);
