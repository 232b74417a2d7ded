#pragma once

#include "app/JsonLog.h"
#include "engine/run/RunHost.h"
#include "model/LogLine.h"

#include <QElapsedTimer>

// The batch mode's run host: the log on standard output (the log pane's
// lines, or JSON lines), the progress line on standard error when it is a
// terminal, and the fixed answer to the overwrite question.
class BatchHost : public RunHost {
public:
    struct Options {
        bool json = false;
        bool quiet = false;     // only errors and the summary
        bool progress = false;  // standard error is a terminal
        OverwriteAnswer answer = OverwriteAnswer::No;
    };
    explicit BatchHost(Options options);

    void runStarted(int imageCount) override;
    void setProgress(int position, int maximum, int errors) override;
    OverwriteAnswer askOverwrite(const QString &) override { return m_options.answer; }
    void imageFinished(const ImageOutcome &report) override;
    void runFinished(const RunEnd &end) override;

    // A line of the log (not in JSON): the run's, or the job's header.
    void addLogLine(const QString &text, LogColor color);

    // Ends the progress line and writes the JSON summary.
    void finish();

private:
    void drawProgress(bool force);
    void clearProgress();

    Options m_options;
    QElapsedTimer m_clock;
    qint64 m_lastDraw = -1;
    bool m_lineShown = false;
    bool m_afterError = false;  // the next plain line is an error's reason
    int m_total = 0;
    int m_done = 0;
    RunSummary m_summary;
};
