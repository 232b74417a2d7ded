// "Process images": the start checks, the log header and the processing
// window.
#include "collection/ImageListModel.h"
#include "collection/RunJobFromLists.h"
#include "engine/run/OutputFolderCheck.h"
#include "model/LogModel.h"
#include "model/TaskListModel.h"
#include "storage/SettingsFile.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/ImageDialogFilter.h"
#include "ui/MainActions.h"
#include "ui/MainController.h"
#include "ui/ProcessingDialog.h"

#include <QAction>
#include <QApplication>
#include <QPalette>

void MainController::processImages()
{
    if (m_parts.images.count() == 0) {
        const QStringList files = m_parts.prompts.openFiles(m_owner, imageOpenDialog(), true);
        if (!files.isEmpty())
            runIntakeOn(files);
        if (m_parts.images.count() == 0)
            return;
    }
    if (m_parts.tasks.count() == 0)
        m_parts.pickTasks();
    const QString warning = tr("Warning");
    if (m_parts.tasks.count() == 0) {
        m_parts.prompts.messageBox(m_owner, warning, tr("Please add at least one task."),
                                   Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    if (m_parts.tasks.countCheckedTasks() == 0) {
        m_parts.prompts.messageBox(m_owner, warning, tr("Please select at least one task."),
                                   Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    const QString folder =
        m_parts.prompts.chooseFolder(m_owner, tr("Please specify output directory."), m_lastOutputFolder);
    if (folder.isEmpty())
        return;
    // Found out now, not by every image failing on its own.
    if (const QString problem = outputFolderProblem(folder); !problem.isEmpty()) {
        m_parts.prompts.messageBox(m_owner, warning,
                                   translated(Texts::OutputFolderUnusable) + QStringLiteral("\n\n") + problem,
                                   Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    m_lastOutputFolder = folder;

    // A snapshot of everything the worker reads: nothing changes under it.
    const MainActions &actions = m_parts.actions;
    RunJob job = makeRunJob(m_parts.images.rows(), m_parts.tasks, m_parts.taskSettings,
                            {folder, actions[MainAction::KeepImageTimestamps]->isChecked(),
                             actions[MainAction::PreserveFolderStructure]->isChecked(),
                             actions[MainAction::AutoOrient]->isChecked(),
                             QApplication::palette().color(QPalette::Button), readMemoryLimitSetting()});
    for (const LogLine &line : runHeaderLines(job))
        m_parts.log.addLogLine(line.text, line.color);

    ProcessingDialog window(std::move(job), m_parts.pipeline, m_parts.log, m_parts.prompts, m_owner);
    window.exec();
}
