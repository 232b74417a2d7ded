#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QString>
#include <QStringList>

enum class OverwriteAnswer { Yes, No, Cancel, YesToAll, NoToAll };

// What became of one image: the value each route of a run returns.
// Why an image was skipped. English, as the JSON log keeps it; runlog's
// runReasonText() gives a reason in the program's language.
inline constexpr char kOutputExistsReason[] = QT_TRANSLATE_NOOP("RunReason", "output exists");
inline constexpr char kNoEncoderReason[] = QT_TRANSLATE_NOOP("RunReason", "no encoder for the output format");

struct ImageOutcome {
    enum class Status { Ok, Skipped, Error };
    QString source;  // full path
    QString output;  // full path of the planned output
    Status status = Status::Ok;
    QString reason;           // why it was skipped or failed
    bool outputKept = false;  // skipped: the output exists and was kept
    QStringList notes;        // detail lines for the log, under the image's line
    qint64 bytesIn = 0;
    qint64 bytesOut = 0;  // 0 when nothing was written
    QSize sizeIn;         // invalid when unknown (copies, unreadable sources)
    QSize sizeOut;
    qint64 milliseconds = 0;  // preparing and writing
};

// How many images a run wrote, skipped and failed on.
struct RunCounts {
    int written = 0;
    int skipped = 0;
    int errors = 0;
};

// How a run ended.
struct RunEnd {
    QString outputFolder;
    int handled = 0;  // images handled; fewer than imageCount when stopped early
    int imageCount = 0;
    RunCounts counts;
    qint64 milliseconds = 0;
};

// What a processing run tells the world and asks of it. The processing window
// implements it with queued calls to the UI thread, the batch mode on the
// terminal, tests with a recorder. Calls arrive in the run's order from the
// run's thread; only askOverwrite blocks the run until it has an answer. The
// run hands out plain data: the hosts make their texts of it (runlog/RunLog.h).
class RunHost {
public:
    virtual ~RunHost() = default;
    // Before the first image: the number of images (the progress maximum).
    virtual void runStarted(int imageCount) = 0;
    // The image the run turns to (its file name), then the name of its output.
    virtual void imageStarted(const QString &name) { static_cast<void>(name); }
    virtual void outputNamed(const QString &name) { static_cast<void>(name); }
    // After each image: images handled of all, and the errors so far.
    virtual void setProgress(int position, int maximum, int errors) = 0;
    // After the last image: how the run ended and where it wrote.
    virtual void runFinished(const RunEnd &end) { static_cast<void>(end); }
    // The output file exists: may it be replaced?
    virtual OverwriteAnswer askOverwrite(const QString &outputName) = 0;
    // After each image, before its progress.
    virtual void imageFinished(const ImageOutcome &) {}
};
