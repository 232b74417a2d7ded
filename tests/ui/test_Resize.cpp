/*
 * Exercises Tfrm_Resize from outside: settings go in through the constructor, widgets are changed
 * by object name, and the results are read back from TaskSettings and the "resize" row of the
 * TaskListModel. A test prepares its settings before it builds the dialog, since the widgets are
 * checked straight after construction. OK is expected to store the fields of all three size groups
 * and write one caption for the chosen mode, while Cancel must leave settings and list alone.
 */
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/unit_Resize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class ResizeTest : public QObject {
    Q_OBJECT
private slots:
    void presetsModeAndEnabledGroup_data();
    void presetsModeAndEnabledGroup();
    void defaultsShowTheFirstStart();
    void centimetresRelabelAndStayCentimetres();
    void leaveThenOkGivesClampedCaption();
    void okStoresEveryFieldWhateverTheMode();
    void presetMenusSetOnlyTheirGroup();
    void okReplacesAnUncheckedRow();
    void cancelChangesNothing();

private:
    // Shared by the tests and handed to every dialog; as a member it outlives them. No test here
    // looks at what it recorded, so sharing it does not tie the tests together.
    ScriptedPrompts prompts;
};

void ResizeTest::presetsModeAndEnabledGroup_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("enabled");
    // The three lists split the twelve widget names checked in the test (3 + 4 + 5) without
    // overlap. A widget added to a group has to be entered both here and in the loop there.
    const QStringList percent{"ud_Percent", "btn_Percent", "lbl_Percent"};
    const QStringList pixels{"ud_Width", "ud_Height", "btn_Size", "lbl_Width"};
    const QStringList inches{"ud_WidthInches", "ud_HeightInches", "ud_DPI", "cb_Inches", "lbl_DPI"};
    QTest::newRow("never chosen") << 0 << "chk_percent" << percent;
    QTest::newRow("percent") << 1 << "chk_percent" << percent;
    QTest::newRow("pixels") << 2 << "chk_Pixels" << pixels;
    QTest::newRow("inches") << 3 << "chk_Inches" << inches;
    // A stored type outside 1 to 3 is shown as percent, just like 0, so a settings value the
    // dialog does not know still leaves one mode chosen.
    QTest::newRow("unknown") << 9 << "chk_percent" << percent;
}

void ResizeTest::presetsModeAndEnabledGroup()
{
    QFETCH(int, type);
    QFETCH(QString, checked);
    QFETCH(QStringList, enabled);
    TaskSettings s;
    s.resize.ResizeType = type;
    TaskListModel tasks;
    Tfrm_Resize d(s, tasks, prompts, nullptr);
    QVERIFY(child<QRadioButton>(&d, checked)->isChecked());
    for (const char *name :
         {"ud_Percent", "btn_Percent", "lbl_Percent", "ud_Width", "ud_Height", "btn_Size", "lbl_Width",
          "ud_WidthInches", "ud_HeightInches", "ud_DPI", "cb_Inches", "lbl_DPI"}) {
        const QString n = QString::fromLatin1(name);
        // Checks both directions: with type 2, ud_Width must be enabled because it is in the
        // pixels list, and ud_Percent must be disabled because it is not.
        QCOMPARE(child<QWidget>(&d, n)->isEnabled(), enabled.contains(n));
    }
    // The filter belongs to no group and stays usable in every mode.
    QVERIFY(child<QWidget>(&d, "cb_Filter")->isEnabled());
}

void ResizeTest::defaultsShowTheFirstStart()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Resize d(s, tasks, prompts, nullptr);
    QCOMPARE(field(&d, "ud_Percent")->value(), 50);
    QCOMPARE(field(&d, "ud_Width")->value(), 1280);
    QCOMPARE(field(&d, "ud_Height")->value(), 1024);
    QCOMPARE(field(&d, "ud_WidthInches")->value(), 6);
    QCOMPARE(field(&d, "ud_HeightInches")->value(), 4);
    QCOMPARE(field(&d, "ud_DPI")->value(), 300);
    QCOMPARE(child<QComboBox>(&d, "cb_Filter")->currentText(), QStringLiteral("Lanczos3"));
    QCOMPARE(child<QComboBox>(&d, "cb_Filter")->count(), 12);
    QVERIFY(child<QCheckBox>(&d, "chk_Proportions")->isChecked());
    QCOMPARE(child<QComboBox>(&d, "cb_Inches")->currentText(), QStringLiteral("inches"));
    // The size is read without show(), so it has to be set by the time the constructor returns.
    QCOMPARE(d.size(), QSize(476, 375));
}

void ResizeTest::centimetresRelabelAndStayCentimetres()
{
    TaskSettings s;
    s.resize.ResizeType = 3;
    s.resize.IsInInches = false;
    TaskListModel tasks;
    Tfrm_Resize d(s, tasks, prompts, nullptr);
    QCOMPARE(child<QComboBox>(&d, "cb_Inches")->currentText(), QStringLiteral("cm"));
    QCOMPARE(child<QLabel>(&d, "lbl_WidthInches")->text(), QStringLiteral("Width (in cm)"));
    QCOMPARE(child<QLabel>(&d, "lbl_HeightInches")->text(), QStringLiteral("Height (in cm)"));
    clickButton(&d, "btn_OK");
    // The unit is a label on the numbers, not a conversion: the default 6 and 4 stay as they are
    // when the unit is cm.
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (6x4 cm)"));
    QVERIFY(!s.resize.IsInInches);

    // Back to inches: the labels follow the unit box.
    Tfrm_Resize again(s, tasks, prompts, nullptr);
    // The settings still say cm from the first OK, so choosing index 0 is a real change. QComboBox
    // signals only a changed index, and the relabelling is what this test is after.
    child<QComboBox>(&again, "cb_Inches")->setCurrentIndex(0);
    QCOMPARE(child<QLabel>(&again, "lbl_WidthInches")->text(), QStringLiteral("Width (in inches)"));
    clickButton(&again, "btn_OK");
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (6x4 inches)"));
}

void ResizeTest::leaveThenOkGivesClampedCaption()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Resize d(s, tasks, prompts, nullptr);
    // Leaving the field pulls the text back into range: 5000 becomes 1000 here, and 0 becomes 1
    // for the width below.
    typeAndLeave(field(&d, "ud_Percent"), "5000");
    QCOMPARE(field(&d, "ud_Percent")->edit()->text(), QStringLiteral("1000"));
    typeAndLeave(field(&d, "ud_Width"), "0");
    QCOMPARE(field(&d, "ud_Width")->edit()->text(), QStringLiteral("1"));
    clickButton(&d, "btn_OK");
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (1000%)"));
    QCOMPARE(s.resize.Percent, 1000);
    // The width is stored although percent is the active mode and the caption mentions only the
    // 1000%.
    QCOMPARE(s.resize.WidthPixels, 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void ResizeTest::okStoresEveryFieldWhateverTheMode()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Resize d(s, tasks, prompts, nullptr);
    child<QRadioButton>(&d, "chk_Pixels")->setChecked(true);
    field(&d, "ud_Percent")->setValue(25);  // shown in a disabled group, still stored
    field(&d, "ud_Width")->setValue(800);
    field(&d, "ud_Height")->setValue(600);
    field(&d, "ud_WidthInches")->setValue(10);
    field(&d, "ud_HeightInches")->setValue(8);
    field(&d, "ud_DPI")->setValue(72);
    child<QComboBox>(&d, "cb_Filter")->setCurrentIndex(10);
    child<QCheckBox>(&d, "chk_Proportions")->setChecked(false);
    clickButton(&d, "btn_OK");
    // The values are positional: mode 2, percent 25, 800 by 600 pixels, 10 by 8 print size, 72
    // DPI, filter index 10, proportions off, inches on. Width and height differ in both pairs, so
    // a swap would fail the comparison.
    const TResize expected{2, 25, 800, 600, 10, 8, 72, 10, false, true};
    QCOMPARE(s.resize, expected);
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (800x600)"));
}

void ResizeTest::presetMenusSetOnlyTheirGroup()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Resize d(s, tasks, prompts, nullptr);
    const QList<QAction *> percent = d.percentMenu()->actions();
    QCOMPARE(percent.size(), 7);
    QCOMPARE(percent.at(2)->text(), QStringLiteral("50% (Half size)"));
    // The field starts at 50, the very value the entry sets. Moving it to 80 first makes sure that
    // the trigger did the work.
    field(&d, "ud_Percent")->setValue(80);
    percent.at(2)->trigger();
    QCOMPARE(field(&d, "ud_Percent")->value(), 50);
    QCOMPARE(field(&d, "ud_Width")->value(), 1280);

    const QList<QAction *> sizes = d.sizeMenu()->actions();
    QCOMPARE(sizes.size(), 10);
    // Every size entry names the pair it sets (the tenth included).
    for (QAction *a : sizes) {
        // Triggering the entry fills both fields, and the expected text is rebuilt from them, so
        // an entry whose label and values disagree fails, whichever of the ten it is.
        a->trigger();
        QCOMPARE(a->text(), QStringLiteral("%1 x %2")
                                .arg(field(&d, "ud_Width")->value())
                                .arg(field(&d, "ud_Height")->value()));
    }
    QCOMPARE(sizes.last()->text(), QStringLiteral("1920 x 1080"));
    QCOMPARE(field(&d, "ud_Percent")->value(), 50);
}

void ResizeTest::okReplacesAnUncheckedRow()
{
    TaskSettings s;
    TaskListModel tasks;
    tasks.appendRowWithoutDelete("resize", "Resize (10%)", false);
    tasks.AddTaskRow("sepia", "Effects: Sepia");
    Tfrm_Resize d(s, tasks, prompts, nullptr);
    clickButton(&d, "btn_OK");
    // The unticked 10% row must give way to the new one instead of staying beside it. With the
    // sepia row untouched, the list still holds two rows, and the resize row is now ticked.
    QCOMPARE(rowsOf(tasks, "resize"), 1);
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (50%)"));
    QVERIFY(tasks.tickedKinds().contains(TaskKind::Resize));
    QCOMPARE(tasks.count(), 2);
}

void ResizeTest::cancelChangesNothing()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Resize d(s, tasks, prompts, nullptr);
    // 10 is within range and the field has been left, so the edit is complete in the dialog;
    // Cancel must still keep it out of the settings.
    typeAndLeave(field(&d, "ud_Percent"), "10");
    child<QRadioButton>(&d, "chk_Inches")->setChecked(true);
    clickButton(&d, "btn_Cancel");
    QCOMPARE(s, TaskSettings{});
    QCOMPARE(tasks.count(), 0);
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

QTEST_MAIN(ResizeTest)
#include "test_Resize.moc"
