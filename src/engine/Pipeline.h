#pragma once

#include "engine/Watermark.h"
#include "engine/WorkingView.h"
#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QString>

#include <vector>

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

// The kinds that have a step, in the order they are applied; the preview's
// subset has no metadata steps.
std::vector<TaskKind> pipelineOrder(bool preview = false);

// Applies every ticked step once, in the fixed order, whatever the order of
// the task rows. Runs on any thread; touches no widget. Throws ImageError.
void runPipeline(WorkingView &view, const PipelineInput &input);
// The same for the task preview: the preview's subset of steps.
void runPreviewPipeline(WorkingView &view, const PipelineInput &input);
