#include "engine/steps/RoundCorners.h"

#include "engine/base/PixelMath.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
struct Point {
    double x, y;
};

Point bezier(Point p0, Point p1, Point p2, Point p3, double t)
{
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

// Rounded sample k of n, clamped into int so the comparisons below are safe.
std::pair<qint64, qint64> sample(Point p0, Point p1, Point p2, Point p3, qint64 k, qint64 n)
{
    const Point p = bezier(p0, p1, p2, p3, double(k) / double(n));
    return {qint64(roundHalfEven(p.x)), qint64(roundHalfEven(p.y))};
}
}  // namespace

RoundCornerMask::RoundCornerMask(int w, int h, int a, int b) : m_width(w)
{
    if (a <= 0 || b <= 0 || w <= 0 || h <= 0)
        return;
    // A corner reaches at most half across the image: the work stays bounded
    // by the image's size whatever the setting says.
    a = std::min(a, std::max(1, w / 2));
    b = std::min(b, std::max(1, h / 2));
    const qint64 n = qint64(a) + b;

    // Per row, how far the transparent run reaches in from the left edge at
    // the top corners (topReach) and from the right edge at the bottom ones
    // (bottomFrom, the first transparent x). Each sample marks a rectangle
    // anchored in the corner, so a row takes the widest rectangle that covers it.
    std::vector<qint64> topReach(size_t(h), -1);
    std::vector<qint64> bottomFrom(size_t(h), std::numeric_limits<qint64>::max());
    const double da = a, db = b, dw = w, dh = h;
    for (qint64 k = 1; k <= n; ++k) {
        // Top left: x <= px and y <= py.
        auto [px, py] = sample({0, db}, {0, 0}, {da, 0}, {da, 0}, k, n);
        if (px >= 0 && py >= 0) {
            const size_t row = size_t(std::min<qint64>(py, h - 1));
            topReach[row] = std::max(topReach[row], std::min<qint64>(px, w - 1));
        }
        // Bottom right: px - 1 <= x and py - 1 <= y; a sample below 1 (a
        // rounding wider or taller than the image) is raised to 1, the edge.
        auto [qx, qy] = sample({dw, dh - db}, {dw, dh}, {dw - da, dh}, {dw - da, dh}, k, n);
        qx = std::max<qint64>(qx, 1);
        qy = std::max<qint64>(qy, 1);
        if (qx - 1 < w && qy - 1 < h) {
            const size_t row = size_t(qy - 1);
            bottomFrom[row] = std::min(bottomFrom[row], qx - 1);
        }
    }
    // A rectangle reaching down to row py covers every row above it, and one
    // starting at row py - 1 every row below it.
    for (int y = h - 2; y >= 0; --y)
        topReach[size_t(y)] = std::max(topReach[size_t(y)], topReach[size_t(y) + 1]);
    for (int y = 1; y < h; ++y)
        bottomFrom[size_t(y)] = std::min(bottomFrom[size_t(y)], bottomFrom[size_t(y) - 1]);
    m_topReach = std::move(topReach);
    m_bottomFrom = std::move(bottomFrom);
}

void RoundCornerMask::apply(uint8_t *row, int y) const
{
    const qint64 w = m_width;
    // Top corners and their mirror at the right; bottom corners and theirs at the left.
    for (qint64 x = 0; x <= m_topReach[size_t(y)]; ++x) {
        row[x * 4 + 3] = 0;
        row[(w - 1 - x) * 4 + 3] = 0;
    }
    for (qint64 x = m_bottomFrom[size_t(y)]; x < w; ++x) {
        row[x * 4 + 3] = 0;
        row[(w - 1 - x) * 4 + 3] = 0;
    }
}

void roundCornersStep(Raster &image, int a, int b)
{
    const RoundCornerMask mask(image.width, image.height, a, b);
    if (mask.isEmpty())
        return;
    image.promoteToRgb();
    image.hasAlpha = true;
    for (int y = 0; y < image.height; ++y)
        mask.apply(image.row(y), y);
}
