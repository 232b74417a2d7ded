#pragma once

#include "engine/Raster.h"
#include "model/TaskSettings.h"

#include <QSize>

#include <optional>

// The target size the resize settings ask for: a percentage of the file's
// stored size, pixels, whole inches (96 pixels each) or centimetres (38
// pixels each), or the file's size scaled so its longer side is LongEdge and
// the shorter one is rounded to the nearest pixel. Nothing for a ResizeType
// outside 1..4 or a LongEdge below 1: such a stored value resizes nothing.
std::optional<QSize> resizeTarget(const ResizeSettings &settings, QSize fileSize);

// The size the image gets: with proportions, the longer side of the file
// follows the target and the other is scaled from the current size (div);
// without, the target as it is. A requested 0 keeps the current dimension, a
// negative one counts as its absolute value, and a result below 1 (also a
// proportional side that comes out 0) becomes 1.
QSize resizedSize(QSize target, QSize current, QSize fileSize, bool proportions);

// The size the resize step gives an image of `current` size, or nothing when
// it leaves the image as it is: no target, the same size, or with ShrinkOnly
// a size that would be larger on either side. The long edge's size is its
// target, whatever Proportions says.
std::optional<QSize> resizeResult(const ResizeSettings &settings, QSize current, QSize fileSize);

// The resize step. fileSize is the size stored in the source file; the
// current raster size is used where the file gave none. Leaves the raster
// untouched when the new size equals the current one.
void resizeStep(Raster &image, const ResizeSettings &settings, QSize fileSize);
