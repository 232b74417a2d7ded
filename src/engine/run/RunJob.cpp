#include "engine/run/RunJob.h"

QList<LogLine> runHeaderLines(const QString &outputFolder, const QStringList &tickedCaptions,
                              bool keepTimestamps, bool preserveFolders)
{
    QList<LogLine> lines{{QString(), LogColor::Black},
                         {QStringLiteral("Output directory: "), LogColor::Green},
                         {QStringLiteral("  ") + outputFolder, LogColor::Black},
                         {QStringLiteral("Selected tasks: "), LogColor::Green}};
    for (const QString &caption : tickedCaptions)
        lines.append({QStringLiteral("  ") + caption, LogColor::Black});
    lines.append({QStringLiteral("Settings: "), LogColor::Green});
    if (keepTimestamps)
        lines.append({QStringLiteral("  Keep image timestamps"), LogColor::Black});
    if (preserveFolders)
        lines.append({QStringLiteral("  Preserve folder structure"), LogColor::Black});
    return lines;
}
