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

// The largest k in 1..n for which holds(k), when holds is true up to some k
// and false after it; 0 when it holds for none.
template <typename Predicate> qint64 lastHolding(qint64 n, Predicate holds)
{
    qint64 lo = 0, hi = n;  // holds(lo) (or lo is 0); holds is false beyond hi
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo + 1) / 2;
        if (holds(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}
}  // namespace

RoundCornerMask::RoundCornerMask(int w, int h, int a, int b) : m_width(w)
{
    if (a <= 0 || b <= 0 || w <= 0 || h <= 0)
        return;
    const qint64 n = qint64(a) + b;
    const double da = a, db = b, dw = w, dh = h;
    const auto topLeft = [&](qint64 k) { return sample({0, db}, {0, 0}, {da, 0}, {da, 0}, k, n); };
    // Raised to 1: a sample below 1 (a rounding wider or taller than the
    // image) stands for the edge.
    const auto bottomRight = [&](qint64 k) {
        const auto [x, y] = sample({dw, dh - db}, {dw, dh}, {dw - da, dh}, {dw - da, dh}, k, n);
        return std::pair<qint64, qint64>{std::max<qint64>(x, 1), std::max<qint64>(y, 1)};
    };

    // Each sample k of n = a + b marks a rectangle anchored in its corner:
    // at the top left the pixels with x <= px and y <= py, at the bottom
    // right those with x >= qx - 1 and y >= qy - 1. Along the top curve py
    // falls and px grows with k, along the bottom one qy grows and qx falls,
    // so the widest rectangle that covers a row is that of the last sample
    // reaching it, found by bisection: the work grows with the rows and the
    // logarithm of the radius, not with the radius.
    std::vector<qint64> topReach(size_t(h), -1);
    std::vector<qint64> bottomFrom(size_t(h), std::numeric_limits<qint64>::max());
    const qint64 topRows = std::min<qint64>(h, topLeft(1).second + 1);
    for (qint64 y = 0; y < topRows; ++y) {
        const qint64 k = lastHolding(n, [&](qint64 i) { return topLeft(i).second >= y; });
        if (k > 0)
            topReach[size_t(y)] = std::min<qint64>(topLeft(k).first, w - 1);
    }
    for (qint64 y = std::max<qint64>(0, bottomRight(1).second - 1); y < h; ++y) {
        const qint64 k = lastHolding(n, [&](qint64 i) { return bottomRight(i).second - 1 <= y; });
        if (k > 0)
            bottomFrom[size_t(y)] = bottomRight(k).first - 1;
        if (k == n) {
            std::fill(bottomFrom.begin() + y + 1, bottomFrom.end(), bottomFrom[size_t(y)]);
            break;
        }
    }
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
