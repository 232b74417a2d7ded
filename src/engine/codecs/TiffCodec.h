#pragma once

#include "engine/codecs/Codec.h"

#include <memory>

std::unique_ptr<Codec> makeTiffCodec();
