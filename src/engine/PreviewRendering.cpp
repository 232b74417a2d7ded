#include "engine/PreviewRendering.h"

#include "engine/ImageIO.h"
#include "engine/Pipeline.h"

#include <QFileInfo>

Raster renderPreview(const QString &path, const TaskSettings &settings, const TaskKindSet &ticked,
                     const QColor &background, bool autoOrient)
{
    WorkingView view;
    startView(view, loadImage(path), path,
              {settings, ticked.contains(TaskKind::Convert), autoOrient, background});
    runPreviewPipeline(view, {settings, ticked, QFileInfo(path).fileName(), background});
    return std::move(view.image());
}

bool previewFitsView(QSize view, QSize image)
{
    return image.height() > view.height() || image.width() > view.width();
}
