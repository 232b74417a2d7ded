/*
 * Takes a job's images through one run. execute names all outputs, then sends each image either
 * through a file copy or through a queue whose workers build the output in memory. The workers
 * call prepare and what it calls, all const, and report failure inside PreparedImage; the thread
 * in execute takes the results in list order, asks, writes and counts. Only the pause and cancel
 * state is meant for other threads, so the answers, counters and cleared folders are used without
 * a lock. The budget and the facts must be set before the queue starts its workers.
 */
#include "engine/run/ProcessingRun.h"

#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/Pipeline.h"
#include "engine/PixelAllocator.h"
#include "engine/TargetSize.h"
#include "engine/base/ImageLimits.h"
#include "engine/run/HeapReuse.h"
#include "engine/run/PreparationQueue.h"
#include "support/AtomicWrite.h"
#include "support/FileCopy.h"
#include "support/FileTimes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <thread>
#include <utility>

namespace {
qint64 fileSize(const QString &path)
{
    // A missing file counts as 0 bytes, so an outcome can still be filled in for a source that is
    // gone.
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

ImageOutcome failed(ImageOutcome outcome, const QString &reason)
{
    // Notes and output size are dropped, since they would describe a result that was not written.
    // Sizes and times already in the outcome stay.
    outcome.status = ImageOutcome::Status::Error;
    outcome.reason = reason;
    outcome.notes.clear();
    outcome.bytesOut = 0;
    return outcome;
}

ImageOutcome skipped(ImageOutcome outcome, const QString &reason)
{
    // Unlike failed, this keeps the notes, so callers set them beforehand.
    outcome.status = ImageOutcome::Status::Skipped;
    outcome.reason = reason;
    return outcome;
}

// The output exists and the user chose to keep it.
ImageOutcome kept(ImageOutcome outcome)
{
    outcome = skipped(std::move(outcome), QLatin1String(kOutputExistsReason));
    outcome.outputKept = true;
    return outcome;
}
}  // namespace

ProcessingRun::ProcessingRun(RunJob job, RunHost &host, Pipeline pipeline)
    : m_job(std::move(job)), m_host(host), m_pipeline(std::move(pipeline))
{
}

void ProcessingRun::requestCancel()
{
    // The flag is atomic, yet it is set under the lock: otherwise it could change between the
    // waiting thread's test and its sleep, and the wake-up would be lost.
    const std::lock_guard lock(m_pauseLock);
    m_cancelRequested.store(true);
    m_pauseChanged.notify_all();
}

void ProcessingRun::pause()
{
    const std::lock_guard lock(m_pauseLock);
    m_paused = true;
}

void ProcessingRun::resume()
{
    const std::lock_guard lock(m_pauseLock);
    m_paused = false;
    m_pauseChanged.notify_all();
}

bool ProcessingRun::mayStartNextImage()
{
    std::unique_lock lock(m_pauseLock);
    // A cancel ends the wait even while paused; the result is then false and the caller's loop
    // stops.
    m_pauseChanged.wait(lock, [this] { return !m_paused || m_cancelRequested.load(); });
    return !m_cancelRequested.load();
}

void ProcessingRun::execute()
{
    QElapsedTimer clock;
    clock.start();
    // The answers "to all" and the counts belong to one execution, so they start afresh here.
    m_overwriteAll = false;
    m_keepAll = false;
    m_errorCount = 0;
    m_writtenCount = 0;
    m_skippedCount = 0;
    m_handledCount = 0;
    {
        const HeapReuse heapReuse;
        m_host.runStarted(int(m_job.images.size()));

        // Names are formed in list order before any image is prepared, so a
        // worker knows the name the watermark may write, and two images never
        // share one. Names that need the header plan their images here.
        m_facts = runFacts(m_job);
        // Naming needs m_facts, and both routes need m_outputs, so this order is fixed. The plans
        // made on the way are used by the image route alone.
        RunNames names = nameRunOutputs(m_job, m_facts);
        m_outputs = std::move(names.outputs);
        if (usesCopyRoute(m_job))
            runCopyRoute();
        else
            runImageRoute(std::move(names.planned));

        // Called after the route has returned, when the image route's workers have been joined and
        // no image is in preparation.
        pixel_memory::trim();
    }
    // After a cancel the handled count may be lower than the number of images. The inner block has
    // closed by now, so heapReuse is gone before the host hears of the end.
    m_host.runFinished({m_job.outputFolder,
                        m_handledCount,
                        int(m_job.images.size()),
                        {m_writtenCount, m_skippedCount, m_errorCount},
                        clock.elapsed()});
}

void ProcessingRun::handleImage(int index, const std::function<ImageOutcome()> &route)
{
    const RunImage &image = m_job.images[size_t(index)];
    m_host.imageStarted(image.name);
    ImageOutcome outcome;
    // An exception from a route becomes this image's error, and the run goes on with the next one.
    try {
        outcome = route();
        if (const QString note = sharedNameNote(m_outputs[size_t(index)]); !note.isEmpty())
            outcome.notes.prepend(note);
    } catch (const std::exception &e) {
        // The route's own outcome is lost when it throws, so source, output and input size are
        // filled in again for the log.
        ImageOutcome base;
        base.source = image.fullPath();
        base.output = m_outputs[size_t(index)].target;
        base.bytesIn = fileSize(base.source);
        outcome = failed(base, QString::fromStdString(e.what()));
    }
    switch (outcome.status) {
    case ImageOutcome::Status::Ok:
        ++m_writtenCount;
        break;
    case ImageOutcome::Status::Skipped:
        ++m_skippedCount;
        break;
    case ImageOutcome::Status::Error:
        ++m_errorCount;
        break;
    }
    ++m_handledCount;
    // The counters are raised first, so the progress reported next already includes this image's
    // error.
    m_host.imageFinished(outcome);
    reportProgress(index + 1);
}

void ProcessingRun::runCopyRoute()
{
    const int count = int(m_job.images.size());
    for (int index = 0; index < count && mayStartNextImage(); ++index)
        handleImage(index, [&] { return copyRoute(m_job.images[size_t(index)], m_outputs[size_t(index)]); });
}

// For each image, the last earlier image whose output is this image's source
// (-1 when none): it must be read only after that output is written, as a
// run one image at a time would.
std::vector<int> ProcessingRun::sourcesWrittenEarlier(const std::vector<RunOutputPlan> &outputs) const
{
    // With a.jpg written to b.jpg and then b.jpg written to c.jpg, the result is {-1, 0}: the
    // second image waits for the first. Sources and targets are both made absolute and cleaned so
    // that the same file gives the same key.
    std::vector<int> after(outputs.size(), -1);
    QHash<QString, int> lastWriter;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const QString source = QDir::cleanPath(QFileInfo(m_job.images[i].fullPath()).absoluteFilePath());
        // Looked up before this image's own target is entered, so an image that overwrites its
        // source does not wait for itself. When several images write one path, insert keeps the
        // latest.
        after[i] = lastWriter.value(source, -1);
        lastWriter.insert(QDir::cleanPath(QFileInfo(outputs[i].target).absoluteFilePath()), int(i));
    }
    return after;
}

void ProcessingRun::runImageRoute(std::vector<std::optional<ImagePlan>> early)
{
    const int count = int(m_job.images.size());
    const std::vector<RunOutputPlan> &outputs = m_outputs;
    // Images not planned while naming are planned by the workers.
    const std::vector<int> readsAfter = sourcesWrittenEarlier(outputs);

    // Created before the queue, whose constructor starts threads that reserve from it at once.
    m_budget = std::make_unique<MemoryBudget>(MemoryBudget::bytesFor(m_job.memoryLimitBytes));
    // By default the image in hand and two prepared ahead: enough to keep two
    // cores busy while memory stays bounded to three images. A job may ask for
    // more workers; each adds one image in hand.
    const int workers =
        m_job.workers > 0 ? m_job.workers : std::clamp(int(std::thread::hardware_concurrency()), 1, 2);
    // Fewer images than workers leave a core idle: an image's encoder may use it.
    m_spareCore = count < workers;
    // Each index is given to one worker only, so its element of early is changed without a lock.
    auto work = [&](int index) {
        // A source an earlier image of the run rewrites is read once that is written.
        std::optional<ImagePlan> &plan = early[size_t(index)];
        // A plan made during naming read the header before the earlier image rewrote this source,
        // so it is made again here.
        if (!plan || readsAfter[size_t(index)] >= 0)
            plan = planImage(m_job, m_facts, index, &outputs[size_t(index)]);
        // The last images leave cores idle: their encoders may use them.
        const int cores = std::max(1, int(std::thread::hardware_concurrency()));
        // With 8 cores and 10 images, index 2 has 8 left and gets one encoder thread, index 7 has
        // 3 left and gets 8 / 3 = 2, and the last gets all 8.
        const int left = count - index;
        // The exchange empties the slot, so the plan is freed once its image is prepared instead
        // of staying until the run ends.
        return prepare(*std::exchange(plan, std::nullopt), left < cores ? cores / left : 1);
    };
    // Declared after everything the work refers to, so its destructor joins the workers before
    // those locals go, also when an exception leaves this function. Two workers give a window of
    // three images.
    PreparationQueue<PreparedImage> queue(count, workers, workers + 1, work, readsAfter);
    for (int index = 0; index < count && mayStartNextImage(); ++index) {
        handleImage(index, [&] {
            return imageRoute(m_job.images[size_t(index)], outputs[size_t(index)],
                              [&] { return queue.take(index); });
        });
        // Must follow handleImage: a worker waiting to read this image's output starts on this
        // signal, and by then the file has been written.
        queue.release(index);
    }
    // Work prepared ahead of a cancel is dropped here.
    queue.stop();
}

bool ProcessingRun::mayReplace(const QString &outputName)
{
    // A remembered answer is used before the host is asked, so after "to all" no question appears
    // again in this run.
    if (m_overwriteAll)
        return true;
    if (m_keepAll)
        return false;
    switch (m_host.askOverwrite(outputName)) {
    case OverwriteAnswer::YesToAll:
        m_overwriteAll = true;
        return true;
    case OverwriteAnswer::Yes:
        return true;
    case OverwriteAnswer::Cancel:
        // The image in hand is then reported as kept, and the loop ends at the next
        // mayStartNextImage.
        requestCancel();
        return false;
    case OverwriteAnswer::NoToAll:
        m_keepAll = true;
        return false;
    case OverwriteAnswer::No:
        break;
    }
    return false;
}

ImageOutcome ProcessingRun::copyRoute(const RunImage &image, const RunOutputPlan &plan)
{
    ImageOutcome outcome;
    outcome.source = image.fullPath();
    outcome.output = plan.target;
    outcome.bytesIn = fileSize(outcome.source);
    if (m_job.preserveFolders)
        QDir().mkpath(outputPathFor(m_job.outputFolder, plan.relative, QString()));
    m_host.outputNamed(plan.name);
    // Tested just before the copy, so a file written by an earlier image of this run also raises
    // the question.
    if (QFileInfo::exists(plan.target) && !mayReplace(plan.name))
        return kept(outcome);
    // Started after the question, so the user's thinking time is not counted.
    QElapsedTimer timer;
    timer.start();
    clearStaleTemporaries(plan.target);
    copyFileAtomically(image.fullPath(), plan.target);
    outcome.milliseconds = timer.elapsed();
    outcome.bytesOut = fileSize(plan.target);
    return outcome;
}

MemoryBudget::Reservation ProcessingRun::reserveMemory(const ImagePlan &plan, qint64 bytes) const
{
    // An empty reservation holds nothing and returns nothing when destroyed.
    if (!plan.header.params)
        return {};  // the decoder will say what is wrong
    const qint64 w = plan.header.params->width, h = plan.header.params->height;
    QString what = QStringLiteral("The image (%1 x %2 pixels)").arg(w).arg(h);
    if (m_facts.watermarkPicture.isValid()) {
        // The picture's size is checked before any waiting, and its path joins the message, so a
        // refusal names both images that need the memory.
        const QString &picture = m_job.settings.watermark.imagePath;
        requireRasterSize(m_facts.watermarkPicture.width(), m_facts.watermarkPicture.height(),
                          QStringLiteral("The watermark picture %1").arg(picture));
        what += QStringLiteral(" with the watermark picture %1").arg(picture);
    }
    return m_budget->reserve(bytes, what);
}

PreparedImage ProcessingRun::prepare(const ImagePlan &plan, int encoderThreads) const
{
    // Tries the coefficient way first, then row by row, then the whole picture; each is used only
    // if the one before declined. Exceptions end here because this runs on a worker thread, where
    // an escaping one would terminate the program.
    PreparedImage prepared;
    QElapsedTimer timer;
    timer.start();
    try {
        // No raster made for this image may be larger than the whole budget.
        const ScopedRasterByteLimit limit(m_budget->total());
        // The route alone is not enough: without a requantize function, or when it returns
        // nothing, the image still goes on to the other ways.
        const bool requantized = plan.route == ImagePlan::Route::Requantized && m_pipeline.requantize &&
                                 prepareRequantized(plan, prepared);
        const auto streamed =
            m_pipeline.stream && !requantized ? m_pipeline.stream(m_job, m_facts, plan) : nullptr;
        if (streamed) {
            streamed->setEncoderThreads(encoderThreads);
            prepareStreamed(*streamed, plan, prepared);
        } else if (!requantized) {
            prepareWhole(plan, encoderThreads, prepared);
        }
    } catch (const std::exception &e) {
        prepared.error = QString::fromStdString(e.what());
    }
    // The clock started before the memory was reserved, so time spent waiting for the budget is
    // included.
    prepared.milliseconds = timer.elapsed();
    return prepared;
}

void ProcessingRun::prepareWhole(const ImagePlan &plan, int encoderThreads, PreparedImage &prepared) const
{
    // Held through decoding, processing and encoding, and returned when this function ends. A
    // finished image waiting for its turn keeps no share, so a worker waiting for memory depends
    // on other workers alone and never on the run's thread.
    const MemoryBudget::Reservation reservation = reserveMemory(plan, plan.memoryBytes);
    // Every image starts from an empty view; an unreadable source throws.
    WorkingView view;
    TaskKindSet applied;
    LoadedImage loaded = m_pipeline.load
                             ? m_pipeline.load(plan.source, m_job, m_job.ticked, encoderThreads, applied)
                             : loadImage(plan.source);
    const SourceSetup setup{m_job.settings, m_job.ticked.contains(TaskKind::Convert), m_job.autoOrient,
                            m_job.background};
    // The tokens are the decoded source's, as the preview takes them.
    startView(view, std::move(loaded), plan.source, setup);
    // Set once startView has taken the loaded image, and before encodeOutput reads these
    // parameters.
    view.params().encoder.encoderThreads = encoderThreads;
    // Read before the steps run, since they may change the size.
    prepared.sizeIn = QSize(view.params().width, view.params().height);
    // Steps the loader applied while decoding are taken out, or they would be applied twice.
    m_pipeline.process(view, m_job, m_job.ticked - applied, plan.output.name);

    prepared.notes = view.notes();
    // Each prepend goes before the last, so the log shows the encoder's detail first, then the
    // reader's note, then the notes of the steps.
    if (!view.params().readerNote.isEmpty())
        prepared.notes.prepend(view.params().readerNote);
    prepared.sizeOut = QSize(view.image().width, view.image().height);
    const QString extension = QFileInfo(plan.output.name).suffix();
    prepared.hasEncoder = hasEncoderFor(extension);
    if (!prepared.hasEncoder)
        return;
    // Kept apart from prepared.error: imageRoute looks at an encoding failure only after it knows
    // that the file is to be written, so a kept file is not reported as an error.
    try {
        // The target size belongs to Convert; when that is not ticked, 0 is passed whatever the
        // settings hold.
        const bool sized = m_job.ticked.contains(TaskKind::Convert);
        OutputEncoding encoded = encodeOutput(extension, view.image(), view.params(),
                                              sized ? m_job.settings.convert.targetKilobytes : 0);
        prepared.file = std::move(encoded.bytes);
        if (!encoded.detail.isEmpty())
            prepared.notes.prepend(encoded.detail);
    } catch (const std::exception &e) {
        prepared.encodeError = QString::fromStdString(e.what());
        return;
    }
    // No bytes and no exception means that the image has to be saved directly to a file. The
    // raster is moved out, so the view must not be used afterwards.
    if (!prepared.file)
        prepared.image = LoadedImage{std::move(view.image()), std::move(view.params())};
}

void ProcessingRun::prepareStreamed(StreamedImage &streamed, const ImagePlan &plan,
                                    PreparedImage &prepared) const
{
    // With a watermark picture the budget takes it as the whole way does, so
    // both ways refuse the same images.
    const MemoryBudget::Reservation reservation =
        reserveMemory(plan, streamed.hasWatermarkPicture() ? plan.memoryBytes : streamed.memoryBytes());
    StreamedResult result = streamed.run(m_spareCore);
    prepared.hasEncoder = true;
    prepared.sizeIn = result.sizeIn;
    prepared.sizeOut = result.sizeOut;
    prepared.notes = result.notes;
    prepared.encodeError = result.encodeError;
    // The bytes are taken only without an encoding error, so a failed image carries no partial
    // file.
    if (result.encodeError.isEmpty())
        prepared.file = std::move(result.file);
}

bool ProcessingRun::prepareRequantized(const ImagePlan &plan, PreparedImage &prepared) const
{
    // Returned before the whole way reserves its own share. If both were held, an image of 600 MiB
    // under a limit of 1024 MiB would wait for itself forever.
    const MemoryBudget::Reservation reservation = reserveMemory(plan, plan.memoryBytes);
    std::optional<QByteArray> file = m_pipeline.requantize(m_job, plan);
    // Nothing in prepared has been set yet, so the next way starts with it unchanged.
    if (!file)
        return false;
    // The picture is neither turned nor cropped: it keeps the source's size.
    prepared.hasEncoder = true;
    prepared.sizeIn = prepared.sizeOut = plan.sizeOut;
    prepared.file = std::move(file);
    return true;
}

ImageOutcome ProcessingRun::imageRoute(const RunImage &image, const RunOutputPlan &plan,
                                       const std::function<PreparedImage()> &takePrepared)
{
    ImageOutcome outcome;
    outcome.source = image.fullPath();
    outcome.output = plan.target;
    outcome.bytesIn = fileSize(outcome.source);
    // Read before anything is written, because the target may be the source itself and its old
    // time would then be lost.
    const auto sourceAge = fileModificationTime(image.fullPath());
    if (m_job.preserveFolders)
        QDir().mkpath(outputPathFor(m_job.outputFolder, plan.relative, QString()));
    m_host.outputNamed(plan.name);

    bool write = true;
    // The prepared image is taken even when the answer is no, since its sizes, notes and possible
    // error still go into the outcome.
    if (QFileInfo::exists(plan.target))
        write = mayReplace(plan.name);

    // The question comes first; the image may still be in preparation.
    const PreparedImage prepared = takePrepared();
    outcome.sizeIn = prepared.sizeIn;
    outcome.sizeOut = prepared.sizeOut;
    outcome.milliseconds = prepared.milliseconds;
    // Comes before the test for a kept file, so a source that cannot be loaded is an error
    // whatever the user answered.
    if (!prepared.error.isEmpty())
        return failed(outcome, prepared.error);
    // A file the user chose to keep stays untouched, its time included.
    if (!write) {
        outcome.notes = prepared.notes;
        return kept(outcome);
    }
    // A format without an encoder writes nothing and is no error.
    if (!prepared.hasEncoder) {
        outcome.notes =
            QStringList{QCoreApplication::translate(
                "ProcessingRun", "This format cannot be written; tick Convert to write it in another.")} +
            prepared.notes;
        return skipped(outcome, QLatin1String(kNoEncoderReason));
    }
    if (!prepared.encodeError.isEmpty())
        return failed(outcome, prepared.encodeError);
    try {
        // Done before this image's own write begins, so that nothing it creates is among the files
        // removed.
        clearStaleTemporaries(plan.target);
        QElapsedTimer timer;
        timer.start();
        if (prepared.file)
            writeEncodedImage(plan.target, *prepared.file);
        else if (prepared.image)
            saveImage(plan.target, prepared.image->raster, prepared.image->params);
        // Adds the writing to the preparation time, leaving out the wait for the answer and for
        // the worker.
        outcome.milliseconds += timer.elapsed();
    } catch (const std::exception &e) {
        return failed(outcome, QString::fromStdString(e.what()));
    }
    outcome.notes = prepared.notes;
    outcome.bytesOut = fileSize(plan.target);
    // Set last, since writing the file gives it a new time. Without a readable source time the new
    // one stays.
    if (m_job.keepTimestamps && sourceAge)
        setFileModificationTime(plan.target, *sourceAge);
    return outcome;
}

void ProcessingRun::clearStaleTemporaries(const QString &targetPath)
{
    const QString folder = QFileInfo(targetPath).absolutePath();
    // Remembered by folder: when the run keeps subfolders, each one is cleared before the first
    // write into it and then left alone.
    if (m_clearedFolders.contains(folder))
        return;
    m_clearedFolders.insert(folder);
    AtomicWrite::removeStaleTemporaries(folder);
}

void ProcessingRun::reportProgress(int position)
{
    // The position is the image's place in the list, counted from 1, and the errors are those so
    // far.
    m_host.setProgress(position, int(m_job.images.size()), m_errorCount);
}
