#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

// Sniffing priority: last, since WBMP has no signature to check.
constexpr int kWbmpCodecPriority = -100;
std::unique_ptr<Codec> makeWbmpCodec();

// Wireless bitmap (type 0, black and white) decoding from memory; throws
// ImageError.
LoadedImage decodeWbmp(const QByteArray &data);
ImageParams probeWbmp(const QByteArray &head);
