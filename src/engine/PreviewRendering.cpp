#include "engine/PreviewRendering.h"

#include "engine/ImageIO.h"
#include "engine/Pipeline.h"
#include "engine/run/StandardPipeline.h"

#include <QFileInfo>

Raster renderPreview(const QString &path, const TaskSettings &settings, const TaskKindSet &ticked,
                     const QColor &background, bool autoOrient)
{
    LoadedImage loaded = loadImage(path);
    prepareSource(loaded, settings, ticked.contains(TaskKind::Convert), autoOrient);
    WorkingView view;
    view.setTextTokens(textTokensFor(path, loaded.params));
    view.image() = std::move(loaded.raster);
    view.params() = std::move(loaded.params);
    view.setBackground(background);
    const PipelineInput input{settings, ticked, QFileInfo(path).fileName(), background};
    runPreviewPipeline(view, input);
    return std::move(view.image());
}

bool previewFitsView(QSize view, QSize image)
{
    return image.height() > view.height() || image.width() > view.width();
}
