/*
 * Turns the two "process" actions into one run: the slots gather row numbers, and processRows()
 * checks the tasks, settles on an output folder, copies the job together and shows the modal
 * ProcessingDialog. Each check can end the attempt before anything is built. The results return to
 * the image list once the dialog's exec() is over.
 */
#include "ui/ProcessCommand.h"

#include "collection/ImageListModel.h"
#include "collection/RunJobFromLists.h"
#include "engine/run/OutputFolderCheck.h"
#include "model/LogModel.h"
#include "model/TaskListModel.h"
#include "runlog/RunLog.h"
#include "storage/SettingsFile.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/ImageDialogFilter.h"
#include "ui/ImagePane.h"
#include "ui/IntakeCommands.h"
#include "ui/MainActions.h"
#include "ui/ProcessingDialog.h"

#include <QAction>
#include <QApplication>
#include <QPalette>

ProcessCommand::ProcessCommand(MainParts parts, IntakeCommands &intake, ProcessingRun::Pipeline pipeline,
                               std::function<void()> pickTasks, QWidget *owner)
    : QObject(owner), m_parts(parts), m_intake(intake), m_pipeline(std::move(pipeline)),
      m_pickTasks(std::move(pickTasks)), m_owner(owner)
{
    connect(m_parts.actions[MainAction::ProcessImages], &QAction::triggered, this,
            &ProcessCommand::processImages);
    connect(m_parts.actions[MainAction::ProcessSelectedImages], &QAction::triggered, this,
            &ProcessCommand::processSelectedImages);
}

void ProcessCommand::processImages()
{
    // An empty list is filled on the spot through the intake. The count is then read again,
    // because the dialog may be cancelled or the files may yield no image.
    if (m_parts.images.count() == 0) {
        const QStringList files = m_parts.prompts.openFiles(m_owner, imageOpenDialog(), true);
        if (!files.isEmpty())
            m_intake.runIntakeOn(files);
        if (m_parts.images.count() == 0)
            return;
    }
    QList<int> all;
    for (int i = 0; i < m_parts.images.count(); ++i)
        all << i;
    processRows(all);
}

void ProcessCommand::processSelectedImages()
{
    // With nothing selected the action does nothing and shows no message.
    const QList<int> rows = m_parts.imagePane.selectedImageRows();
    if (!rows.isEmpty())
        processRows(rows);
}

void ProcessCommand::processRows(const QList<int> &rows)
{
    // The user gets one chance to add tasks here; the count is read again below, as the picker may
    // be left without adding one.
    if (m_parts.tasks.count() == 0)
        m_pickTasks();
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
    // A folder that cannot take files is found out now, not by every image
    // failing on its own; the dialog then opens again where it was.
    QString folder = m_lastOutputFolder;
    // Ends only with a usable folder or a cancelled dialog. A refused folder becomes the next
    // starting point but is not remembered in m_lastOutputFolder.
    for (;;) {
        folder = m_parts.prompts.chooseFolder(m_owner, tr("Please specify output directory."), folder);
        if (folder.isEmpty())
            return;
        const QString problem = outputFolderProblem(folder);
        if (problem.isEmpty())
            break;
        m_parts.prompts.messageBox(m_owner, warning,
                                   translated(Texts::OutputFolderUnusable) + QStringLiteral("\n\n") + problem,
                                   Prompts::Icon::Warning, Prompts::Button::Ok);
    }
    m_lastOutputFolder = folder;

    // A snapshot of everything the worker reads: nothing changes under it.
    const MainActions &actions = m_parts.actions;
    std::vector<ImageRow> chosen;
    chosen.reserve(size_t(rows.size()));
    for (const int row : rows)
        chosen.push_back(m_parts.images.row(row));
    // The check boxes and the palette are read here on the UI thread, so the job carries plain
    // values. The braced values go by position: four are check states, and a swapped pair could go
    // unnoticed.
    RunJob job = makeRunJob(chosen, m_parts.tasks, m_parts.taskSettings,
                            {folder, actions[MainAction::KeepImageTimestamps]->isChecked(),
                             actions[MainAction::PreserveFolderStructure]->isChecked(),
                             actions[MainAction::AutoOrient]->isChecked(),
                             QApplication::palette().color(QPalette::Button), readMemoryLimitSetting(),
                             actions[MainAction::RelativeFolderStructure]->isChecked()});
    // The header lines need the job, so they are written before it is moved into the window.
    for (const LogLine &line : runHeaderLines(job))
        m_parts.log.addLogLine(line.text, line.color);

    ProcessingDialog window(std::move(job), m_pipeline, m_parts.log, m_parts.prompts, m_owner);
    window.exec();
    // outcomes() refers to a member of the window, so it is handed over while the window still
    // exists. After a cancelled run it holds just the images handled until then.
    m_parts.images.setRunOutcomes(window.outcomes());
}
