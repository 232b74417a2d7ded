#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kPcxCodecPriority = 0;
std::unique_ptr<Codec> makePcxCodec();

// PCX and DCX (a PCX page directory) decoding from memory; a DCX yields its
// first page. Throw ImageError on anything malformed.
LoadedImage decodePcxOrDcx(const QByteArray &data);
ImageParams probePcxOrDcx(const QByteArray &head);
