/*
 * Runs EffectsDialog against its settings and task list: a test opens it for one TaskKind, works
 * the controls by object name, presses a button and reads back the stored values and the row's
 * caption. The kinds to open come from the task catalogue, so tabs made by hand and tabs made from
 * the parameter table pass through the same tab check. Settings and list are local to a test and
 * declared before the dialog, which is therefore destroyed first. Reopening a dialog on the same
 * settings shows what an earlier OK kept.
 */
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/EffectsDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

// Qt Test calls a slot ending in _data first and runs the slot of the same name once per row; the
// other slots run once.
class TestEffectsDialog : public QObject {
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
    void tabFromTheParameterTable();

private:
    // The one object the tests share. As a member it outlives the dialogs, which are locals of the
    // tests; no test here queues an answer or reads it afterwards.
    ScriptedPrompts prompts;
};

namespace {
// Every kind the effects dialog adds, whether its tab is made by hand or
// from the parameter table.
QList<TaskKind> effectsDialogKinds()
{
    QList<TaskKind> kinds;
    for (const TaskKindInfo &info : taskCatalogue()) {
        // Kinds added by other means are left out. A new kind with this adder gets a
        // showsExactlyOneTab run without a change here, but no caption row.
        if (info.adder == TaskAdder::EffectsDialog)
            kinds << info.kind;
    }
    return kinds;
}

TaskKind posterize()
{
    // The keyword has to be known to the lookup, since its result is dereferenced at once.
    return *taskKindFromKeyword(QStringLiteral("posterize"));
}
}  // namespace

void TestEffectsDialog::showsExactlyOneTab_data()
{
    QTest::addColumn<int>("effectIndex");
    for (TaskKind k : effectsDialogKinds())
        QTest::newRow(taskKindInfo(k).keyword) << int(k);
}

void TestEffectsDialog::showsExactlyOneTab()
{
    QFETCH(int, effectIndex);
    const auto effect = TaskKind(effectIndex);
    TaskSettings s;
    TaskListModel tasks;
    EffectsDialog d(s, tasks, prompts, nullptr, effect);
    d.show();
    int shown = 0;
    // Hidden tabs stay in the widget and in count(), so the visible ones have to be added up; the
    // number of pages alone would say nothing.
    for (int i = 0; i < d.pages()->count(); ++i)
        shown += d.pages()->isTabVisible(i) ? 1 : 0;
    QCOMPARE(shown, 1);
    QVERIFY(d.isTabShown(effect));
    // The page name is derived from the table: an entry spelled Crop, say, is expected as
    // cropPage.
    QCOMPARE(d.pages()->currentWidget()->objectName(),
             QString::fromLatin1(taskKindInfo(effect).effectsTab).toLower() + QStringLiteral("Page"));
}

void TestEffectsDialog::captionsOfUnchangedDefaults_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QString>("caption");
    QTest::newRow("rotate") << int(TaskKind::Rotate) << "Effects: Rotate (90 degrees)";
    QTest::newRow("colorize") << int(TaskKind::Colorize) << "Effects: Colorize (H:0, S:0, L:1)";
    QTest::newRow("adjustment") << int(TaskKind::Adjustment) << "Effects: Adjustment (B:0, C:0, S:0)";
    QTest::newRow("crop") << int(TaskKind::Crop) << "Effects: Crop (0, 0, 0, 0)";
    QTest::newRow("filter") << int(TaskKind::Filter) << "Effects: Filter (None)";
    QTest::newRow("round") << int(TaskKind::Round) << "Effects: Round (16, 16)";
    QTest::newRow("contrast") << int(TaskKind::Contrast) << "Effects: Contrast (0)";
    // This tab comes from the parameter table; 4 is the same default that tabFromTheParameterTable
    // finds in the field.
    QTest::newRow("posterize") << int(posterize()) << "Effects: Posterize (4)";
}

void TestEffectsDialog::captionsOfUnchangedDefaults()
{
    QFETCH(int, effect);
    QFETCH(QString, caption);
    TaskSettings s;
    TaskListModel tasks;
    EffectsDialog d(s, tasks, prompts, nullptr, TaskKind(effect));
    clickButton(&d, "okButton");
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(captionOf(tasks, taskKeyword(TaskKind(effect))), caption);
    QVERIFY(tasks.tickedKinds().contains(TaskKind(effect)));
}

void TestEffectsDialog::onlyTheShownTabIsStored()
{
    TaskSettings s;
    s.effects.filter = 3;
    TaskListModel tasks;
    EffectsDialog d(s, tasks, prompts, nullptr, TaskKind::Crop);
    // Hidden tabs' controls change, but only the crop corners are stored.
    field(&d, "hueField")->setValue(200);
    child<QRadioButton>(&d, "rotate270Radio")->setChecked(true);
    child<QComboBox>(&d, "filterCombo")->setCurrentIndex(1);
    // Four different numbers, so a swapped pair of corners would show both in the struct and in
    // the caption.
    field(&d, "cropX1Field")->setValue(10);
    field(&d, "cropY1Field")->setValue(20);
    field(&d, "cropX2Field")->setValue(300);
    field(&d, "cropY2Field")->setValue(400);
    clickButton(&d, "okButton");
    EffectsSettings expected;
    expected.filter = 3;
    expected.cropX1 = 10;
    expected.cropY1 = 20;
    expected.cropX2 = 300;
    expected.cropY2 = 400;
    QCOMPARE(s.effects, expected);
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(captionOf(tasks, "crop"), QStringLiteral("Effects: Crop (10, 20, 300, 400)"));

    EffectsDialog filter(s, tasks, prompts, nullptr, TaskKind::Filter);
    clickButton(&filter, "okButton");
    QCOMPARE(captionOf(tasks, "filter"), QStringLiteral("Effects: Filter (Emboss)"));
}

void TestEffectsDialog::saturationFieldsAreApart()
{
    TaskSettings s;
    s.effects.colorizeSaturation = 5;
    s.effects.adjustSaturation = 300;
    TaskListModel tasks;
    EffectsDialog adjustment(s, tasks, prompts, nullptr, TaskKind::Adjustment);
    // The two saturations differ from the start, so a field filled from the wrong setting fails
    // here, before anything is edited.
    QCOMPARE(field(&adjustment, "adjustSaturationField")->value(), 300);
    QCOMPARE(field(&adjustment, "saturationField")->value(), 5);
    field(&adjustment, "adjustSaturationField")->setValue(400);
    clickButton(&adjustment, "okButton");
    QCOMPARE(s.effects.adjustSaturation, 400);
    QCOMPARE(s.effects.colorizeSaturation, 5);

    EffectsDialog colorize(s, tasks, prompts, nullptr, TaskKind::Colorize);
    field(&colorize, "saturationField")->setValue(7);
    clickButton(&colorize, "okButton");
    QCOMPARE(s.effects.colorizeSaturation, 7);
    QCOMPARE(s.effects.adjustSaturation, 400);
}

void TestEffectsDialog::negativeBrightnessByArrows()
{
    TaskSettings s;
    TaskListModel tasks;
    EffectsDialog d(s, tasks, prompts, nullptr, TaskKind::Adjustment);
    NumericField *brightness = field(&d, "brightnessField");
    for (int i = 0; i < 20; ++i)
        brightness->downButton()->click();
    QCOMPARE(brightness->edit()->text(), QStringLiteral("-20"));
    clickButton(&d, "okButton");
    QVERIFY(captionOf(tasks, "adjustment").startsWith("Effects: Adjustment (B:-20, C:0, S:0"));
    QCOMPARE(s.effects.adjustBrightness, -20);
}

void TestEffectsDialog::leaveHandlersClamp()
{
    TaskSettings s;
    TaskListModel tasks;
    EffectsDialog d(s, tasks, prompts, nullptr, TaskKind::Colorize);
    typeAndLeave(field(&d, "luminosityField"), "0");
    QCOMPARE(field(&d, "luminosityField")->edit()->text(), QStringLiteral("1"));
    typeAndLeave(field(&d, "strengthField"), "20");
    QCOMPARE(field(&d, "strengthField")->edit()->text(), QStringLiteral("10"));
    // Brightness is stored through the Adjustment tab, yet its field clamps here too, with
    // Colorize as the tab shown.
    typeAndLeave(field(&d, "brightnessField"), "-500");
    QCOMPARE(field(&d, "brightnessField")->edit()->text(), QStringLiteral("-100"));
    // Hue has no leave handler: an out-of-range text stays, and the last
    // valid value is stored and named in the caption.
    typeAndLeave(field(&d, "hueField"), "400");
    QCOMPARE(field(&d, "hueField")->edit()->text(), QStringLiteral("400"));
    clickButton(&d, "okButton");
    QCOMPARE(s.effects.colorizeHue, 0);
    QCOMPARE(captionOf(tasks, "colorize"), QStringLiteral("Effects: Colorize (H:0, S:0, L:1)"));
}

void TestEffectsDialog::rotateChoice()
{
    // The first two cases show that a valid preset survives an untouched OK. The third turns the
    // unknown 9 into choice 0, and the last checks a button by hand, moving 0 to 2, which is 270
    // degrees.
    const struct {
        int preset;
        const char *click;
        int stored;
        const char *caption;
    } cases[] = {
        {1, nullptr, 1, "Effects: Rotate (180 degrees)"},
        {2, nullptr, 2, "Effects: Rotate (270 degrees)"},
        {9, nullptr, 0, "Effects: Rotate (90 degrees)"},
        {0, "rotate270Radio", 2, "Effects: Rotate (270 degrees)"},
    };
    for (const auto &c : cases) {
        TaskSettings s;
        s.effects.rotation = c.preset;
        TaskListModel tasks;
        EffectsDialog d(s, tasks, prompts, nullptr, TaskKind::Rotate);
        if (c.click)
            child<QRadioButton>(&d, c.click)->setChecked(true);
        clickButton(&d, "okButton");
        QCOMPARE(s.effects.rotation, c.stored);
        QCOMPARE(captionOf(tasks, "rotate"), QString::fromLatin1(c.caption));
    }
}

void TestEffectsDialog::cancelChangesNothing()
{
    TaskSettings s;
    TaskListModel tasks;
    EffectsDialog d(s, tasks, prompts, nullptr, TaskKind::Round);
    typeAndLeave(field(&d, "cornerWidthField"), "50");
    clickButton(&d, "cancelButton");
    // The whole settings object is compared, so a change outside the effects would fail as well.
    QCOMPARE(s, TaskSettings{});
    QCOMPARE(tasks.count(), 0);
}

// An effect without a tab of its own gets one field per parameter that the
// table keeps by key, with the table's range; OK stores it by key.
void TestEffectsDialog::tabFromTheParameterTable()
{
    TaskSettings s;
    TaskListModel tasks;
    EffectsDialog d(s, tasks, prompts, nullptr, posterize());
    // The object name is the parameter's key, PosterizeLevels, with Field added.
    NumericField *levels = field(&d, "PosterizeLevelsField");
    QCOMPARE(levels->value(), 4);
    // 900 is above the limit of 255. Unlike the hue field, this one clamps on leaving, and value()
    // gives the clamped number.
    typeAndLeave(levels, QStringLiteral("900"));
    QCOMPARE(levels->value(), 255);
    levels->setValue(6);
    clickButton(&d, "okButton");
    QCOMPARE(s.effects.stepValues.value(QStringLiteral("PosterizeLevels")), 6);
    QCOMPARE(captionOf(tasks, "posterize"), QStringLiteral("Effects: Posterize (6)"));

    // Back to the default: nothing is kept, so the settings equal the defaults.
    EffectsDialog again(s, tasks, prompts, nullptr, posterize());
    QCOMPARE(field(&again, "PosterizeLevelsField")->value(), 6);
    field(&again, "PosterizeLevelsField")->setValue(4);
    clickButton(&again, "okButton");
    // An entry of 4 left in stepValues would make this fail, even though 4 is also what the field
    // shows without one: the 6 has to be removed, not overwritten.
    QCOMPARE(s.effects, EffectsSettings());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestEffectsDialog)
#include "test_EffectsDialog.moc"
