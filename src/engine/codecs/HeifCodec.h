#pragma once

#include "engine/codecs/Codec.h"

#include <memory>

// HEIC and other HEIF files (read only).
std::unique_ptr<Codec> makeHeifCodec();
