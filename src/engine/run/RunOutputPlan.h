#pragma once

#include "engine/run/RunJob.h"

#include <QString>

#include <vector>

// Where an image of a run goes, decided from the job alone (no pixels): the
// run and a dry run use the same rules.
struct RunOutputPlan {
    QString relative;    // sub-folder kept from the source, with preserved folders
    QString name;        // output file name
    QString target;      // full output path
    QString sharedName;  // the name an earlier image of the run took, when this one had to differ
};

// Rename is the only ticked task: the sources are copied under new names.
bool usesCopyRoute(const RunJob &job);

// The output of the image at index in job.images, on its own.
RunOutputPlan planRunOutput(const RunJob &job, int index);

// The outputs of every image of the job, in order; two images that would get
// the same output are told apart ("IMG.webp", "IMG-2.webp", "IMG-3.webp")
// rather than replace or skip each other.
std::vector<RunOutputPlan> planRunOutputs(const RunJob &job);

// The log note of an image whose name had to differ; empty otherwise.
QString sharedNameNote(const RunOutputPlan &plan);
