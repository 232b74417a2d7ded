#pragma once

#include "ui/TaskDialog.h"

struct TaskSettings;
class TaskListModel;
class QComboBox;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

// The resize dialog: the resize task's mode, sizes, filter and aspect ratio.
// OK stores every field of ResizeSettings, whatever the mode, and replaces the
// "resize" row.
class ResizeDialog : public TaskDialog {
    Q_OBJECT
public:
    ResizeDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner);

    // The preset menus, in entry order; the tenth size entry is "1920 x 1080".
    QMenu *percentMenu() const { return m_percentMenu; }
    QMenu *sizeMenu() const { return m_sizeMenu; }

protected:
    bool confirm() override;

private:
    void buildResizeTab();
    void buildSettingsTab();
    void showSettings();
    void updateModeGroups();
    void updateUnitLabels();

    TaskSettings &m_settings;
    TaskListModel &m_tasks;

    QRadioButton *m_percentRadio;
    QRadioButton *m_pixelsRadio;
    QRadioButton *m_printSizeRadio;
    QRadioButton *m_longEdgeRadio;
    QLabel *m_longEdgeLabel;
    NumericField *m_longEdgeField;
    QCheckBox *m_shrinkOnlyCheck;
    QLabel *m_percentLabel;
    NumericField *m_percentField;
    QPushButton *m_percentPresetButton;
    QLabel *m_widthLabel;
    NumericField *m_widthField;
    QLabel *m_heightLabel;
    NumericField *m_heightField;
    QPushButton *m_sizePresetButton;
    QLabel *m_printWidthLabel;
    NumericField *m_printWidthField;
    QComboBox *m_unitCombo;
    QLabel *m_unitLabel = nullptr;
    QLabel *m_printHeightLabel;
    NumericField *m_printHeightField;
    QLabel *m_dpiLabel;
    NumericField *m_dpiField;
    QComboBox *m_filterCombo;
    QCheckBox *m_keepAspectCheck;
    QMenu *m_percentMenu;
    QMenu *m_sizeMenu;
};
