/*
 * Edits the watermark task's picture and text, each with its own position and margins. The
 * constructor builds an image and a text tab, then preset() fills the widgets from the stored
 * settings. The browse and font buttons open dialogs through Prompts; the path goes to its line
 * edit and the font to m_font. confirm() stores it all and adds a task row only if
 * watermarkCaption() returns a caption, otherwise it warns and returns false.
 */
#include "ui/unit_Watermark.h"

#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "support/Prompts.h"
#include "support/Translation.h"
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
const QString kNoImageOrText = QStringLiteral("Please specify watermark image or text.");

// The order of the texts matters: a combo box index into this list is what ImagePosition and
// TextPosition hold.
QStringList positionTexts()
{
    QStringList texts;
    for (const TranslatedText &t : Texts::Positions)
        texts << translated(t);
    return texts;
}

QLabel *label(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}
}  // namespace

QString Tfrm_Watermark::imageFilter()
{
    // The picture is read like any image, so the choice is that of Add images.
    return imageOpenDialog().filter;
}

// m_font starts as the stored font, so confirm() writes the same font back if no other was chosen.
Tfrm_Watermark::Tfrm_Watermark(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner)
    : TaskDialog(QStringLiteral("Watermark"), prompts, owner), m_settings(settings), m_tasks(tasks),
      m_font(settings.watermarkFont)
{
    setObjectName(QStringLiteral("frm_Watermark"));
    // Both tabs come before preset(), which writes into the widgets they create.
    buildImageTab();
    buildTextTab();
    pages()->setCurrentIndex(0);
    preset();
}

void Tfrm_Watermark::buildImageTab()
{
    QWidget *page = addPage(QStringLiteral("tab_Image"), QStringLiteral("Image"));
    txt_Image = new QLineEdit(page);
    txt_Image->setObjectName(QStringLiteral("txt_Image"));
    btn_Browse = new QPushButton(QStringLiteral("..."), page);
    btn_Browse->setObjectName(QStringLiteral("btn_Browse"));
    btn_Browse->setAutoDefault(false);
    // Three times the width of four dots in the button's font, so the size follows the font rather
    // than a pixel count.
    btn_Browse->setFixedWidth(btn_Browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 3);
    connect(btn_Browse, &QPushButton::clicked, this, &Tfrm_Watermark::btn_BrowseClick);
    cb_Position = new QComboBox(page);
    cb_Position->setObjectName(QStringLiteral("cb_Position"));
    ud_Opacity =
        numericField(QStringLiteral("txt_Opacity"), QStringLiteral("ud_Opacity"), 0, 255, true, page);
    ud_MarginX =
        numericField(QStringLiteral("txt_MarginX"), QStringLiteral("ud_MarginX"), 0, 9999, true, page);
    ud_MarginY =
        numericField(QStringLiteral("txt_MarginY"), QStringLiteral("ud_MarginY"), 0, 9999, true, page);

    auto *grid = new QGridLayout(page);
    // The path field stretches and the button stays next to it; the row spans columns 1 and 2, and
    // column 2 takes the spare width, so the path gets wider than the other fields.
    auto *imageRow = new QHBoxLayout;
    imageRow->setSpacing(2);
    imageRow->addWidget(txt_Image, 1);
    imageRow->addWidget(btn_Browse);
    grid->addWidget(label(QStringLiteral("Watermark image:"), txt_Image, page), 0, 0);
    grid->addLayout(imageRow, 0, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Position:"), cb_Position, page), 1, 0);
    grid->addWidget(cb_Position, 1, 1);
    grid->addWidget(label(QStringLiteral("Opacity:"), ud_Opacity->edit(), page), 2, 0);
    grid->addWidget(ud_Opacity, 2, 1);
    grid->addWidget(label(QStringLiteral("Margin X:"), ud_MarginX->edit(), page), 3, 0);
    grid->addWidget(ud_MarginX, 3, 1);
    grid->addWidget(label(QStringLiteral("Margin Y:"), ud_MarginY->edit(), page), 4, 0);
    grid->addWidget(ud_MarginY, 4, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
}

void Tfrm_Watermark::buildTextTab()
{
    QWidget *page = addPage(QStringLiteral("tab_Text"), QStringLiteral("Text"));
    mem_Text = new QPlainTextEdit(page);
    mem_Text->setObjectName(QStringLiteral("mem_Text"));
    // Tab moves to the next widget instead of typing a tab character, so the tab order set below
    // also works from here.
    mem_Text->setTabChangesFocus(true);
    btn_Font = new QPushButton(QStringLiteral("Font..."), page);
    btn_Font->setObjectName(QStringLiteral("btn_Font"));
    btn_Font->setAutoDefault(false);
    connect(btn_Font, &QPushButton::clicked, this, &Tfrm_Watermark::btn_FontClick);
    chk_Filename = new QCheckBox(QStringLiteral("Use file name as text"), page);
    chk_Filename->setObjectName(QStringLiteral("chk_Filename"));
    cb_Position1 = new QComboBox(page);
    cb_Position1->setObjectName(QStringLiteral("cb_Position1"));
    ud_MarginX1 =
        numericField(QStringLiteral("txt_MarginX1"), QStringLiteral("ud_MarginX1"), 0, 9999, true, page);
    ud_MarginY1 =
        numericField(QStringLiteral("txt_MarginY1"), QStringLiteral("ud_MarginY1"), 0, 9999, false, page);
    ud_Rotate = numericField(QStringLiteral("txt_Rotate"), QStringLiteral("ud_Rotate"), 0, 360, true, page);

    auto *grid = new QGridLayout(page);
    grid->addWidget(label(QStringLiteral("Watermark text:"), mem_Text, page), 0, 0, 1, 4);
    grid->addWidget(mem_Text, 1, 0, 1, 4);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(btn_Font);
    // The token goes in at the cursor and replaces selected text.
    auto *tokens = tokenMenuButton(QStringLiteral("btn_TextTokens"), page,
                                   [this](const QString &token) { mem_Text->insertPlainText(token); });
    fontRow->addWidget(tokens);
    fontRow->addSpacing(12);
    fontRow->addWidget(chk_Filename);
    fontRow->addStretch(1);
    grid->addLayout(fontRow, 2, 0, 1, 4);
    grid->addWidget(label(QStringLiteral("Position:"), cb_Position1, page), 3, 0);
    grid->addWidget(cb_Position1, 3, 1);
    grid->addWidget(label(QStringLiteral("Angle:"), ud_Rotate->edit(), page), 3, 2);
    grid->addWidget(ud_Rotate, 3, 3);
    grid->addWidget(label(QStringLiteral("Margin X:"), ud_MarginX1->edit(), page), 4, 0);
    grid->addWidget(ud_MarginX1, 4, 1);
    grid->addWidget(label(QStringLiteral("Margin Y:"), ud_MarginY1->edit(), page), 5, 0);
    grid->addWidget(ud_MarginY1, 5, 1);
    grid->setRowStretch(1, 1);

    // By default focus follows the order of creation, in which the token button and the angle
    // field come last. These calls put the tokens after the font button and the angle after the
    // position. Each pair starts with the widget that ended the pair before, so a new field has to
    // be linked into the chain.
    setTabOrder(mem_Text, btn_Font);
    setTabOrder(btn_Font, tokens);
    setTabOrder(tokens, chk_Filename);
    setTabOrder(chk_Filename, cb_Position1);
    setTabOrder(cb_Position1, ud_Rotate->edit());
    setTabOrder(ud_Rotate->edit(), ud_MarginX1->edit());
    setTabOrder(ud_MarginX1->edit(), ud_MarginY1->edit());
}

void Tfrm_Watermark::preset()
{
    const QStringList positions = positionTexts();
    // The items have to be there before setCurrentIndex() below, because an empty combo box takes
    // no index.
    cb_Position->addItems(positions);
    cb_Position1->addItems(positions);

    const TWatermark &w = m_settings.watermark;
    chk_Filename->setChecked(w.AsFilename);
    txt_Image->setText(w.ImagePath);
    // An index outside the list leaves nothing selected; confirm() hands the stored position to
    // comboIndexOr() along with the box.
    cb_Position->setCurrentIndex(w.ImagePosition);
    ud_Opacity->setValue(w.ImageOpacity);
    ud_MarginX->setValue(w.ImageX);
    ud_MarginY->setValue(w.ImageY);
    mem_Text->setPlainText(w.Text);
    cb_Position1->setCurrentIndex(w.TextPosition);
    ud_MarginX1->setValue(w.TextX);
    ud_MarginY1->setValue(w.TextY);
    ud_Rotate->setValue(w.TextRotate);
}

void Tfrm_Watermark::btn_BrowseClick()
{
    Prompts::FileDialog dialog;
    dialog.title = QStringLiteral("Open");
    dialog.filter = imageFilter();
    const QStringList files = prompts().openFiles(this, dialog, false);
    // With no file returned, the path already in the field stays.
    if (!files.isEmpty())
        txt_Image->setText(files.first());
}

void Tfrm_Watermark::btn_FontClick()
{
    // The dialog is given the current font and color, so a second visit gets the last choice. With
    // no choice returned, m_font stays as it is.
    if (const auto choice = prompts().chooseFont(this, m_font.font, m_font.color)) {
        m_font.font = choice->font;
        m_font.color = choice->color;
    }
}

bool Tfrm_Watermark::confirm()
{
    TWatermark &w = m_settings.watermark;
    w.ImagePath = txt_Image->text();
    w.ImagePosition = comboIndexOr(cb_Position, w.ImagePosition);
    w.ImageOpacity = ud_Opacity->value();
    w.ImageX = ud_MarginX->value();
    w.ImageY = ud_MarginY->value();
    w.Text = mem_Text->toPlainText();
    w.TextPosition = comboIndexOr(cb_Position1, w.TextPosition);
    w.TextX = ud_MarginX1->value();
    w.TextY = ud_MarginY1->value();
    w.TextRotate = ud_Rotate->value();
    // The font is kept beside TWatermark, not inside it, so it needs its own line.
    m_settings.watermarkFont = m_font;
    w.AsFilename = chk_Filename->isChecked();

    // Built from the values just stored, so it has to follow them. An empty result leads to the
    // warning: no row is added and the caller gets false.
    const auto caption = watermarkCaption(w);
    if (!caption) {
        prompts().messageBox(this, QStringLiteral("Warning"), kNoImageOrText, Prompts::Icon::Warning,
                             Prompts::Button::Ok);
        return false;
    }
    m_tasks.AddTaskRow(taskKeyword(TaskKind::Watermark), *caption);
    return true;
}
