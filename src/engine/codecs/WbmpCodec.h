#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>

// Wireless bitmap (type 0, black and white) decoding from memory; throws
// ImageError.
LoadedImage decodeWbmp(const QByteArray &data);
ImageParams probeWbmp(const QByteArray &head);
