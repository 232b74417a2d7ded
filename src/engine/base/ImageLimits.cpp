#include "engine/base/ImageLimits.h"

#include "engine/ImageError.h"

void checkImageSize(qint64 width, qint64 height, const QString &what)
{
    if (width <= 0 || height <= 0)
        throw ImageError(QStringLiteral("%1: invalid image size %2x%3").arg(what).arg(width).arg(height));
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw ImageError(
            QStringLiteral("%1: image of %2x%3 pixels exceeds the limit").arg(what).arg(width).arg(height));
}

void requireRasterSize(qint64 width, qint64 height)
{
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw ImageError(
            QStringLiteral("The result would be too large (%1 x %2 pixels)").arg(width).arg(height));
}
