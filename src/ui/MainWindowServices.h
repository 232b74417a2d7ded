#pragma once

#include "engine/run/ProcessingRun.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// The engine functions the main window calls, gathered so that the program
// binds the real ones in one place and tests put in their own.
struct MainWindowServices {
    // A thumbnail that fits the box, from the first page; with useExif the
    // embedded EXIF preview may be taken. An empty image when unreadable.
    // Called on worker threads.
    using ThumbnailMaker = std::function<QImage(const QString &path, QSize box, bool useExif)>;
    // Rotates a JPEG file in place, losslessly, by 90 degrees; false when the
    // file was left unchanged (not a JPEG, or the transform failed).
    using ImageRotator = std::function<bool(const QString &path, bool clockwise)>;

    ThumbnailMaker makeThumbnail;
    ImageRotator rotateImage;
    ProcessingRun::Pipeline pipeline;
};

// What the program uses unless told otherwise.
MainWindowServices defaultMainWindowServices();
