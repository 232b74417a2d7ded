#include "engine/Pipeline.h"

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

namespace {
using K = TaskKind;

struct PipelineStep {
    TaskKind kind;
    bool inPreview;  // the preview shows pixels; it skips the metadata steps
    void (*apply)(WorkingView &view, const PipelineInput &in);
};

const EffectsSettings &fx(const PipelineInput &in)
{
    return in.settings.effects;
}

// Every step in the fixed order it is applied, whatever the order of the
// task rows. Convert and rename name the output; they have no step.
// clang-format off
constexpr PipelineStep kSteps[] = {
    {K::RemoveExif,     false, [](WorkingView &v, const PipelineInput &) { removeExifStep(v.params()); }},
    {K::RemoveInfo,     false, [](WorkingView &v, const PipelineInput &) { removeInfoStep(v.params()); }},
    {K::RemoveGps,      false, [](WorkingView &v, const PipelineInput &) { removeGpsStep(v.params()); }},
    {K::Resize,         true,  [](WorkingView &v, const PipelineInput &in) {
         resizeStep(v.image(), in.settings.resize, QSize(v.params().width, v.params().height)); }},
    {K::Grayscale,      true,  [](WorkingView &v, const PipelineInput &) { grayscaleStep(v.image()); }},
    {K::Sepia,          true,  [](WorkingView &v, const PipelineInput &) { sepiaStep(v.image()); }},
    {K::FlipVertical,   true,  [](WorkingView &v, const PipelineInput &) { flipVerticalStep(v.image()); }},
    {K::FlipHorizontal, true,  [](WorkingView &v, const PipelineInput &) { flipHorizontalStep(v.image()); }},
    {K::Rotate,         true,  [](WorkingView &v, const PipelineInput &in) { rotateStep(v.image(), fx(in).rotation); }},
    {K::Contrast,       true,  [](WorkingView &v, const PipelineInput &in) { contrastStep(v.image(), fx(in).contrastAmount); }},
    {K::Colorize,       true,  [](WorkingView &v, const PipelineInput &in) {
         colorizeStep(v.image(), fx(in).colorizeHue, fx(in).colorizeSaturation, fx(in).colorizeLuminosity); }},
    {K::Adjustment,     true,  [](WorkingView &v, const PipelineInput &in) {
         adjustmentStep(v.image(), fx(in).adjustBrightness, fx(in).adjustContrast, fx(in).adjustSaturation); }},
    {K::Crop,           true,  [](WorkingView &v, const PipelineInput &in) {
         cropStep(v.image(), fx(in).cropX1, fx(in).cropY1, fx(in).cropX2, fx(in).cropY2); }},
    {K::Filter,         true,  [](WorkingView &v, const PipelineInput &in) { filterStep(v.image(), fx(in).filter); }},
    {K::Round,          true,  [](WorkingView &v, const PipelineInput &in) {
         roundCornersStep(v.image(), fx(in).cornerWidth, fx(in).cornerHeight); }},
    {K::Shadow,         true,  [](WorkingView &v, const PipelineInput &) { softShadowStep(v.image()); }},
    {K::Watermark,      true,  [](WorkingView &v, const PipelineInput &in) {
         WatermarkSettings watermark = in.settings.watermark;
         watermark.text = expandTextTokens(watermark.text, v.textTokens(), false);
         applyWatermark(v, watermark, in.settings.watermarkFont, in.fileNameText, in.background,
                        in.loadPicture); }},
};
// clang-format on

void runSteps(bool preview, WorkingView &view, const PipelineInput &in)
{
    for (const PipelineStep &step : kSteps) {
        if ((step.inPreview || !preview) && in.ticked.contains(step.kind))
            step.apply(view, in);
    }
}
}  // namespace

std::vector<TaskKind> pipelineOrder(bool preview)
{
    std::vector<TaskKind> kinds;
    for (const PipelineStep &step : kSteps) {
        if (step.inPreview || !preview)
            kinds.push_back(step.kind);
    }
    return kinds;
}

void runPipeline(WorkingView &view, const PipelineInput &input)
{
    runSteps(false, view, input);
}

void runPreviewPipeline(WorkingView &view, const PipelineInput &input)
{
    runSteps(true, view, input);
}
