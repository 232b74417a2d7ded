#pragma once

#include "model/TaskKindSet.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct RunImage {
    RunImage(QString name, QString path, int listIndex = -1, QString root = {})
        : name(std::move(name)), path(std::move(path)), listIndex(listIndex), root(std::move(root))
    {
    }
    QString name;        // file name
    QString path;        // folder, ending in '/'
    int listIndex = -1;  // place in wholeList when the job holds a share of it
    QString root;        // the folder it was found in (see ImageRow::root)
    QString fullPath() const { return path + name; }
};

// Everything a run works from, copied when it starts: nothing the user
// changes afterwards can reach the worker.
struct RunJob {
    std::vector<RunImage> images;  // display order
    TaskKindSet ticked;            // kinds with at least one ticked row
    int checkedTaskCount = 0;      // ticked rows
    QStringList tickedCaptions;    // captions of the ticked rows, for the log
    TaskSettings settings;
    QString outputFolder;
    bool keepTimestamps = true;
    bool preserveFolders = false;
    bool relativeFolders = false;               // preserved folders start below each image's root
    bool autoOrient = true;                     // turn images upright by their EXIF orientation first
    QColor background = QColor(240, 240, 240);  // fills the flattened watermark canvas
    qint64 memoryLimitBytes = 0;  // decoded images held at once; 0: MemoryBudget::defaultBytes()
    // The whole list, in display order, when images holds a share of it:
    // counters and names told apart come from the whole list, so the shares
    // together name what one run names.
    std::vector<RunImage> wholeList;
    int workers = 0;  // threads preparing images ahead; 0: up to two
};

// The run's choices that are not in the task list or the task settings.
struct RunOptions {
    QString outputFolder;
    bool keepTimestamps = true;
    bool preserveFolders = false;
    bool autoOrient = true;
    QColor background = QColor(240, 240, 240);
    qint64 memoryLimitBytes = 0;
    bool relativeFolders = false;  // with preserveFolders: the tree below each added folder
};
