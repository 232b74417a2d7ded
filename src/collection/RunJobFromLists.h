#pragma once

#include "collection/ImageRow.h"
#include "engine/run/RunJob.h"

#include <vector>

class TaskListModel;

// The job for the images and the ticked rows of the task list, in their
// display order; the desktop program and the batch mode both start here.
RunJob makeRunJob(const std::vector<ImageRow> &images, const TaskListModel &tasks,
                  const TaskSettings &settings, const RunOptions &options);
