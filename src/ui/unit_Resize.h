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
// OK stores every field of TResize, whatever the mode, and replaces the
// "resize" row.
class Tfrm_Resize : public TaskDialog {
    Q_OBJECT
public:
    Tfrm_Resize(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner);

    // The preset menus, in entry order; the tenth size entry is "1920 x 1080".
    QMenu *percentMenu() const { return mnu_Percent; }
    QMenu *sizeMenu() const { return mnu_Size; }

protected:
    bool confirm() override;

private:
    void buildResizeTab();
    void buildSettingsTab();
    void preset();
    void modeChanged();
    void cb_InchesChange();

    TaskSettings &m_settings;
    TaskListModel &m_tasks;

    QRadioButton *chk_percent;
    QRadioButton *chk_Pixels;
    QRadioButton *chk_Inches;
    QRadioButton *chk_LongEdge;
    QLabel *lbl_LongEdge;
    NumericField *ud_LongEdge;
    QCheckBox *chk_ShrinkOnly;
    QLabel *lbl_Percent;
    NumericField *ud_Percent;
    QPushButton *btn_Percent;
    QLabel *lbl_Width;
    NumericField *ud_Width;
    QLabel *lbl_Height;
    NumericField *ud_Height;
    QPushButton *btn_Size;
    QLabel *lbl_WidthInches;
    NumericField *ud_WidthInches;
    QComboBox *cb_Inches;
    QLabel *lbl_HeightInches;
    NumericField *ud_HeightInches;
    QLabel *lbl_DPI;
    NumericField *ud_DPI;
    QComboBox *cb_Filter;
    QCheckBox *chk_Proportions;
    QMenu *mnu_Percent;
    QMenu *mnu_Size;
};
