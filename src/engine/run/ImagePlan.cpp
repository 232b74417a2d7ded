#include "engine/run/ImagePlan.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/SrgbConversion.h"
#include "engine/codecs/CodecRegistry.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/run/MemoryBudget.h"
#include "engine/stream/StreamingSwitch.h"

#include <QFileInfo>

#include <algorithm>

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

// A target size encodes again and again: that needs the picture.
bool searchesTargetSize(const RunJob &job)
{
    return job.ticked.contains(TaskKind::Convert) && job.settings.convert.targetKilobytes > 0;
}

// Turning upright and a colour conversion change the picture as decoded,
// before the first step.
bool startChangesPixels(const RunJob &job, const ImageParams &params)
{
    if (job.autoOrient && params.exifOrientation >= 2 && params.exifOrientation <= 8)
        return true;
    return job.ticked.contains(TaskKind::Convert) && job.settings.convert.toSrgb &&
           needsSrgbConversion(params.metadata.icc);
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
    if (searchesTargetSize(job))
        return false;
    const QString output = codecNameOf(QFileInfo(plan.output.name).suffix());
    if (!rowOutput(output) || !rowCodec(params.format))
        return false;
    // Interlaced PNG writes every row in seven passes.
    if (output == QLatin1String("PNG") &&
        encoderOptionsFrom(job.settings.convert, params.encoder).pngInterlaced)
        return false;
    return !startChangesPixels(job, params);
}

// What the coefficient way holds: every coefficient at two bytes, the
// source file and the file written.
qint64 requantizingBytes(const ImageParams &params, qint64 fileBytes)
{
    int hMax = 1, vMax = 1;
    for (const JpegFrame::Component &c : params.jpegFrame->components) {
        hMax = std::max(hMax, c.h);
        vMax = std::max(vMax, c.v);
    }
    // Whole MCUs of 8x8 blocks per component.
    const qint64 mcuColumns = (qint64(params.width) + 8 * hMax - 1) / (8 * hMax);
    const qint64 mcuRows = (qint64(params.height) + 8 * vMax - 1) / (8 * vMax);
    qint64 blocks = 0;
    for (const JpegFrame::Component &c : params.jpegFrame->components)
        blocks += mcuColumns * c.h * mcuRows * c.v;
    return blocks * 64 * 2 + 2 * fileBytes;
}

// Whether a JPEG may be written as JPEG from its coefficients: the setting
// allows it, no ticked step and nothing before the first changes pixels, the
// output keeps the source's colour space and sampling, and the coefficients
// fit in the run's memory. Then this way is as close to the source as the
// pixel way or closer, at about the same size or smaller, whether the new
// tables are coarser or finer than the source's (benchmarks/requant_bench).
// Sets the memory it needs.
bool mayRequantize(const RunJob &job, ImagePlan &plan)
{
    const ImageParams &params = *plan.header.params;
    if (!job.settings.convert.jpegRequantize || !params.jpegFrame || !onlyHeaderSteps(job.ticked) ||
        searchesTargetSize(job) || startChangesPixels(job, params))
        return false;
    if (params.format != QLatin1String("JPEG") ||
        codecNameOf(QFileInfo(plan.output.name).suffix()) != QLatin1String("JPEG"))
        return false;
    const EncoderOptions options = encoderOptionsFrom(job.settings.convert, params.encoder);
    try {
        if (!canRequantizeJpeg(*params.jpegFrame, options))
            return false;
    } catch (const std::exception &) {
        return false;  // the pixel way reports what is wrong
    }
    const qint64 bytes = requantizingBytes(params, QFileInfo(plan.source).size());
    if (bytes > MemoryBudget::bytesFor(job.memoryLimitBytes))
        return false;
    plan.memoryBytes = bytes;
    return true;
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
    if (extension != plan.header.params->format)
        return plan;
    if (mayRequantize(job, plan))
        plan.route = ImagePlan::Route::Requantized;
    else if (mayStream(job, plan))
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
