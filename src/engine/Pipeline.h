#pragma once

#include "engine/TaskTicks.h"
#include "engine/Watermark.h"
#include "engine/WorkingView.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QStringList>

// What one pipeline call needs besides the view.
struct PipelineInput {
    const TaskSettings &settings;
    TaskTicked isTicked;
    // The watermark's text when AsFilename is set: the output file name in a
    // run, the source file name in a preview.
    QString fileNameText;
    // Fills what a flattened watermark leaves uncovered (the button face).
    QColor background;
    // Reads the watermark picture; empty means the engine's loader.
    PictureLoader loadPicture = {};
};

// The keywords of the run's steps in the order they are applied.
const QStringList &pipelineOrder();
// The preview's steps, in the same relative order: no metadata steps.
const QStringList &previewOrder();

// Applies every ticked step once, in the fixed order, whatever the order of
// the task rows. Runs on any thread; touches no widget. Throws ImageError.
void runPipeline(WorkingView &view, const PipelineInput &input);
// The same for the task preview: the preview's subset of steps.
void runPreviewPipeline(WorkingView &view, const PipelineInput &input);
