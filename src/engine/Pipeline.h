#pragma once

#include "engine/TextTokens.h"
#include "engine/Watermark.h"
#include "engine/WorkingView.h"
#include "engine/base/LoadedImage.h"
#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class RowStage;

// What one pipeline call needs besides the view.
struct PipelineInput {
    const TaskSettings &settings;
    TaskKindSet ticked;  // kinds with a ticked row
    // The watermark's text when AsFilename is set: the output file name in a
    // run, the source file name in a preview.
    QString fileNameText;
    // Fills what a flattened watermark leaves uncovered (the button face).
    QColor background;
    // Reads the watermark picture; empty means the engine's loader.
    PictureLoader loadPicture = {};
};

// What a step reads besides the pixels it changes.
struct StepInput {
    const TaskSettings &settings;
    QSize sourceSize;          // the source as it stands before the first step: resize measures from it
    const TextTokens &tokens;  // the source's, for the watermark text
    QString fileNameText;
    QColor background;
    PictureLoader loadPicture = {};
    QSize watermarkPicture = {};  // the picture's size for sizes planned ahead; invalid: none
};

// A streamed image's steps as they are planned: the row stages in their
// order, and the header the metadata steps change.
struct RowPlan {
    struct Stage {
        std::unique_ptr<RowStage> stage;
        bool firstPass = false;  // sees every row once before the rows that are written
    };
    explicit RowPlan(ImageParams &header);
    ~RowPlan();
    void add(std::unique_ptr<RowStage> stage);

    ImageParams &params;
    std::vector<Stage> stages;
    QStringList notes;     // detail lines for the log
    qint64 heldBytes = 0;  // what the stages hold while the image runs (a watermark picture)
};

// The pixels of a picture of that size; a negative side counts as none.
inline qint64 pixelArea(QSize size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
}

// One task kind: the task picker, the menus, task files and every place that
// applies, streams, sizes or previews steps read this entry, and nothing else
// lists them. A new step is its own files and one entry in the table
// (engine/StepTable.cpp); its parameters are entries of the parameter table.
struct Step {
    TaskKindInfo task;  // task.kind is the entry's place in the table
    // Steps apply in rising order whatever the order of the task rows;
    // 0: the kind names the output and has no step (convert, rename).
    int runOrder = 0;
    bool inPreview = false;  // the preview shows pixels: no metadata steps
    // What it does to the header alone (the metadata steps); may be null.
    void (*header)(ImageParams &params) = nullptr;
    // What it does to the whole picture; may be null.
    void (*wholeImage)(WorkingView &view, const StepInput &in) = nullptr;
    // Adds its row stage; false when this image needs the whole picture.
    // Null: the step always needs it.
    bool (*rows)(RowPlan &plan, const StepInput &in) = nullptr;
    // Its row stage must see the rows once before it changes them.
    bool firstPass = false;
    // The size it gives a picture of size `size`; null: the size stays.
    QSize (*outputSize)(QSize size, const StepInput &in) = nullptr;
    // What it holds besides that picture, in pixels; null: nothing.
    qint64 (*heldPixels)(QSize size, const StepInput &in) = nullptr;
};

// Every step in the fixed order it is applied, whatever the order of the
// task rows. Convert and rename name the output; they have no step.
std::span<const Step> steps();

// Whether every ticked step changes the header alone (the metadata steps),
// so the pixels stay as decoded.
bool onlyHeaderSteps(const TaskKindSet &ticked);
// What the ticked steps do to the header, as a run applies them.
void applyHeaderSteps(ImageParams &params, const TaskKindSet &ticked);

// How a source is made ready for the first step.
struct SourceSetup {
    const TaskSettings &settings;
    bool convertTicked = false;
    bool autoOrient = true;  // turn it upright by its EXIF orientation
    QColor background;       // fills what a flattened watermark leaves uncovered
};
// Makes the loaded source the view's picture, as a run and the preview both
// start: turned upright (with autoOrient), converted to sRGB when the
// ticked convert task asks for it, with the convert task's encoder options.
// The tokens are those of the source at path; nothing: taken from it as it
// stands once upright.
void startView(WorkingView &view, LoadedImage loaded, const QString &path, const SourceSetup &setup,
               std::optional<TextTokens> tokens = std::nullopt);

// Applies every ticked step once, in the fixed order, whatever the order of
// the task rows. Runs on any thread; touches no widget. Throws ImageError.
void runPipeline(WorkingView &view, const PipelineInput &input);
// The same for the task preview: the preview's subset of steps.
void runPreviewPipeline(WorkingView &view, const PipelineInput &input);

// The size the ticked steps give a picture that starts at in.StepInput::sourceSize.
QSize plannedOutputSize(const TaskKindSet &ticked, const StepInput &in);
// The largest picture the ticked steps hold at once on the whole-picture
// way, in pixels, with the watermark's picture and canvas where one is placed.
qint64 plannedPeakPixels(const TaskKindSet &ticked, const StepInput &in);

// Plans the ticked steps row by row; false when one of them needs the whole
// picture of this image.
bool planRowStages(RowPlan &plan, const TaskKindSet &ticked, const StepInput &in);
