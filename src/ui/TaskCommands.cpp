/*
 * Turns a task kind into a finished command: a row added at once, or a dialog run modally that
 * changes the settings and task list itself. runTaskCommand makes that choice from the kind's
 * table entry, and editTaskRow reaches it from a row's keyword. Dialogs come from
 * createTaskDialog, which also sets their help section.
 */
#include "ui/TaskCommands.h"

#include "model/TaskListModel.h"
#include "ui/ConvertDialog.h"
#include "ui/EffectsDialog.h"
#include "ui/RenameDialog.h"
#include "ui/ResizeDialog.h"
#include "ui/TaskPickerDialog.h"
#include "ui/WatermarkDialog.h"

namespace {
std::unique_ptr<TaskDialog> newTaskDialog(TaskKind kind, TaskSettings &settings, TaskListModel &tasks,
                                          Prompts &prompts, QWidget *owner, const OutputNameExample &example)
{
    // Several kinds can share EffectsDialog, so it alone is told which kind it was opened for.
    switch (taskKindInfo(kind).adder) {
    case TaskAdder::ResizeDialog:
        return std::make_unique<ResizeDialog>(settings, tasks, prompts, owner);
    case TaskAdder::WatermarkDialog:
        return std::make_unique<WatermarkDialog>(settings, tasks, prompts, owner);
    case TaskAdder::ConvertDialog:
        return std::make_unique<ConvertDialog>(settings, tasks, prompts, owner);
    case TaskAdder::RenameDialog:
        return std::make_unique<RenameDialog>(settings, tasks, prompts, owner, example);
    case TaskAdder::EffectsDialog:
        return std::make_unique<EffectsDialog>(settings, tasks, prompts, owner, kind);
    case TaskAdder::AtOnce:
        break;
    }
    // Reached for AtOnce kinds, which have no dialog; createTaskDialog hands the null on to its
    // caller.
    return nullptr;
}
}  // namespace

std::unique_ptr<TaskDialog> createTaskDialog(TaskKind kind, TaskSettings &settings, TaskListModel &tasks,
                                             Prompts &prompts, QWidget *owner,
                                             const OutputNameExample &example)
{
    std::unique_ptr<TaskDialog> dialog = newTaskDialog(kind, settings, tasks, prompts, owner, example);
    // The manual's sections are named by the task keywords.
    if (dialog)
        dialog->setHelpSection(taskKeyword(kind));
    return dialog;
}

void runTaskCommand(TaskKind kind, TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                    QWidget *owner, const OutputNameExample &example)
{
    const TaskKindInfo &info = taskKindInfo(kind);
    if (info.adder == TaskAdder::AtOnce) {
        tasks.addTaskRow(taskKeyword(kind), taskText(info.fixedCaption));
        return;
    }
    // Not null here, since AtOnce kinds have already returned.
    const std::unique_ptr<TaskDialog> dialog =
        createTaskDialog(kind, settings, tasks, prompts, owner, example);
    // The result is not needed: a dialog such as RenameDialog stores its values in its own
    // confirm.
    dialog->exec();
}

bool editTaskRow(const QString &keyword, TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                 QWidget *owner)
{
    const auto kind = editableTaskKind(keyword);
    if (!kind)
        return false;
    // No example is passed, unlike in openTaskPicker. The true below means that the command ran,
    // not that the user confirmed it.
    runTaskCommand(*kind, settings, tasks, prompts, owner);
    return true;
}

void openTaskPicker(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                    bool multipleTaskSelection, QWidget *owner, const OutputNameExample &example)
{
    TaskPickerDialog picker(settings, tasks, prompts, multipleTaskSelection, owner, example);
    picker.exec();
}
