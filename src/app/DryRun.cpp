/*
 * Walks the images of a job with the planning functions of the real run and prints what would
 * become of each, writing nothing but standard output. Each plan is turned into an ImageOutcome,
 * which is added to the summary and then printed as text or as a JSON line. A set of targets
 * planned so far stands in for the files the run would have created by then.
 */
#include "app/DryRun.h"

#include "app/JsonLog.h"
#include "engine/run/ImagePlan.h"
#include "runlog/RunLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

    namespace
{
    void print(const QString &text)
    {
        // Text goes out in the local encoding with a line feed added; the JSON lines bypass this
        // function because they bring their own.
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
    }

    QString sizeText(QSize size)
    {
        return size.isValid() ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height())
                              : QStringLiteral("?");
    }

    QString describe(const ImageOutcome &r, bool exists)
    {
        switch (r.status) {
        case ImageOutcome::Status::Error:
            return QCoreApplication::translate("DryRun", "%1: Error: %2")
                .arg(r.source, runReasonText(r.reason));
        case ImageOutcome::Status::Skipped:
            // With no file at the target, a skip comes from the missing encoder, so the reason is
            // shown and no target is named.
            if (!exists)
                return QCoreApplication::translate("DryRun", "%1: nothing written (%2)")
                    .arg(r.source, runReasonText(r.reason));
            return QCoreApplication::translate("DryRun", "%1 -> %2 (%3): exists, would be skipped")
                .arg(r.source, r.output, sizeText(r.sizeOut));
        case ImageOutcome::Status::Ok:
            break;
        }
        return QCoreApplication::translate("DryRun", "%1 -> %2 (%3): %4")
            .arg(r.source, r.output, sizeText(r.sizeOut),
                 exists ? QCoreApplication::translate("DryRun", "exists, would be overwritten")
                        : QCoreApplication::translate("DryRun", "would be written"));
    }
}  // namespace

int runDryRun(const RunJob &job, const DryRunOptions &options)
{
    QElapsedTimer clock;
    clock.start();
    const bool copies = usesCopyRoute(job);
    const RunFacts facts = runFacts(job);
    RunSummary summary;
    // An output an earlier image of the run writes exists by this image's turn.
    QSet<QString> planned;
    // Names are settled for the whole job before the loop. Some images come back already planned
    // and are used as they are; the rest are planned here with the name chosen for them.
    const RunNames names = nameRunOutputs(job, facts);
    for (int index = 0; index < int(job.images.size()); ++index) {
        const ImagePlan image = names.planned[size_t(index)]
                                    ? *names.planned[size_t(index)]
                                    : planImage(job, facts, index, &names.outputs[size_t(index)]);
        const RunOutputPlan &plan = image.output;
        ImageOutcome r;
        r.source = image.source;
        r.output = plan.target;
        const QFileInfo sourceInfo(r.source);
        r.bytesIn = sourceInfo.size();
        // If two images share a target that is not on disk, the first would be written and the
        // second finds it in the set, so it is treated as existing.
        const bool exists = planned.contains(plan.target) || QFileInfo::exists(plan.target);
        // A copy reports the header's plain width and height, other routes its upright size.
        // Without header data the sizes are not filled in.
        if (const std::optional<ImageParams> &params = image.header.params) {
            r.sizeIn = copies ? QSize(params->width, params->height) : image.header.upright;
            r.sizeOut = image.sizeOut;
        }
        // The order of the tests decides the reason: an unreadable header first, then a missing
        // encoder, then an existing output. A copy is exempt from the first test.
        if (!copies && !r.sizeIn.isValid()) {
            r.status = ImageOutcome::Status::Error;
            r.reason = sourceInfo.isReadable()
                           ? QString::fromLatin1(
                                 QT_TRANSLATE_NOOP("RunReason", "not an image this program can read"))
                           : QString::fromLatin1(QT_TRANSLATE_NOOP("RunReason", "cannot read the file"));
        } else if (!image.hasEncoder) {
            r.status = ImageOutcome::Status::Skipped;
            // Nobody is asked during a dry run, so an answer other than YesToAll leaves an
            // existing output alone.
            r.reason = QString::fromLatin1(kNoEncoderReason);
        } else if (exists && options.answer != OverwriteAnswer::YesToAll) {
            r.status = ImageOutcome::Status::Skipped;
            r.reason = QString::fromLatin1(kOutputExistsReason);
        } else {
            if (exists)
                r.reason = QString::fromLatin1(
                    QT_TRANSLATE_NOOP("RunReason", "output exists, would be overwritten"));
            else
                r.reason = sharedNameNote(plan);
            // Skipped and failed images are not entered, since they would create no file for later
            // ones to meet.
            planned.insert(plan.target);
        }
        // Counted before the quiet test, so the totals include the images whose lines are held
        // back.
        summary.add(r);
        const bool isError = r.status == ImageOutcome::Status::Error;
        if (options.quiet && !isError)
            continue;
        if (options.json)
            std::fputs(imageJsonLine(r).constData(), stdout);
        else
            print(describe(r, exists));
        // describe() leaves out the reason of an image that would be written, so the note about a
        // shared name gets its own line in the text form.
        if (!options.json && !plan.sharedName.isEmpty())
            print(QStringLiteral("  ") + sharedNameNote(plan));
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
    // Skipped images do not change the exit status; one error is enough for 1.
    return summary.errors == 0 ? 0 : 1;
}
