#pragma once

#include "model/LogModel.h"

#include <QSize>
#include <QString>

enum class OverwriteAnswer { Yes, No, Cancel, YesToAll, NoToAll };

// What became of one image, for hosts that keep machine-readable results.
struct ImageReport {
    enum class Status { Ok, Skipped, Error };
    QString source;  // full path
    QString output;  // full path of the planned output
    Status status = Status::Ok;
    QString reason;  // why it was skipped or failed
    qint64 bytesIn = 0;
    qint64 bytesOut = 0;  // 0 when nothing was written
    QSize sizeIn;         // invalid when unknown (copies, unreadable sources)
    QSize sizeOut;
    qint64 milliseconds = 0;  // preparing and writing
};

// What a processing run tells the world and asks of it. The processing window
// implements it with queued calls to the UI thread, the batch mode on the
// terminal, tests with a recorder. Calls arrive in the run's order from the
// run's thread; only askOverwrite blocks the run until it has an answer.
class RunHost {
public:
    virtual ~RunHost() = default;
    // Before the first image: the number of images (the progress maximum).
    virtual void runStarted(int imageCount) = 0;
    virtual void setSourceLabel(const QString &text) = 0;
    virtual void setOutputLabel(const QString &text) = 0;
    // After each image: position of maximum, the count text and the percentage text.
    virtual void setProgress(int position, int maximum, const QString &countText,
                             const QString &percentText) = 0;
    virtual void addLogLine(const QString &text, LogColor color) = 0;
    // After the last log line: the folder the run wrote to.
    virtual void runFinished(const QString &outputFolder) { static_cast<void>(outputFolder); }
    // The output file exists: may it be replaced?
    virtual OverwriteAnswer askOverwrite(const QString &outputName) = 0;
    // After each image's log line.
    virtual void imageFinished(const ImageReport &) {}
};
