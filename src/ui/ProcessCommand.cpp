// "Process images": the start checks, the log header and the processing
// window.
#include "engine/run/OutputFolderCheck.h"
#include "engine/run/RunJob.h"
#include "storage/SettingsFile.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/ImageDialogFilter.h"
#include "ui/unit_Main.h"
#include "ui/unit_Process.h"

#include <QAction>
#include <QApplication>
#include <QPalette>

void Tfrm_Main::btn_StartClick()
{
    if (m_images.count() == 0) {
        const QStringList files = m_prompts->openFiles(this, imageOpenDialog(), true);
        if (!files.isEmpty())
            runIntakeOn(files);
        if (m_images.count() == 0)
            return;
    }
    if (m_tasks.count() == 0)
        openTaskPicker();
    const QString warning = QStringLiteral("Warning");
    if (m_tasks.count() == 0) {
        m_prompts->messageBox(this, warning, QStringLiteral("Please add at least one task."),
                              Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    if (m_tasks.CountCheckedTasks() == 0) {
        m_prompts->messageBox(this, warning, QStringLiteral("Please select at least one task."),
                              Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    const QString folder =
        m_prompts->chooseFolder(this, QStringLiteral("Please specify output directory."), m_lastOutputFolder);
    if (folder.isEmpty())
        return;
    // Found out now, not by every image failing on its own.
    if (const QString problem = outputFolderProblem(folder); !problem.isEmpty()) {
        m_prompts->messageBox(this, warning,
                              translated(Texts::OutputFolderUnusable) + QStringLiteral("\n\n") + problem,
                              Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    m_lastOutputFolder = folder;

    // A snapshot of everything the worker reads: nothing changes under it.
    RunJob job = makeRunJob(m_images.rows(), m_tasks, m_taskSettings,
                            {folder, KeepImageTimestamps1->isChecked(), PreserveFolderStructure1->isChecked(),
                             AutoOrient1->isChecked(), QApplication::palette().color(QPalette::Button),
                             readMemoryLimitSetting()});
    for (const LogLine &line : runHeaderLines(job))
        m_log.AddLogLine(line.text, line.color);

    Tfrm_Process window(std::move(job), m_services.pipeline, m_log, *m_prompts, this);
    window.exec();
}
