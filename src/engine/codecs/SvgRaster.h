#pragma once

#include "engine/Raster.h"

#include <QByteArray>
#include <QSize>
#include <QString>

// Draws SVG text into a raster of exactly size pixels (the picture is
// stretched to fill it). Parts left unpainted stay transparent, with white
// colour values, so a format without alpha shows them white. The size is
// checked against the decoder limit first. Throws ImageError.
Raster renderSvg(const QByteArray &svg, QSize size, const QString &what);
