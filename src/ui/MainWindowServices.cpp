#include "ui/MainWindowServices.h"

MainWindowServices defaultMainWindowServices()
{
    MainWindowServices s;
    // Placeholders until the engine's thumbnail, lossless rotation and
    // per-image pipeline are bound here.
    s.makeThumbnail = [](const QString &, QSize, bool) { return QImage(); };
    s.rotateImage = [](const QString &, bool) { return false; };
    s.pipeline = [](WorkingView &, const RunJob &, const TaskSelection &, const QString &) {};
    return s;
}
