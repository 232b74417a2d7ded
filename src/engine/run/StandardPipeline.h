#pragma once

#include "engine/run/ProcessingRun.h"

// The run's pipeline: every ticked step of the job in the fixed order, the
// watermark writing the output name.
ProcessingRun::Pipeline standardPipeline();
