#pragma once

#include "engine/codecs/Codec.h"

#include <QString>

// Sniffing priority: first, because a DICOM preamble may hold any other signature.
constexpr int kDicomCodecPriority = 100;
std::unique_ptr<Codec> makeDicomCodec();

// DICOM through GDCM: the first frame; grey images windowed to 8 bits by the
// file's window when it has one, else by the full range of the frame.
// Throws ImageError (also for a file without pixel data).
LoadedImage loadDicom(const QString &path);
std::optional<ImageParams> probeDicom(const QString &path);
