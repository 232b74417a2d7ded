#pragma once

#include "engine/codecs/Codec.h"

#include <vector>

using CodecFactory = std::unique_ptr<Codec> (*)();

// One factory per format family, defined beside its codec.
// (List grows as format families are added.)

inline std::vector<CodecFactory> allCodecFactories()
{
    return {};
}
