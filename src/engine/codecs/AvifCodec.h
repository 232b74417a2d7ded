#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

#include <memory>

// AVIF, read and written through libavif.
// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kAvifCodecPriority = 0;
std::unique_ptr<Codec> makeAvifCodec();

// The primary image from memory, its pixels exactly as libavif converts
// them, turned upright by the file's rotation and mirroring; its EXIF
// orientation, which AVIF readers ignore, reset to normal. EXIF, XMP and ICC
// as metadata. Throw ImageError.
LoadedImage decodeAvif(const QByteArray &data);
ImageParams probeAvif(const QByteArray &data);

// Encodes 8-bit 4:2:0 with the AVIF options of params.encoder, alpha as its
// own plane; EXIF (its orientation as the container's rotation), XMP and ICC
// kept. Throws ImageError.
QByteArray encodeAvif(const Raster &raster, const ImageParams &params);
