#pragma once

#include <QStringList>

// zephrane --batch TASKFILE --output DIR [options] PATH...: the processing run
// without a window. Returns the exit status: 0 when no image failed, 1 when
// some image failed, 2 for bad usage or an unreadable task file.
int runBatchMode(int argc, char *argv[]);
