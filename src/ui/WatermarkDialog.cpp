/*
 * Edits the watermark settings on two tabs, one for an image and one for text. The constructor
 * builds both tabs and then fills them from the settings; confirm() copies the fields back and
 * adds a task row if the settings yield a caption. The chosen font has no field of its own, so a
 * working copy holds it from the start until confirm(). File choice, font choice and warnings all
 * go through the prompts object.
 */
#include "ui/WatermarkDialog.h"

#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskParameters.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/DialogWidgets.h"
#include "ui/ImageDialogFilter.h"
#include "ui/NumericField.h"
#include "ui/TokenMenuButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The order of these texts matters: the combo index is what the settings store as the position, so
// moving an entry would change the meaning of stored values. Both tabs use the same list.
QStringList positionTexts()
{
    QStringList texts;
    for (const TranslatedText &t : Texts::Positions)
        texts << translated(t);
    return texts;
}
}  // namespace

QString WatermarkDialog::imageFilter()
{
    // The picture is read like any image, so the choice is that of Add images.
    return imageOpenDialog().filter;
}

WatermarkDialog::WatermarkDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts,
                                 QWidget *owner)
    : TaskDialog(tr("Watermark"), prompts, owner), m_settings(settings), m_tasks(tasks),
      m_font(settings.watermarkFont)
{
    setObjectName(QStringLiteral("watermarkDialog"));
    // Both tabs have to exist before showSettings() runs, since it writes to the widgets of each.
    buildImageTab();
    buildTextTab();
    pages()->setCurrentIndex(0);
    showSettings();
}

void WatermarkDialog::buildImageTab()
{
    QWidget *page = addPage(QStringLiteral("imagePage"), tr("Image"));
    m_imagePathEdit = new QLineEdit(page);
    m_imagePathEdit->setObjectName(QStringLiteral("imagePathEdit"));
    m_browseButton = new QPushButton(QStringLiteral("..."), page);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    // Keeps Enter in the path field from opening the file dialog.
    m_browseButton->setAutoDefault(false);
    // Three times the width of four dots, so the button grows with the font: if the dots take 12
    // pixels, it is 36 wide.
    m_browseButton->setFixedWidth(m_browseButton->fontMetrics().horizontalAdvance(QStringLiteral("....")) *
                                  3);
    connect(m_browseButton, &QPushButton::clicked, this, &WatermarkDialog::browseImage);
    m_imagePositionCombo = new QComboBox(page);
    m_imagePositionCombo->setObjectName(QStringLiteral("imagePositionCombo"));
    // The limits are looked up by the settings member that the field edits, so they are not
    // written here a second time. The other numeric fields do the same.
    m_opacityField = numericField(QStringLiteral("opacityEdit"), QStringLiteral("opacityField"),
                                  parameterRange(&WatermarkSettings::imageOpacity), true, page);
    m_imageMarginXField =
        numericField(QStringLiteral("imageMarginXEdit"), QStringLiteral("imageMarginXField"),
                     parameterRange(&WatermarkSettings::imageX), true, page);
    m_imageMarginYField =
        numericField(QStringLiteral("imageMarginYEdit"), QStringLiteral("imageMarginYField"),
                     parameterRange(&WatermarkSettings::imageY), true, page);

    auto *grid = new QGridLayout(page);
    auto *imageRow = new QHBoxLayout;
    imageRow->setSpacing(2);
    // The stretch gives the path all the width that the button leaves.
    imageRow->addWidget(m_imagePathEdit, 1);
    imageRow->addWidget(m_browseButton);
    grid->addWidget(buddyLabel(tr("Watermark image:"), m_imagePathEdit, page), 0, 0);
    // Spans columns 1 and 2, so the path gets the full width while the short fields below stay in
    // column 1.
    grid->addLayout(imageRow, 0, 1, 1, 2);
    grid->addWidget(buddyLabel(tr("Position:"), m_imagePositionCombo, page), 1, 0);
    grid->addWidget(m_imagePositionCombo, 1, 1);
    // The label is tied to the edit inside the numeric field, not to the field around it.
    grid->addWidget(buddyLabel(tr("Opacity:"), m_opacityField->edit(), page), 2, 0);
    grid->addWidget(m_opacityField, 2, 1);
    grid->addWidget(buddyLabel(tr("Margin X:"), m_imageMarginXField->edit(), page), 3, 0);
    grid->addWidget(m_imageMarginXField, 3, 1);
    grid->addWidget(buddyLabel(tr("Margin Y:"), m_imageMarginYField->edit(), page), 4, 0);
    grid->addWidget(m_imageMarginYField, 4, 1);
    // Column 2 and the empty row 5 take the spare space, which keeps the fields together at the
    // top left when the dialog grows.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
}

void WatermarkDialog::buildTextTab()
{
    QWidget *page = addPage(QStringLiteral("textPage"), tr("Text"));
    m_textEdit = new QPlainTextEdit(page);
    m_textEdit->setObjectName(QStringLiteral("textEdit"));
    // Tab moves on to the next widget instead of typing a tab character; otherwise the keyboard
    // focus could not leave this field with Tab.
    m_textEdit->setTabChangesFocus(true);
    m_fontButton = new QPushButton(tr("Font..."), page);
    m_fontButton->setObjectName(QStringLiteral("fontButton"));
    m_fontButton->setAutoDefault(false);
    connect(m_fontButton, &QPushButton::clicked, this, &WatermarkDialog::chooseFont);
    m_fileNameCheck = new QCheckBox(tr("Use file name as text"), page);
    m_fileNameCheck->setObjectName(QStringLiteral("fileNameCheck"));
    m_textPositionCombo = new QComboBox(page);
    m_textPositionCombo->setObjectName(QStringLiteral("textPositionCombo"));
    m_textMarginXField = numericField(QStringLiteral("textMarginXEdit"), QStringLiteral("textMarginXField"),
                                      parameterRange(&WatermarkSettings::textX), true, page);
    m_textMarginYField = numericField(QStringLiteral("textMarginYEdit"), QStringLiteral("textMarginYField"),
                                      parameterRange(&WatermarkSettings::textY), false, page);
    m_textAngleField = numericField(QStringLiteral("textAngleEdit"), QStringLiteral("textAngleField"),
                                    parameterRange(&WatermarkSettings::textRotation), true, page);

    auto *grid = new QGridLayout(page);
    grid->addWidget(buddyLabel(tr("Watermark text:"), m_textEdit, page), 0, 0, 1, 4);
    grid->addWidget(m_textEdit, 1, 0, 1, 4);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fontButton);
    // The token goes in at the cursor and replaces a selection, if there is one; the rest of the
    // text stays.
    auto *tokens = tokenMenuButton(QStringLiteral("textTokensButton"), page,
                                   [this](const QString &token) { m_textEdit->insertPlainText(token); });
    fontRow->addWidget(tokens);
    fontRow->addSpacing(12);
    fontRow->addWidget(m_fileNameCheck);
    fontRow->addStretch(1);
    grid->addLayout(fontRow, 2, 0, 1, 4);
    grid->addWidget(buddyLabel(tr("Position:"), m_textPositionCombo, page), 3, 0);
    grid->addWidget(m_textPositionCombo, 3, 1);
    grid->addWidget(buddyLabel(tr("Angle:"), m_textAngleField->edit(), page), 3, 2);
    grid->addWidget(m_textAngleField, 3, 3);
    grid->addWidget(buddyLabel(tr("Margin X:"), m_textMarginXField->edit(), page), 4, 0);
    grid->addWidget(m_textMarginXField, 4, 1);
    grid->addWidget(buddyLabel(tr("Margin Y:"), m_textMarginYField->edit(), page), 5, 0);
    grid->addWidget(m_textMarginYField, 5, 1);
    // The text field's row takes the spare height, so a taller dialog shows more lines of text.
    grid->setRowStretch(1, 1);

    // Follows the layout, not the order of creation: the angle was created after the margins but
    // stands beside the position, so it comes before them. Each call starts from the widget that
    // the one before placed, so the calls have to run from first to last.
    setTabOrder(m_textEdit, m_fontButton);
    setTabOrder(m_fontButton, tokens);
    setTabOrder(tokens, m_fileNameCheck);
    setTabOrder(m_fileNameCheck, m_textPositionCombo);
    setTabOrder(m_textPositionCombo, m_textAngleField->edit());
    setTabOrder(m_textAngleField->edit(), m_textMarginXField->edit());
    setTabOrder(m_textMarginXField->edit(), m_textMarginYField->edit());
}

void WatermarkDialog::showSettings()
{
    // The lists must be filled before an index is set, as an empty combo box has nothing to
    // select. This runs once for each dialog: a second call would append all the positions again.
    const QStringList positions = positionTexts();
    m_imagePositionCombo->addItems(positions);
    m_textPositionCombo->addItems(positions);

    const WatermarkSettings &w = m_settings.watermark;
    m_fileNameCheck->setChecked(w.textIsFileName);
    m_imagePathEdit->setText(w.imagePath);
    m_imagePositionCombo->setCurrentIndex(w.imagePosition);
    m_opacityField->setValue(w.imageOpacity);
    m_imageMarginXField->setValue(w.imageX);
    m_imageMarginYField->setValue(w.imageY);
    m_textEdit->setPlainText(w.text);
    m_textPositionCombo->setCurrentIndex(w.textPosition);
    m_textMarginXField->setValue(w.textX);
    m_textMarginYField->setValue(w.textY);
    m_textAngleField->setValue(w.textRotation);
}

void WatermarkDialog::browseImage()
{
    Prompts::FileDialog dialog;
    dialog.title = tr("Open");
    dialog.filter = imageFilter();
    const QStringList files = prompts().openFiles(this, dialog, false);
    // An empty list, as after a cancelled choice, leaves the path as it was. If there are several
    // files, the first is used.
    if (!files.isEmpty())
        m_imagePathEdit->setText(files.first());
}

void WatermarkDialog::chooseFont()
{
    // The dialog starts from the working copy, so a second visit shows the font chosen in the
    // first. Without a choice nothing changes, and the settings themselves are not touched before
    // confirm().
    if (const auto choice = prompts().chooseFont(this, m_font.font, m_font.color)) {
        m_font.font = choice->font;
        m_font.color = choice->color;
    }
}

bool WatermarkDialog::confirm()
{
    // A reference, so each assignment below changes the settings at once. The caption is made from
    // these same settings, which is why all fields are copied before it is asked for. When
    // confirm() returns false, the entered values therefore remain in the settings, though no row
    // is added.
    WatermarkSettings &w = m_settings.watermark;
    w.imagePath = m_imagePathEdit->text();
    w.imagePosition = comboIndexOr(m_imagePositionCombo, w.imagePosition);
    w.imageOpacity = m_opacityField->value();
    w.imageX = m_imageMarginXField->value();
    w.imageY = m_imageMarginYField->value();
    w.text = m_textEdit->toPlainText();
    w.textPosition = comboIndexOr(m_textPositionCombo, w.textPosition);
    w.textX = m_textMarginXField->value();
    w.textY = m_textMarginYField->value();
    w.textRotation = m_textAngleField->value();
    // The font is kept beside the watermark settings and not in them, so it is copied separately.
    m_settings.watermarkFont = m_font;
    w.textIsFileName = m_fileNameCheck->isChecked();

    const auto caption = watermarkCaption(w);
    // No caption means that there is nothing to add: the user is told what is needed, and the
    // result is false.
    if (!caption) {
        prompts().messageBox(this, tr("Warning"), tr("Please specify watermark image or text."),
                             Prompts::Icon::Warning, Prompts::Button::Ok);
        return false;
    }
    // The row receives the keyword and the caption; the values themselves stay in the settings.
    m_tasks.addTaskRow(taskKeyword(TaskKind::Watermark), *caption);
    return true;
}
