#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>

// Truevision TGA decoding from memory; throw ImageError on malformed data.
LoadedImage decodeTga(const QByteArray &data);
ImageParams probeTga(const QByteArray &head);
