#pragma once

#include "model/TaskCatalogue.h"
#include "ui/OutputNameExample.h"

#include <memory>

class Prompts;
class QString;
class QWidget;
class TaskDialog;
class TaskListModel;
struct TaskSettings;

// The task dialog of a kind, preset from the settings and not yet shown;
// nullptr for the kinds that are added at once.
// `example` names the output of the image in hand for the dialogs that show it.
std::unique_ptr<TaskDialog> createTaskDialog(TaskKind kind, TaskSettings &settings, TaskListModel &tasks,
                                             Prompts &prompts, QWidget *owner,
                                             const OutputNameExample &example = {});

// A task menu command: the kinds added at once get their row with the fixed
// caption; the others open their dialog modally over `owner`, which adds the
// row when confirmed.
void runTaskCommand(TaskKind kind, TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                    QWidget *owner, const OutputNameExample &example = {});

// Editing a row by double-click: opens the dialog of the keyword's kind, as
// its task menu command does. Kinds added at once and keywords the catalogue
// does not know do nothing (false).
bool editTaskRow(const QString &keyword, TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                 QWidget *owner);

// "Add tasks": the task picker, modal over `owner`.
void openTaskPicker(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                    bool multipleTaskSelection, QWidget *owner, const OutputNameExample &example = {});
