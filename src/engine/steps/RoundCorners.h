#pragma once

#include "engine/Raster.h"

#include <QtGlobal>

#include <vector>

// Makes the pixels outside a cubic Bezier curve in each corner transparent;
// colours stay. a and b are the rounding's width and height; either 0 does
// nothing. The curve is sampled a + b times and each sample rounded to whole
// pixels; coordinates beyond the image are limited to it, and the work is
// bounded by the image's rows whatever the radius.
void roundCornersStep(Raster &image, int a, int b);

// The transparent runs of every row of a width x height image, worked out
// once, so the rows can be cut one at a time.
class RoundCornerMask {
public:
    // Nothing to cut when a or b is not positive or the image is empty.
    RoundCornerMask(int width, int height, int a, int b);
    bool isEmpty() const { return m_topReach.empty(); }
    // Clears the alpha of the pixels outside the curves in row y.
    void apply(uint8_t *row, int y) const;

private:
    int m_width = 0;
    std::vector<qint64> m_topReach;
    std::vector<qint64> m_bottomFrom;
};
