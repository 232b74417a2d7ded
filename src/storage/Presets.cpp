/*
 * Finds and names the task files kept beside the settings file: the presets, the last session's
 * list and the list of recently used files. The paths are derived from the settings file's folder,
 * so passing another settings path moves them all together. Presets are found by listing their
 * folder, whereas recent files come from a text file with one path per line, which is read,
 * changed and written back as a whole.
 */
#include "storage/Presets.h"

#include "storage/TaskFile.h"
#include "support/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
QString recentListPath(const QString &settingsPath)
{
    return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/recent-task-files.txt");
}
}  // namespace

QString presetsFolder(const QString &settingsPath)
{
    return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/presets");
}

QString presetPath(const QString &name, const QString &folder)
{
    // The name goes in unchanged, so it should have passed presetNameProblem; a slash in it would
    // point to another folder.
    return folder + QLatin1Char('/') + name + QLatin1Char('.') + taskFileExtension();
}

QStringList presetNames(const QString &folder)
{
    QStringList names;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.") + taskFileExtension()},
                                                           QDir::Files | QDir::Readable);
    // completeBaseName cuts only the last suffix, so a preset named "my.old" keeps its dot and
    // presetPath leads back to the same file.
    for (const QFileInfo &f : files)
        names << f.completeBaseName();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString presetNameProblem(const QString &name)
{
    // Trimming serves this test only: a name of mere spaces is refused, but spaces around other
    // text are accepted and stay.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter a name.");
    if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')))
        return QStringLiteral("A preset's name cannot start with a dot or hold a slash.");
    for (const QChar c : name) {
        if (c.unicode() < 0x20)
            return QStringLiteral("A preset's name cannot hold control characters.");
    }
    return {};
}

QString lastTaskListPath(const QString &settingsPath)
{
    return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/last-tasks.") + taskFileExtension();
}

QStringList recentTaskFiles(const QString &settingsPath)
{
    QFile f(recentListPath(settingsPath));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    // Trimming drops a carriage return, and the empty piece after the final line break is skipped.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.trimmed());
        if (!path.isEmpty() && QFileInfo(path).isFile() && !files.contains(path))
            files << path;
    }
    // Cut after the filtering, so vanished files and duplicates do not use up places.
    return files.mid(0, kRecentTaskFiles);
}

void rememberRecentTaskFile(const QString &path, const QString &settingsPath)
{
    QStringList files = recentTaskFiles(settingsPath);
    // The absolute form keeps the entry valid from any working directory and lets removeAll find
    // an earlier entry of the same path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    try {
        AtomicWrite write(recentListPath(settingsPath));
        // With eight files stored, a new one makes nine and the oldest drops out here.
        write.write(files.mid(0, kRecentTaskFiles).join(QLatin1Char('\n')).toUtf8() + '\n');
        write.commit();
    } catch (const std::exception &) {
        // Only a convenience: the task file itself was read or written.
    }
}
