#pragma once

#include "engine/run/RunHost.h"

#include <QString>

// The last log line of a run: "Done: 24 written, 2 skipped, 1 error in 00:05".
QString runSummaryLine(const RunCounts &counts, int elapsedSeconds);

// Minutes and seconds, with hours in front once a run takes that long.
QString formatDuration(int seconds);

// A decoder's message as a plain sentence where its meaning is known
// (truncated file, unsupported variant, not an image), the message itself
// kept in brackets; other messages as they are. Always one line.
QString plainReason(const QString &message);
