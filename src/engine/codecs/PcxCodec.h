#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>

// PCX and DCX (a PCX page directory) decoding from memory; a DCX yields its
// first page. Throw ImageError on anything malformed.
LoadedImage decodePcxOrDcx(const QByteArray &data);
ImageParams probePcxOrDcx(const QByteArray &head);
