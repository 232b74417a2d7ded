#pragma once

#include <QStringList>

// The paths named on the command line, sorted by what the program does with
// them at start-up: project files (.zpj) are opened as File > Open does, task
// files (.ztf) imported as Tasks > Import does, and everything else (image
// files and folders) goes to image intake. Each list keeps the order of the
// command line. The extension is compared without regard to case; a folder
// is always an image path, whatever its name ends in.
struct StartupFiles {
    QStringList imagePaths;
    QStringList projectFiles;
    QStringList taskFiles;
};

StartupFiles classifyStartupPaths(const QStringList &paths);

// What start-up hands to image intake: the image paths, then the lines of
// each project file in turn, as File > Open reads them. A project file that
// cannot be read is skipped; its error text ("Cannot open file ...") is
// appended to `errors` for the caller to show.
QStringList startupIntakePaths(const StartupFiles &files, QStringList &errors);
