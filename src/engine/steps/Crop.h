#pragma once

#include "engine/Raster.h"

#include <QSize>

#include <optional>

// Cuts the rectangle with the inclusive corners (x1, y1) and (x2, y2), alpha
// included. Nothing happens when x2 < x1 or y2 < y1 or when the rectangle is
// the whole image. The part of the rectangle beyond the image becomes
// transparent black (the raster then gains alpha), so the result always has
// the size asked for. Throws ImageError when that size exceeds the engine's
// limit.
void cropStep(Raster &image, int x1, int y1, int x2, int y2);
// The size cropStep gives an image of size `in`; nothing when it leaves it
// as it is.
std::optional<QSize> croppedSize(QSize in, int x1, int y1, int x2, int y2);
