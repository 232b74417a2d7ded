/*
 * Walks the table from steps() in its fixed order and, for the ticked kinds, changes a view, plans
 * sizes and memory, or builds a plan of row stages. startView() comes first: it readies a loaded
 * source and moves it into the WorkingView that runPipeline() or runPreviewPipeline() then changes
 * in place. The planning functions work on sizes and the header, handing each step the size the
 * steps before it leave.
 */
#include "engine/Pipeline.h"

#include "engine/OutputNaming.h"
#include "engine/SrgbConversion.h"
#include "engine/Upright.h"
#include "engine/steps/PixelRowMap.h"
#include "engine/stream/RowStages.h"

#include <algorithm>

namespace {
void runSteps(bool preview, WorkingView &view, const PipelineInput &input)
{
    // Built once before the loop, so the size in it stays the source's even after a step has
    // resized the view.
    const StepInput in{input.settings,    QSize(view.params().width, view.params().height),
                       view.textTokens(), input.fileNameText,
                       input.background,  input.loadPicture};
    for (const Step &step : steps()) {
        if ((!step.inPreview && preview) || !input.ticked.contains(step.task.kind))
            continue;
        if (step.header)
            step.header(view.params());
        if (step.wholeImage)
            step.wholeImage(view, in);
    }
}
}  // namespace

void startView(WorkingView &view, LoadedImage loaded, const QString &path, const SourceSetup &setup,
               std::optional<TextTokens> tokens)
{
    if (setup.autoOrient)
        turnLoadedImageUpright(loaded);
    if (setup.convertTicked && setup.settings.convert.toSrgb)
        convertToSrgb(loaded.raster, loaded.params.metadata);
    loaded.params.encoder = encoderOptionsFrom(setup.settings.convert, loaded.params.encoder);
    // The tokens are read after the upright turn and before the params are moved out below.
    view.setTextTokens(tokens ? std::move(*tokens) : textTokensFor(path, loaded.params));
    view.image() = std::move(loaded.raster);
    view.params() = std::move(loaded.params);
    view.setBackground(setup.background);
}

RowPlan::RowPlan(ImageParams &header) : params(header) {}
// Defined here because destroying the unique_ptr members needs RowStage complete, and the header
// only declares it.
RowPlan::~RowPlan() = default;

void RowPlan::add(std::unique_ptr<RowStage> stage)
{
    stages.push_back({std::move(stage), false});
}

bool onlyHeaderSteps(const TaskKindSet &ticked)
{
    const auto all = steps();
    return std::none_of(all.begin(), all.end(),
                        [&](const Step &step) { return ticked.contains(step.task.kind) && step.wholeImage; });
}

void applyHeaderSteps(ImageParams &params, const TaskKindSet &ticked)
{
    for (const Step &step : steps()) {
        if (ticked.contains(step.task.kind) && step.header)
            step.header(params);
    }
}

void runPipeline(WorkingView &view, const PipelineInput &input)
{
    runSteps(false, view, input);
}

void runPreviewPipeline(WorkingView &view, const PipelineInput &input)
{
    runSteps(true, view, input);
}

QSize plannedOutputSize(const TaskKindSet &ticked, const StepInput &in)
{
    QSize size = in.sourceSize;
    for (const Step &step : steps()) {
        if (ticked.contains(step.task.kind) && step.outputSize)
            size = step.outputSize(size, in);
    }
    return size;
}

// Follows the size from step to step and keeps the largest sum. A 4000 x 3000 source counts 12
// million pixels; a step holding 2 million more lifts the peak to 14 million, and a later shrink
// to 2000 x 1500 leaves it there.
qint64 plannedPeakPixels(const TaskKindSet &ticked, const StepInput &in)
{
    QSize size = in.sourceSize;
    qint64 peak = pixelArea(size);
    for (const Step &step : steps()) {
        if (!ticked.contains(step.task.kind))
            continue;
        if (step.heldPixels)
            peak = std::max(peak, pixelArea(size) + step.heldPixels(size, in));
        if (step.outputSize)
            size = step.outputSize(size, in);
        peak = std::max(peak, pixelArea(size));
    }
    return peak;
}

// A false return can leave header changes and stages of earlier steps in the plan, so the plan is
// complete only when the result is true.
bool planRowStages(RowPlan &plan, const TaskKindSet &ticked, const StepInput &in)
{
    for (const Step &step : steps()) {
        if (!ticked.contains(step.task.kind))
            continue;
        if (!step.rows)
            return false;
        if (step.header)
            step.header(plan.params);
        // Marks where this step's own stages begin, as it may add several or none; the flag below
        // must not reach earlier ones.
        const size_t before = plan.stages.size();
        if (!step.rows(plan, in))
            return false;
        for (size_t i = before; i < plan.stages.size(); ++i)
            plan.stages[i].firstPass = step.firstPass;
    }
    return true;
}
