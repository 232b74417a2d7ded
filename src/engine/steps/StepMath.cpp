/*
 * Throws for an oversized raster; sides are tested first, so the product only multiplies sides
 * within kMaxImageSide.
 */
#include "engine/steps/StepMath.h"

#include "engine/ImageError.h"
#include "engine/codecs/Codec.h"

void requireRasterSize(qint64 width, qint64 height)
{
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw ImageError(
            QStringLiteral("The result would be too large (%1 x %2 pixels)").arg(width).arg(height));
}
