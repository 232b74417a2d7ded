#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

#include <memory>

// JPEG XL (read only).
// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kJxlCodecPriority = 0;
std::unique_ptr<Codec> makeJxlCodec();

// The first frame from memory, turned upright by the file's orientation;
// EXIF and XMP boxes and a colour profile other than sRGB as metadata. Throw
// ImageError.
LoadedImage decodeJxl(const QByteArray &data);
ImageParams probeJxl(const QByteArray &data);
