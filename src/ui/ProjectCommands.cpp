/*
 * Moves the image list and the task list to and from their files: a handler asks for a path, calls
 * the storage function and shows a FileError in a message box. Image paths do not go straight into
 * the list but through IntakeCommands, whose pending paths also hold what the command line named.
 * Tasks picked in the dialog and tasks named at startup both end in importTasksFrom().
 */
#include "ui/ProjectCommands.h"

#include "collection/ImageListModel.h"
#include "collection/StartupFiles.h"
#include "model/LogModel.h"
#include "model/TaskListModel.h"
#include "storage/Presets.h"
#include "storage/ProjectFile.h"
#include "storage/TaskFile.h"
#include "support/FileError.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/ImagePane.h"
#include "ui/IntakeCommands.h"
#include "ui/MainActions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {
// The fields go by position: title, filter, default extension and start folder. The start folder
// is left empty, so the dialog chooses where it opens.
Prompts::FileDialog projectDialog(const QString &title)
{
    return {title, projectFileFilter(), projectFileExtension(), QString()};
}

Prompts::FileDialog taskDialog(const QString &title)
{
    return {title, taskFileFilter(), taskFileExtension(), QString()};
}
}  // namespace

ProjectCommands::ProjectCommands(MainParts parts, IntakeCommands &intake, QWidget *owner)
    : QObject(owner), m_parts(parts), m_intake(intake), m_owner(owner)
{
    const MainActions &actions = m_parts.actions;
    connect(actions[MainAction::NewProject], &QAction::triggered, this, &ProjectCommands::newProject);
    connect(actions[MainAction::OpenProject], &QAction::triggered, this, &ProjectCommands::openProject);
    connect(actions[MainAction::SaveProjectAs], &QAction::triggered, this, &ProjectCommands::saveProjectAs);
    connect(actions[MainAction::ImportTasks], &QAction::triggered, this, &ProjectCommands::importTasks);
    connect(actions[MainAction::ExportTasks], &QAction::triggered, this, &ProjectCommands::exportTasks);
}

void ProjectCommands::newProject()
{
    // The question is put only when there are tasks to lose; otherwise the lists are cleared at
    // once. Any answer but Yes leaves everything as it was.
    if (m_parts.tasks.count() > 0 &&
        m_parts.prompts.messageBox(m_owner, QStringLiteral("Zephrane"),
                                   tr("Start a new project? The task list is cleared too."),
                                   Prompts::Icon::Question, Prompts::Button::Yes | Prompts::Button::No,
                                   Prompts::Button::No) != Prompts::Button::Yes)
        return;
    m_parts.log.clear();
    m_parts.imagePane.clear();
    m_parts.tasks.clear();
}

void ProjectCommands::openProject()
{
    const QStringList chosen = m_parts.prompts.openFiles(m_owner, projectDialog(tr("Open")), false);
    // An empty list means the dialog was cancelled, and it has to be ruled out before first() is
    // called.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen.first()))
        return;
    QStringList lines;
    try {
        // The file is read completely before the intake sees a line of it, so a failed read leaves
        // the image list alone.
        lines = readProjectFile(chosen.first());
    } catch (const FileError &e) {
        showFileError(e.message());
        return;
    }
    m_intake.runIntakeOn(lines);
}

void ProjectCommands::saveProjectAs()
{
    const QString path = m_parts.prompts.saveFile(m_owner, projectDialog(tr("Save As")), true);
    if (path.isEmpty())
        return;
    // The paths to save pass through the intake's pending list, replacing what was there.
    m_intake.setPendingPaths(m_parts.images.fullPaths());
    try {
        saveProjectFile(path, m_intake.pendingPaths());
    } catch (const FileError &e) {
        showFileError(e.message());
    }
    // Reached after a failed save too, since the handler above does not return; the saved paths
    // must not stay behind as pending work.
    m_intake.setPendingPaths({});
}

void ProjectCommands::exportTasks()
{
    const QString title = QStringLiteral("Zephrane");
    if (m_parts.tasks.count() == 0) {
        m_parts.prompts.messageBox(m_owner, title, tr("Please add at least one task."),
                                   Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    const QString path = m_parts.prompts.saveFile(m_owner, taskDialog(tr("Export")), true);
    if (path.isEmpty())
        return;
    try {
        // A failed export returns early, so the recent list and the status line only hear of files
        // that were written.
        exportTaskFile(path, m_parts.tasks, m_parts.taskSettings);
    } catch (const FileError &e) {
        showFileError(e.message());
        return;
    }
    rememberRecentTaskFile(path);
    emit message(tr("Tasks have been saved."));
}

void ProjectCommands::importTasks()
{
    const QStringList chosen = m_parts.prompts.openFiles(m_owner, taskDialog(tr("Import")), false);
    if (chosen.isEmpty())
        return;
    importTasksFrom(chosen.first());
}

void ProjectCommands::takeStartupFiles()
{
    // Task files named on the command line are imported, project files opened.
    const StartupFiles files = classifyStartupPaths(m_intake.pendingPaths());
    // With neither kind of file present, the pending paths stay untouched for the ordinary intake.
    if (files.taskFiles.isEmpty() && files.projectFiles.isEmpty())
        return;
    for (const QString &taskFile : files.taskFiles)
        importTasksFrom(taskFile);
    QStringList errors;
    // The call fills the error list while it works out the new pending paths, so the errors can
    // only be shown afterwards. One bad project file does not stop the others from being shown or
    // taken.
    m_intake.setPendingPaths(startupIntakePaths(files, errors));
    for (const QString &error : errors)
        showFileError(error);
}

void ProjectCommands::importTasksFrom(const QString &path)
{
    QStringList notes;
    importTaskFile(path, m_parts.tasks, m_parts.taskSettings, &notes);
    // The import is tried with any path, but only an existing file enters the recent list.
    if (QFileInfo(path).isFile())
        rememberRecentTaskFile(path);
    if (notes.isEmpty())
        return;
    // The message is kept to a readable height: 15 notes give 12 lines and a closing line that
    // counts the other 3. A shorter list is shown whole, as mid() stops at its end.
    constexpr int kShown = 12;
    QString text = translated(Texts::ValuesOutOfRange).arg(QDir::toNativeSeparators(path));
    for (const QString &note : notes.mid(0, kShown))
        text += QLatin1Char('\n') + escapeControlCharacters(note);
    if (notes.size() > kShown)
        text += QLatin1Char('\n') + translated(Texts::AndMore).arg(notes.size() - kShown);
    m_parts.prompts.messageBox(m_owner, QStringLiteral("Zephrane"), text, Prompts::Icon::Warning,
                               Prompts::Button::Ok);
}

void ProjectCommands::showFileError(const QString &message)
{
    m_parts.prompts.messageBox(m_owner, QStringLiteral("Zephrane"), message, Prompts::Icon::Error,
                               Prompts::Button::Ok);
}
