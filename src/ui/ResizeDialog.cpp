/*
 * Edits the resize part of the shared task settings on two tabs. The constructor builds both tabs
 * first and then calls showSettings, which copies the stored values into the controls and picks
 * the mode radio. From then on the radios drive updateModeGroups, which enables only the chosen
 * mode's controls, and the unit box drives updateUnitLabels. The preset menus merely type numbers
 * into the fields. Nothing reaches m_settings until confirm reads the controls back and adds the
 * task row.
 */
#include "ui/ResizeDialog.h"

#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskParameters.h"
#include "model/TaskSettings.h"
#include "support/Translation.h"
#include "ui/DialogWidgets.h"
#include "ui/NumericField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The caption of a menu entry and the number it puts into the percent field. The two are
// independent, so a changed caption needs its number changed too.
struct PercentPreset {
    const char *text;
    int percent;
};
// QT_TRANSLATE_NOOP only marks a caption for the translation tools; the lookup happens at
// tr(p.text) in buildResizeTab. Its context must stay "ResizeDialog", the class whose tr is
// called, or the translation isn't found.
constexpr PercentPreset kPercentPresets[] = {
    {"10%", 10},   {"25%", 25},   {QT_TRANSLATE_NOOP("ResizeDialog", "50% (Half size)"), 50},     {"75%", 75},
    {"100%", 100}, {"150%", 150}, {QT_TRANSLATE_NOOP("ResizeDialog", "200% (Double size)"), 200},
};

// The caption is shown untranslated, and width and height are pixels for the two fields of the
// pixel mode.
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

}  // namespace

ResizeDialog::ResizeDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner)
    : TaskDialog(tr("Resize"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("resizeDialog"));
    // Both tabs must exist before showSettings, which writes to controls on each of them.
    buildResizeTab();
    buildSettingsTab();
    pages()->setCurrentIndex(0);
    showSettings();
}

void ResizeDialog::buildResizeTab()
{
    QWidget *page = addPage(QStringLiteral("resizePage"), tr("Resize"));

    m_percentRadio = new QRadioButton(tr("Resize by percentage"), page);
    m_percentRadio->setObjectName(QStringLiteral("percentRadio"));
    m_pixelsRadio = new QRadioButton(tr("Resize by pixels"), page);
    m_pixelsRadio->setObjectName(QStringLiteral("pixelsRadio"));
    m_printSizeRadio = new QRadioButton(tr("Resize by inches / cm"), page);
    m_printSizeRadio->setObjectName(QStringLiteral("printSizeRadio"));
    m_longEdgeRadio = new QRadioButton(translated(Texts::ResizeByLongEdge), page);
    m_longEdgeRadio->setObjectName(QStringLiteral("longEdgeRadio"));
    // The group makes the four modes exclusive. A change of mode emits toggled twice, once for the
    // radio going off and once for the one going on; testing `on` refreshes the groups once, when
    // the new radio is already checked.
    auto *modes = new QButtonGroup(this);
    for (QRadioButton *r : {m_percentRadio, m_pixelsRadio, m_printSizeRadio, m_longEdgeRadio}) {
        modes->addButton(r);
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                updateModeGroups();
        });
    }

    m_percentLabel = namedWidget<QLabel>(QStringLiteral("percentLabel"), tr("Percentage (%):"), page);
    // The limits are looked up by the ResizeSettings member the field edits, so they are not
    // repeated here. The fields below do the same; pairing a field with another member would give
    // it that member's range.
    m_percentField = numericField(QStringLiteral("percentEdit"), QStringLiteral("percentField"),
                                  parameterRange(&ResizeSettings::percent), true, page);
    m_percentPresetButton = new QPushButton(tr("Percent..."), page);
    m_percentPresetButton->setObjectName(QStringLiteral("percentPresetButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter on a focused one
    // would then open the menu instead of pressing the dialog's default button.
    m_percentPresetButton->setAutoDefault(false);

    m_widthLabel = namedWidget<QLabel>(QStringLiteral("widthLabel"), tr("Width (in pixels):"), page);
    m_widthField = numericField(QStringLiteral("widthEdit"), QStringLiteral("widthField"),
                                parameterRange(&ResizeSettings::widthPixels), true, page);
    m_heightLabel = namedWidget<QLabel>(QStringLiteral("heightLabel"), tr("Height (in pixels):"), page);
    m_heightField = numericField(QStringLiteral("heightEdit"), QStringLiteral("heightField"),
                                 parameterRange(&ResizeSettings::heightPixels), true, page);
    m_sizePresetButton = new QPushButton(tr("Size..."), page);
    m_sizePresetButton->setObjectName(QStringLiteral("sizePresetButton"));
    m_sizePresetButton->setAutoDefault(false);

    m_printWidthLabel =
        namedWidget<QLabel>(QStringLiteral("printWidthLabel"), tr("Width (in inches):"), page);
    m_printWidthField = numericField(QStringLiteral("printWidthEdit"), QStringLiteral("printWidthField"),
                                     parameterRange(&ResizeSettings::widthInches), true, page);
    m_unitCombo = new QComboBox(page);
    m_unitCombo->setObjectName(QStringLiteral("unitCombo"));
    // The order matters: index 0 is read as inches in updateUnitLabels and confirm, and
    // showSettings selects 0 or 1 to match.
    m_unitCombo->addItems({tr("inches"), tr("cm")});
    m_printHeightLabel =
        namedWidget<QLabel>(QStringLiteral("printHeightLabel"), tr("Height (in inches):"), page);
    m_printHeightField = numericField(QStringLiteral("printHeightEdit"), QStringLiteral("printHeightField"),
                                      parameterRange(&ResizeSettings::heightInches), true, page);
    m_dpiLabel = namedWidget<QLabel>(QStringLiteral("dpiLabel"), tr("DPI"), page);
    m_dpiField = numericField(QStringLiteral("dpiEdit"), QStringLiteral("dpiField"),
                              parameterRange(&ResizeSettings::dpi), true, page);
    m_longEdgeLabel =
        namedWidget<QLabel>(QStringLiteral("longEdgeLabel"), translated(Texts::LongEdgePixels), page);
    m_longEdgeField = numericField(QStringLiteral("longEdgeEdit"), QStringLiteral("longEdgeField"),
                                   parameterRange(&ResizeSettings::longEdge), true, page);
    m_shrinkOnlyCheck =
        namedWidget<QCheckBox>(QStringLiteral("shrinkOnlyCheck"), translated(Texts::ShrinkOnly), page);
    // Each label's letter reaches its field.
    m_percentLabel->setBuddy(m_percentField->edit());
    m_widthLabel->setBuddy(m_widthField->edit());
    m_heightLabel->setBuddy(m_heightField->edit());
    m_printWidthLabel->setBuddy(m_printWidthField->edit());
    m_printHeightLabel->setBuddy(m_printHeightField->edit());
    m_dpiLabel->setBuddy(m_dpiField->edit());
    m_longEdgeLabel->setBuddy(m_longEdgeField->edit());

    // Preset menus hang below their buttons; a click on the button while the
    // menu is open just closes it.
    m_percentMenu = new QMenu(m_percentPresetButton);
    m_percentMenu->setObjectName(QStringLiteral("percentMenu"));
    for (const PercentPreset &p : kPercentPresets) {
        // Captured by value, as the action runs long after this loop has ended.
        const int percent = p.percent;
        m_percentMenu->addAction(tr(p.text), this, [this, percent] { m_percentField->setValue(percent); });
    }
    m_percentPresetButton->setMenu(m_percentMenu);
    m_sizeMenu = new QMenu(m_sizePresetButton);
    m_sizeMenu->setObjectName(QStringLiteral("sizeMenu"));
    for (const SizePreset &p : kSizePresets) {
        const int w = p.width;
        const int h = p.height;
        // Sets both fields as a pair and leaves the mode alone; the button is enabled only while
        // the pixel mode is chosen.
        m_sizeMenu->addAction(QString::fromLatin1(p.text), this, [this, w, h] {
            m_widthField->setValue(w);
            m_heightField->setValue(h);
        });
    }
    m_sizePresetButton->setMenu(m_sizeMenu);

    // Four mode rows, each with its group indented below it.
    auto *grid = new QGridLayout(page);
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(4, 1);
    grid->setVerticalSpacing(6);
    // The row number advances with the last item placed on each row, so a new control must go
    // before the one that carries row++. The percent radio lands on row 0, its field on 1 and a
    // gap on 2; the pixel radio then takes row 3, the print size radio 7, the long edge radio 12
    // and the shrink check 15. Row 16 takes the spare height.
    int row = 0;
    grid->addWidget(m_percentRadio, row++, 0, 1, 5);
    grid->addWidget(m_percentLabel, row, 1);
    grid->addWidget(m_percentField, row, 2);
    grid->addWidget(m_percentPresetButton, row++, 3);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(m_pixelsRadio, row++, 0, 1, 5);
    grid->addWidget(m_widthLabel, row, 1);
    grid->addWidget(m_widthField, row++, 2);
    grid->addWidget(m_heightLabel, row, 1);
    grid->addWidget(m_heightField, row, 2);
    grid->addWidget(m_sizePresetButton, row++, 3);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(m_printSizeRadio, row++, 0, 1, 5);
    grid->addWidget(m_printWidthLabel, row, 1);
    grid->addWidget(m_printWidthField, row, 2);
    auto *unitRow = new QHBoxLayout;
    m_unitLabel = buddyLabel(tr("Unit:"), m_unitCombo, page);
    unitRow->addWidget(m_unitLabel);
    unitRow->addWidget(m_unitCombo, 1);
    grid->addLayout(unitRow, row++, 3);
    grid->addWidget(m_printHeightLabel, row, 1);
    grid->addWidget(m_printHeightField, row++, 2);
    grid->addWidget(m_dpiLabel, row, 1);
    grid->addWidget(m_dpiField, row++, 2);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(m_longEdgeRadio, row++, 0, 1, 5);
    grid->addWidget(m_longEdgeLabel, row, 1);
    grid->addWidget(m_longEdgeField, row++, 2);
    grid->setRowMinimumHeight(row++, 6);
    grid->addWidget(m_shrinkOnlyCheck, row++, 0, 1, 5);
    grid->setRowStretch(row, 1);

    // The box already stands at index 0 after addItems, which matches the inch labels set above.
    // Loading a setting in inches therefore emits no signal and needs none, while loading one in
    // cm moves the index from 0 to 1 and rewrites the labels.
    connect(m_unitCombo, &QComboBox::currentIndexChanged, this, &ResizeDialog::updateUnitLabels);
}

void ResizeDialog::buildSettingsTab()
{
    QWidget *page = addPage(QStringLiteral("settingsPage"), tr("Settings"));
    m_filterCombo = new QComboBox(page);
    m_filterCombo->setObjectName(QStringLiteral("filterCombo"));
    // The position in this list is the number stored as ResizeSettings::filter, so the order of
    // the names is part of the setting's meaning.
    m_filterCombo->addItems(resizeFilterNames());
    m_keepAspectCheck = new QCheckBox(tr("Preserve aspect ratio"), page);
    m_keepAspectCheck->setObjectName(QStringLiteral("keepAspectCheck"));

    auto *grid = new QGridLayout(page);
    auto *filterLabel = namedWidget<QLabel>(QStringLiteral("filterLabel"), tr("Apply filter:"), page);
    filterLabel->setBuddy(m_filterCombo);
    grid->addWidget(filterLabel, 0, 0);
    grid->addWidget(m_filterCombo, 0, 1);
    grid->addWidget(m_keepAspectCheck, 1, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

void ResizeDialog::showSettings()
{
    // Loads every mode's fields, not just the chosen one's, so switching modes shows the stored
    // numbers.
    const ResizeSettings &r = m_settings.resize;
    m_percentField->setValue(r.percent);
    m_widthField->setValue(r.widthPixels);
    m_heightField->setValue(r.heightPixels);
    m_printWidthField->setValue(r.widthInches);
    m_printHeightField->setValue(r.heightInches);
    m_dpiField->setValue(r.dpi);
    m_filterCombo->setCurrentIndex(r.filter);
    m_keepAspectCheck->setChecked(r.keepProportions);
    m_unitCombo->setCurrentIndex(r.inInches ? 0 : 1);
    m_longEdgeField->setValue(r.longEdge);
    m_shrinkOnlyCheck->setChecked(r.shrinkOnly);

    // A mode never chosen shows the first mode.
    QRadioButton *mode = r.resizeType == 2   ? m_pixelsRadio
                         : r.resizeType == 3 ? m_printSizeRadio
                         : r.resizeType == 4 ? m_longEdgeRadio
                                             : m_percentRadio;
    mode->setChecked(true);
    // setChecked emits nothing when the radio is already on, so the groups are brought in line
    // explicitly.
    updateModeGroups();
}

void ResizeDialog::updateModeGroups()
{
    // Labels are disabled along with their fields. Disabling leaves the values in place, so they
    // are still there when the user returns to a mode. The shrink check belongs to no group and
    // stays available in all four modes.
    const auto enable = [](std::initializer_list<QWidget *> group, bool on) {
        for (QWidget *w : group)
            w->setEnabled(on);
    };
    enable({m_percentLabel, m_percentField, m_percentPresetButton}, m_percentRadio->isChecked());
    enable({m_widthLabel, m_widthField, m_heightLabel, m_heightField, m_sizePresetButton},
           m_pixelsRadio->isChecked());
    enable({m_printWidthLabel, m_printWidthField, m_unitLabel, m_unitCombo, m_printHeightLabel,
            m_printHeightField, m_dpiLabel, m_dpiField},
           m_printSizeRadio->isChecked());
    enable({m_longEdgeLabel, m_longEdgeField}, m_longEdgeRadio->isChecked());
}

void ResizeDialog::updateUnitLabels()
{
    // Only the wording changes; the numbers are not converted. A width of 10 entered as inches
    // reads as 10 cm after the switch.
    const bool inches = m_unitCombo->currentIndex() == 0;
    m_printWidthLabel->setText(inches ? tr("Width (in inches)") : tr("Width (in cm)"));
    m_printHeightLabel->setText(inches ? tr("Height (in inches)") : tr("Height (in cm)"));
}

bool ResizeDialog::confirm()
{
    ResizeSettings &r = m_settings.resize;
    // The reverse of the choice in showSettings. With percent, pixels and print size ruled out,
    // only the long edge is left, giving 4. A stored type outside 2 to 4 was shown as percent, so
    // confirming it unchanged stores 1.
    r.resizeType = m_percentRadio->isChecked()     ? 1
                   : m_pixelsRadio->isChecked()    ? 2
                   : m_printSizeRadio->isChecked() ? 3
                                                   : 4;
    r.percent = m_percentField->value();
    r.widthPixels = m_widthField->value();
    r.heightPixels = m_heightField->value();
    r.widthInches = m_printWidthField->value();
    r.heightInches = m_printHeightField->value();
    r.dpi = m_dpiField->value();
    // The stored filter is passed along as the alternative to the box's index.
    r.filter = comboIndexOr(m_filterCombo, r.filter);
    r.keepProportions = m_keepAspectCheck->isChecked();
    r.inInches = m_unitCombo->currentIndex() == 0;
    r.longEdge = m_longEdgeField->value();
    r.shrinkOnly = m_shrinkOnlyCheck->isChecked();
    // Comes last because resizeCaption describes r, which must already hold the new values.
    m_tasks.addTaskRow(taskKeyword(TaskKind::Resize), resizeCaption(r));
    return true;
}
