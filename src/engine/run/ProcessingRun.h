#pragma once

#include "engine/WorkingView.h"
#include "engine/run/ImagePlan.h"
#include "engine/run/MemoryBudget.h"
#include "engine/run/PreparedImage.h"
#include "engine/run/RunHost.h"
#include "engine/run/RunJob.h"
#include "engine/run/RunOutputPlan.h"
#include "engine/stream/StreamedImage.h"
#include "model/TaskKindSet.h"

#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

// One processing run: every image of the job through the copy route (rename
// is the only ticked task) or the image route (load, pipeline, save), with
// its log lines, progress and overwrite questions going to the host.
//
// On the image route, worker threads decode, process and encode the next
// images into memory ahead of their turn; everything the user sees or the
// output folder receives (names, questions, writes, log lines) still
// happens one image after another in list order on the run's thread.
class ProcessingRun {
public:
    // How an image is loaded and processed.
    struct Pipeline {
        // Applies the ticked steps to a loaded image; outputName is the file
        // name the watermark may write.
        using Process = std::function<void(WorkingView &view, const RunJob &job, const TaskKindSet &ticked,
                                           const QString &outputName)>;
        // Loads a source, possibly applying steps while decoding; their
        // kinds go into applied, and Process is not given them again. With
        // more than one core the loader may use them for this image.
        // Empty: the engine's loader, which applies nothing.
        using Load = std::function<LoadedImage(const QString &path, const RunJob &job,
                                               const TaskKindSet &ticked, int cores, TaskKindSet &applied)>;

        // Takes a source to its output file row by row when its plan allows;
        // nothing when the image must be loaded whole. Empty: never.
        using Stream = std::function<std::unique_ptr<StreamedImage>(const RunJob &job, const RunFacts &facts,
                                                                    const ImagePlan &plan)>;

        // Writes a planned JPEG from its coefficients (Route::Requantized):
        // the output file, or nothing when the source does not fit after
        // all (it then goes the whole way). Empty: always the whole way.
        using Requantize = std::function<std::optional<QByteArray>(const RunJob &job, const ImagePlan &plan)>;

        Pipeline() = default;
        template <class F>
        requires std::is_invocable_v<F &, WorkingView &, const RunJob &, const TaskKindSet &, const QString &>
        Pipeline(F process, Load load = {}, Stream stream = {}, Requantize requantize = {})
            : process(std::move(process)), load(std::move(load)), stream(std::move(stream)),
              requantize(std::move(requantize))
        {
        }

        Process process;
        Load load;
        Stream stream;
        Requantize requantize;
    };

    ProcessingRun(RunJob job, RunHost &host, Pipeline pipeline);

    // The worker's body; returns when every image is handled or a cancel was seen.
    void execute();
    // May be called from any thread; the image in hand is still finished.
    void requestCancel();
    // While paused (a question to stop is open), no further image is
    // started; the image in hand is finished. Any thread.
    void pause();
    void resume();
    int errorCount() const { return m_errorCount; }

private:
    // Runs one image through a route and reports its outcome and progress.
    void handleImage(int index, const std::function<ImageOutcome()> &route);
    void runCopyRoute();
    void runImageRoute(std::vector<std::optional<ImagePlan>> early);
    ImageOutcome copyRoute(const RunImage &image, const RunOutputPlan &plan);
    ImageOutcome imageRoute(const RunImage &image, const RunOutputPlan &plan,
                            const std::function<PreparedImage()> &takePrepared);
    std::vector<int> sourcesWrittenEarlier(const std::vector<RunOutputPlan> &outputs) const;
    // Decode, pipeline and encode into memory: no side effects, any thread.
    // encoderThreads: the cores an encoder may use (AVIF).
    PreparedImage prepare(const ImagePlan &plan, int encoderThreads = 1) const;
    void prepareWhole(const ImagePlan &plan, int encoderThreads, PreparedImage &prepared) const;
    void prepareStreamed(StreamedImage &streamed, const ImagePlan &plan, PreparedImage &prepared) const;
    // False when the source does not fit the coefficient way after all.
    bool prepareRequantized(const ImagePlan &plan, PreparedImage &prepared) const;
    // Holds the image's share of the memory budget while it is prepared.
    MemoryBudget::Reservation reserveMemory(const ImagePlan &plan, qint64 bytes) const;
    // Asks unless "Yes to All" or "No to All" was given; true when the file
    // may be replaced.
    bool mayReplace(const QString &outputName);
    void reportProgress(int position);
    // Waits while paused; true when the next image may start.
    bool mayStartNextImage();
    // Removes what a crashed earlier run left in the folder, once per run.
    void clearStaleTemporaries(const QString &targetPath);

    RunJob m_job;
    std::vector<RunOutputPlan> m_outputs;  // of every image, named when the run starts
    RunHost &m_host;
    Pipeline m_pipeline;
    std::atomic<bool> m_cancelRequested{false};
    std::mutex m_pauseLock;
    std::condition_variable m_pauseChanged;
    bool m_paused = false;
    bool m_overwriteAll = false;
    bool m_keepAll = false;  // "No to All" was given
    QSet<QString> m_clearedFolders;
    std::unique_ptr<MemoryBudget> m_budget;
    bool m_spareCore = false;  // fewer images than workers
    RunFacts m_facts;
    int m_errorCount = 0;
    int m_writtenCount = 0;
    int m_skippedCount = 0;
    int m_handledCount = 0;
};
