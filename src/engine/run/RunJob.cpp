#include "engine/run/RunJob.h"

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
    if (job.preserveFolders)
        lines.append({QCoreApplication::translate("RunJob", "  Preserve folder structure"), LogColor::Black});
    return lines;
}
