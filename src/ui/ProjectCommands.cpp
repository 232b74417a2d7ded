// File > New, Open and Save as, and Tasks > Import and Export.
#include "storage/ProjectFile.h"
#include "storage/TaskFile.h"
#include "support/FileError.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/FilesView.h"
#include "ui/ThumbnailGrid.h"
#include "ui/unit_Main.h"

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

void Tfrm_Main::btn_NewClick()
{
    m_log.clear();
    lw_Files->setUpdatesEnabled(false);
    m_images.clear();
    lw_Files->setUpdatesEnabled(true);
    lw_Thumbs->thumbnails()->clear();
    m_tasks.clear();
    UpdateImageCommands();
}

void Tfrm_Main::btn_OpenClick()
{
    const QStringList chosen = m_prompts->openFiles(this, projectDialog(QStringLiteral("Open")), false);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen.first()))
        return;
    QStringList lines;
    try {
        lines = readProjectFile(chosen.first());
    } catch (const FileError &e) {
        showFileError(e.message());
        return;
    }
    PendingPaths = lines;
    RunIntake();
}

void Tfrm_Main::btn_SaveClick()
{
    const QString path = m_prompts->saveFile(this, projectDialog(QStringLiteral("Save As")), true);
    if (path.isEmpty())
        return;
    PendingPaths = m_images.fullPaths();
    try {
        saveProjectFile(path, PendingPaths);
    } catch (const FileError &e) {
        showFileError(e.message());
    }
    PendingPaths.clear();
}

void Tfrm_Main::ExportTasksClick()
{
    const QString title = QStringLiteral("Zephrane");
    if (m_tasks.count() == 0) {
        m_prompts->messageBox(this, title, QStringLiteral("Please add at least one task."),
                              Prompts::Icon::Warning, Prompts::Button::Ok);
        return;
    }
    const QString path = m_prompts->saveFile(this, taskDialog(QStringLiteral("Export")), true);
    if (path.isEmpty())
        return;
    try {
        exportTaskFile(path, m_tasks, m_taskSettings);
    } catch (const FileError &e) {
        showFileError(e.message());
        return;
    }
    m_prompts->messageBox(this, title, QStringLiteral("Tasks have been saved."), Prompts::Icon::Information,
                          Prompts::Button::Ok);
}

void Tfrm_Main::ImportTasksClick()
{
    const QStringList chosen = m_prompts->openFiles(this, taskDialog(QStringLiteral("Import")), false);
    if (chosen.isEmpty())
        return;
    importTaskFile(chosen.first(), m_tasks, m_taskSettings);
}
