#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kJpeg2000CodecPriority = 0;
std::unique_ptr<Codec> makeJpeg2000Codec();

// JPEG 2000 (JP2 boxes or a bare code stream, told apart by content)
// through OpenJPEG, first image at full resolution. Throw ImageError.
LoadedImage decodeJpeg2000(const QByteArray &data);
ImageParams probeJpeg2000(const QByteArray &head);
