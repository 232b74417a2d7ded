#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>

// Decodes a Windows or OS/2 bitmap held in memory: 1, 4, 8, 16, 24 and 32
// bits, bit fields, RLE4 and RLE8, rows bottom-up or top-down. Every pixel of
// the result is defined: pixels that run-length data skips are transparent,
// palette indices beyond the palette are black. Pixel data that ends before
// the image does is an error, not a partly drawn picture. Throws ImageError.
LoadedImage decodeBmp(const QByteArray &data);
