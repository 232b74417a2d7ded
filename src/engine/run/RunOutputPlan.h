#pragma once

#include "engine/ImageParams.h"
#include "engine/TextTokens.h"
#include "engine/run/RunJob.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What a run takes from a source's header, read once per image.
struct SourceHeader {
    std::optional<ImageParams> params;  // as stored; nothing when the file is not a readable image
    QSize upright;                      // the size the picture stands at before the first step
    TextTokens tokens;                  // the source's values, as it stands upright
};
// Reads the header (turned upright with the job's auto-orientation).
SourceHeader readSourceHeader(const RunJob &job, const QString &path);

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

// Whether the output names need the sources' headers (tokens in a rename).
bool outputNameNeedsHeader(const RunJob &job);

// The output of the image at index in job.images, on its own; the header is
// read here when a name needs it and none is given.
RunOutputPlan planRunOutput(const RunJob &job, int index, const SourceHeader *header = nullptr);

// The header already read for the image at an index of job.images, or null.
using KnownHeader = std::function<const SourceHeader *(int index)>;

// The outputs of every image of the job, in order; two images that would get
// the same output are told apart ("IMG.webp", "IMG-2.webp", "IMG-3.webp")
// rather than replace or skip each other.
std::vector<RunOutputPlan> planRunOutputs(const RunJob &job, const KnownHeader &known = {});

// The log note of an image whose name had to differ; empty otherwise.
QString sharedNameNote(const RunOutputPlan &plan);
