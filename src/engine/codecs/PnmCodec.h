#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kPnmCodecPriority = 0;
std::unique_ptr<Codec> makePnmCodec();

// Portable anymap (PBM, PGM, PPM; plain and binary, P1-P6) decoding from
// memory; samples above 8 bits are scaled to 8. Throw ImageError.
LoadedImage decodePnm(const QByteArray &data);
ImageParams probePnm(const QByteArray &head);
