#include "ui/MainController.h"

#include "collection/StartupFiles.h"
#include "model/TaskListModel.h"
#include "storage/TaskFile.h"
#include "support/Prompts.h"

#include <QWidget>

MainController::MainController(Parts parts, QWidget *owner)
    : QObject(owner), m_parts(std::move(parts)), m_owner(owner)
{
}

void MainController::takeStartupFiles()
{
    // Task files named on the command line are imported, project files opened.
    const StartupFiles files = classifyStartupPaths(m_pendingPaths);
    if (files.taskFiles.isEmpty() && files.projectFiles.isEmpty())
        return;
    for (const QString &taskFile : files.taskFiles)
        importTaskFile(taskFile, m_parts.tasks, m_parts.taskSettings);
    QStringList errors;
    m_pendingPaths = startupIntakePaths(files, errors);
    for (const QString &error : errors)
        showFileError(error);
}

void MainController::showFileError(const QString &message)
{
    m_parts.prompts.messageBox(m_owner, QStringLiteral("Zephrane"), message, Prompts::Icon::Error,
                               Prompts::Button::Ok);
}
