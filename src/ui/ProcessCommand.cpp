// "Process images": the start checks, the log header and the processing
// window.
#include "engine/run/OutputFolderCheck.h"
#include "engine/run/RunJob.h"
#include "storage/SettingsFile.h"
#include "support/Prompts.h"
#include "support/TranslationKeys.h"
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
    RunJob job;
    QStringList tickedCaptions;
    for (const TaskRow &row : m_tasks.taskRows()) {
        if (row.checked)
            tickedCaptions << row.caption;
    }
    job.tickedKeywords = tickedKeywords();
    job.checkedTaskCount = m_tasks.CountCheckedTasks();
    job.images.reserve(size_t(m_images.count()));
    for (const ImageRow &r : m_images.rows())
        job.images.push_back({r.name, r.path});
    job.settings = m_taskSettings;
    job.outputFolder = folder;
    job.keepTimestamps = KeepImageTimestamps1->isChecked();
    job.preserveFolders = PreserveFolderStructure1->isChecked();
    job.autoOrient = AutoOrient1->isChecked();
    job.background = QApplication::palette().color(QPalette::Button);
    job.memoryLimitBytes = readMemoryLimitSetting();

    for (const LogLine &line :
         runHeaderLines(folder, tickedCaptions, job.keepTimestamps, job.preserveFolders))
        m_log.AddLogLine(line.text, line.color);

    Tfrm_Process window(std::move(job), m_services.pipeline, m_log, *m_prompts, this);
    window.exec();
}
