/*
 * Creates and fills RGBA rasters and converts them to and from QImage, either sharing the memory
 * or copying it.
 */
#include "engine/Raster.h"

#include <algorithm>

// Negative sides become 0 before the buffer is sized from them. The allocator leaves new bytes
// unset, so the body must fill them: transparent black with alpha, opaque black without.
Raster::Raster(int w, int h, bool alpha)
    : width(std::max(0, w)), height(std::max(0, h)), hasAlpha(alpha),
      pixels(size_t(width) * size_t(height) * 4)
{
    if (alpha)
        std::fill(pixels.begin(), pixels.end(), uint8_t(0));
    else
        fill(0, 0, 0, 255);
}

void Raster::fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
}

QImage Raster::wrapAsQImage()
{
    if (isEmpty())
        return {};
    return QImage(pixels.data(), width, height, int(stride()),
                  hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
}

QImage Raster::toQImage() const
{
    if (isEmpty())
        return {};
    QImage wrapped(pixels.data(), width, height, int(stride()),
                   hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    // The wrapper only borrows this raster's memory; the copy owns its pixels and may outlive the
    // raster.
    return wrapped.copy();
}

Raster Raster::fromQImage(const QImage &image)
{
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    // RGBX keeps the fourth byte at 255, which a raster without alpha must hold.
    const QImage rgba = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    Raster r;
    r.width = rgba.width();
    r.height = rgba.height();
    r.hasAlpha = alpha;
    r.pixels.resize(r.stride() * size_t(r.height));
    for (int y = 0; y < r.height; ++y)
        std::copy_n(rgba.constScanLine(y), r.stride(), r.row(y));
    return r;
}
