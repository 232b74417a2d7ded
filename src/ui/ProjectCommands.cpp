// File > New, Open and Save as, and Tasks > Import and Export.
#include "collection/ImageListModel.h"
#include "model/LogModel.h"
#include "model/TaskListModel.h"
#include "storage/ProjectFile.h"
#include "storage/TaskFile.h"
#include "support/FileError.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/ImagePane.h"
#include "ui/MainController.h"

#include <QFileInfo>

namespace {
Prompts::FileDialog projectDialog(const QString &title)
{
    return {title, projectFileFilter(), projectFileExtension(), QString()};
}

Prompts::FileDialog taskDialog(const QString &title)
{
    return {title, taskFileFilter(), taskFileExtension(), QString()};
}
}  // namespace

void MainController::newProject()
{
    m_parts.log.clear();
    m_parts.imagePane.clear();
    m_parts.tasks.clear();
}

void MainController::openProject()
{
    const QStringList chosen = m_parts.prompts.openFiles(m_owner, projectDialog(tr("Open")), false);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen.first()))
        return;
    QStringList lines;
    try {
        lines = readProjectFile(chosen.first());
    } catch (const FileError &e) {
        showFileError(e.message());
        return;
    }
    runIntakeOn(lines);
}

void MainController::saveProjectAs()
{
    const QString path = m_parts.prompts.saveFile(m_owner, projectDialog(tr("Save As")), true);
    if (path.isEmpty())
        return;
    m_pendingPaths = m_parts.images.fullPaths();
    try {
        saveProjectFile(path, m_pendingPaths);
    } catch (const FileError &e) {
        showFileError(e.message());
    }
    m_pendingPaths.clear();
}

void MainController::exportTasks()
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
        exportTaskFile(path, m_parts.tasks, m_parts.taskSettings);
    } catch (const FileError &e) {
        showFileError(e.message());
        return;
    }
    m_parts.prompts.messageBox(m_owner, title, tr("Tasks have been saved."), Prompts::Icon::Information,
                               Prompts::Button::Ok);
}

void MainController::importTasks()
{
    const QStringList chosen = m_parts.prompts.openFiles(m_owner, taskDialog(tr("Import")), false);
    if (chosen.isEmpty())
        return;
    importTasksFrom(chosen.first());
}
