#pragma once

#include "engine/run/RunJob.h"

#include <QString>

// Where an image of a run goes, decided from the job alone (no pixels): the
// run and a dry run use the same rules.
struct RunOutputPlan {
    QString relative;  // sub-folder kept from the source, with preserved folders
    QString name;      // output file name
    QString target;    // full output path
};

// Rename is the only ticked task: the sources are copied under new names.
bool usesCopyRoute(const RunJob &job);

// The output of the image at index in job.images.
RunOutputPlan planRunOutput(const RunJob &job, int index);
