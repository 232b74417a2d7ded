#pragma once

#include "model/TaskCatalogue.h"
#include "ui/OutputNameExample.h"

#include <QDialog>

#include <optional>

class Prompts;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TaskListModel;
struct TaskSettings;

// The task picker: the eighteen task kinds as a grouped icon list
// ("General", "Effects"). "Add" opens the chosen kind's dialog or adds its
// row at once; then the picker closes, unless "Multiple task selection" is on.
// "OK" (and Esc) close it; rows added stay.
class TaskPickerDialog : public QDialog {
    Q_OBJECT
public:
    TaskPickerDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                     bool multipleTaskSelection, QWidget *owner, OutputNameExample example = {});

    QListWidget *list() const { return m_taskList; }
    // The list item of a picker entry (index = the kind's picker place).
    QListWidgetItem *entryItem(TaskKind kind) const;
    // The kind of the selected entry, if any.
    std::optional<TaskKind> selectedKind() const;
    int iconSize() const { return m_iconSize; }

    // 48-pixel icons above 150 pixels per inch, else 24.
    static int iconSizeForDensity(double dotsPerInch);

    // "Add": click on m_addButton, double-click or Enter in the list.
    void addSelectedTasks();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillList();
    void updateAddButton();

    TaskSettings &m_settings;
    TaskListModel &m_tasks;
    Prompts &m_prompts;
    bool m_multipleTaskSelection;
    OutputNameExample m_example;
    int m_iconSize;
    bool m_heightFitted = false;

    QListWidget *m_taskList;
    QPushButton *m_addButton;
    QPushButton *m_closeButton;
};
