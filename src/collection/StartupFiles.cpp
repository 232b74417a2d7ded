/*
 * Sorts start-up paths by kind, then expands the project files into the paths they list. A path
 * that does not exist is still sorted by its suffix, so later steps get to see it.
 */
#include "collection/StartupFiles.h"

#include "storage/ProjectFile.h"
#include "storage/TaskFile.h"
#include "support/FileError.h"

#include <QFileInfo>

StartupFiles classifyStartupPaths(const QStringList &paths)
{
    StartupFiles files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString suffix = info.suffix();
        if (info.isDir())
            files.imagePaths << path;
        else if (suffix.compare(projectFileExtension(), Qt::CaseInsensitive) == 0)
            files.projectFiles << path;
        else if (suffix.compare(taskFileExtension(), Qt::CaseInsensitive) == 0)
            files.taskFiles << path;
        else
            files.imagePaths << path;
    }
    return files;
}

QStringList startupIntakePaths(const StartupFiles &files, QStringList &errors)
{
    QStringList paths = files.imagePaths;
    for (const QString &project : files.projectFiles) {
        // One try per project, so a failed read adds its message and no paths, and the next
        // project is still read.
        try {
            paths << readProjectFile(project);
        } catch (const FileError &error) {
            errors << error.message();
        }
    }
    return paths;
}
