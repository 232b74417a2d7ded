#pragma once

#include "engine/WorkingView.h"
#include "engine/run/RunHost.h"
#include "engine/run/RunJob.h"
#include "model/TaskSelection.h"

#include <atomic>
#include <functional>

// One processing run: every image of the job through the copy route (rename
// is the only ticked task) or the image route (load, pipeline, save), with
// its log lines, progress and overwrite questions going to the host.
class ProcessingRun {
public:
    // Applies the ticked steps to a loaded image; outputName is the file name
    // the watermark may write.
    using Pipeline = std::function<void(WorkingView &view, const RunJob &job, const TaskSelection &ticked,
                                        const QString &outputName)>;

    ProcessingRun(RunJob job, RunHost &host, Pipeline pipeline);

    // The worker's body; returns when every image is handled or a cancel was seen.
    void execute();
    // May be called from any thread; the image in hand is still finished.
    void requestCancel() { m_cancelRequested.store(true); }
    int errorCount() const { return m_errorCount; }

private:
    enum class Outcome { Ok, Skipped };
    Outcome copyRoute(const RunImage &image, int index);
    Outcome imageRoute(const RunImage &image, int index);
    QString renamedName(const RunImage &image, int index) const;
    // Asks unless "Yes to All" was given; true when the file may be replaced.
    bool mayReplace(const QString &outputName);
    void reportProgress(int position);

    RunJob m_job;
    RunHost &m_host;
    Pipeline m_pipeline;
    KeywordSelection m_ticked;
    std::atomic<bool> m_cancelRequested{false};
    bool m_overwriteAll = false;
    int m_errorCount = 0;
};
