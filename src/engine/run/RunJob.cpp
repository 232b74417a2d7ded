#include "engine/run/RunJob.h"

QList<LogLine> runHeaderLines(const RunJob &job)
{
    QList<LogLine> lines{{QString(), LogColor::Black},
                         {QStringLiteral("Output directory: "), LogColor::Green},
                         {QStringLiteral("  ") + job.outputFolder, LogColor::Black},
                         {QStringLiteral("Selected tasks: "), LogColor::Green}};
    for (const QString &caption : job.tickedCaptions)
        lines.append({QStringLiteral("  ") + caption, LogColor::Black});
    lines.append({QStringLiteral("Settings: "), LogColor::Green});
    if (job.keepTimestamps)
        lines.append({QStringLiteral("  Keep image timestamps"), LogColor::Black});
    if (job.preserveFolders)
        lines.append({QStringLiteral("  Preserve folder structure"), LogColor::Black});
    return lines;
}
