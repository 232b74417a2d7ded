#pragma once

#include "ui/TaskDialog.h"

#include <QHash>

struct TaskSettings;
class TaskListModel;
class QCheckBox;
class QComboBox;

// The convert dialog: the output format and the options of every written
// format, one option panel shown at a time. OK stores all fields.
class ConvertDialog : public TaskDialog {
    Q_OBJECT
public:
    ConvertDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner);

protected:
    bool confirm() override;

private:
    QWidget *panel(const QString &name, QWidget *parent);
    void showSettings();
    void showFormatOptions();

    TaskSettings &m_settings;
    TaskListModel &m_tasks;

    QComboBox *m_formatCombo;
    QHash<QString, QWidget *> m_panels;  // by object name
    QComboBox *m_colorSpaceCombo;
    QComboBox *m_dctCombo;
    NumericField *m_qualityField;
    NumericField *m_smoothingField;
    QCheckBox *m_optimizeCodingCheck;
    QCheckBox *m_progressiveCheck;
    QCheckBox *m_requantizeCheck;
    QComboBox *m_pngFilterCombo;
    NumericField *m_pngCompressionField;
    QCheckBox *m_pngInterlacedCheck;
    QComboBox *m_bmpCompressionCombo;
    QCheckBox *m_gifInterlacedCheck;
    QComboBox *m_tiffCompressionCombo;
    NumericField *m_webpQualityField;
    NumericField *m_webpEffortField;
    QCheckBox *m_webpLosslessCheck;
    NumericField *m_avifQualityField;
    NumericField *m_avifSpeedField;
    QComboBox *m_avifEncoderCombo;
    QString m_avifEncoderShown;  // what the settings showed: unchanged, the stored name stays
    NumericField *m_targetSizeField;
    QCheckBox *m_toSrgbCheck;
};
