#include "engine/PreviewRendering.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/Pipeline.h"
#include "engine/TargetSize.h"
#include "engine/run/StandardPipeline.h"

#include <QFileInfo>

PreviewImage renderPreview(const QString &path, const TaskSettings &settings, const TaskKindSet &ticked,
                           const QColor &background, bool autoOrient, const QString &outputExtension)
{
    LoadedImage loaded = loadImage(path);
    prepareSource(loaded, settings, ticked.contains(TaskKind::Convert), autoOrient);
    WorkingView view;
    view.setTextTokens(textTokensFor(path, loaded.params));
    view.image() = std::move(loaded.raster);
    view.params() = std::move(loaded.params);
    view.setBackground(background);
    const PipelineInput input{settings, ticked, QFileInfo(path).fileName(), background};
    PreviewImage result;
    result.before = view.image();
    runPreviewPipeline(view, input);
    if (!outputExtension.isEmpty() && hasEncoderFor(outputExtension)) {
        view.params().encoder = encoderOptionsFrom(settings.convert, view.params().encoder);
        const int targetKilobytes = ticked.contains(TaskKind::Convert) ? settings.convert.targetKilobytes : 0;
        if (const OutputEncoding encoded =
                encodeOutput(outputExtension, view.image(), view.params(), targetKilobytes);
            encoded.bytes)
            result.bytes = encoded.bytes->size();
    }
    result.after = std::move(view.image());
    return result;
}

bool previewFitsView(QSize view, QSize image)
{
    return image.height() > view.height() || image.width() > view.width();
}
