#pragma once

#include "engine/ImageParams.h"
#include "engine/Raster.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Receives a TIFF's rows as loading would make them.
class TiffRowTarget {
public:
    virtual ~TiffRowTarget() = default;
    // Before the first row: what a loaded raster would be.
    virtual void start(int width, int height, bool hasAlpha, PixelLayout layout) = 0;
    // Each row in turn, top to bottom: width RGBA pixels.
    virtual void row(const uint8_t *rgba) = 0;
};

struct TiffRowPlan {
    ImageParams params;
    qint64 bufferBytes = 0;  // what the decoder holds while it hands out rows
};

// The parameters and metadata loading gives, when the file's first page can
// be decoded a band of strips or tiles at a time exactly as loading decodes
// it whole: pixels libtiff's RGBA reader converts, interleaved samples,
// stored top to bottom. Nothing otherwise. Throws ImageError.
std::optional<TiffRowPlan> probeTiffRows(const QString &path, const QByteArray &file);
// Decodes the first page's pixels into target as loading would. Throws
// ImageError.
void decodeTiffRows(const QString &path, const QByteArray &file, TiffRowTarget &target);
