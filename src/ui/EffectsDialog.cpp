#include "ui/EffectsDialog.h"

#include "model/TaskCaptions.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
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
    explicit TabGrid(QWidget *page) : m_page(page), m_grid(new QGridLayout(page))
    {
        m_grid->setColumnStretch(2, 1);
    }
    ~TabGrid() { m_grid->setRowStretch(m_row, 1); }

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
    void addWide(QWidget *w) { m_grid->addWidget(w, m_row++, 0, 1, 3); }

private:
    QWidget *m_page;
    QGridLayout *m_grid;
    int m_row = 0;
};

QRadioButton *radio(const QString &name, const QString &caption, QWidget *parent)
{
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}
}  // namespace

EffectsDialog::EffectsDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner,
                           TaskKind effect)
    : TaskDialog(QStringLiteral("Effects"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("frm_Effects"));
    buildTabs();
    preset();

    // Only the chosen effect's tab is shown.
    for (int i = 0; i < m_tabKinds.size(); ++i)
        pages()->setTabVisible(i, false);
    const int shown = static_cast<int>(m_tabKinds.indexOf(effect));
    if (shown >= 0) {
        pages()->setTabVisible(shown, true);
        pages()->setCurrentIndex(shown);
    }
}

void EffectsDialog::buildTabs()
{
    const auto page = [this](const char *name, const char *caption, TaskKind kind) {
        m_tabKinds << kind;
        return addPage(QString::fromLatin1(name), QString::fromLatin1(caption));
    };

    QWidget *rotate = page("tab_Rotate", "Rotate", TaskKind::Rotate);
    chk_90 = radio(QStringLiteral("chk_90"), rotateChoiceNames().at(0), rotate);
    chk_180 = radio(QStringLiteral("chk_180"), rotateChoiceNames().at(1), rotate);
    chk_270 = radio(QStringLiteral("chk_270"), rotateChoiceNames().at(2), rotate);
    auto *turns = new QButtonGroup(this);
    for (QRadioButton *r : {chk_90, chk_180, chk_270})
        turns->addButton(r);
    {
        TabGrid g(rotate);
        g.addWide(new QLabel(QStringLiteral("Rotate clockwise:"), rotate));
        g.addWide(chk_90);
        g.addWide(chk_180);
        g.addWide(chk_270);
    }

    QWidget *colorize = page("tab_Colorize", "Colorize", TaskKind::Colorize);
    ud_Hue = numericField(QStringLiteral("txt_Hue"), QStringLiteral("ud_Hue"), 0, 359, false, colorize);
    ud_Saturation = numericField(QStringLiteral("txt_Saturation"), QStringLiteral("ud_Saturation"), 0, 99,
                                 true, colorize);
    ud_Luminosity = numericField(QStringLiteral("txt_Luminosity"), QStringLiteral("ud_Luminosity"), 1, 10,
                                 true, colorize);
    {
        TabGrid g(colorize);
        g.add(QStringLiteral("Hue:"), ud_Hue);
        g.add(QStringLiteral("Saturation:"), ud_Saturation);
        g.add(QStringLiteral("Luminosity:"), ud_Luminosity);
    }

    QWidget *adjustment = page("tab_Adjustment", "Adjustment", TaskKind::Adjustment);
    ud_Brightness = numericField(QStringLiteral("txt_Brightness"), QStringLiteral("ud_Brightness"), -100, 512,
                                 true, adjustment);
    ud_Contrast = numericField(QStringLiteral("txt_Contrast"), QStringLiteral("ud_Contrast"), -100, 100, true,
                               adjustment);
    ud_Saturation2 = numericField(QStringLiteral("txt_Saturation2"), QStringLiteral("ud_Saturation2"), 0, 512,
                                  true, adjustment);
    {
        TabGrid g(adjustment);
        g.add(QStringLiteral("Brightness:"), ud_Brightness);
        g.add(QStringLiteral("Contrast:"), ud_Contrast);
        g.add(QStringLiteral("Saturation:"), ud_Saturation2);
    }

    QWidget *crop = page("tab_Crop", "Crop", TaskKind::Crop);
    ud_x1 = numericField(QStringLiteral("txt_X1"), QStringLiteral("ud_x1"), 0, 9999, true, crop);
    ud_y1 = numericField(QStringLiteral("txt_Y1"), QStringLiteral("ud_y1"), 0, 9999, true, crop);
    ud_x2 = numericField(QStringLiteral("txt_X2"), QStringLiteral("ud_x2"), 0, 9999, true, crop);
    ud_y2 = numericField(QStringLiteral("txt_Y2"), QStringLiteral("ud_y2"), 0, 9999, true, crop);
    {
        TabGrid g(crop);
        g.add(QStringLiteral("Upper left X:"), ud_x1);
        g.add(QStringLiteral("Upper left Y:"), ud_y1);
        g.add(QStringLiteral("Bottom right X:"), ud_x2);
        g.add(QStringLiteral("Bottom right Y:"), ud_y2);
    }

    QWidget *filter = page("tab_Filter", "Filter", TaskKind::Filter);
    cb_Filter = new QComboBox(filter);
    cb_Filter->setObjectName(QStringLiteral("cb_Filter"));
    cb_Filter->addItems(effectsFilterNames());
    {
        TabGrid g(filter);
        g.add(QStringLiteral("Filter preset:"), cb_Filter);
    }

    QWidget *round = page("tab_Round", "Round", TaskKind::Round);
    ud_RoundWidth =
        numericField(QStringLiteral("txt_RoundWidth"), QStringLiteral("ud_RoundWidth"), 0, 9999, true, round);
    ud_RoundHeight = numericField(QStringLiteral("txt_RoundHeight"), QStringLiteral("ud_RoundHeight"), 0,
                                  9999, true, round);
    {
        TabGrid g(round);
        g.add(QStringLiteral("Round width:"), ud_RoundWidth);
        g.add(QStringLiteral("Round height:"), ud_RoundHeight);
    }

    QWidget *contrast = page("tab_Contrast", "Contrast", TaskKind::Contrast);
    ud_Contrast2 =
        numericField(QStringLiteral("txt_Contrast2"), QStringLiteral("ud_Contrast2"), 0, 10, true, contrast);
    {
        TabGrid g(contrast);
        g.add(QStringLiteral("Value:"), ud_Contrast2);
    }
}

void EffectsDialog::preset()
{
    const TEffects &e = m_settings.effects;
    (e.Rotate == 1 ? chk_180 : e.Rotate == 2 ? chk_270 : chk_90)->setChecked(true);
    ud_Hue->setValue(e.Hue);
    ud_Saturation->setValue(e.Saturation);
    ud_Luminosity->setValue(e.Luminosity);
    ud_Brightness->setValue(e.Brightness);
    ud_Contrast->setValue(e.Contrast);
    ud_Saturation2->setValue(e.Saturation2);
    ud_x1->setValue(e.CropX1);
    ud_y1->setValue(e.CropY1);
    ud_x2->setValue(e.CropX2);
    ud_y2->setValue(e.CropY2);
    cb_Filter->setCurrentIndex(e.Filter);
    ud_RoundWidth->setValue(e.RoundWidth);
    ud_RoundHeight->setValue(e.RoundHeight);
    ud_Contrast2->setValue(e.Contrast2);
}

bool EffectsDialog::isTabShown(TaskKind effect) const
{
    const int i = static_cast<int>(m_tabKinds.indexOf(effect));
    return i >= 0 && pages()->isTabVisible(i);
}

void EffectsDialog::store(TaskKind effect)
{
    TEffects &e = m_settings.effects;
    switch (effect) {
    case TaskKind::Rotate:
        e.Rotate = chk_90->isChecked() ? 0 : chk_180->isChecked() ? 1 : 2;
        break;
    case TaskKind::Colorize:
        e.Hue = ud_Hue->value();
        e.Saturation = ud_Saturation->value();
        e.Luminosity = ud_Luminosity->value();
        break;
    case TaskKind::Adjustment:
        e.Brightness = ud_Brightness->value();
        e.Contrast = ud_Contrast->value();
        e.Saturation2 = ud_Saturation2->value();
        break;
    case TaskKind::Crop:
        e.CropX1 = ud_x1->value();
        e.CropY1 = ud_y1->value();
        e.CropX2 = ud_x2->value();
        e.CropY2 = ud_y2->value();
        break;
    case TaskKind::Filter:
        e.Filter = comboIndexOr(cb_Filter, e.Filter);
        break;
    case TaskKind::Round:
        e.RoundWidth = ud_RoundWidth->value();
        e.RoundHeight = ud_RoundHeight->value();
        break;
    case TaskKind::Contrast:
        e.Contrast2 = ud_Contrast2->value();
        break;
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
        store(effect);
        m_tasks.AddTaskRow(taskKeyword(effect), effectsCaption(effect, m_settings.effects));
    }
    return true;
}
