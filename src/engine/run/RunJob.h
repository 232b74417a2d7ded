#pragma once

#include "model/LogModel.h"
#include "model/TaskSettings.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

struct RunImage {
    QString name;        // file name
    QString path;        // folder, ending in '/'
    int listIndex = -1;  // place in the whole list when the job holds a share of it
    QString fullPath() const { return path + name; }
};

// The labels of the processing window, translated by the caller.
struct RunTexts {
    QString source = QStringLiteral("Source:");
    QString output = QStringLiteral("Output:");
    QString processed = QStringLiteral("Processed:");
    QString of = QStringLiteral("of");
    QString errors = QStringLiteral("Errors:");
};

// Everything a run works from, copied when it starts: nothing the user
// changes afterwards can reach the worker.
struct RunJob {
    std::vector<RunImage> images;  // display order
    QSet<QString> tickedKeywords;  // keywords with at least one ticked row
    int checkedTaskCount = 0;      // ticked rows
    TaskSettings settings;
    QString outputFolder;
    bool keepTimestamps = true;
    bool preserveFolders = false;
    bool autoOrient = true;                     // turn images upright by their EXIF orientation first
    QColor background = QColor(240, 240, 240);  // fills the flattened watermark canvas
    qint64 memoryLimitBytes = 0;  // decoded images held at once; 0: MemoryBudget::defaultBytes()
    RunTexts texts;
    int listCount = 0;  // rows of the whole list when the job holds a share of it
    int workers = 0;    // threads preparing images ahead; 0: up to two
};

// The log header of a run, written before it starts: the output folder, the
// captions of the ticked rows and the two options.
QList<LogLine> runHeaderLines(const QString &outputFolder, const QStringList &tickedCaptions,
                              bool keepTimestamps, bool preserveFolders);
