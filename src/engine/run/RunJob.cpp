/*
 * Turns a job into the opening lines of the run's log: green headings, with black entries indented
 * by two spaces below them. It only reads the job, and asks usesCopyRoute() which route applies,
 * so the log describes the same route that planOutput() follows when it names the files.
 */
#include "engine/run/RunJob.h"

#include "engine/run/RunOutputPlan.h"

#include <QCoreApplication>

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
    // relativeFolders is tested first, as in planOutput(), where it also wins over
    // preserveFolders; with both set, only this line is logged.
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
        // toSrgb can be set while Convert is unticked, so both are asked for.
        if (job.ticked.contains(TaskKind::Convert) && job.settings.convert.toSrgb)
            lines.append(
                {QCoreApplication::translate("RunJob", "  Convert colours to sRGB"), LogColor::Black});
    }
    return lines;
}
