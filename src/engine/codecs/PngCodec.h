#pragma once

#include "engine/codecs/Codec.h"

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kPngCodecPriority = 0;
std::unique_ptr<Codec> makePngCodec();

// Encodes with the PNG options of params.encoder and the metadata chunks
// (eXIf, iCCP, iTXt XMP, tEXt/iTXt text). Throws ImageError.
QByteArray encodePng(const Raster &raster, const ImageParams &params);
