#pragma once

#include "model/TaskCatalogue.h"
#include "model/TaskParameters.h"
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
    // `effect` names the tab to show: any kind the effects dialog adds
    // (rotate, colorize, ...); any other kind shows no tab and OK stores
    // nothing.
    EffectsDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner,
                  TaskKind effect);

    // Whether the tab of this effect is shown.
    bool isTabShown(TaskKind effect) const;

protected:
    bool confirm() override;

private:
    void buildTabs();
    // A tab for each effect without one of its own above: a field for each
    // of its parameters that the parameter table keeps by key.
    void buildValueTabs();
    void showSettings();
    // Stores the fields of one effect's tab.
    void store(TaskKind effect);

    TaskSettings &m_settings;
    TaskListModel &m_tasks;
    QList<TaskKind> m_tabKinds;  // the effect of each tab, in tab order

    QRadioButton *m_rotate90Radio;
    QRadioButton *m_rotate180Radio;
    QRadioButton *m_rotate270Radio;
    NumericField *m_hueField;
    NumericField *m_saturationField;
    NumericField *m_luminosityField;
    NumericField *m_brightnessField;
    NumericField *m_contrastField;
    NumericField *m_adjustSaturationField;
    NumericField *m_cropX1Field;
    NumericField *m_cropY1Field;
    NumericField *m_cropX2Field;
    NumericField *m_cropY2Field;
    QComboBox *m_filterCombo;
    NumericField *m_cornerWidthField;
    NumericField *m_cornerHeightField;
    NumericField *m_strengthField;

    // The fields of the tabs buildValueTabs() makes.
    struct ValueField {
        TaskKind effect;
        const Parameter<EffectsSettings> *parameter;
        NumericField *field;
    };
    QList<ValueField> m_valueFields;
};
