/*
 * Checks picture sizes against the engine's fixed limits and, for new rasters, against a byte
 * limit that each thread sets for itself. ScopedRasterByteLimit sets that limit and
 * requireRasterSize reads it, so both must run on the same thread.
 */
#include "engine/base/ImageLimits.h"

#include "engine/ImageError.h"

void checkImageSize(qint64 width, qint64 height, const QString &what)
{
    if (width <= 0 || height <= 0)
        throw ImageError(QStringLiteral("%1: invalid image size %2x%3").arg(what).arg(width).arg(height));
    // The side tests come first, so the product is at most 65536 x 65536 and cannot overflow 64
    // bits.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw ImageError(
            QStringLiteral("%1: image of %2x%3 pixels exceeds the limit").arg(what).arg(width).arg(height));
}

namespace {
thread_local qint64 t_rasterByteLimit = 0;

qint64 mebibytes(qint64 bytes)
{
    // Rounds up, while the limit in the message rounds down, so the size needed always reads
    // larger than the limit.
    return (bytes + (1 << 20) - 1) >> 20;
}
}  // namespace

void requireRasterSize(qint64 width, qint64 height, const QString &what)
{
    const QString subject = what.isEmpty() ? QStringLiteral("The result") : what;
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        throw ImageError(
            QStringLiteral("%1 would be too large (%2 x %3 pixels)").arg(subject).arg(width).arg(height));
    const qint64 bytes = width * height * 4;
    if (t_rasterByteLimit > 0 && bytes > t_rasterByteLimit)
        throw ImageError(QStringLiteral("%1 (%2 x %3 pixels) would need %4 MiB, more than the memory "
                                        "limit of %5 MiB")
                             .arg(subject)
                             .arg(width)
                             .arg(height)
                             .arg(mebibytes(bytes))
                             .arg(t_rasterByteLimit >> 20));
}

ScopedRasterByteLimit::ScopedRasterByteLimit(qint64 bytes) : m_previous(t_rasterByteLimit)
{
    t_rasterByteLimit = bytes;
}

ScopedRasterByteLimit::~ScopedRasterByteLimit()
{
    // Putting back the earlier value lets scopes nest.
    t_rasterByteLimit = m_previous;
}
