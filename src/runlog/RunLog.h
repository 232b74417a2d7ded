#pragma once

#include "engine/run/RunHost.h"
#include "engine/run/RunJob.h"
#include "model/LogLine.h"

#include <QList>

// The log of a run as the log pane and the batch mode show it, made from the
// plain data the run hands its host.

// The header, written before the run starts: the output folder, the captions
// of the ticked rows (a row of an unknown keyword named as ignored), the two
// options, and the turning upright and the conversion to sRGB where the images
// are processed.
QList<LogLine> runHeaderLines(const RunJob &job);

// "Process started...".
LogLine runStartedLine();
// A run's reason for skipping or failing an image in the program's language
// where the catalogue has it (the engine and the JSON log keep it English).
QString runReasonText(const QString &reason);

// "Processing NAME... OK" (or Skipped, Skipped (exists), Error) with the
// image's notes, or an error's reason in plain words, as detail lines.
QList<LogLine> imageLogLines(const ImageOutcome &outcome);

// "Cancelled after N of M images." when the run stopped early, and the summary.
QList<LogLine> runEndLines(const RunEnd &end);
