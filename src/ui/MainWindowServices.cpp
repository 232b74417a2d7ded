#include "ui/MainWindowServices.h"

#include "engine/JpegRotation.h"
#include "engine/Thumbnail.h"
#include "engine/run/StandardPipeline.h"

MainWindowServices defaultMainWindowServices()
{
    MainWindowServices s;
    s.makeThumbnail = [](const QString &path, QSize box, bool useExif) {
        return makeThumbnail(path, box, useExif);
    };
    // The main window sets the timestamp back itself, by its own option.
    s.rotateImage = [](const QString &path, bool clockwise) {
        return rotateJpegInPlace(path, clockwise ? RotationDirection::Right : RotationDirection::Left,
                                 false) == RotationResult::Rotated;
    };
    s.pipeline = standardPipeline();
    return s;
}
