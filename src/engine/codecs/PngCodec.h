#pragma once

#include "engine/codecs/Codec.h"

#include <memory>

std::unique_ptr<Codec> makePngCodec();

// Encodes with the PNG options of params.encoder and the metadata chunks
// (eXIf, iCCP, iTXt XMP, tEXt/iTXt text). Throws ImageError.
QByteArray encodePng(const Raster &raster, const ImageParams &params);
