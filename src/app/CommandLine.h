#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, before any window or run exists.
struct CommandLine {
    enum class Mode { Desktop, Help, Version, Batch };
    Mode mode = Mode::Desktop;
    QStringList paths;  // for the desktop program: paths to add at start-up
};

CommandLine parseCommandLine(const QStringList &arguments);
QString usageText();
QString versionText();
