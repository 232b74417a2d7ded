#pragma once

#include "ui/TaskDialog.h"

struct TaskSettings;
class TaskListModel;
class QCheckBox;
class QComboBox;

// The convert dialog: the output format and the options of every written
// format, one option panel shown at a time. OK stores all fields.
class Tfrm_Convert : public TaskDialog {
    Q_OBJECT
public:
    Tfrm_Convert(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner);

protected:
    bool confirm() override;

private:
    QWidget *panel(const QString &name, QWidget *parent);
    void preset();
    void cb_FormatChange();

    TaskSettings &m_settings;
    TaskListModel &m_tasks;

    QComboBox *cb_Format;
    QList<QWidget *> m_panels;  // in format order
    QComboBox *cb_ColorSpace;
    QComboBox *cb_DCT;
    NumericField *ud_Quality;
    NumericField *ud_Smooth;
    QCheckBox *chk_Huffman;
    QCheckBox *chk_progressive;
    QComboBox *cb_PNGFilter;
    NumericField *ud_PNGCompression;
    QCheckBox *chk_PNGInterlaced;
    QComboBox *cb_BMPCompression;
    QCheckBox *chk_GIFInterlaced;
    QComboBox *cb_TIFCompression;
    NumericField *ud_WebPQuality;
    NumericField *ud_WebPEffort;
    QCheckBox *chk_WebPLossless;
    NumericField *ud_AVIFQuality;
    NumericField *ud_AVIFSpeed;
    NumericField *ud_TargetKB;
    QCheckBox *chk_ToSRGB;
};
