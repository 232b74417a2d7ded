#pragma once

#include "ui/OutputNameExample.h"
#include "ui/TaskDialog.h"

struct TaskSettings;
class TaskListModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The rename dialog: base name of the output files, the folder-name prefix
// and the case of the extension.
class RenameDialog : public TaskDialog {
    Q_OBJECT
public:
    // `example`, when given, names the current image's output live.
    RenameDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner,
                 OutputNameExample example = {});

protected:
    bool confirm() override;

private:
    TaskSettings &m_settings;
    TaskListModel &m_tasks;
    OutputNameExample m_example;

    RenameSettings shownSettings() const;
    void updateExample();

    QLineEdit *m_nameEdit;
    QCheckBox *m_prefixCheck;
    QRadioButton *m_keepCaseRadio;
    QRadioButton *m_lowercaseRadio;
    QRadioButton *m_uppercaseRadio;
    QLabel *m_exampleLabel;
};
