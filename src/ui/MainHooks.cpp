// Where the main window hands over to windows that live in their own
// modules: the task dialogs and picker, the update check, the preview and
// the about box.
#include "support/Prompts.h"
#include "ui/unit_Main.h"

#include <QCoreApplication>

void Tfrm_Main::openTaskDialog(TaskKind)
{
    // The kind's dialog adds its row when confirmed.
}

void Tfrm_Main::openTaskPicker()
{
    // The picker adds the rows chosen in it.
}

void Tfrm_Main::editTaskRow(const QString &keyword)
{
    // Kinds added at once and unknown keywords open nothing.
    if (!TaskListModel::opensDialogOnDoubleClick(keyword))
        return;
    if (const auto kind = taskKindFromKeyword(keyword))
        openTaskDialog(*kind);
}

void Tfrm_Main::startUpdateCheck() {}

void Tfrm_Main::openPreview() {}

void Tfrm_Main::showAbout()
{
    m_prompts->messageBox(this, QStringLiteral("About"),
                          QStringLiteral("Zephrane %1").arg(QStringLiteral(ZEPHRANE_VERSION)),
                          Prompts::Icon::Information, Prompts::Button::Ok);
}
