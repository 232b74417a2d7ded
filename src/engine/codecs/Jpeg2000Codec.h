#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>

// JPEG 2000 (JP2 boxes or a bare code stream, told apart by content)
// through OpenJPEG, first image at full resolution. Throw ImageError.
LoadedImage decodeJpeg2000(const QByteArray &data);
ImageParams probeJpeg2000(const QByteArray &head);
