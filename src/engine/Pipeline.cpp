#include "engine/Pipeline.h"

#include "engine/OutputNaming.h"
#include "engine/SrgbConversion.h"
#include "engine/Upright.h"
#include "engine/steps/Adjustment.h"
#include "engine/steps/Colorize.h"
#include "engine/steps/Contrast.h"
#include "engine/steps/Crop.h"
#include "engine/steps/Filter3x3.h"
#include "engine/steps/Flip.h"
#include "engine/steps/Grayscale.h"
#include "engine/steps/MetadataSteps.h"
#include "engine/steps/Resize.h"
#include "engine/steps/Rotate.h"
#include "engine/steps/RoundCorners.h"
#include "engine/steps/Sepia.h"
#include "engine/steps/SoftShadow.h"
#include "engine/stream/RowStages.h"

#include <algorithm>

namespace {
using K = TaskKind;

const EffectsSettings &fx(const StepInput &in)
{
    return in.settings.effects;
}

qint64 area(QSize size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
}

// A step that changes the header alone streams without a stage.
bool noStage(RowPlan &, const StepInput &)
{
    return true;
}

template <class Stage, class... Args> bool stage(RowPlan &plan, Args &&...args)
{
    plan.add(std::make_unique<Stage>(std::forward<Args>(args)...));
    return true;
}

bool hasWatermarkPicture(const StepInput &in)
{
    return in.watermarkPicture.isValid() && watermarkPictureExists(in.settings.watermark);
}

void watermarkWhole(WorkingView &v, const StepInput &in)
{
    WatermarkSettings mark = in.settings.watermark;
    mark.text = watermarkText(mark, in.tokens, in.fileNameText);
    mark.textIsFileName = false;
    applyWatermark(v, mark, in.settings.watermarkFont, {}, in.background, in.loadPicture);
}

bool watermarkRows(RowPlan &plan, const StepInput &in)
{
    const WatermarkSettings &mark = in.settings.watermark;
    const QString text = watermarkText(mark, in.tokens, in.fileNameText);
    if (watermarkPictureExists(mark)) {
        if (!in.watermarkPicture.isValid())
            return false;  // the whole-picture way reports it
        // Read when the image starts, after the budget has room for it.
        plan.heldBytes += area(in.watermarkPicture) * 4;
        return stage<WatermarkPictureStage>(plan, mark, text, in.settings.watermarkFont, in.background);
    }
    if (!mark.imagePath.isEmpty())
        plan.notes.append(missingWatermarkPictureNote(mark));
    if (!text.isEmpty())
        plan.add(std::make_unique<WatermarkTextStage>(text, in.settings.watermarkFont, mark));
    return true;
}

// clang-format off
constexpr Step kSteps[] = {
    {K::RemoveExif, false, removeExifStep, nullptr, noStage, false, nullptr, nullptr},
    {K::RemoveInfo, false, removeInfoStep, nullptr, noStage, false, nullptr, nullptr},
    {K::RemoveGps,  false, removeGpsStep,  nullptr, noStage, false, nullptr, nullptr},
    {K::Resize, true, nullptr,
     [](WorkingView &v, const StepInput &in) { resizeStep(v.image(), in.settings.resize, in.sourceSize); },
     nullptr, false,
     [](QSize size, const StepInput &in) {
         return resizeResult(in.settings.resize, size, in.sourceSize).value_or(size); },
     nullptr},
    {K::Grayscale, true, nullptr,
     [](WorkingView &v, const StepInput &) { grayscaleStep(v.image()); },
     [](RowPlan &p, const StepInput &) { return stage<PointStage>(p, PixelRowMap(grayscaleRow)); },
     false, nullptr, nullptr},
    {K::Sepia, true, nullptr,
     [](WorkingView &v, const StepInput &) { sepiaStep(v.image()); },
     [](RowPlan &p, const StepInput &) { return stage<PointStage>(p, sepiaRowMap()); },
     false, nullptr, nullptr},
    {K::FlipVertical, true, nullptr,
     [](WorkingView &v, const StepInput &) { flipVerticalStep(v.image()); },
     nullptr, false, nullptr, nullptr},
    {K::FlipHorizontal, true, nullptr,
     [](WorkingView &v, const StepInput &) { flipHorizontalStep(v.image()); },
     [](RowPlan &p, const StepInput &) {
         return stage<PointStage>(p, PixelRowMap(flipHorizontalRow), PointStage::Layout::Kept); },
     false, nullptr, nullptr},
    {K::Rotate, true, nullptr,
     [](WorkingView &v, const StepInput &in) { rotateStep(v.image(), fx(in).rotation); },
     nullptr, false,
     [](QSize size, const StepInput &in) {
         // A quarter turn either way swaps the sides; other values leave the image.
         return fx(in).rotation == 0 || fx(in).rotation == 2 ? size.transposed() : size; },
     nullptr},
    {K::Contrast, true, nullptr,
     [](WorkingView &v, const StepInput &in) { contrastStep(v.image(), fx(in).contrastAmount); },
     [](RowPlan &p, const StepInput &in) { return stage<ContrastStage>(p, fx(in).contrastAmount); },
     true, nullptr, nullptr},
    {K::Colorize, true, nullptr,
     [](WorkingView &v, const StepInput &in) {
         colorizeStep(v.image(), fx(in).colorizeHue, fx(in).colorizeSaturation, fx(in).colorizeLuminosity); },
     [](RowPlan &p, const StepInput &in) {
         return stage<PointStage>(
             p, colorizeRowMap(fx(in).colorizeHue, fx(in).colorizeSaturation, fx(in).colorizeLuminosity)); },
     false, nullptr, nullptr},
    {K::Adjustment, true, nullptr,
     [](WorkingView &v, const StepInput &in) {
         adjustmentStep(v.image(), fx(in).adjustBrightness, fx(in).adjustContrast, fx(in).adjustSaturation); },
     [](RowPlan &p, const StepInput &in) {
         return stage<PointStage>(
             p, adjustmentRowMap(fx(in).adjustBrightness, fx(in).adjustContrast, fx(in).adjustSaturation)); },
     false, nullptr, nullptr},
    {K::Crop, true, nullptr,
     [](WorkingView &v, const StepInput &in) {
         cropStep(v.image(), fx(in).cropX1, fx(in).cropY1, fx(in).cropX2, fx(in).cropY2); },
     [](RowPlan &p, const StepInput &in) {
         return stage<CropStage>(p, fx(in).cropX1, fx(in).cropY1, fx(in).cropX2, fx(in).cropY2); },
     false,
     [](QSize size, const StepInput &in) {
         return croppedSize(size, fx(in).cropX1, fx(in).cropY1, fx(in).cropX2, fx(in).cropY2).value_or(size); },
     nullptr},
    {K::Filter, true, nullptr,
     [](WorkingView &v, const StepInput &in) { filterStep(v.image(), fx(in).filter); },
     [](RowPlan &p, const StepInput &in) { return stage<FilterStage>(p, fx(in).filter); },
     false, nullptr, nullptr},
    {K::Round, true, nullptr,
     [](WorkingView &v, const StepInput &in) { roundCornersStep(v.image(), fx(in).cornerWidth, fx(in).cornerHeight); },
     [](RowPlan &p, const StepInput &in) {
         return stage<RoundCornersStage>(p, fx(in).cornerWidth, fx(in).cornerHeight); },
     false, nullptr, nullptr},
    {K::Shadow, true, nullptr,
     [](WorkingView &v, const StepInput &) { softShadowStep(v.image()); },
     nullptr, false,
     [](QSize size, const StepInput &) { return shadowedSize(size); },
     nullptr},
    {K::Watermark, true, nullptr, watermarkWhole, watermarkRows, false,
     [](QSize size, const StepInput &in) {
         return hasWatermarkPicture(in) ? watermarkedSize(in.settings.watermark, size, in.watermarkPicture)
                                        : size; },
     [](QSize size, const StepInput &in) {
         // The picture, and the canvas the layers are merged on.
         return hasWatermarkPicture(in)
                    ? area(in.watermarkPicture) +
                          area(watermarkedSize(in.settings.watermark, size, in.watermarkPicture))
                    : 0; }},
};
// clang-format on

void runSteps(bool preview, WorkingView &view, const PipelineInput &input)
{
    const StepInput in{input.settings,    QSize(view.params().width, view.params().height),
                       view.textTokens(), input.fileNameText,
                       input.background,  input.loadPicture};
    for (const Step &step : kSteps) {
        if ((!step.inPreview && preview) || !input.ticked.contains(step.kind))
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
    view.setTextTokens(tokens ? std::move(*tokens) : textTokensFor(path, loaded.params));
    view.image() = std::move(loaded.raster);
    view.params() = std::move(loaded.params);
    view.setBackground(setup.background);
}

RowPlan::RowPlan(ImageParams &header) : params(header) {}
RowPlan::~RowPlan() = default;

void RowPlan::add(std::unique_ptr<RowStage> stage)
{
    stages.push_back({std::move(stage), false});
}

std::span<const Step> steps()
{
    return kSteps;
}

bool onlyHeaderSteps(const TaskKindSet &ticked)
{
    return std::none_of(std::begin(kSteps), std::end(kSteps),
                        [&](const Step &step) { return ticked.contains(step.kind) && step.wholeImage; });
}

void applyHeaderSteps(ImageParams &params, const TaskKindSet &ticked)
{
    for (const Step &step : kSteps) {
        if (ticked.contains(step.kind) && step.header)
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
    for (const Step &step : kSteps) {
        if (ticked.contains(step.kind) && step.outputSize)
            size = step.outputSize(size, in);
    }
    return size;
}

qint64 plannedPeakPixels(const TaskKindSet &ticked, const StepInput &in)
{
    QSize size = in.sourceSize;
    qint64 peak = area(size);
    for (const Step &step : kSteps) {
        if (!ticked.contains(step.kind))
            continue;
        if (step.heldPixels)
            peak = std::max(peak, area(size) + step.heldPixels(size, in));
        if (step.outputSize)
            size = step.outputSize(size, in);
        peak = std::max(peak, area(size));
    }
    return peak;
}

bool planRowStages(RowPlan &plan, const TaskKindSet &ticked, const StepInput &in)
{
    for (const Step &step : kSteps) {
        if (!ticked.contains(step.kind))
            continue;
        if (!step.rows)
            return false;
        if (step.header)
            step.header(plan.params);
        const size_t before = plan.stages.size();
        if (!step.rows(plan, in))
            return false;
        for (size_t i = before; i < plan.stages.size(); ++i)
            plan.stages[i].firstPass = step.firstPass;
    }
    return true;
}
