#pragma once

#include "engine/ImageIO.h"
#include "engine/run/ProcessingRun.h"
#include "model/TaskSettings.h"

// What happens to a source before the first step, in a run and in a
// preview alike: turned upright by its EXIF orientation (with autoOrient),
// and converted to sRGB when the ticked convert task asks for it.
void prepareSource(LoadedImage &image, const TaskSettings &settings, bool convertTicked, bool autoOrient);

// The run's pipeline: every ticked step of the job in the fixed order, the
// watermark writing the output name.
ProcessingRun::Pipeline standardPipeline();
