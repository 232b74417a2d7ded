/*
 * Replaces a raster by the part inside a rectangle, which may reach past the edges. croppedSize()
 * decides whether there is anything to do and how large the result is; cropStep() follows that
 * answer and copies the overlapping rows into a new raster.
 */
#include "engine/steps/Crop.h"

#include "engine/base/ImageLimits.h"
#include "engine/base/PixelMath.h"

#include <algorithm>
#include <cstring>

std::optional<QSize> croppedSize(QSize in, int x1, int y1, int x2, int y2)
{
    if (x2 < x1 || y2 < y1 || in.isEmpty())
        return std::nullopt;
    if (x1 == 0 && y1 == 0 && x2 == in.width() - 1 && y2 == in.height() - 1)
        return std::nullopt;
    // The corners are inclusive, hence the + 1: 10 to 19 is 10 pixels. Widening first keeps
    // far-apart corners from overflowing int before the limit is checked.
    const qint64 w = qint64(x2) - x1 + 1;
    const qint64 h = qint64(y2) - y1 + 1;
    requireRasterSize(w, h);
    return QSize(int(w), int(h));
}

void cropStep(Raster &image, int x1, int y1, int x2, int y2)
{
    const std::optional<QSize> size = croppedSize(QSize(image.width, image.height), x1, y1, x2, y2);
    if (!size)
        return;
    const int w = size->width(), h = size->height();

    // The part of the rectangle that lies on the image.
    const int left = std::max(x1, 0), right = std::min<qint64>(x2, image.width - 1);
    const int top = std::max(y1, 0), bottom = std::min<qint64>(y2, image.height - 1);
    const bool covered = left == x1 && top == y1 && right == x2 && bottom == y2;

    Raster out(w, h, true);  // transparent black
    out.hasAlpha = image.hasAlpha || !covered;
    out.layout = image.layout;
    // A rectangle wholly off the image copies nothing: x1 = 100 on a width of 80 gives left 100
    // and right 79.
    if (left <= right && top <= bottom) {
        const size_t bytes = size_t(right - left + 1) * 4;
        for (int y = top; y <= bottom; ++y)
            std::memcpy(out.at(left - x1, y - y1), image.at(left, y), bytes);
    }
    image = std::move(out);
}
