#pragma once

#include "app/CommandLineTasks.h"
#include "app/Sharding.h"
#include "engine/run/RunHost.h"

#include <QString>
#include <QStringList>

#include <optional>

// Everything `zephrane --batch` is told on its command line.
struct BatchOptions {
    QString taskFile;  // may be empty when tasks come from the command line
    CommandLineTasks tasks;
    QString outputFolder;
    std::optional<int> contrast;
    bool keepTimestamps = true;
    bool preserveFolders = false;
    bool relativeFolders = false;       // --preserve-folders=relative: the tree below each PATH
    std::optional<QString> folderForm;  // the FORM of --preserve-folders=FORM as given
    bool autoOrient = true;             // turn images upright by their EXIF orientation
    OverwriteAnswer overwrite = OverwriteAnswer::No;
    bool quiet = false;
    bool dryRun = false;
    bool json = false;
    int jobs = 0;            // 0: one worker per core
    int memoryLimitMiB = 0;  // 0: the run's default
    std::optional<Shard> shard;
    bool shardAuto = false;         // --shard auto: the share comes from the environment
    std::optional<int> shardCount;  // --shard-count N
    QStringList paths;
    bool help = false;
};

// Parses the program's arguments (the first is the program). TASKFILE, when
// given, is the argument right after --batch (or --batch=TASKFILE); one that
// starts with '-' or names a folder is not a task file. Returns the error
// message, naming the bad argument, when the command line cannot be used.
std::optional<QString> parseBatchOptions(const QStringList &arguments, BatchOptions &options);

// The paths of a --from-file list: one a line (blank lines skipped); a line
// of a JSON log gives its image's source.
QStringList pathsFromList(const QByteArray &text);
