/*
 * Builds a tab for each effect it handles, fills the fields from the effect settings, and on
 * confirmation writes back the visible tab and adds its task row. Seven effects have hand-built
 * tabs; the others get tabs generated from the task catalogue and the parameter table. Both kinds
 * share m_tabKinds, where an effect's position is also its tab index, so showing, querying and
 * confirming all find tabs through it. The tabs must exist before the settings are shown, because
 * that step writes to every field.
 */
#include "ui/EffectsDialog.h"

#include "model/TaskCaptions.h"
#include "model/TaskListModel.h"
#include "model/TaskParameters.h"
#include "model/TaskSettings.h"
#include "ui/DialogWidgets.h"
#include "ui/NumericField.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {
// A tab's grid: labels in the first column, fields in the second.
class TabGrid {
public:
    // Column 2 holds no fields of its own and takes the spare width, which keeps labels and fields
    // together at the left.
    explicit TabGrid(QWidget *page) : m_page(page), m_grid(new QGridLayout(page))
    {
        m_grid->setColumnStretch(2, 1);
    }
    // By now m_row is the first unused row; stretching it pushes the rows above to the top of the
    // page. This is why each grid lives in its own block: it must end after the last add.
    ~TabGrid() { m_grid->setRowStretch(m_row, 1); }

    // The label's buddy is the inner edit, not the field around it. The overload is picked by
    // static type, so a NumericField passed as a plain QWidget pointer would get the other version
    // and lose this.
    void add(const QString &text, NumericField *field)
    {
        auto *l = new QLabel(text, m_page);
        l->setBuddy(field->edit());
        m_grid->addWidget(l, m_row, 0);
        m_grid->addWidget(field, m_row++, 1);
    }
    void add(const QString &text, QWidget *control)
    {
        auto *l = new QLabel(text, m_page);
        l->setBuddy(control);
        m_grid->addWidget(l, m_row, 0);
        m_grid->addWidget(control, m_row++, 1);
    }
    // Spans columns 0 to 2, so a long text does not widen the label column.
    void addWide(QWidget *w) { m_grid->addWidget(w, m_row++, 0, 1, 3); }

private:
    QWidget *m_page;
    QGridLayout *m_grid;
    // The next free row; each add uses it and moves it on by one.
    int m_row = 0;
};

}  // namespace

// The order of the calls matters: buildValueTabs() skips the kinds that buildTabs() has already
// recorded, and showSettings() needs the fields of both.
EffectsDialog::EffectsDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner,
                             TaskKind effect)
    : TaskDialog(tr("Effects"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("effectsDialog"));
    buildTabs();
    buildValueTabs();
    showSettings();

    // Only the chosen effect's tab is shown.
    for (int i = 0; i < m_tabKinds.size(); ++i)
        pages()->setTabVisible(i, false);
    // A kind without a tab gives -1; all tabs then stay hidden, and confirm() finds nothing to
    // store.
    const int shown = static_cast<int>(m_tabKinds.indexOf(effect));
    if (shown >= 0) {
        pages()->setTabVisible(shown, true);
        pages()->setCurrentIndex(shown);
    }
}

void EffectsDialog::buildTabs()
{
    // The tab shows the kind's name from the task catalogue.
    const auto page = [this](const char *name, TaskKind kind) {
        // Recorded in the same step as the page is added, so that list position and tab index stay
        // equal. A page added without its kind would shift the lookup of every later tab.
        m_tabKinds << kind;
        return addPage(QString::fromLatin1(name), taskText(taskKindInfo(kind).effectsTab));
    };

    QWidget *rotate = page("rotatePage", TaskKind::Rotate);
    // The position in rotateChoiceNames() is also the stored rotation value: 0 for this button, 1
    // and 2 for the next two.
    m_rotate90Radio =
        namedWidget<QRadioButton>(QStringLiteral("rotate90Radio"), rotateChoiceNames().at(0), rotate);
    m_rotate180Radio =
        namedWidget<QRadioButton>(QStringLiteral("rotate180Radio"), rotateChoiceNames().at(1), rotate);
    m_rotate270Radio =
        namedWidget<QRadioButton>(QStringLiteral("rotate270Radio"), rotateChoiceNames().at(2), rotate);
    // A button group is exclusive by default, so checking one button clears the other two.
    auto *turns = new QButtonGroup(this);
    for (QRadioButton *r : {m_rotate90Radio, m_rotate180Radio, m_rotate270Radio})
        turns->addButton(r);
    {
        TabGrid g(rotate);
        g.addWide(new QLabel(tr("Rotate clockwise:"), rotate));
        g.addWide(m_rotate90Radio);
        g.addWide(m_rotate180Radio);
        g.addWide(m_rotate270Radio);
    }

    QWidget *colorize = page("colorizePage", TaskKind::Colorize);
    m_hueField = numericField(QStringLiteral("hueEdit"), QStringLiteral("hueField"),
                              parameterRange(&EffectsSettings::colorizeHue), false, colorize);
    m_saturationField = numericField(QStringLiteral("saturationEdit"), QStringLiteral("saturationField"),
                                     colorizeSaturationRange(), true, colorize);
    m_luminosityField = numericField(QStringLiteral("luminosityEdit"), QStringLiteral("luminosityField"),
                                     parameterRange(&EffectsSettings::colorizeLuminosity), true, colorize);
    {
        TabGrid g(colorize);
        g.add(tr("Hue:"), m_hueField);
        g.add(tr("Saturation:"), m_saturationField);
        g.add(tr("Luminosity:"), m_luminosityField);
    }

    QWidget *adjustment = page("adjustmentPage", TaskKind::Adjustment);
    m_brightnessField = numericField(QStringLiteral("brightnessEdit"), QStringLiteral("brightnessField"),
                                     parameterRange(&EffectsSettings::adjustBrightness), true, adjustment);
    m_contrastField = numericField(QStringLiteral("contrastEdit"), QStringLiteral("contrastField"),
                                   parameterRange(&EffectsSettings::adjustContrast), true, adjustment);
    m_adjustSaturationField =
        numericField(QStringLiteral("adjustSaturationEdit"), QStringLiteral("adjustSaturationField"),
                     parameterRange(&EffectsSettings::adjustSaturation), true, adjustment);
    {
        TabGrid g(adjustment);
        g.add(tr("Brightness:"), m_brightnessField);
        g.add(tr("Contrast:"), m_contrastField);
        g.add(tr("Saturation:"), m_adjustSaturationField);
    }

    QWidget *crop = page("cropPage", TaskKind::Crop);
    m_cropX1Field = numericField(QStringLiteral("cropX1Edit"), QStringLiteral("cropX1Field"),
                                 parameterRange(&EffectsSettings::cropX1), true, crop);
    m_cropY1Field = numericField(QStringLiteral("cropY1Edit"), QStringLiteral("cropY1Field"),
                                 parameterRange(&EffectsSettings::cropY1), true, crop);
    m_cropX2Field = numericField(QStringLiteral("cropX2Edit"), QStringLiteral("cropX2Field"),
                                 parameterRange(&EffectsSettings::cropX2), true, crop);
    m_cropY2Field = numericField(QStringLiteral("cropY2Edit"), QStringLiteral("cropY2Field"),
                                 parameterRange(&EffectsSettings::cropY2), true, crop);
    {
        TabGrid g(crop);
        g.add(tr("Upper left X:"), m_cropX1Field);
        g.add(tr("Upper left Y:"), m_cropY1Field);
        g.add(tr("Bottom right X:"), m_cropX2Field);
        g.add(tr("Bottom right Y:"), m_cropY2Field);
    }

    QWidget *filter = page("filterPage", TaskKind::Filter);
    m_filterCombo = new QComboBox(filter);
    m_filterCombo->setObjectName(QStringLiteral("filterCombo"));
    // The settings keep the index into this list, so the order of the names gives the stored
    // number its meaning.
    m_filterCombo->addItems(effectsFilterNames());
    {
        TabGrid g(filter);
        g.add(tr("Filter preset:"), m_filterCombo);
    }

    QWidget *round = page("roundPage", TaskKind::Round);
    m_cornerWidthField = numericField(QStringLiteral("cornerWidthEdit"), QStringLiteral("cornerWidthField"),
                                      parameterRange(&EffectsSettings::cornerWidth), true, round);
    m_cornerHeightField =
        numericField(QStringLiteral("cornerHeightEdit"), QStringLiteral("cornerHeightField"),
                     parameterRange(&EffectsSettings::cornerHeight), true, round);
    {
        TabGrid g(round);
        g.add(tr("Round width:"), m_cornerWidthField);
        g.add(tr("Round height:"), m_cornerHeightField);
    }

    QWidget *contrast = page("contrastPage", TaskKind::Contrast);
    m_strengthField = numericField(QStringLiteral("strengthEdit"), QStringLiteral("strengthField"),
                                   contrastAmountRange(), true, contrast);
    {
        TabGrid g(contrast);
        g.add(tr("Value:"), m_strengthField);
    }
}

void EffectsDialog::buildValueTabs()
{
    for (const TaskKindInfo &info : taskCatalogue()) {
        // Leaves out tasks that are added elsewhere and effects with a hand-built tab. Rotate, for
        // example, is already in m_tabKinds and gets no second tab.
        if (info.adder != TaskAdder::EffectsDialog || m_tabKinds.contains(info.kind))
            continue;
        m_tabKinds << info.kind;
        const QString keyword = QString::fromLatin1(info.keyword);
        QWidget *page = addPage(keyword + QLatin1String("Page"), taskText(info.effectsTab));
        TabGrid g(page);
        for (const Parameter<EffectsSettings> *p : effectParametersOf(info.keyword)) {
            const QString key = QString::fromLatin1(p->key);
            // The object names derive from the parameter key: a key "size" would give "sizeEdit"
            // and "sizeField".
            NumericField *field =
                numericField(key + QLatin1String("Edit"), key + QLatin1String("Field"), p->range, true, page);
            g.add(parameterText(p->label), field);
            // Keeps the pointer to the table entry, which must therefore outlive the dialog;
            // showSettings() and store() read and write the setting through it.
            m_valueFields.append({info.kind, p, field});
        }
    }
}

// Fills the fields of all tabs, hidden ones included. Only the shown tab is written back, so what
// the hidden fields hold never reaches the settings.
void EffectsDialog::showSettings()
{
    const EffectsSettings &e = m_settings.effects;
    // as_const keeps the loop from detaching, and so copying, the shared Qt list.
    for (const ValueField &v : std::as_const(m_valueFields))
        v.field->setValue(integerOf(e, *v.parameter));
    (e.rotation == 1   ? m_rotate180Radio
     : e.rotation == 2 ? m_rotate270Radio
                       : m_rotate90Radio)
        ->setChecked(true);
    // From here on, each hand-built field is paired with its member by name; a new one needs a
    // line here and one in store().
    m_hueField->setValue(e.colorizeHue);
    m_saturationField->setValue(e.colorizeSaturation);
    m_luminosityField->setValue(e.colorizeLuminosity);
    m_brightnessField->setValue(e.adjustBrightness);
    m_contrastField->setValue(e.adjustContrast);
    m_adjustSaturationField->setValue(e.adjustSaturation);
    m_cropX1Field->setValue(e.cropX1);
    m_cropY1Field->setValue(e.cropY1);
    m_cropX2Field->setValue(e.cropX2);
    m_cropY2Field->setValue(e.cropY2);
    // An index outside the list leaves the box with no selection, which store() takes as a sign to
    // keep the old number.
    m_filterCombo->setCurrentIndex(e.filter);
    m_cornerWidthField->setValue(e.cornerWidth);
    m_cornerHeightField->setValue(e.cornerHeight);
    m_strengthField->setValue(e.contrastAmount);
}

// False both for an effect without a tab and for one whose tab is hidden.
bool EffectsDialog::isTabShown(TaskKind effect) const
{
    const int i = static_cast<int>(m_tabKinds.indexOf(effect));
    return i >= 0 && pages()->isTabVisible(i);
}

// Generated tabs are stored by the loop and hand-built ones by the switch; for any one effect only
// one of the two has something to do.
void EffectsDialog::store(TaskKind effect)
{
    EffectsSettings &e = m_settings.effects;
    for (const ValueField &v : std::as_const(m_valueFields)) {
        if (v.effect == effect)
            setIntegerOf(e, *v.parameter, v.field->value());
    }
    switch (effect) {
    case TaskKind::Rotate:
        // A stored rotation other than 1 or 2 was shown as the first button, so storing this tab
        // turns a value such as 7 into 0.
        e.rotation = m_rotate90Radio->isChecked() ? 0 : m_rotate180Radio->isChecked() ? 1 : 2;
        break;
    case TaskKind::Colorize:
        e.colorizeHue = m_hueField->value();
        e.colorizeSaturation = m_saturationField->value();
        e.colorizeLuminosity = m_luminosityField->value();
        break;
    case TaskKind::Adjustment:
        e.adjustBrightness = m_brightnessField->value();
        e.adjustContrast = m_contrastField->value();
        e.adjustSaturation = m_adjustSaturationField->value();
        break;
    case TaskKind::Crop:
        e.cropX1 = m_cropX1Field->value();
        e.cropY1 = m_cropY1Field->value();
        e.cropX2 = m_cropX2Field->value();
        e.cropY2 = m_cropY2Field->value();
        break;
    case TaskKind::Filter:
        // With 5 stored and only 4 names in the list, nothing is selected and 5 is kept.
        e.filter = comboIndexOr(m_filterCombo, e.filter);
        break;
    case TaskKind::Round:
        e.cornerWidth = m_cornerWidthField->value();
        e.cornerHeight = m_cornerHeightField->value();
        break;
    case TaskKind::Contrast:
        e.contrastAmount = m_strengthField->value();
        break;
    // Effects with a generated tab end here, their values already written by the loop above.
    default:
        break;
    }
}

bool EffectsDialog::confirm()
{
    // Captions are built from the stored values, so the row names what a run does.
    for (const TaskKind effect : std::as_const(m_tabKinds)) {
        if (!isTabShown(effect))
            continue;
        // Must come before the row is added, since effectsCaption() reads the settings and would
        // otherwise describe the old values.
        store(effect);
        m_tasks.addTaskRow(taskKeyword(effect), effectsCaption(effect, m_settings.effects));
    }
    // Also reached when no tab is shown; the settings and the task list are then unchanged.
    return true;
}
