#include "engine/run/ProcessingRun.h"

#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/PixelAllocator.h"
#include "engine/TargetSize.h"
#include "engine/TextTokens.h"
#include "engine/Upright.h"
#include "engine/base/ImageLimits.h"
#include "engine/run/HeapReuse.h"
#include "engine/run/PreparationQueue.h"
#include "engine/run/RunSummary.h"
#include "support/AtomicWrite.h"
#include "support/FileCopy.h"
#include "support/FileTimes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {
qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}
}  // namespace

ProcessingRun::ProcessingRun(RunJob job, RunHost &host, Pipeline pipeline)
    : m_job(std::move(job)), m_host(host), m_pipeline(std::move(pipeline))
{
}

void ProcessingRun::execute()
{
    QElapsedTimer clock;
    clock.start();
    m_overwriteAll = false;
    m_errorCount = 0;
    m_writtenCount = 0;
    m_skippedCount = 0;
    m_handledCount = 0;
    keepFreedMemoryDuringRun();
    m_host.runStarted(int(m_job.images.size()));
    m_host.addLogLine(QCoreApplication::translate("ProcessingRun", "Process started..."), LogColor::Green);

    if (usesCopyRoute(m_job))
        runCopyRoute();
    else
        runImageRoute();

    const int count = int(m_job.images.size());
    if (m_handledCount < count)
        m_host.addLogLine(QCoreApplication::translate("ProcessingRun", "Cancelled after %1 of %2 images.")
                              .arg(m_handledCount)
                              .arg(count),
                          LogColor::Red);
    const RunCounts counts{m_writtenCount, m_skippedCount, m_errorCount};
    m_host.addLogLine(runSummaryLine(counts, int(clock.elapsed() / 1000)),
                      m_errorCount == 0 ? LogColor::Blue : LogColor::Red);
    pixel_memory::trim();
    giveBackFreedMemory();
    m_host.runFinished(m_job.outputFolder);
}

void ProcessingRun::handleImage(int index, const std::function<Outcome()> &route)
{
    const RunImage &image = m_job.images[size_t(index)];
    m_host.setSourceLabel(m_job.texts.source + QLatin1Char(' ') + image.name);
    const QString prefix = QCoreApplication::translate("ProcessingRun", "Processing %1").arg(image.name);
    m_detail.clear();
    m_report = ImageReport{};
    m_report.source = image.fullPath();
    m_report.output = planRunOutput(m_job, index).target;
    m_report.bytesIn = fileSize(m_report.source);
    try {
        m_imageNotes.clear();
        const Outcome outcome = route();
        if (outcome.written) {
            ++m_writtenCount;
            m_host.addLogLine(prefix + QCoreApplication::translate("ProcessingRun", "... OK"),
                              LogColor::Green);
        } else {
            ++m_skippedCount;
            m_report.status = ImageReport::Status::Skipped;
            m_host.addLogLine(prefix + QCoreApplication::translate("ProcessingRun", "... Skipped"),
                              LogColor::Green);
            if (!outcome.reason.isEmpty())
                m_host.addLogLine(QStringLiteral("  ") + outcome.reason, LogColor::Black);
        }
        if (!m_detail.isEmpty())
            m_host.addLogLine(QStringLiteral("  ") + m_detail, LogColor::Black);
        for (const QString &note : std::as_const(m_imageNotes))
            m_host.addLogLine(QStringLiteral("  ") + note, LogColor::Black);
    } catch (const std::exception &e) {
        ++m_errorCount;
        m_report.status = ImageReport::Status::Error;
        m_report.reason = QString::fromStdString(e.what());
        m_report.bytesOut = 0;
        m_host.addLogLine(prefix + QCoreApplication::translate("ProcessingRun", "... Error"), LogColor::Red);
        // The reason, as a detail line under the error.
        m_host.addLogLine(QStringLiteral("  ") + plainReason(m_report.reason), LogColor::Black);
    }
    ++m_handledCount;
    m_host.imageFinished(m_report);
    reportProgress(index + 1);
}

void ProcessingRun::runCopyRoute()
{
    const int count = int(m_job.images.size());
    for (int index = 0; index < count && !m_cancelRequested.load(); ++index)
        handleImage(index, [&] { return copyRoute(m_job.images[size_t(index)], index); });
}

// For each image, the last earlier image whose output is this image's source
// (-1 when none): it must be read only after that output is written, as a
// run one image at a time would.
std::vector<int> ProcessingRun::sourcesWrittenEarlier(const std::vector<OutputPlan> &plans) const
{
    std::vector<int> after(plans.size(), -1);
    QHash<QString, int> lastWriter;
    for (size_t i = 0; i < plans.size(); ++i) {
        const QString source = QDir::cleanPath(QFileInfo(m_job.images[i].fullPath()).absoluteFilePath());
        after[i] = lastWriter.value(source, -1);
        lastWriter.insert(QDir::cleanPath(QFileInfo(plans[i].target).absoluteFilePath()), int(i));
    }
    return after;
}

void ProcessingRun::runImageRoute()
{
    const int count = int(m_job.images.size());
    // Names are formed in list order before any image is prepared, so a
    // worker knows the name the watermark may write.
    std::vector<OutputPlan> plans;
    plans.reserve(size_t(count));
    for (int index = 0; index < count; ++index)
        plans.push_back(planRunOutput(m_job, index));

    m_budget = std::make_unique<MemoryBudget>(m_job.memoryLimitBytes > 0 ? m_job.memoryLimitBytes
                                                                         : MemoryBudget::defaultBytes());
    m_watermarkPicture = QSize();
    const QString picture = m_job.settings.watermark.imagePath;
    if (m_job.ticked.contains(TaskKind::Watermark) && !picture.isEmpty()) {
        if (const auto params = readImageParameters(picture))
            m_watermarkPicture = QSize(params->width, params->height);
    }

    // By default the image in hand and two prepared ahead: enough to keep two
    // cores busy while memory stays bounded to three images. A job may ask for
    // more workers; each adds one image in hand.
    const int workers =
        m_job.workers > 0 ? m_job.workers : std::clamp(int(std::thread::hardware_concurrency()), 1, 2);
    // Fewer images than workers leave a core idle: an image's encoder may use it.
    m_spareCore = count < workers;
    PreparationQueue<PreparedImage> queue(
        count, workers, workers + 1,
        [&](int index) {
            // The last images leave cores idle: their encoders may use them.
            const int cores = std::max(1, int(std::thread::hardware_concurrency()));
            const int left = count - index;
            return prepare(m_job.images[size_t(index)], plans[size_t(index)],
                           left < cores ? cores / left : 1);
        },
        sourcesWrittenEarlier(plans));
    for (int index = 0; index < count && !m_cancelRequested.load(); ++index) {
        handleImage(index, [&] {
            return imageRoute(m_job.images[size_t(index)], plans[size_t(index)],
                              [&] { return queue.take(index); });
        });
        queue.release(index);
    }
    // Work prepared ahead of a cancel is dropped here.
    queue.stop();
}

bool ProcessingRun::mayReplace(const QString &outputName)
{
    if (m_overwriteAll)
        return true;
    switch (m_host.askOverwrite(outputName)) {
    case OverwriteAnswer::YesToAll:
        m_overwriteAll = true;
        return true;
    case OverwriteAnswer::Yes:
        return true;
    case OverwriteAnswer::Cancel:
        m_cancelRequested.store(true);
        return false;
    case OverwriteAnswer::No:
        break;
    }
    return false;
}

ProcessingRun::Outcome ProcessingRun::copyRoute(const RunImage &image, int index)
{
    const OutputPlan plan = planRunOutput(m_job, index);
    if (m_job.preserveFolders)
        QDir().mkpath(outputPathFor(m_job.outputFolder, plan.relative, QString()));
    m_host.setOutputLabel(m_job.texts.output + QLatin1Char(' ') + plan.name);
    if (QFileInfo::exists(plan.target) && !mayReplace(plan.name)) {
        m_report.reason = QStringLiteral("output exists");
        return Outcome::skipped();
    }
    QElapsedTimer timer;
    timer.start();
    clearStaleTemporaries(plan.target);
    copyFileAtomically(image.fullPath(), plan.target);
    m_report.milliseconds = timer.elapsed();
    m_report.bytesOut = fileSize(plan.target);
    return Outcome::wrote();
}

MemoryBudget::Reservation ProcessingRun::reserveMemory(const RunImage &image) const
{
    const auto params = readImageParameters(image.fullPath());
    if (!params)
        return {};  // the decoder will say what is wrong
    const qint64 w = params->width, h = params->height;
    qint64 bytes = w * h * 4;
    QString what = QStringLiteral("The image (%1 x %2 pixels)").arg(w).arg(h);
    if (m_watermarkPicture.isValid()) {
        // The picture, and the canvas the layers are merged on: the larger of
        // the two sizes plus the margins at most.
        const qint64 pw = m_watermarkPicture.width(), ph = m_watermarkPicture.height();
        requireRasterSize(pw, ph,
                          QStringLiteral("The watermark picture %1").arg(m_job.settings.watermark.imagePath));
        const qint64 mx = std::max(m_job.settings.watermark.imageX, 0);
        const qint64 my = std::max(m_job.settings.watermark.imageY, 0);
        bytes += pw * ph * 4 + (std::max(w, pw) + mx) * (std::max(h, ph) + my) * 4;
        what += QStringLiteral(" with the watermark picture %1").arg(m_job.settings.watermark.imagePath);
    }
    return m_budget->reserve(bytes, what);
}

PreparedImage ProcessingRun::prepare(const RunImage &image, const OutputPlan &plan, int encoderThreads) const
{
    PreparedImage prepared;
    QElapsedTimer timer;
    timer.start();
    try {
        // No raster made for this image may be larger than the whole budget.
        const ScopedRasterByteLimit limit(m_budget->total());
        if (m_pipeline.stream) {
            if (const auto streamed = m_pipeline.stream(image.fullPath(), m_job, m_job.ticked, plan.name)) {
                streamed->setEncoderThreads(encoderThreads);
                prepareStreamed(*streamed, image, prepared);
                prepared.milliseconds = timer.elapsed();
                return prepared;
            }
        }
        const MemoryBudget::Reservation reservation = reserveMemory(image);
        // Every image starts from an empty view; an unreadable source throws.
        WorkingView view;
        TaskKindSet applied;
        LoadedImage loaded = m_pipeline.load ? m_pipeline.load(image.fullPath(), m_job, m_job.ticked, applied)
                                             : loadImage(image.fullPath());
        prepared.sizeIn = QSize(loaded.params.width, loaded.params.height);
        view.image() = std::move(loaded.raster);
        view.params() = std::move(loaded.params);
        view.params().encoder = encoderOptionsFrom(m_job.settings.convert, view.params().encoder);
        view.params().encoder.encoderThreads = encoderThreads;
        view.setBackground(m_job.background);
        view.setTextTokens(textTokensFor(image.fullPath(), view.params()));
        m_pipeline.process(view, m_job, m_job.ticked - applied, plan.name);

        prepared.notes = view.notes();
        prepared.sizeOut = QSize(view.image().width, view.image().height);
        prepared.milliseconds = timer.elapsed();
        const QString extension = QFileInfo(plan.name).suffix();
        prepared.hasEncoder = hasEncoderFor(extension);
        if (!prepared.hasEncoder)
            return prepared;
        try {
            const int targetKB = m_job.settings.convert.targetKilobytes;
            const auto sized = targetKB > 0 && m_job.ticked.contains(TaskKind::Convert)
                                   ? qualityEncoderFor(extension, view.image(), view.params())
                                   : std::nullopt;
            if (sized) {
                const SizedEncoding result = encodeWithinSize(
                    qint64(targetKB) * 1000, encoderQualityFor(extension, view.params().encoder), *sized);
                if (!result.fits)
                    prepared.detail =
                        QCoreApplication::translate("ProcessingRun",
                                                    "Larger than %1 KB even at the lowest quality (%2 KB)")
                            .arg(targetKB)
                            .arg((result.bytes.size() + 999) / 1000);
                prepared.file = result.bytes;
            } else {
                prepared.file = encodeImage(extension, view.image(), view.params());
            }
        } catch (const std::exception &e) {
            prepared.encodeError = QString::fromStdString(e.what());
            return prepared;
        }
        if (!prepared.file)
            prepared.image = LoadedImage{std::move(view.image()), std::move(view.params())};
    } catch (const std::exception &e) {
        prepared.error = QString::fromStdString(e.what());
    }
    prepared.milliseconds = timer.elapsed();
    return prepared;
}

void ProcessingRun::prepareStreamed(StreamedImage &streamed, const RunImage &image,
                                    PreparedImage &prepared) const
{
    const QSize size = streamed.sourceSize();
    const MemoryBudget::Reservation reservation =
        streamed.hasWatermarkPicture()
            ? reserveMemory(image)
            : m_budget->reserve(
                  streamed.memoryBytes(),
                  QStringLiteral("The image (%1 x %2 pixels)").arg(size.width()).arg(size.height()));
    StreamedResult result = streamed.run(m_spareCore);
    prepared.hasEncoder = true;
    prepared.sizeIn = result.sizeIn;
    prepared.sizeOut = result.sizeOut;
    prepared.notes = result.notes;
    prepared.encodeError = result.encodeError;
    if (result.encodeError.isEmpty())
        prepared.file = std::move(result.file);
}

ProcessingRun::Outcome ProcessingRun::imageRoute(const RunImage &image, const OutputPlan &plan,
                                                 const std::function<PreparedImage()> &takePrepared)
{
    const auto sourceAge = fileModificationTime(image.fullPath());
    if (m_job.preserveFolders)
        QDir().mkpath(outputPathFor(m_job.outputFolder, plan.relative, QString()));
    m_host.setOutputLabel(m_job.texts.output + QLatin1Char(' ') + plan.name);

    bool write = true;
    if (QFileInfo::exists(plan.target))
        write = mayReplace(plan.name);

    // The question comes first; the image may still be in preparation.
    const PreparedImage prepared = takePrepared();
    m_report.sizeIn = prepared.sizeIn;
    m_report.sizeOut = prepared.sizeOut;
    m_report.milliseconds = prepared.milliseconds;
    if (!prepared.error.isEmpty())
        throw ImageError(prepared.error);
    m_imageNotes = prepared.notes;
    // A file the user chose to keep stays untouched, its time included.
    if (!write) {
        m_report.reason = QStringLiteral("output exists");
        return Outcome::skipped();
    }
    // A format without an encoder writes nothing and is no error.
    if (!prepared.hasEncoder) {
        m_report.reason = QStringLiteral("no encoder for the output format");
        return Outcome::skipped(QCoreApplication::translate(
            "ProcessingRun", "This format cannot be written; tick Convert to write it in another."));
    }
    if (!prepared.encodeError.isEmpty())
        throw ImageError(prepared.encodeError);
    clearStaleTemporaries(plan.target);
    QElapsedTimer timer;
    timer.start();
    if (prepared.file)
        writeEncodedImage(plan.target, *prepared.file);
    else if (prepared.image)
        saveImage(plan.target, prepared.image->raster, prepared.image->params);
    m_detail = prepared.detail;
    m_report.milliseconds += timer.elapsed();
    m_report.bytesOut = fileSize(plan.target);

    if (m_job.keepTimestamps && sourceAge)
        setFileModificationTime(plan.target, *sourceAge);
    return Outcome::wrote();
}

void ProcessingRun::clearStaleTemporaries(const QString &targetPath)
{
    const QString folder = QFileInfo(targetPath).absolutePath();
    if (m_clearedFolders.contains(folder))
        return;
    m_clearedFolders.insert(folder);
    AtomicWrite::removeStaleTemporaries(folder);
}

void ProcessingRun::reportProgress(int position)
{
    const int count = int(m_job.images.size());
    const RunTexts &t = m_job.texts;
    const QString countText = QStringLiteral("%1 %2 %3 %4 (%5 %6)")
                                  .arg(t.processed)
                                  .arg(position)
                                  .arg(t.of)
                                  .arg(count)
                                  .arg(t.errors)
                                  .arg(m_errorCount);
    const long percent = count > 0 ? std::lround(double(position) * 100.0 / double(count)) : 0;
    m_host.setProgress(position, count, countText, QStringLiteral("%1%").arg(percent));
}
