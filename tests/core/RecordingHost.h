#pragma once

#include "engine/run/RunHost.h"
#include "runlog/RunLog.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <deque>

// Records everything a run reports, and the log made of it; answers overwrite questions from a queue
// (No when it runs dry).
class RecordingHost : public RunHost {
public:
    int started = -1;
    struct Progress {
        int position, maximum, errors;
        bool operator==(const Progress &) const = default;
    };
    QStringList sources, outputs, questions;
    QList<Progress> progress;
    QList<LogLine> log;
    std::deque<OverwriteAnswer> answers;

    // The log as the log pane gets it.
    void runStarted(int imageCount) override
    {
        started = imageCount;
        log.append(runStartedLine());
    }
    void imageStarted(const QString &name) override { sources << name; }
    void outputNamed(const QString &name) override { outputs << name; }
    void setProgress(int position, int maximum, int errors) override
    {
        progress.append({position, maximum, errors});
    }
    void imageFinished(const ImageOutcome &outcome) override { log.append(imageLogLines(outcome)); }
    OverwriteAnswer askOverwrite(const QString &outputName) override
    {
        questions << outputName;
        if (answers.empty())
            return OverwriteAnswer::No;
        const OverwriteAnswer a = answers.front();
        answers.pop_front();
        return a;
    }

    QString finishedFolder;
    void runFinished(const RunEnd &end) override
    {
        log.append(runEndLines(end));
        finishedFolder = end.outputFolder;
    }

    // The log's texts, with the run time of the summary as "mm:ss" so that
    // expectations do not depend on the machine's speed.
    QStringList logTexts() const
    {
        static const QRegularExpression runTime(QStringLiteral(" in \\d+:\\d\\d$"));
        QStringList out;
        for (const LogLine &l : log)
            out << QString(l.text).replace(runTime, QStringLiteral(" in mm:ss"));
        return out;
    }
};
