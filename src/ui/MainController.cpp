/*
 * Sorts the command line's paths and imports task files, reporting trouble through the prompts.
 * takeStartupFiles expects the pending paths to be set beforehand and leaves in them what the
 * intake window should take next.
 */
#include "ui/MainController.h"

#include "collection/StartupFiles.h"
#include "model/LogModel.h"
#include "model/TaskListModel.h"
#include "storage/Presets.h"
#include "storage/TaskFile.h"
#include "support/Prompts.h"
#include "support/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

// Parts is mostly references, so the models, prompts and pane must outlive this object.
MainController::MainController(Parts parts, QWidget *owner)
    : QObject(owner), m_parts(std::move(parts)), m_owner(owner)
{
}

void MainController::takeStartupFiles()
{
    // Task files named on the command line are imported, project files opened.
    const StartupFiles files = classifyStartupPaths(m_pendingPaths);
    // With images and folders alone, the pending paths stay exactly as they were given.
    if (files.taskFiles.isEmpty() && files.projectFiles.isEmpty())
        return;
    for (const QString &taskFile : files.taskFiles)
        importTasksFrom(taskFile);
    QStringList errors;
    m_pendingPaths = startupIntakePaths(files, errors);
    for (const QString &error : errors)
        showFileError(error);
}

void MainController::importTasksFrom(const QString &path)
{
    QStringList notes;
    importTaskFile(path, m_parts.tasks, m_parts.taskSettings, &notes);
    // Remembered even when values were out of range; a path that is no existing file is not.
    if (QFileInfo(path).isFile())
        rememberRecentTaskFile(path);
    if (notes.isEmpty())
        return;
    constexpr int kShown = 12;
    QString text = translated(Texts::ValuesOutOfRange).arg(QDir::toNativeSeparators(path));
    for (const QString &note : notes.mid(0, kShown))
        text += QLatin1Char('\n') + escapeControlCharacters(note);
    // Keeps the box to a readable height: 15 notes show 12 lines and then a line with the
    // remaining 3.
    if (notes.size() > kShown)
        text += QLatin1Char('\n') + translated(Texts::AndMore).arg(notes.size() - kShown);
    m_parts.prompts.messageBox(m_owner, QStringLiteral("Zephrane"), text, Prompts::Icon::Warning,
                               Prompts::Button::Ok);
}

void MainController::showFileError(const QString &message)
{
    m_parts.prompts.messageBox(m_owner, QStringLiteral("Zephrane"), message, Prompts::Icon::Error,
                               Prompts::Button::Ok);
}
