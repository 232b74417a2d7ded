#pragma once

#include "ui/TaskDialog.h"

struct TaskSettings;
class TaskListModel;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The rename dialog: base name of the output files, the folder-name prefix
// and the case of the extension.
class RenameDialog : public TaskDialog {
    Q_OBJECT
public:
    RenameDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner);

protected:
    bool confirm() override;

private:
    TaskSettings &m_settings;
    TaskListModel &m_tasks;

    QLineEdit *m_nameEdit;
    QCheckBox *m_prefixCheck;
    QRadioButton *m_keepCaseRadio;
    QRadioButton *m_lowercaseRadio;
    QRadioButton *m_uppercaseRadio;
};
