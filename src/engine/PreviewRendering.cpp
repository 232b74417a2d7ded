/*
 * Renders one image for the preview by loading it, running the preview's steps on it and, where an
 * encoder exists, encoding the result for its size.
 */
#include "engine/PreviewRendering.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/Pipeline.h"
#include "engine/TargetSize.h"

#include <QFileInfo>

PreviewImage renderPreview(const QString &path, const TaskSettings &settings, const TaskKindSet &ticked,
                           const QColor &background, bool autoOrient, const QString &outputExtension)
{
    WorkingView view;
    startView(view, loadImage(path), path,
              {settings, ticked.contains(TaskKind::Convert), autoOrient, background});
    PreviewImage result;
    // Copied before the steps run, because they change the view's picture in place.
    result.before = view.image();
    runPreviewPipeline(view, {settings, ticked, QFileInfo(path).fileName(), background});
    if (!outputExtension.isEmpty() && hasEncoderFor(outputExtension)) {
        const int targetKilobytes = ticked.contains(TaskKind::Convert) ? settings.convert.targetKilobytes : 0;
        if (const OutputEncoding encoded =
                encodeOutput(outputExtension, view.image(), view.params(), targetKilobytes);
            encoded.bytes)
            result.bytes = encoded.bytes->size();
    }
    // Moved out last, since the encoding above still reads the view's picture.
    result.after = std::move(view.image());
    return result;
}

// Equal sizes give false: an 800 x 600 image in an 800 x 600 view is not scaled.
bool previewFitsView(QSize view, QSize image)
{
    return image.height() > view.height() || image.width() > view.width();
}
