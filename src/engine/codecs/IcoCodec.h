#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kIcoCodecPriority = 0;
std::unique_ptr<Codec> makeIcoCodec();

// Windows icon and cursor decoding from memory: the largest image of the
// directory, with its transparency. Throw ImageError on malformed data.
LoadedImage decodeIco(const QByteArray &data);
ImageParams probeIco(const QByteArray &data);
