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
    void preset();
    void btn_BrowseClick();
    void btn_FontClick();

    TaskSettings &m_settings;
    TaskListModel &m_tasks;
    WatermarkFont m_font;

    QLineEdit *txt_Image;
    QPushButton *btn_Browse;
    QComboBox *cb_Position;
    NumericField *ud_Opacity;
    NumericField *ud_MarginX;
    NumericField *ud_MarginY;
    QPlainTextEdit *mem_Text;
    QPushButton *btn_Font;
    QCheckBox *chk_Filename;
    QComboBox *cb_Position1;
    NumericField *ud_MarginX1;
    NumericField *ud_MarginY1;
    NumericField *ud_Rotate;
};
