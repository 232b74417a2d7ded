#pragma once

#include "engine/run/RunHost.h"
#include "engine/run/RunJob.h"

// --dry-run: what a run of the job would write, from the sources' headers
// alone (the run's own plans). Writes nothing and creates no folder.

struct DryRunOptions {
    OverwriteAnswer answer = OverwriteAnswer::No;  // for outputs that exist
    bool json = false;
    bool quiet = false;
};

// Prints one line per image (output path, size, what happens to an existing
// file) and a summary; returns the exit status a run would have for the
// sources it can tell about: 1 when a header cannot be read.
int runDryRun(const RunJob &job, const DryRunOptions &options);
