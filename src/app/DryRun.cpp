#include "app/DryRun.h"

#include "app/JsonLog.h"
#include "engine/ImageIO.h"
#include "engine/run/RunOutputPlan.h"
#include "engine/steps/Resize.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace {
void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

QString sizeText(QSize size)
{
    return size.isValid() ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
                          : QStringLiteral("?");
}

// A report's reason stays English for the JSON log; the text log shows it
// in the user's language where the catalogue has it.
QString reasonText(const QString &reason)
{
    return QCoreApplication::translate("DryRun", reason.toUtf8().constData());
}

QString describe(const ImageReport &r, bool exists)
{
    switch (r.status) {
    case ImageReport::Status::Error:
        return QCoreApplication::translate("DryRun", "%1: Error: %2").arg(r.source, reasonText(r.reason));
    case ImageReport::Status::Skipped:
        if (!exists)
            return QCoreApplication::translate("DryRun", "%1: nothing written (%2)")
                .arg(r.source, reasonText(r.reason));
        return QCoreApplication::translate("DryRun", "%1 -> %2 (%3): exists, would be skipped")
            .arg(r.source, r.output, sizeText(r.sizeOut));
    case ImageReport::Status::Ok:
        break;
    }
    return QCoreApplication::translate("DryRun", "%1 -> %2 (%3): %4")
        .arg(r.source, r.output, sizeText(r.sizeOut),
             exists ? QCoreApplication::translate("DryRun", "exists, would be overwritten")
                    : QCoreApplication::translate("DryRun", "would be written"));
}
}  // namespace

QSize plannedOutputSize(QSize fileSize, const RunJob &job)
{
    const TaskSettings &s = job.settings;
    QSize size = fileSize;
    // The steps that change the size, in the pipeline's order.
    if (job.ticked.contains(TaskKind::Resize)) {
        if (const auto target = resizeTarget(s.resize, fileSize))
            size = resizedSize(*target, size, fileSize, s.resize.keepProportions);
    }
    if (job.ticked.contains(TaskKind::Rotate) && (s.effects.rotation == 0 || s.effects.rotation == 2))
        size.transpose();
    if (job.ticked.contains(TaskKind::Crop)) {
        const EffectsSettings &e = s.effects;
        const bool whole =
            e.cropX1 == 0 && e.cropY1 == 0 && e.cropX2 == size.width() - 1 && e.cropY2 == size.height() - 1;
        if (e.cropX2 >= e.cropX1 && e.cropY2 >= e.cropY1 && !whole)
            size = QSize(e.cropX2 - e.cropX1 + 1, e.cropY2 - e.cropY1 + 1);
    }
    if (job.ticked.contains(TaskKind::Shadow))
        size += QSize(28, 28);
    return size;
}

int runDryRun(const RunJob &job, const DryRunOptions &options)
{
    QElapsedTimer clock;
    clock.start();
    const bool copies = usesCopyRoute(job);
    RunSummary summary;
    // An output an earlier image of the run writes exists by this image's turn.
    QSet<QString> planned;
    for (int index = 0; index < int(job.images.size()); ++index) {
        const RunOutputPlan plan = planRunOutput(job, index);
        ImageReport r;
        r.source = job.images[size_t(index)].fullPath();
        r.output = plan.target;
        const QFileInfo sourceInfo(r.source);
        r.bytesIn = sourceInfo.size();
        const bool exists = planned.contains(plan.target) || QFileInfo::exists(plan.target);
        if (const std::optional<ImageParams> params = readImageParameters(r.source)) {
            r.sizeIn = QSize(params->width, params->height);
            r.sizeOut = copies ? r.sizeIn : plannedOutputSize(r.sizeIn, job);
        }
        if (!copies && !r.sizeIn.isValid()) {
            r.status = ImageReport::Status::Error;
            r.reason =
                sourceInfo.isReadable()
                    ? QString::fromLatin1(QT_TRANSLATE_NOOP("DryRun", "not an image this program can read"))
                    : QString::fromLatin1(QT_TRANSLATE_NOOP("DryRun", "cannot read the file"));
        } else if (!copies && !hasEncoderFor(QFileInfo(plan.name).suffix())) {
            r.status = ImageReport::Status::Skipped;
            r.reason = QString::fromLatin1(QT_TRANSLATE_NOOP("DryRun", "no encoder for the output format"));
        } else if (exists && options.answer != OverwriteAnswer::YesToAll) {
            r.status = ImageReport::Status::Skipped;
            r.reason = QString::fromLatin1(QT_TRANSLATE_NOOP("DryRun", "output exists"));
        } else {
            if (exists)
                r.reason =
                    QString::fromLatin1(QT_TRANSLATE_NOOP("DryRun", "output exists, would be overwritten"));
            planned.insert(plan.target);
        }
        summary.add(r);
        const bool isError = r.status == ImageReport::Status::Error;
        if (options.quiet && !isError)
            continue;
        if (options.json)
            std::fputs(imageJsonLine(r).constData(), stdout);
        else
            print(describe(r, exists));
    }
    summary.milliseconds = clock.elapsed();
    if (options.json)
        std::fputs(summaryJsonLine(summary, true).constData(), stdout);
    else
        print(QCoreApplication::translate(
                  "DryRun",
                  "Dry run: %1 images, %2 would be written, %3 skipped, %4 errors. Nothing was written.")
                  .arg(summary.images)
                  .arg(summary.ok)
                  .arg(summary.skipped)
                  .arg(summary.errors));
    std::fflush(stdout);
    return summary.errors == 0 ? 0 : 1;
}
