#pragma once

#include "model/TaskCatalogue.h"
#include "ui/TaskDialog.h"

struct TaskSettings;
class TaskListModel;
class QComboBox;
class QRadioButton;

// The effects dialog: one tab per effect with parameters, opened for one
// effect with only that tab shown. OK stores the shown tab's fields and
// replaces that effect's row; the other effects' fields stay as they were.
class EffectsDialog : public TaskDialog {
    Q_OBJECT
public:
    // `effect` names the tab to show (rotate, colorize, adjustment, crop,
    // filter, round, contrast); any other kind shows no tab and OK stores
    // nothing.
    EffectsDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner,
                 TaskKind effect);

    // Whether the tab of this effect is shown.
    bool isTabShown(TaskKind effect) const;

protected:
    bool confirm() override;

private:
    void buildTabs();
    void preset();
    // Stores the fields of one effect's tab.
    void store(TaskKind effect);

    TaskSettings &m_settings;
    TaskListModel &m_tasks;
    QList<TaskKind> m_tabKinds;  // the effect of each tab, in tab order

    QRadioButton *chk_90;
    QRadioButton *chk_180;
    QRadioButton *chk_270;
    NumericField *ud_Hue;
    NumericField *ud_Saturation;
    NumericField *ud_Luminosity;
    NumericField *ud_Brightness;
    NumericField *ud_Contrast;
    NumericField *ud_Saturation2;
    NumericField *ud_x1;
    NumericField *ud_y1;
    NumericField *ud_x2;
    NumericField *ud_y2;
    QComboBox *cb_Filter;
    NumericField *ud_RoundWidth;
    NumericField *ud_RoundHeight;
    NumericField *ud_Contrast2;
};
