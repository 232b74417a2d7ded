#include "engine/run/StandardPipeline.h"

#include "engine/Pipeline.h"
#include "engine/ResizingLoad.h"
#include "engine/SrgbConversion.h"
#include "engine/Upright.h"
#include "engine/stream/StreamedImage.h"

void prepareSource(LoadedImage &image, const TaskSettings &settings, bool convertTicked, bool autoOrient)
{
    if (autoOrient)
        turnLoadedImageUpright(image);
    if (convertTicked && settings.convert.toSrgb)
        convertToSrgb(image.raster, image.params.metadata);
}

ProcessingRun::Pipeline standardPipeline()
{
    auto process = [](WorkingView &view, const RunJob &job, const TaskKindSet &ticked,
                      const QString &outputName) {
        const PipelineInput input{job.settings, ticked, outputName, job.background};
        runPipeline(view, input);
    };
    // Resize is the first step that touches pixels: a JPEG can be resized
    // while it is decoded, never holding the full-size image.
    auto load = [](const QString &path, const RunJob &job, const TaskKindSet &ticked, TaskKindSet &applied) {
        std::optional<LoadedImage> loaded;
        if (ticked.contains(TaskKind::Resize)) {
            loaded = loadResizedJpeg(path, job.settings.resize, reducedJpegDecodeEnabled(), job.autoOrient);
            if (loaded)
                applied.insert(TaskKind::Resize);
        }
        if (!loaded)
            loaded = loadImage(path);
        prepareSource(*loaded, job.settings, ticked.contains(TaskKind::Convert), job.autoOrient);
        return std::move(*loaded);
    };
    auto stream = [](const QString &path, const RunJob &job, const TaskKindSet &ticked,
                     const QString &outputName) {
        return StreamedImage::plan(path, job, ticked, outputName);
    };
    return {process, load, stream};
}
