#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>

// Portable anymap (PBM, PGM, PPM; plain and binary, P1-P6) decoding from
// memory; samples above 8 bits are scaled to 8. Throw ImageError.
LoadedImage decodePnm(const QByteArray &data);
ImageParams probePnm(const QByteArray &head);
