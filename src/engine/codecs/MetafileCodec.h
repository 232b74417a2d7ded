#pragma once

#include "engine/codecs/Codec.h"

#include <QByteArray>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kWmfCodecPriority = 0;
constexpr int kEmfCodecPriority = 0;
std::unique_ptr<Codec> makeWmfCodec();
std::unique_ptr<Codec> makeEmfCodec();

// Windows metafiles, rendered at their own size at 96 dpi: a placeable WMF
// by its bounding box and units per inch, another WMF by libwmf's display
// size (window extent or the drawing's bounds), an EMF by its header frame.
// The libraries run in an isolated process; the SVG they make is drawn with
// Qt SVG. Unpainted parts are transparent (white where alpha is dropped).
// Throw ImageError.
LoadedImage decodeWmf(const QByteArray &data);
LoadedImage decodeEmf(const QByteArray &data);
// From the header alone; a WMF without placeable header needs the whole
// file (its records are scanned for the size, nothing is drawn).
ImageParams probeWmf(const QByteArray &data);
ImageParams probeEmf(const QByteArray &head);
