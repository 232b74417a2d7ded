#pragma once

#include "engine/codecs/BmpCodec.h"
#include "engine/codecs/Codec.h"
#include "engine/codecs/GifCodec.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/PngCodec.h"
#include "engine/codecs/TiffCodec.h"

#include <vector>

using CodecFactory = std::unique_ptr<Codec> (*)();

// One factory per format family, defined beside its codec.
// (List grows as format families are added.)

inline std::vector<CodecFactory> allCodecFactories()
{
    return {makeJpegCodec, makePngCodec, makeTiffCodec, makeGifCodec, makeBmpCodec};
}
