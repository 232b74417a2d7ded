#pragma once

#include "engine/base/LoadedImage.h"

#include <QString>

#include <optional>

// The engine's file operations, over the codec registry.

// Loads the first page/frame: format by extension first, then by content.
// Throws ImageError when no codec can read the file.
LoadedImage loadImage(const QString &path);

// Format, stored size and metadata from the header only: the extension's
// codec first, then the format the content shows.
// Never throws; nothing when the file is not a recognised image.
std::optional<ImageParams> readImageParameters(const QString &path);

// Writes with the encoder chosen by the path's extension (jpg/jpeg/jpe, png,
// bmp, gif, tif/tiff) and the options in params.encoder, atomically. Returns
// false, writing nothing, when the extension has no encoder. Throws ImageError
// when the file cannot be written.
bool saveImage(const QString &path, const Raster &raster, const ImageParams &params);

// The file saveImage would write, built in memory so it can be prepared
// away from the output folder. Nothing when the extension has no encoder or
// its encoder writes only to files (then saveImage is the way). Throws
// ImageError.
std::optional<QByteArray> encodeImage(const QString &extension, const Raster &raster,
                                      const ImageParams &params);
// Writes bytes from encodeImage to path, atomically. Throws ImageError.
void writeEncodedImage(const QString &path, const QByteArray &bytes);

// True when the extension (without dot, any case) has an encoder.
bool hasEncoderFor(const QString &extension);
