/*
 * Lets the user pick one of four ways to size images and edit the values for it. The constructor
 * builds both tabs and then preset() copies the stored TResize into the widgets; confirm() copies
 * them back and adds the task row. The checked radio button decides, through modeChanged(), which
 * group of fields is enabled, but the fields of the other groups keep their values and are stored
 * too. Mode numbers and combo box indexes are what the settings hold, so the loading and storing
 * code must agree on them.
 */
#include "ui/unit_Resize.h"

#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/Translation.h"
#include "ui/NumericField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The caption is shown as it stands and the number goes into the field, so the two have to be kept
// in step by hand.
struct PercentPreset {
    const char *text;
    int percent;
};
// Entries appear in the menu in this order. Captions are read as Latin-1, so other characters
// would come out wrong.
constexpr PercentPreset kPercentPresets[] = {
    {"10%", 10},   {"25%", 25},   {"50% (Half size)", 50},     {"75%", 75},
    {"100%", 100}, {"150%", 150}, {"200% (Double size)", 200},
};

struct SizePreset {
    const char *text;
    int width;
    int height;
};
// The tenth entry is full HD: its caption and its values name the same pair.
constexpr SizePreset kSizePresets[] = {
    {"320 x 240", 320, 240},     {"640 x 480", 640, 480},   {"800 x 600", 800, 600},
    {"1024 x 768", 1024, 768},   {"1280 x 800", 1280, 800}, {"1280 x 1024", 1280, 1024},
    {"1366 x 768", 1366, 768},   {"1440 x 900", 1440, 900}, {"1600 x 1200", 1600, 1200},
    {"1920 x 1080", 1920, 1080},
};

// The combo box lists inches first and cm second, and preset(), cb_InchesChange() and confirm()
// take index 0 to mean inches.
const QString kInches = QStringLiteral("inches");
const QString kCm = QStringLiteral("cm");

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
}  // namespace

Tfrm_Resize::Tfrm_Resize(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner)
    : TaskDialog(QStringLiteral("Resize"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("frm_Resize"));
    // The widget pointers have no initial value in the class, so both tabs must be built before
    // preset() uses them.
    buildResizeTab();
    buildSettingsTab();
    pages()->setCurrentIndex(0);
    preset();
}

void Tfrm_Resize::buildResizeTab()
{
    QWidget *page = addPage(QStringLiteral("tab_Resize"), QStringLiteral("Resize"));

    chk_percent = new QRadioButton(QStringLiteral("Resize by percentage"), page);
    chk_percent->setObjectName(QStringLiteral("chk_percent"));
    chk_Pixels = new QRadioButton(QStringLiteral("Resize by pixels"), page);
    chk_Pixels->setObjectName(QStringLiteral("chk_Pixels"));
    chk_Inches = new QRadioButton(QStringLiteral("Resize by inches / cm"), page);
    chk_Inches->setObjectName(QStringLiteral("chk_Inches"));
    chk_LongEdge = new QRadioButton(translated(Texts::ResizeByLongEdge), page);
    chk_LongEdge->setObjectName(QStringLiteral("chk_LongEdge"));
    auto *modes = new QButtonGroup(this);
    for (QRadioButton *r : {chk_percent, chk_Pixels, chk_Inches, chk_LongEdge}) {
        modes->addButton(r);
        // A mode switch emits toggled twice, once for the button going off and once for the one
        // going on; acting on the latter alone updates the fields once.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                modeChanged();
        });
    }

    lbl_Percent = label(QStringLiteral("lbl_Percent"), QStringLiteral("Percentage (%):"), page);
    ud_Percent =
        numericField(QStringLiteral("txt_Percent"), QStringLiteral("ud_Percent"), 1, 1000, true, page);
    btn_Percent = new QPushButton(QStringLiteral("Percent..."), page);
    btn_Percent->setObjectName(QStringLiteral("btn_Percent"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then open
    // the preset menu instead of pressing the dialog's default button.
    btn_Percent->setAutoDefault(false);

    lbl_Width = label(QStringLiteral("lbl_Width"), QStringLiteral("Width (in pixels):"), page);
    ud_Width = numericField(QStringLiteral("txt_Width"), QStringLiteral("ud_Width"), 1, 9999, true, page);
    lbl_Height = label(QStringLiteral("lbl_Height"), QStringLiteral("Height (in pixels):"), page);
    ud_Height = numericField(QStringLiteral("txt_Height"), QStringLiteral("ud_Height"), 1, 9999, true, page);
    btn_Size = new QPushButton(QStringLiteral("Size..."), page);
    btn_Size->setObjectName(QStringLiteral("btn_Size"));
    btn_Size->setAutoDefault(false);

    lbl_WidthInches = label(QStringLiteral("lbl_WidthInches"), QStringLiteral("Width (in inches):"), page);
    ud_WidthInches = numericField(QStringLiteral("txt_WidthInches"), QStringLiteral("ud_WidthInches"), 1,
                                  9999, true, page);
    cb_Inches = new QComboBox(page);
    cb_Inches->setObjectName(QStringLiteral("cb_Inches"));
    cb_Inches->addItems({kInches, kCm});
    lbl_HeightInches = label(QStringLiteral("lbl_HeightInches"), QStringLiteral("Height (in inches):"), page);
    ud_HeightInches = numericField(QStringLiteral("txt_HeightInches"), QStringLiteral("ud_HeightInches"), 1,
                                   9999, true, page);
    lbl_DPI = label(QStringLiteral("lbl_DPI"), QStringLiteral("DPI"), page);
    ud_DPI = numericField(QStringLiteral("txt_DPI"), QStringLiteral("ud_DPI"), 1, 9999, true, page);
    lbl_LongEdge = label(QStringLiteral("lbl_LongEdge"), translated(Texts::LongEdgePixels), page);
    ud_LongEdge =
        numericField(QStringLiteral("txt_LongEdge"), QStringLiteral("ud_LongEdge"), 1, 9999, true, page);
    chk_ShrinkOnly = new QCheckBox(translated(Texts::ShrinkOnly), page);
    chk_ShrinkOnly->setObjectName(QStringLiteral("chk_ShrinkOnly"));

    // Preset menus hang below their buttons; a click on the button while the
    // menu is open just closes it.
    mnu_Percent = new QMenu(btn_Percent);
    mnu_Percent->setObjectName(QStringLiteral("mnu_Percent"));
    for (const PercentPreset &p : kPercentPresets) {
        // Copied so that the lambda holds its own number. A menu choice only fills the field; the
        // settings change in confirm().
        const int percent = p.percent;
        mnu_Percent->addAction(QString::fromLatin1(p.text), this,
                               [this, percent] { ud_Percent->setValue(percent); });
    }
    btn_Percent->setMenu(mnu_Percent);
    mnu_Size = new QMenu(btn_Size);
    mnu_Size->setObjectName(QStringLiteral("mnu_Size"));
    for (const SizePreset &p : kSizePresets) {
        const int w = p.width;
        const int h = p.height;
        // Sets both fields: "1024 x 768" gives a width of 1024 and a height of 768.
        mnu_Size->addAction(QString::fromLatin1(p.text), this, [this, w, h] {
            ud_Width->setValue(w);
            ud_Height->setValue(h);
        });
    }
    btn_Size->setMenu(mnu_Size);

    // Three mode rows, each with its group indented below it.
    auto *grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(4, 1);
    grid->setVerticalSpacing(6);
    // row goes up with the last widget of a line, so widgets added with plain row share it: the
    // percent label, field and button all land in row 1, the gap is row 2 and chk_Pixels starts
    // row 3.
    int row = 0;
    grid->addWidget(chk_percent, row++, 0, 1, 5);
    grid->addWidget(lbl_Percent, row, 1);
    grid->addWidget(ud_Percent, row, 2);
    grid->addWidget(btn_Percent, row++, 3);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(chk_Pixels, row++, 0, 1, 5);
    grid->addWidget(lbl_Width, row, 1);
    grid->addWidget(ud_Width, row++, 2);
    grid->addWidget(lbl_Height, row, 1);
    grid->addWidget(ud_Height, row, 2);
    grid->addWidget(btn_Size, row++, 3);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(chk_Inches, row++, 0, 1, 5);
    grid->addWidget(lbl_WidthInches, row, 1);
    grid->addWidget(ud_WidthInches, row, 2);
    grid->addWidget(cb_Inches, row++, 3);
    grid->addWidget(lbl_HeightInches, row, 1);
    grid->addWidget(ud_HeightInches, row++, 2);
    grid->addWidget(lbl_DPI, row, 1);
    grid->addWidget(ud_DPI, row++, 2);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(chk_LongEdge, row++, 0, 1, 5);
    grid->addWidget(lbl_LongEdge, row, 1);
    grid->addWidget(ud_LongEdge, row++, 2);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(chk_ShrinkOnly, row++, 0, 1, 5);
    // row is now 16, one past the last widget; the empty row takes the spare height and keeps the
    // rest at the top.
    grid->setRowStretch(row, 1);

    // Connected after the items are added, as filling an empty combo box selects index 0 and would
    // emit the signal already.
    connect(cb_Inches, &QComboBox::currentIndexChanged, this, &Tfrm_Resize::cb_InchesChange);
}

void Tfrm_Resize::buildSettingsTab()
{
    QWidget *page = addPage(QStringLiteral("tab_Settings"), QStringLiteral("Settings"));
    cb_Filter = new QComboBox(page);
    cb_Filter->setObjectName(QStringLiteral("cb_Filter"));
    // The index in this list is what the settings store, so reordering the names changes the
    // meaning of saved filters.
    cb_Filter->addItems(resizeFilterNames());
    chk_Proportions = new QCheckBox(QStringLiteral("Preserve aspect ratio"), page);
    chk_Proportions->setObjectName(QStringLiteral("chk_Proportions"));

    auto *grid = new QGridLayout(page);
    auto *filterLabel = label(QStringLiteral("lbl_Filter"), QStringLiteral("Apply filter:"), page);
    filterLabel->setBuddy(cb_Filter);
    grid->addWidget(filterLabel, 0, 0);
    grid->addWidget(cb_Filter, 0, 1);
    grid->addWidget(chk_Proportions, 1, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

void Tfrm_Resize::preset()
{
    const TResize &r = m_settings.resize;
    ud_Percent->setValue(r.Percent);
    ud_Width->setValue(r.WidthPixels);
    ud_Height->setValue(r.HeightPixels);
    ud_WidthInches->setValue(r.WidthInches);
    ud_HeightInches->setValue(r.HeightInches);
    ud_DPI->setValue(r.DPI);
    cb_Filter->setCurrentIndex(r.Filter);
    chk_Proportions->setChecked(r.Proportions);
    // Going to cm changes the index and so runs cb_InchesChange(); inches is index 0 already, so
    // the labels keep the texts they were built with.
    cb_Inches->setCurrentIndex(r.IsInInches ? 0 : 1);
    ud_LongEdge->setValue(r.LongEdge);
    chk_ShrinkOnly->setChecked(r.ShrinkOnly);

    // A mode never chosen shows the first mode.
    QRadioButton *mode = r.ResizeType == 2   ? chk_Pixels
                         : r.ResizeType == 3 ? chk_Inches
                         : r.ResizeType == 4 ? chk_LongEdge
                                             : chk_percent;
    mode->setChecked(true);
    // The toggled signal comes only when a button's state changes; this call sets the groups
    // whether it came or not.
    modeChanged();
}

void Tfrm_Resize::modeChanged()
{
    const auto enable = [](std::initializer_list<QWidget *> group, bool on) {
        for (QWidget *w : group)
            w->setEnabled(on);
    };
    // At most one of the four conditions is true, so the other groups go grey. chk_ShrinkOnly is
    // in none of them and stays usable in each mode.
    enable({lbl_Percent, ud_Percent, btn_Percent}, chk_percent->isChecked());
    enable({lbl_Width, ud_Width, lbl_Height, ud_Height, btn_Size}, chk_Pixels->isChecked());
    enable({lbl_WidthInches, ud_WidthInches, cb_Inches, lbl_HeightInches, ud_HeightInches, lbl_DPI, ud_DPI},
           chk_Inches->isChecked());
    enable({lbl_LongEdge, ud_LongEdge}, chk_LongEdge->isChecked());
}

void Tfrm_Resize::cb_InchesChange()
{
    // Only the captions change. The numbers are not converted, so 10 inches becomes 10 cm.
    const bool inches = cb_Inches->currentIndex() == 0;
    lbl_WidthInches->setText(inches ? QStringLiteral("Width (in inches)") : QStringLiteral("Width (in cm)"));
    lbl_HeightInches->setText(inches ? QStringLiteral("Height (in inches)")
                                     : QStringLiteral("Height (in cm)"));
}

bool Tfrm_Resize::confirm()
{
    TResize &r = m_settings.resize;
    // Uses the numbers preset() reads: 2 pixels, 3 inches or cm, 4 long edge. Percentage is 1, so
    // a mode never chosen before is stored as 1 if the user leaves the first button checked.
    r.ResizeType = chk_percent->isChecked()  ? 1
                   : chk_Pixels->isChecked() ? 2
                   : chk_Inches->isChecked() ? 3
                                             : 4;
    r.Percent = ud_Percent->value();
    r.WidthPixels = ud_Width->value();
    r.HeightPixels = ud_Height->value();
    r.WidthInches = ud_WidthInches->value();
    r.HeightInches = ud_HeightInches->value();
    r.DPI = ud_DPI->value();
    // preset() leaves the box without a selection, index -1, if the stored filter is outside the
    // list, so the old value is handed over along with the box.
    r.Filter = comboIndexOr(cb_Filter, r.Filter);
    r.Proportions = chk_Proportions->isChecked();
    r.IsInInches = cb_Inches->currentIndex() == 0;
    r.LongEdge = ud_LongEdge->value();
    r.ShrinkOnly = chk_ShrinkOnly->isChecked();
    // Comes last because the caption is made from the fields stored above.
    m_tasks.AddTaskRow(taskKeyword(TaskKind::Resize), resizeCaption(r));
    return true;
}
