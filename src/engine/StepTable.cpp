/*
 * Builds the task picker's list and the order of the image steps from one table, at compile time.
 * An entry joins a task's texts and icon with the functions, if it has any, that change the
 * header, the whole picture or a stream of rows, and that foretell size and memory. numbered()
 * gives the entries their kinds, catalogueOf() takes out what the picker needs, and inRunOrder()
 * sorts the entries that work on an image. The functions take their settings from the StepInput
 * handed to them, and callers reach the results through steps() and taskCatalogue().
 */
#include "engine/Pipeline.h"
#include "engine/steps/Adjustment.h"
#include "engine/steps/Colorize.h"
#include "engine/steps/Contrast.h"
#include "engine/steps/Crop.h"
#include "engine/steps/Filter3x3.h"
#include "engine/steps/Flip.h"
#include "engine/steps/Grayscale.h"
#include "engine/steps/MetadataSteps.h"
#include "engine/steps/Posterize.h"
#include "engine/steps/Resize.h"
#include "engine/steps/Rotate.h"
#include "engine/steps/RoundCorners.h"
#include "engine/steps/Sepia.h"
#include "engine/steps/SoftShadow.h"
#include "engine/stream/RowStages.h"
#include "model/TaskParameters.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {
using A = TaskAdder;
using G = TaskGroup;

// Keeps the table's lambdas short. The reference points into the settings behind `in`, so it must
// not outlive them.
const EffectsSettings &fx(const StepInput &in)
{
    return in.settings.effects;
}

// A step that changes the header alone streams without a stage.
bool noStage(RowPlan &, const StepInput &)
{
    return true;
}

// Makes a Stage from the arguments and appends it to the plan, which takes it over. The result is
// always true, so a rows function can add its stage and report success in one return statement.
template <class Stage, class... Args> bool stage(RowPlan &plan, Args &&...args)
{
    plan.add(std::make_unique<Stage>(std::forward<Args>(args)...));
    return true;
}

// The size must be known as well as the file present, because outputSize and heldPixels calculate
// with it. Without both, the watermark counts as text alone, which adds neither size nor held
// pixels.
bool hasWatermarkPicture(const StepInput &in)
{
    return in.watermarkPicture.isValid() && watermarkPictureExists(in.settings.watermark);
}

void watermarkWhole(WorkingView &v, const StepInput &in)
{
    // Works on a copy, because the input is const and the resolved text takes the place of the
    // configured one. With textIsFileName cleared, that text stands as an ordinary one.
    WatermarkSettings mark = in.settings.watermark;
    mark.text = watermarkText(mark, in.tokens, in.fileNameText);
    mark.textIsFileName = false;
    applyWatermark(v, mark, in.settings.watermarkFont, {}, in.background, in.loadPicture);
}

// Plans a picture stage if the picture file exists, otherwise a text stage. False means that the
// rows cannot do the job. True without a stage is also possible: with neither picture nor text
// there is nothing to draw, and the rows pass through as they are.
bool watermarkRows(RowPlan &plan, const StepInput &in)
{
    const WatermarkSettings &mark = in.settings.watermark;
    const QString text = watermarkText(mark, in.tokens, in.fileNameText);
    if (watermarkPictureExists(mark)) {
        if (!in.watermarkPicture.isValid())
            return false;  // the whole-picture way reports it
        // Read when the image starts, after the budget has room for it.
        plan.heldBytes += pixelArea(in.watermarkPicture) * 4;
        // The bytes added above are four for each pixel: a 300 x 200 picture adds 240,000. The
        // text goes along to this same stage, so a mark with a picture never reaches the text
        // stage below.
        return stage<WatermarkPictureStage>(plan, mark, text, in.settings.watermarkFont, in.background);
    }
    // A picture was asked for but its file is not there. That leaves a note instead of stopping
    // the plan, and the text, if there is one, is still drawn.
    if (!mark.imagePath.isEmpty())
        plan.notes.append(missingWatermarkPictureNote(mark));
    if (!text.isEmpty())
        plan.add(std::make_unique<WatermarkTextStage>(text, in.settings.watermarkFont, mark));
    return true;
}

// A general task with a dialog of its own.
constexpr TaskKindInfo withDialog(const char *keyword, const char *name, const char *menuItem,
                                  TaskAdder adder, const char *icon)
{
    // TaskKind{} is a placeholder in all three builders: numbered() sets the real kind later. The
    // two nulls are the caption and the dialog tab, which atOnce() and effect() fill in.
    return {TaskKind{}, keyword, name, G::General, menuItem, adder, nullptr, nullptr, icon};
}

// A task added at once, under its fixed caption.
constexpr TaskKindInfo atOnce(TaskGroup group, const char *keyword, const char *name, const char *menuItem,
                              const char *caption, const char *icon)
{
    // The group is a parameter here, unlike in the other two builders, because both General and
    // Effects have tasks that are added this way.
    return {TaskKind{}, keyword, name, group, menuItem, A::AtOnce, caption, nullptr, icon};
}

// An effect with a tab of the effects dialog; its name is its picker entry,
// menu item and tab.
constexpr TaskKindInfo effect(const char *keyword, const char *name, const char *icon)
{
    return {TaskKind{}, keyword, name, G::Effects, name, A::EffectsDialog, nullptr, name, icon};
}

// The task kinds in picker order, each with what it does to an image.
// clang-format off
constexpr Step kEntries[] = {
    {.task = withDialog("resize", QT_TRANSLATE_NOOP("TaskCatalogue", "Resize"), QT_TRANSLATE_NOOP("TaskCatalogue", "Resize..."), A::ResizeDialog, "image-scale"),
     .runOrder = 40, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) { resizeStep(v.image(), in.settings.resize, in.sourceSize); },
     .outputSize = [](QSize size, const StepInput &in) {
         // No result means that the resize changes nothing, so the size passes on as it came. The
         // size of the source goes in beside the current one, as it does in resizeStep() above, so
         // that both arrive at the same answer.
         return resizeResult(in.settings.resize, size, in.sourceSize).value_or(size); }},
    {.task = withDialog("watermark", QT_TRANSLATE_NOOP("TaskCatalogue", "Watermark"), QT_TRANSLATE_NOOP("TaskCatalogue", "Watermark..."), A::WatermarkDialog, "watermark"),
     .runOrder = 170, .inPreview = true, .wholeImage = watermarkWhole, .rows = watermarkRows,
     .outputSize = [](QSize size, const StepInput &in) {
         // The canvas can differ from the incoming picture only when a watermark picture is there
         // to be placed; text alone leaves the size as it is.
         return hasWatermarkPicture(in) ? watermarkedSize(in.settings.watermark, size, in.watermarkPicture)
                                        : size; },
     .heldPixels = [](QSize size, const StepInput &in) {
         // The picture, and the canvas the layers are merged on.
         return hasWatermarkPicture(in)
                    ? pixelArea(in.watermarkPicture) +
                          pixelArea(watermarkedSize(in.settings.watermark, size, in.watermarkPicture))
                    : 0; }},
    {.task = withDialog("convert", QT_TRANSLATE_NOOP("TaskCatalogue", "Convert"), QT_TRANSLATE_NOOP("TaskCatalogue", "Convert..."), A::ConvertDialog, "tool-color-replacer")},
    {.task = withDialog("rename", QT_TRANSLATE_NOOP("TaskCatalogue", "Rename"), QT_TRANSLATE_NOOP("TaskCatalogue", "Rename..."), A::RenameDialog, "replace")},
    {.task = atOnce(G::General, "removeinfo", QT_TRANSLATE_NOOP("TaskCatalogue", "Remove Info"), QT_TRANSLATE_NOOP("TaskCatalogue", "Remove info"), QT_TRANSLATE_NOOP("TaskCatalogue", "Remove Info"), "button-info-cancel"),
     .runOrder = 20, .header = removeInfoStep, .rows = noStage},
    {.task = atOnce(G::General, "removeexif", QT_TRANSLATE_NOOP("TaskCatalogue", "Remove EXIF"), QT_TRANSLATE_NOOP("TaskCatalogue", "Remove EXIF"), QT_TRANSLATE_NOOP("TaskCatalogue", "Remove EXIF"), "list-cancel"),
     .runOrder = 10, .header = removeExifStep, .rows = noStage},
    {.task = atOnce(G::General, "removegps", QT_TRANSLATE_NOOP("TaskCatalogue", "Remove location"), QT_TRANSLATE_NOOP("TaskCatalogue", "Remove location"), QT_TRANSLATE_NOOP("TaskCatalogue", "Remove location"),
                    "mark-location"),
     .runOrder = 30, .header = removeGpsStep, .rows = noStage},
    {.task = atOnce(G::Effects, "flipvertical", QT_TRANSLATE_NOOP("TaskCatalogue", "Flip Vertical"), QT_TRANSLATE_NOOP("TaskCatalogue", "Flip vertical"), QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Flip Vertical"),
                    "image-flip-vertical"),
     .runOrder = 70, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &) { flipVerticalStep(v.image()); }},
    {.task = atOnce(G::Effects, "fliphorizontal", QT_TRANSLATE_NOOP("TaskCatalogue", "Flip Horizontal"), QT_TRANSLATE_NOOP("TaskCatalogue", "Flip horizontal"), QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Flip Horizontal"),
                    "image-flip-horizontal"),
     .runOrder = 80, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &) { flipHorizontalStep(v.image()); },
     .rows = [](RowPlan &p, const StepInput &) {
         return stage<PointStage>(p, PixelRowMap(flipHorizontalRow), PointStage::Layout::Kept); }},
    {.task = effect("rotate", QT_TRANSLATE_NOOP("TaskCatalogue", "Rotate"), "image-rotate-right"),
     .runOrder = 90, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) { rotateStep(v.image(), fx(in).rotation); },
     .outputSize = [](QSize size, const StepInput &in) {
         // A quarter turn either way swaps the sides; other values leave the image.
         return fx(in).rotation == 0 || fx(in).rotation == 2 ? size.transposed() : size; }},
    {.task = effect("colorize", QT_TRANSLATE_NOOP("TaskCatalogue", "Colorize"), "picture-colors"),
     .runOrder = 110, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) {
         colorizeStep(v.image(), fx(in).colorizeHue, fx(in).colorizeSaturation, fx(in).colorizeLuminosity); },
     .rows = [](RowPlan &p, const StepInput &in) {
         // The row form must read the same three settings in the same order as the whole-picture
         // form above. Otherwise the result would depend on which of the two ways an image takes.
         return stage<PointStage>(
             p, colorizeRowMap(fx(in).colorizeHue, fx(in).colorizeSaturation, fx(in).colorizeLuminosity)); }},
    {.task = effect("adjustment", QT_TRANSLATE_NOOP("TaskCatalogue", "Adjustment"), "image-brightness"),
     .runOrder = 120, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) {
         adjustmentStep(v.image(), fx(in).adjustBrightness, fx(in).adjustContrast, fx(in).adjustSaturation); },
     .rows = [](RowPlan &p, const StepInput &in) {
         // The map is made once, when the plan is built, with the settings already in it; the
         // stage then needs no access to the StepInput.
         return stage<PointStage>(
             p, adjustmentRowMap(fx(in).adjustBrightness, fx(in).adjustContrast, fx(in).adjustSaturation)); }},
    {.task = effect("crop", QT_TRANSLATE_NOOP("TaskCatalogue", "Crop"), "image-crop"),
     .runOrder = 130, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) {
         cropStep(v.image(), fx(in).cropX1, fx(in).cropY1, fx(in).cropX2, fx(in).cropY2); },
     .rows = [](RowPlan &p, const StepInput &in) {
         return stage<CropStage>(p, fx(in).cropX1, fx(in).cropY1, fx(in).cropX2, fx(in).cropY2); },
     .outputSize = [](QSize size, const StepInput &in) {
         // When croppedSize() gives no size, the incoming one stands, and later steps are planned
         // for the uncropped picture.
         return croppedSize(size, fx(in).cropX1, fx(in).cropY1, fx(in).cropX2, fx(in).cropY2).value_or(size); }},
    {.task = effect("filter", QT_TRANSLATE_NOOP("TaskCatalogue", "Filter"), "filter"),
     .runOrder = 140, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) { filterStep(v.image(), fx(in).filter); },
     .rows = [](RowPlan &p, const StepInput &in) { return stage<FilterStage>(p, fx(in).filter); }},
    {.task = effect("round", QT_TRANSLATE_NOOP("TaskCatalogue", "Round"), "tool-draw-rounded-rectangle"),
     .runOrder = 150, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) {
         roundCornersStep(v.image(), fx(in).cornerWidth, fx(in).cornerHeight); },
     .rows = [](RowPlan &p, const StepInput &in) {
         return stage<RoundCornersStage>(p, fx(in).cornerWidth, fx(in).cornerHeight); }},
    {.task = atOnce(G::Effects, "shadow", QT_TRANSLATE_NOOP("TaskCatalogue", "Shadow"), QT_TRANSLATE_NOOP("TaskCatalogue", "Shadow"), QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Shadow"), "shadow-effects"),
     .runOrder = 160, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &) { softShadowStep(v.image()); },
     .outputSize = [](QSize size, const StepInput &) { return shadowedSize(size); }},
    {.task = atOnce(G::Effects, "grayscale", QT_TRANSLATE_NOOP("TaskCatalogue", "Grayscale"), QT_TRANSLATE_NOOP("TaskCatalogue", "Grayscale"), QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Grayscale"), "image-bw"),
     .runOrder = 50, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &) { grayscaleStep(v.image()); },
     .rows = [](RowPlan &p, const StepInput &) { return stage<PointStage>(p, PixelRowMap(grayscaleRow)); }},
    {.task = atOnce(G::Effects, "sepia", QT_TRANSLATE_NOOP("TaskCatalogue", "Sepia"), QT_TRANSLATE_NOOP("TaskCatalogue", "Sepia"), QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Sepia"), "image-sepia"),
     .runOrder = 60, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &) { sepiaStep(v.image()); },
     .rows = [](RowPlan &p, const StepInput &) { return stage<PointStage>(p, sepiaRowMap()); }},
    {.task = effect("contrast", QT_TRANSLATE_NOOP("TaskCatalogue", "Contrast"), "image-contrast"),
     .runOrder = 100, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) { contrastStep(v.image(), fx(in).contrastAmount); },
     .rows = [](RowPlan &p, const StepInput &in) { return stage<ContrastStage>(p, fx(in).contrastAmount); },
     .firstPass = true},
    {.task = effect("posterize", QT_TRANSLATE_NOOP("TaskCatalogue", "Posterize"), "posterize"),
     .runOrder = 125, .inPreview = true,
     .wholeImage = [](WorkingView &v, const StepInput &in) {
         // The number of levels is looked up by name. The same name is used in the row form below,
         // and both must change together.
         posterizeStep(v.image(), effectValue(fx(in), "PosterizeLevels")); },
     .rows = [](RowPlan &p, const StepInput &in) {
         return stage<PointStage>(p, posterizeRowMap(effectValue(fx(in), "PosterizeLevels"))); }},
};
// clang-format on

// An entry's kind is its place in the table.
template <size_t N> constexpr std::array<Step, N> numbered(const Step (&entries)[N])
{
    // The table is copied because the entries are written without a kind. Moving an entry
    // therefore changes its kind, and the TaskKind values have to follow the order of the entries.
    std::array<Step, N> table{};
    for (size_t i = 0; i < N; ++i) {
        table[i] = entries[i];
        // Resize, the first entry, becomes kind 0, watermark 1 and convert 2.
        table[i].task.kind = TaskKind(i);
    }
    return table;
}
constexpr auto kTable = numbered(kEntries);
// Kinds run from 0 to the table's size minus one, so a table that outgrows the limit fails to
// build here.
static_assert(kTable.size() <= size_t(MaxTaskKinds));

// Takes the picker's half of each entry and keeps the order, so a task's index in the catalogue is
// also its kind. Convert and rename are included, though they have no image step.
template <size_t N> constexpr std::array<TaskKindInfo, N> catalogueOf(const std::array<Step, N> &table)
{
    std::array<TaskKindInfo, N> catalogue{};
    for (size_t i = 0; i < N; ++i)
        catalogue[i] = table[i].task;
    return catalogue;
}
constexpr auto kCatalogue = catalogueOf(kTable);

// The number of entries with a place in the run: 18 of the 20, as convert and rename set no
// runOrder. It has to be a constant because it is the size of the sorted array.
constexpr size_t kStepCount =
    size_t(std::count_if(kTable.begin(), kTable.end(), [](const Step &s) { return s.runOrder > 0; }));

// Picks out the entries that have a place and sorts them by it, so the picker's order has no
// influence on processing. Remove EXIF comes first with 10 and watermark last with 170. Posterize,
// at 125, shows how a step fits between two others, adjustment at 120 and crop at 130, without
// renumbering them.
constexpr std::array<Step, kStepCount> inRunOrder()
{
    std::array<Step, kStepCount> order{};
    // The condition must stay the same as the one that counts kStepCount. If it let more entries
    // through, the copy would run past the end of the array; with fewer, empty steps would be left
    // in it.
    std::copy_if(kTable.begin(), kTable.end(), order.begin(), [](const Step &s) { return s.runOrder > 0; });
    // std::sort does not promise to keep equal elements in their order, so equal places are
    // refused at build time below.
    std::sort(order.begin(), order.end(),
              [](const Step &a, const Step &b) { return a.runOrder < b.runOrder; });
    return order;
}
constexpr auto kRunOrder = inRunOrder();

// Two steps at one place would run in an order nobody chose.
constexpr bool runOrderIsStrict()
{
    // The array is sorted, so equal places are always neighbours and one pass over the pairs finds
    // them.
    for (size_t i = 1; i < kRunOrder.size(); ++i) {
        if (kRunOrder[i - 1].runOrder == kRunOrder[i].runOrder)
            return false;
    }
    return true;
}
static_assert(runOrderIsStrict());
}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run of the
// program. Its elements are in processing order; their task.kind still gives the place in the
// picker.
std::span<const Step> steps()
{
    return kRunOrder;
}

// Also a view of static storage, but in picker order and with the tasks that have no image step.
std::span<const TaskKindInfo> taskCatalogue()
{
    return kCatalogue;
}
