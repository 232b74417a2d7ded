#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

#include <memory>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kWebpCodecPriority = 0;
std::unique_ptr<Codec> makeWebpCodec();

// WebP from memory: a still image, or the first frame of an animation on its
// canvas; EXIF, XMP and ICC chunks as metadata. Throw ImageError.
LoadedImage decodeWebp(const QByteArray &data);
ImageParams probeWebp(const QByteArray &data);

// Encodes with the WebP options of params.encoder; EXIF, XMP and ICC of the
// metadata go into their chunks. Throws ImageError.
QByteArray encodeWebp(const Raster &raster, const ImageParams &params);
