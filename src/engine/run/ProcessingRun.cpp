#include "engine/run/ProcessingRun.h"

#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/OutputNaming.h"
#include "support/FileCopy.h"
#include "support/FileTimes.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {
const QString kRename = QStringLiteral("rename");
const QString kConvert = QStringLiteral("convert");
}  // namespace

ProcessingRun::ProcessingRun(RunJob job, RunHost &host, Pipeline pipeline)
    : m_job(std::move(job)), m_host(host), m_pipeline(std::move(pipeline)), m_ticked(m_job.tickedKeywords)
{
}

void ProcessingRun::execute()
{
    m_overwriteAll = false;
    m_errorCount = 0;
    const int count = int(m_job.images.size());
    m_host.runStarted(count);
    m_host.addLogLine(QStringLiteral("Process started..."), LogColor::Green);

    const bool copyOnly = m_ticked.IsTaskChecked(kRename) && m_job.checkedTaskCount == 1;
    for (int index = 0; index < count && !m_cancelRequested.load(); ++index) {
        const RunImage &image = m_job.images[size_t(index)];
        m_host.setSourceLabel(m_job.texts.source + QLatin1Char(' ') + image.name);
        const QString prefix = QStringLiteral("Processing ") + image.name;
        try {
            const Outcome outcome = copyOnly ? copyRoute(image, index) : imageRoute(image, index);
            m_host.addLogLine(
                prefix + (outcome == Outcome::Ok ? QStringLiteral("... OK") : QStringLiteral("... Skipped")),
                LogColor::Green);
        } catch (const std::exception &e) {
            ++m_errorCount;
            m_host.addLogLine(prefix + QStringLiteral("... Error"), LogColor::Red);
            // The reason, as a detail line under the error.
            m_host.addLogLine(QStringLiteral("  ") + QString::fromStdString(e.what()), LogColor::Black);
        }
        reportProgress(index + 1);
    }

    if (m_errorCount == 0)
        m_host.addLogLine(QStringLiteral("Done. No errors."), LogColor::Blue);
    else
        m_host.addLogLine(QStringLiteral("Done. %1 errors.").arg(m_errorCount), LogColor::Red);
}

QString ProcessingRun::renamedName(const RunImage &image, int index) const
{
    return newBaseName(image.name, image.path, m_job.settings.rename, index, int(m_job.images.size()));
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
    const QString relative = relativeFolderFor(image.path, m_job.preserveFolders);
    if (m_job.preserveFolders)
        QDir().mkpath(outputPathFor(m_job.outputFolder, relative, QString()));
    const QString name = withExtensionCase(renamedName(image, index), m_job.settings.rename.Extension);
    const QString target = outputPathFor(m_job.outputFolder, relative, name);
    m_host.setOutputLabel(m_job.texts.output + QLatin1Char(' ') + name);
    if (QFileInfo::exists(target) && !mayReplace(name))
        return Outcome::Skipped;
    copyFileAtomically(image.fullPath(), target);
    return Outcome::Ok;
}

ProcessingRun::Outcome ProcessingRun::imageRoute(const RunImage &image, int index)
{
    const auto sourceAge = fileModificationTime(image.fullPath());
    const QString relative = relativeFolderFor(image.path, m_job.preserveFolders);
    if (m_job.preserveFolders)
        QDir().mkpath(outputPathFor(m_job.outputFolder, relative, QString()));

    QString outputName = m_ticked.IsTaskChecked(kRename) ? renamedName(image, index) : image.name;
    if (m_ticked.IsTaskChecked(kConvert))
        outputName = withConvertExtension(outputName, m_job.settings.convert.Format);
    outputName = withExtensionCase(outputName, m_job.settings.rename.Extension);
    const QString target = outputPathFor(m_job.outputFolder, relative, outputName);
    m_host.setOutputLabel(m_job.texts.output + QLatin1Char(' ') + outputName);

    bool write = true;
    if (QFileInfo::exists(target))
        write = mayReplace(outputName);

    // Every image starts from an empty view; an unreadable source throws.
    WorkingView view;
    LoadedImage loaded = loadImage(image.fullPath());
    view.image() = std::move(loaded.raster);
    view.params() = std::move(loaded.params);
    view.params().encoder = encoderOptionsFrom(m_job.settings.convert, view.params().encoder);
    view.setBackground(m_job.background);
    m_pipeline(view, m_job, m_ticked, outputName);

    // A format without an encoder writes nothing and is no error.
    if (write)
        saveImage(target, view.image(), view.params());

    if (m_job.keepTimestamps && sourceAge && QFileInfo::exists(target))
        setFileModificationTime(target, *sourceAge);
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
