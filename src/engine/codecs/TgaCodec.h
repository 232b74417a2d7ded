#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

// Sniffing priority: last, since TGA has no signature to check.
constexpr int kTgaCodecPriority = -100;
std::unique_ptr<Codec> makeTgaCodec();

// Truevision TGA decoding from memory; throw ImageError on malformed data.
LoadedImage decodeTga(const QByteArray &data);
ImageParams probeTga(const QByteArray &head);
