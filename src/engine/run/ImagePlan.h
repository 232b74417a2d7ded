#pragma once

#include "engine/Pipeline.h"
#include "engine/run/RunJob.h"
#include "engine/run/RunOutputPlan.h"

#include <QSize>

#include <optional>
#include <vector>

// What every image of a run shares, read once per run.
struct RunFacts {
    QSize watermarkPicture;  // the watermark picture's size when one is placed and readable
};
RunFacts runFacts(const RunJob &job);

// What a run does with one image, decided from the job and the source's
// header, which is read once for it. The run, the dry run and the windows
// take sizes, names and routes from here.
struct ImagePlan {
    enum class Route {
        Copy,      // rename alone: the file is copied
        Whole,     // decoded whole, processed, encoded
        Streamed,  // row by row from file to file, should the source's decoder allow it
        // A JPEG written as JPEG without pixels: its DCT coefficients scaled
        // to the output's quantisation tables (the whole way should the file
        // turn out otherwise than its header said)
        Requantized,
    };
    Route route = Route::Whole;
    QString source;  // full path
    RunOutputPlan output;
    SourceHeader header;
    QSize sizeOut;            // as written; invalid when the header cannot be read
    qint64 memoryBytes = 0;   // the most its route holds for it (the whole-picture way's for Streamed)
    bool hasEncoder = false;  // the output format can be written
};

// The plan of the image at index in job.images; `named` when the run has
// named its output already.
ImagePlan planImage(const RunJob &job, const RunFacts &facts, int index,
                    const RunOutputPlan *named = nullptr);

// The outputs of a run's images, named in list order and told apart. When
// the names need the sources' headers, each image is planned here with its
// header read once (planned[index]); otherwise planned holds nothing.
struct RunNames {
    std::vector<RunOutputPlan> outputs;
    std::vector<std::optional<ImagePlan>> planned;
};
RunNames nameRunOutputs(const RunJob &job, const RunFacts &facts);

// What the steps of a planned image read; fileNameText is the output name.
// Holds references into the job and the plan.
StepInput stepInputFor(const RunJob &job, const RunFacts &facts, const ImagePlan &plan);
