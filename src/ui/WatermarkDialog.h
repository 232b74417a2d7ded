#pragma once

#include "model/TaskSettings.h"
#include "ui/TaskDialog.h"

class TaskListModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The watermark dialog: an image watermark, a text watermark or both, each
// with its position and margins, and the watermark font. OK stores every
// field; without image or text it then warns and stays open.
class WatermarkDialog : public TaskDialog {
    Q_OBJECT
public:
    WatermarkDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner);

    // The font that OK stores (changed by the font dialog only).
    const WatermarkFont &chosenFont() const { return m_font; }

    // The image dialog's filters in the prompts' form, first one preselected.
    static QString imageFilter();

protected:
    bool confirm() override;

private:
    void buildImageTab();
    void buildTextTab();
    void showSettings();
    void browseImage();
    void chooseFont();

    TaskSettings &m_settings;
    TaskListModel &m_tasks;
    WatermarkFont m_font;

    QLineEdit *m_imagePathEdit;
    QPushButton *m_browseButton;
    QComboBox *m_imagePositionCombo;
    NumericField *m_opacityField;
    NumericField *m_imageMarginXField;
    NumericField *m_imageMarginYField;
    QPlainTextEdit *m_textEdit;
    QPushButton *m_fontButton;
    QCheckBox *m_fileNameCheck;
    QComboBox *m_textPositionCombo;
    NumericField *m_textMarginXField;
    NumericField *m_textMarginYField;
    NumericField *m_textAngleField;
};
