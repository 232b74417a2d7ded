#include "engine/run/StandardPipeline.h"

#include "engine/OutputNaming.h"
#include "engine/Pipeline.h"
#include "engine/ResizingLoad.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/stream/StreamedImage.h"

ProcessingRun::Pipeline standardPipeline()
{
    auto process = [](WorkingView &view, const RunJob &job, const TaskKindSet &ticked,
                      const QString &outputName) {
        const PipelineInput input{job.settings, ticked, outputName, job.background};
        runPipeline(view, input);
    };
    // Resize is the first step that touches pixels: a JPEG can be resized
    // while it is decoded, never holding the full-size image.
    // With a spare core the resampler runs beside the decoder.
    auto load = [](const QString &path, const RunJob &job, const TaskKindSet &ticked, int cores,
                   TaskKindSet &applied) {
        if (ticked.contains(TaskKind::Resize)) {
            if (auto loaded = loadResizedJpeg(path, job.settings.resize, reducedJpegDecodeEnabled(),
                                              job.autoOrient, cores > 1)) {
                applied.insert(TaskKind::Resize);
                return std::move(*loaded);
            }
        }
        return loadImage(path);
    };
    // Without pixels: the header changes a run would make on the pixel way.
    auto requantize = [](const RunJob &job, const ImagePlan &plan) {
        return requantizeJpeg(readWholeFile(plan.source), [&](ImageParams &params) {
            params.encoder = encoderOptionsFrom(job.settings.convert, params.encoder);
            applyHeaderSteps(params, job.ticked);
        });
    };
    return {process, load, StreamedImage::open, requantize};
}
