/*
 * Turns the data of a processing run into translated, coloured log lines: a header from the job, a
 * start line, a group of lines for an image's outcome, and an ending with the totals. The
 * functions share no state and write nothing themselves; they return lines, and the caller decides
 * when to show them. Error texts pass through plainReason and the closing totals through
 * runSummaryLine, so the wording of both is settled in RunSummary.
 */
#include "runlog/RunLog.h"

#include "engine/run/RunOutputPlan.h"
#include "runlog/RunSummary.h"

#include <QCoreApplication>
#include <QFileInfo>

QList<LogLine> runHeaderLines(const RunJob &job)
{
    QList<LogLine> lines{{QString(), LogColor::Black},
                         {QCoreApplication::translate("RunJob", "Output directory: "), LogColor::Green},
                         {QStringLiteral("  ") + job.outputFolder, LogColor::Black},
                         {QCoreApplication::translate("RunJob", "Selected tasks: "), LogColor::Green}};
    for (const QString &caption : job.tickedCaptions)
        lines.append({QStringLiteral("  ") + caption, LogColor::Black});
    lines.append({QCoreApplication::translate("RunJob", "Settings: "), LogColor::Green});
    if (job.keepTimestamps)
        lines.append({QCoreApplication::translate("RunJob", "  Keep image timestamps"), LogColor::Black});
    // Relative folders are tested first because both options can be set at once; the log then
    // names only the more exact one.
    if (job.relativeFolders)
        lines.append(
            {QCoreApplication::translate("RunJob", "  Preserve folder structure below the added folders"),
             LogColor::Black});
    else if (job.preserveFolders)
        lines.append({QCoreApplication::translate("RunJob", "  Preserve folder structure"), LogColor::Black});
    // What the image route does besides the tasks; copies are left as they are.
    if (!usesCopyRoute(job)) {
        if (job.autoOrient)
            lines.append({QCoreApplication::translate("RunJob", "  Turn images upright (EXIF orientation)"),
                          LogColor::Black});
        // The sRGB setting may be on while Convert is not ticked; it has no effect on the run's
        // header then, so both are asked.
        if (job.ticked.contains(TaskKind::Convert) && job.settings.convert.toSrgb)
            lines.append(
                {QCoreApplication::translate("RunJob", "  Convert colours to sRGB"), LogColor::Black});
    }
    return lines;
}

LogLine runStartedLine()
{
    return {QCoreApplication::translate("ProcessingRun", "Process started..."), LogColor::Green};
}

QString runReasonText(const QString &reason)
{
    // The English reason is itself the lookup key, so its wording must match the catalogue entry
    // exactly. translate() hands back the same text when it finds no entry.
    return QCoreApplication::translate("RunReason", reason.toUtf8().constData());
}

QList<LogLine> imageLogLines(const ImageOutcome &outcome)
{
    const QString prefix = QCoreApplication::translate("ProcessingRun", "Processing %1")
                               .arg(QFileInfo(outcome.source).fileName());
    // An error returns early with its reason as the only detail line; the outcome's notes are not
    // listed for it.
    if (outcome.status == ImageOutcome::Status::Error)
        return {{prefix + QCoreApplication::translate("ProcessingRun", "... Error"), LogColor::Red},
                {QStringLiteral("  ") + plainReason(outcome.reason), LogColor::Black}};
    // Whatever is neither Error nor Ok counts as skipped here, and outputKept picks between the
    // two wordings for that.
    const QString end =
        outcome.status == ImageOutcome::Status::Ok ? QCoreApplication::translate("ProcessingRun", "... OK")
        : outcome.outputKept ? QCoreApplication::translate("ProcessingRun", "... Skipped (exists)")
                             : QCoreApplication::translate("ProcessingRun", "... Skipped");
    QList<LogLine> lines{{prefix + end, LogColor::Green}};
    for (const QString &note : outcome.notes)
        lines.append({QStringLiteral("  ") + note, LogColor::Black});
    return lines;
}

QList<LogLine> runEndLines(const RunEnd &end)
{
    QList<LogLine> lines;
    // With 10 of 25 images handled this gives "Cancelled after 10 of 25 images." above the
    // summary; equal counts give the summary alone.
    if (end.handled < end.imageCount)
        lines.append({QCoreApplication::translate("ProcessingRun", "Cancelled after %1 of %2 images.")
                          .arg(end.handled)
                          .arg(end.imageCount),
                      LogColor::Red});
    // Whole seconds, rounded down: 5999 ms is shown as 00:05. A single error turns the line red,
    // while skipped images leave it blue.
    lines.append({runSummaryLine(end.counts, int(end.milliseconds / 1000)),
                  end.counts.errors == 0 ? LogColor::Blue : LogColor::Red});
    return lines;
}
