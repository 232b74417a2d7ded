#include "engine/run/ProcessingRun.h"

#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "engine/run/PreparationQueue.h"
#include "support/FileCopy.h"
#include "support/FileTimes.h"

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
    m_overwriteAll = false;
    m_errorCount = 0;
    m_host.runStarted(int(m_job.images.size()));
    m_host.addLogLine(QStringLiteral("Process started..."), LogColor::Green);

    if (usesCopyRoute(m_job))
        runCopyRoute();
    else
        runImageRoute();

    if (m_errorCount == 0)
        m_host.addLogLine(QStringLiteral("Done. No errors."), LogColor::Blue);
    else
        m_host.addLogLine(QStringLiteral("Done. %1 errors.").arg(m_errorCount), LogColor::Red);
}

void ProcessingRun::handleImage(int index, const std::function<Outcome()> &route)
{
    const RunImage &image = m_job.images[size_t(index)];
    m_host.setSourceLabel(m_job.texts.source + QLatin1Char(' ') + image.name);
    const QString prefix = QStringLiteral("Processing ") + image.name;
    m_report = ImageReport{};
    m_report.source = image.fullPath();
    m_report.output = planRunOutput(m_job, index).target;
    m_report.bytesIn = fileSize(m_report.source);
    try {
        const Outcome outcome = route();
        if (outcome == Outcome::Skipped)
            m_report.status = ImageReport::Status::Skipped;
        m_host.addLogLine(
            prefix + (outcome == Outcome::Ok ? QStringLiteral("... OK") : QStringLiteral("... Skipped")),
            LogColor::Green);
    } catch (const std::exception &e) {
        ++m_errorCount;
        m_report.status = ImageReport::Status::Error;
        m_report.reason = QString::fromStdString(e.what());
        m_report.bytesOut = 0;
        m_host.addLogLine(prefix + QStringLiteral("... Error"), LogColor::Red);
        // The reason, as a detail line under the error.
        m_host.addLogLine(QStringLiteral("  ") + m_report.reason, LogColor::Black);
    }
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

    // By default the image in hand and two prepared ahead: enough to keep two
    // cores busy while memory stays bounded to three images. A job may ask for
    // more workers; each adds one image in hand.
    const int workers =
        m_job.workers > 0 ? m_job.workers : std::clamp(int(std::thread::hardware_concurrency()), 1, 2);
    PreparationQueue<PreparedImage> queue(
        count, workers, workers + 1,
        [&](int index) { return prepare(m_job.images[size_t(index)], plans[size_t(index)]); },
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
        return Outcome::Skipped;
    }
    QElapsedTimer timer;
    timer.start();
    copyFileAtomically(image.fullPath(), plan.target);
    m_report.milliseconds = timer.elapsed();
    m_report.bytesOut = fileSize(plan.target);
    return Outcome::Ok;
}

PreparedImage ProcessingRun::prepare(const RunImage &image, const OutputPlan &plan) const
{
    PreparedImage prepared;
    QElapsedTimer timer;
    timer.start();
    try {
        // Every image starts from an empty view; an unreadable source throws.
        WorkingView view;
        TaskKindSet applied;
        LoadedImage loaded = m_pipeline.load ? m_pipeline.load(image.fullPath(), m_job, m_job.ticked, applied)
                                             : loadImage(image.fullPath());
        prepared.sizeIn = QSize(loaded.params.width, loaded.params.height);
        view.image() = std::move(loaded.raster);
        view.params() = std::move(loaded.params);
        view.params().encoder = encoderOptionsFrom(m_job.settings.convert, view.params().encoder);
        view.setBackground(m_job.background);
        m_pipeline.process(view, m_job, m_job.ticked - applied, plan.name);

        prepared.sizeOut = QSize(view.image().width, view.image().height);
        prepared.milliseconds = timer.elapsed();
        const QString extension = QFileInfo(plan.name).suffix();
        prepared.hasEncoder = hasEncoderFor(extension);
        if (!prepared.hasEncoder)
            return prepared;
        try {
            prepared.file = encodeImage(extension, view.image(), view.params());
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
    // A format without an encoder writes nothing and is no error.
    if (write && prepared.hasEncoder) {
        if (!prepared.encodeError.isEmpty())
            throw ImageError(prepared.encodeError);
        QElapsedTimer timer;
        timer.start();
        if (prepared.file)
            writeEncodedImage(plan.target, *prepared.file);
        else if (prepared.image)
            saveImage(plan.target, prepared.image->raster, prepared.image->params);
        m_report.milliseconds += timer.elapsed();
        m_report.bytesOut = fileSize(plan.target);
    } else {
        // Logged "OK" as the desktop program does; the report says why nothing was written.
        m_report.status = ImageReport::Status::Skipped;
        m_report.reason = prepared.hasEncoder ? QStringLiteral("output exists")
                                              : QStringLiteral("no encoder for the output format");
    }

    if (m_job.keepTimestamps && sourceAge && QFileInfo::exists(plan.target))
        setFileModificationTime(plan.target, *sourceAge);
    return Outcome::Ok;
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
