#pragma once

#include "engine/codecs/Codec.h"

#include <QImage>
#include <QString>

// Sniffing priority: before TIFF, because many raw files are TIFF containers.
constexpr int kRawCodecPriority = 10;
std::unique_ptr<Codec> makeRawCodec();

// Camera raw through LibRaw: a full demosaiced decode. A file LibRaw cannot
// read, or whose pixel data are missing or damaged, throws ImageError.
LoadedImage loadRaw(const QString &path);
std::optional<ImageParams> probeRaw(const QString &path);

// The preview image the camera embedded in the file (for thumbnails), turned
// upright as the camera's orientation says; an empty image when there is none
// or it cannot be read.
QImage rawEmbeddedPreview(const QString &path);
