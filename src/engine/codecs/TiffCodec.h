#pragma once

#include "engine/codecs/Codec.h"

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kTiffCodecPriority = 0;
std::unique_ptr<Codec> makeTiffCodec();
