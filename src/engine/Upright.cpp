/*
 * Turns pixels by their EXIF orientation and keeps the stored size, orientation field and EXIF
 * block in step with them. turnLoadedImageUpright does it all and leaves orientation 1, so a
 * second call changes nothing.
 */
#include "engine/Upright.h"

#include "engine/MetadataIO.h"
#include "engine/steps/Flip.h"
#include "engine/steps/Rotate.h"

QSize uprightSize(QSize stored, int orientation)
{
    return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

void turnUpright(Raster &image, int orientation)
{
    // Rotations are clockwise: 0 by 90, 1 by 180, 2 by 270 degrees.
    switch (orientation) {
    case 2:
        flipHorizontalStep(image);
        break;
    case 3:
        rotateStep(image, 1);
        break;
    case 4:
        flipVerticalStep(image);
        break;
    // Turning and then mirroring swaps x and y. The order matters: mirroring first would give the
    // result of orientation 7.
    case 5:
        rotateStep(image, 0);
        flipHorizontalStep(image);
        break;
    case 6:
        rotateStep(image, 0);
        break;
    case 7:
        rotateStep(image, 2);
        flipHorizontalStep(image);
        break;
    case 8:
        rotateStep(image, 2);
        break;
    default:
        break;
    }
}

void turnLoadedImageUpright(LoadedImage &image)
{
    ImageParams &p = image.params;
    const int orientation = p.exifOrientation;
    if (orientation < 2 || orientation > 8)
        return;
    turnUpright(image.raster, orientation);
    const QSize size = uprightSize(QSize(p.width, p.height), orientation);
    p.width = size.width();
    p.height = size.height();
    p.exifOrientation = 1;
    p.metadata.exif = exifWithNormalOrientation(p.metadata.exif);
}
