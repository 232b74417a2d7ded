#pragma once

#include "engine/run/RunHost.h"

#include <QByteArray>

// --log-format json: one object per line on standard output, one per image,
// then one summary.

struct RunSummary {
    int images = 0;
    int ok = 0;
    int skipped = 0;
    int errors = 0;
    qint64 bytesIn = 0;
    qint64 bytesOut = 0;
    qint64 milliseconds = 0;  // the whole run

    void add(const ImageOutcome &report);
};

// {"type":"image","source":...,"output":...,"status":"ok"|"skipped"|"error",
//  "reason":...,"bytes_in":...,"bytes_out":...,"width_in":...,"height_in":...,
//  "width_out":...,"height_out":...,"milliseconds":...}; unknown sizes are null.
QByteArray imageJsonLine(const ImageOutcome &report);
// {"type":"summary","images":...,"ok":...,"skipped":...,"errors":...,
//  "bytes_in":...,"bytes_out":...,"milliseconds":...}
QByteArray summaryJsonLine(const RunSummary &summary, bool dryRun);
