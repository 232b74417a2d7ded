#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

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
bool looksLikeJxl(const QByteArray &head);

// A picture for a thumbnail, upright: the file's preview when it is at least
// atLeast, else the first frame from its low-resolution (DC) pass, which
// libjxl upsamples to full size, without the rest of the data; the whole
// frame where the file has no such pass. Throws ImageError.
QImage decodeJxlThumbnail(const QByteArray &data, QSize atLeast);
