/*
 * Drives the effects window Tfrm_Effects as a user would: open it for one TaskKind, change
 * controls found by object name, press OK or Cancel. What counts is what reaches the two objects
 * handed to the window: the values in TaskSettings and the captioned row in TaskListModel. Tests
 * make both afresh, so none depends on another having run. Two tests open a second window on the
 * same settings, to show what the first one stored and what it left alone.
 */
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/unit_Effects.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

class EffectsTest : public QObject {
    Q_OBJECT
private slots:
    void showsExactlyOneTab_data();
    void showsExactlyOneTab();
    void captionsOfUnchangedDefaults_data();
    void captionsOfUnchangedDefaults();
    void onlyTheShownTabIsStored();
    void saturationFieldsAreApart();
    void negativeBrightnessByArrows();
    void leaveHandlersClamp();
    void rotateChoice();
    void cancelChangesNothing();

private:
    ScriptedPrompts prompts;
};

namespace {
// Kept by hand: a kind missing here gets no run of showsExactlyOneTab, and the caption rows below
// are a separate list to extend as well.
const QList<TaskKind> kEffects{TaskKind::Rotate, TaskKind::Colorize, TaskKind::Adjustment, TaskKind::Crop,
                               TaskKind::Filter, TaskKind::Round,    TaskKind::Contrast};
}

void EffectsTest::showsExactlyOneTab_data()
{
    QTest::addColumn<int>("effectIndex");
    for (TaskKind k : kEffects)
        QTest::newRow(taskKindInfo(k).keyword) << int(k);
}

void EffectsTest::showsExactlyOneTab()
{
    QFETCH(int, effectIndex);
    const auto effect = TaskKind(effectIndex);
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Effects d(s, tasks, prompts, nullptr, effect);
    d.show();
    int shown = 0;
    for (int i = 0; i < d.pages()->count(); ++i)
        shown += d.pages()->isTabVisible(i) ? 1 : 0;
    QCOMPARE(shown, 1);
    // One visible tab could still be the wrong one, so the selected page is also matched with the
    // tab name in the task table.
    QVERIFY(d.isTabShown(effect));
    QCOMPARE(d.pages()->currentWidget()->objectName(),
             QStringLiteral("tab_") + QString::fromLatin1(taskKindInfo(effect).effectsTab));
}

void EffectsTest::captionsOfUnchangedDefaults_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QString>("caption");
    // The texts pin the defaults too: luminosity starts at 1 and the two Round values at 16, while
    // the crop corners start at 0.
    QTest::newRow("rotate") << int(TaskKind::Rotate) << "Effects: Rotate (90 degrees)";
    QTest::newRow("colorize") << int(TaskKind::Colorize) << "Effects: Colorize (H:0, S:0, L:1)";
    QTest::newRow("adjustment") << int(TaskKind::Adjustment) << "Effects: Adjustment (B:0, C:0, S:0)";
    QTest::newRow("crop") << int(TaskKind::Crop) << "Effects: Crop (0, 0, 0, 0)";
    QTest::newRow("filter") << int(TaskKind::Filter) << "Effects: Filter (None)";
    QTest::newRow("round") << int(TaskKind::Round) << "Effects: Round (16, 16)";
    QTest::newRow("contrast") << int(TaskKind::Contrast) << "Effects: Contrast (0)";
}

void EffectsTest::captionsOfUnchangedDefaults()
{
    QFETCH(int, effect);
    QFETCH(QString, caption);
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Effects d(s, tasks, prompts, nullptr, TaskKind(effect));
    clickButton(&d, "btn_OK");
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(captionOf(tasks, taskKeyword(TaskKind(effect))), caption);
    QVERIFY(tasks.tickedKinds().contains(TaskKind(effect)));
}

void EffectsTest::onlyTheShownTabIsStored()
{
    TaskSettings s;
    // Differs from the default, so both a reset and the combo index 1 chosen below would be
    // noticed if they reached the settings.
    s.effects.Filter = 3;
    TaskListModel tasks;
    Tfrm_Effects d(s, tasks, prompts, nullptr, TaskKind::Crop);
    // Hidden tabs' controls change, but only the crop corners are stored.
    field(&d, "ud_Hue")->setValue(200);
    child<QRadioButton>(&d, "chk_270")->setChecked(true);
    child<QComboBox>(&d, "cb_Filter")->setCurrentIndex(1);
    field(&d, "ud_x1")->setValue(10);
    field(&d, "ud_y1")->setValue(20);
    field(&d, "ud_x2")->setValue(300);
    field(&d, "ud_y2")->setValue(400);
    clickButton(&d, "btn_OK");
    // Starts from the defaults and adds the five expected values; comparing the whole struct then
    // catches a hue of 200 or a rotation leaking from a hidden tab.
    TEffects expected;
    expected.Filter = 3;
    expected.CropX1 = 10;
    expected.CropY1 = 20;
    expected.CropX2 = 300;
    expected.CropY2 = 400;
    QCOMPARE(s.effects, expected);
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(captionOf(tasks, "crop"), QStringLiteral("Effects: Crop (10, 20, 300, 400)"));

    // The settings still hold 3, which this second window names Emboss; the index 1 chosen above
    // stayed in the first window.
    Tfrm_Effects filter(s, tasks, prompts, nullptr, TaskKind::Filter);
    clickButton(&filter, "btn_OK");
    QCOMPARE(captionOf(tasks, "filter"), QStringLiteral("Effects: Filter (Emboss)"));
}

void EffectsTest::saturationFieldsAreApart()
{
    TaskSettings s;
    s.effects.Saturation = 5;
    s.effects.Saturation2 = 300;
    TaskListModel tasks;
    Tfrm_Effects adjustment(s, tasks, prompts, nullptr, TaskKind::Adjustment);
    // Both fields are filled from their own setting on opening, though only one tab is shown.
    QCOMPARE(field(&adjustment, "ud_Saturation2")->value(), 300);
    QCOMPARE(field(&adjustment, "ud_Saturation")->value(), 5);
    field(&adjustment, "ud_Saturation2")->setValue(400);
    clickButton(&adjustment, "btn_OK");
    QCOMPARE(s.effects.Saturation2, 400);
    QCOMPARE(s.effects.Saturation, 5);

    // The other direction: the 400 stored above must survive an OK on the Colorize tab.
    Tfrm_Effects colorize(s, tasks, prompts, nullptr, TaskKind::Colorize);
    field(&colorize, "ud_Saturation")->setValue(7);
    clickButton(&colorize, "btn_OK");
    QCOMPARE(s.effects.Saturation, 7);
    QCOMPARE(s.effects.Saturation2, 400);
}

void EffectsTest::negativeBrightnessByArrows()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Effects d(s, tasks, prompts, nullptr, TaskKind::Adjustment);
    NumericField *brightness = field(&d, "ud_Brightness");
    // From the default 0, twenty steps of 1 down give -20, so the arrows must pass zero and not
    // stop there.
    for (int i = 0; i < 20; ++i)
        brightness->downButton()->click();
    QCOMPARE(brightness->edit()->text(), QStringLiteral("-20"));
    clickButton(&d, "btn_OK");
    QVERIFY(captionOf(tasks, "adjustment").startsWith("Effects: Adjustment (B:-20, C:0, S:0"));
    QCOMPARE(s.effects.Brightness, -20);
}

void EffectsTest::leaveHandlersClamp()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Effects d(s, tasks, prompts, nullptr, TaskKind::Colorize);
    // Each of the three texts lies outside its field's range and is pulled to the nearer limit on
    // leaving: 0 to 1, 20 to 10 and -500 to -100.
    typeAndLeave(field(&d, "ud_Luminosity"), "0");
    QCOMPARE(field(&d, "ud_Luminosity")->edit()->text(), QStringLiteral("1"));
    typeAndLeave(field(&d, "ud_Contrast2"), "20");
    QCOMPARE(field(&d, "ud_Contrast2")->edit()->text(), QStringLiteral("10"));
    typeAndLeave(field(&d, "ud_Brightness"), "-500");
    QCOMPARE(field(&d, "ud_Brightness")->edit()->text(), QStringLiteral("-100"));
    // Hue has no leave handler: an out-of-range text stays, and the last
    // valid value is stored and named in the caption.
    typeAndLeave(field(&d, "ud_Hue"), "400");
    QCOMPARE(field(&d, "ud_Hue")->edit()->text(), QStringLiteral("400"));
    clickButton(&d, "btn_OK");
    QCOMPARE(s.effects.Hue, 0);
    QCOMPARE(captionOf(tasks, "colorize"), QStringLiteral("Effects: Colorize (H:0, S:0, L:1)"));
}

void EffectsTest::rotateChoice()
{
    // preset is the setting before the window opens, click the radio button to check (null for
    // none), stored the setting after OK. Choices 0, 1 and 2 mean 90, 180 and 270 degrees; a
    // preset of 9 matches none of them and comes back as 0.
    const struct {
        int preset;
        const char *click;
        int stored;
        const char *caption;
    } cases[] = {
        {1, nullptr, 1, "Effects: Rotate (180 degrees)"},
        {2, nullptr, 2, "Effects: Rotate (270 degrees)"},
        {9, nullptr, 0, "Effects: Rotate (90 degrees)"},
        {0, "chk_270", 2, "Effects: Rotate (270 degrees)"},
    };
    for (const auto &c : cases) {
        TaskSettings s;
        s.effects.Rotate = c.preset;
        TaskListModel tasks;
        Tfrm_Effects d(s, tasks, prompts, nullptr, TaskKind::Rotate);
        if (c.click)
            child<QRadioButton>(&d, c.click)->setChecked(true);
        clickButton(&d, "btn_OK");
        QCOMPARE(s.effects.Rotate, c.stored);
        QCOMPARE(captionOf(tasks, "rotate"), QString::fromLatin1(c.caption));
    }
}

void EffectsTest::cancelChangesNothing()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Effects d(s, tasks, prompts, nullptr, TaskKind::Round);
    // The edit is finished by leaving the field, so Cancel has something to drop.
    typeAndLeave(field(&d, "ud_RoundWidth"), "50");
    clickButton(&d, "btn_Cancel");
    QCOMPARE(s, TaskSettings{});
    QCOMPARE(tasks.count(), 0);
}

QTEST_MAIN(EffectsTest)
#include "test_Effects.moc"
