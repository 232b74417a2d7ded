#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>

// Windows icon and cursor decoding from memory: the largest image of the
// directory, with its transparency. Throw ImageError on malformed data.
LoadedImage decodeIco(const QByteArray &data);
ImageParams probeIco(const QByteArray &data);
