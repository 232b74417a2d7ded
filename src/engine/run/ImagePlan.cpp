#include "engine/run/ImagePlan.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/SrgbConversion.h"
#include "engine/codecs/CodecRegistry.h"
#include "engine/stream/StreamingSwitch.h"

#include <QFileInfo>

namespace {
QString codecNameOf(const QString &extension)
{
    const Codec *codec = CodecRegistry::instance().byExtension(extension);
    return codec ? codec->name() : QString();
}

bool rowCodec(const QString &name)
{
    return name == QLatin1String("JPEG") || name == QLatin1String("PNG") || name == QLatin1String("TIFF");
}

// WebP and AVIF take rows too (into their YUV planes), but are not read so.
bool rowOutput(const QString &name)
{
    return rowCodec(name) || name == QLatin1String("WebP") || name == QLatin1String("AVIF");
}

// Whether the image may go row by row: its steps, its source and its
// output allow it. The source's decoder may still refuse when it opens.
bool mayStream(const RunJob &job, const ImagePlan &plan)
{
    if (!streamingEnabled())
        return false;
    for (const Step &step : steps()) {
        if (job.ticked.contains(step.task.kind) && !step.rows)
            return false;
    }
    const ImageParams &params = *plan.header.params;
    const ConvertSettings &convert = job.settings.convert;
    const bool convertTicked = job.ticked.contains(TaskKind::Convert);
    // A target size encodes again and again: that needs the picture.
    if (convertTicked && convert.targetKilobytes > 0)
        return false;
    const QString output = codecNameOf(QFileInfo(plan.output.name).suffix());
    if (!rowOutput(output) || !rowCodec(params.format))
        return false;
    // Interlaced PNG writes every row in seven passes.
    if (output == QLatin1String("PNG") && encoderOptionsFrom(convert, params.encoder).pngInterlaced)
        return false;
    // Turning upright and a colour conversion work on the whole picture.
    if (job.autoOrient && params.exifOrientation >= 2 && params.exifOrientation <= 8)
        return false;
    return !(convertTicked && convert.toSrgb && needsSrgbConversion(params.metadata.icc));
}
}  // namespace

RunFacts runFacts(const RunJob &job)
{
    RunFacts facts;
    const QString picture = job.settings.watermark.imagePath;
    if (job.ticked.contains(TaskKind::Watermark) && !picture.isEmpty()) {
        if (const auto params = readImageParameters(picture))
            facts.watermarkPicture = QSize(params->width, params->height);
    }
    return facts;
}

ImagePlan planImage(const RunJob &job, const RunFacts &facts, int index, const RunOutputPlan *named)
{
    const RunImage &image = job.images[size_t(index)];
    ImagePlan plan;
    plan.source = image.fullPath();
    plan.header = readSourceHeader(job, plan.source);
    plan.output = named ? *named : planRunOutput(job, index, &plan.header);
    if (usesCopyRoute(job)) {
        plan.route = ImagePlan::Route::Copy;
        plan.hasEncoder = true;
        plan.sizeOut =
            plan.header.params ? QSize(plan.header.params->width, plan.header.params->height) : QSize();
        return plan;
    }
    plan.hasEncoder = hasEncoderFor(QFileInfo(plan.output.name).suffix());
    if (!plan.header.params)
        return plan;
    const StepInput in = stepInputFor(job, facts, plan);
    plan.sizeOut = plannedOutputSize(job.ticked, in);
    plan.memoryBytes = plannedPeakPixels(job.ticked, in) * 4;
    // Content of another format than its extension says is loaded whole, by what it is.
    const QString extension = codecNameOf(QFileInfo(image.name).suffix());
    if (extension == plan.header.params->format && mayStream(job, plan))
        plan.route = ImagePlan::Route::Streamed;
    return plan;
}

RunNames nameRunOutputs(const RunJob &job, const RunFacts &facts)
{
    const int count = int(job.images.size());
    RunNames names;
    names.planned.resize(size_t(count));
    if (outputNameNeedsHeader(job)) {
        for (int index = 0; index < count; ++index)
            names.planned[size_t(index)] = planImage(job, facts, index);
    }
    names.outputs = planRunOutputs(job, [&](int index) {
        const std::optional<ImagePlan> &plan = names.planned[size_t(index)];
        return plan ? &plan->header : nullptr;
    });
    // A name told apart keeps its extension, so the plans stay what they were.
    for (int index = 0; index < count; ++index) {
        if (std::optional<ImagePlan> &plan = names.planned[size_t(index)])
            plan->output = names.outputs[size_t(index)];
    }
    return names;
}

StepInput stepInputFor(const RunJob &job, const RunFacts &facts, const ImagePlan &plan)
{
    return {job.settings, plan.header.upright,   plan.header.tokens, plan.output.name, job.background,
            {},           facts.watermarkPicture};
}
