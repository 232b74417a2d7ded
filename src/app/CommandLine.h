#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, before any window or run exists.
struct CommandLine {
    enum class Mode { Desktop, Help, Version, Batch, Generate };
    Mode mode = Mode::Desktop;
    QStringList paths;      // for the desktop program: paths to add at start-up
    QString generatedKind;  // for Generate: the file to write (see OptionDocuments.h)
};

// `zephrane --generate-file KIND` writes a file the build installs (manual
// page, completions, MIME types); it is for the build only and not in --help.
CommandLine parseCommandLine(const QStringList &arguments);
QString versionText();
