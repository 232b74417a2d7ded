#pragma once

#include "engine/codecs/Codec.h"

#include <memory>

// HEIC and other HEIF files (read only).
// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kHeifCodecPriority = 0;
std::unique_ptr<Codec> makeHeifCodec();
