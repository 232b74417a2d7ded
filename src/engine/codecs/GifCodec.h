#pragma once

#include "engine/codecs/Codec.h"

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kGifCodecPriority = 0;
std::unique_ptr<Codec> makeGifCodec();

// Encodes one frame: exact palette for images of at most 256 colours, median
// cut colour reduction otherwise; pixels with alpha below 128 become the
// transparent index. Throws ImageError.
QByteArray encodeGif(const Raster &raster, const ImageParams &params);
