#pragma once

#include "engine/ImageIO.h"
#include "model/TaskSettings.h"

#include <QSize>

#include <optional>

// The DCT scale, in eighths of the stored size, to decode a JPEG at when it
// is to be resized to target: the smallest that leaves the resampler at
// least a 2x reduction on both axes, so the chosen filter still shapes the
// result: 1, 2 or 4, or 8 (full size) when none of those leaves that much.
int reducedDecodeEighths(QSize stored, QSize target);

// False when ZEPHRANE_JPEG_FULL_DECODE is set to 1: every JPEG is then decoded
// at full size, for comparisons.
bool reducedJpegDecodeEnabled();

// Loads a JPEG already resized by the resize settings, as loading it and then
// resizing it would give: the decoder's rows go straight into the resampler,
// so the full-size image is never held, at a reduced DCT scale when the
// resize shrinks it enough (and reducedDecode allows). Nothing when this does
// not apply: the source is not a JPEG, the filter picks pixels instead of
// weighing them, or the resize changes nothing. With `upright` the size is
// chosen for the picture turned by its EXIF orientation; the pixels still
// come as stored, to be turned by the caller. With resampleAside the
// resampler works on a thread of its own while the decoder goes on, for a
// core the run leaves idle; the pixels are the same either way. Throws
// ImageError.
std::optional<LoadedImage> loadResizedJpeg(const QString &path, const ResizeSettings &settings,
                                           bool reducedDecode = reducedJpegDecodeEnabled(),
                                           bool upright = false, bool resampleAside = false);
