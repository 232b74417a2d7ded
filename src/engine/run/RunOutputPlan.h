#pragma once

#include "engine/ImageParams.h"
#include "engine/TextTokens.h"
#include "engine/run/RunJob.h"

#include <QSize>
#include <QString>

#include <optional>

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
    QString relative;  // sub-folder kept from the source, with preserved folders
    QString name;      // output file name
    QString target;    // full output path
};

// Rename is the only ticked task: the sources are copied under new names.
bool usesCopyRoute(const RunJob &job);

// Whether the output names need the sources' headers (tokens in a rename).
bool outputNameNeedsHeader(const RunJob &job);

// The output of the image at index in job.images; the header is read here
// when a name needs it and none is given.
RunOutputPlan planRunOutput(const RunJob &job, int index, const SourceHeader *header = nullptr);
