/*
 * Checks ResizeDialog the way a user meets it: a dialog is built on a TaskSettings and a
 * TaskListModel, its named widgets are edited, and a button ends it. The settings choose the
 * initial mode, the mode decides which group of fields is enabled, and OK turns the chosen group
 * into the caption of the "resize" row. Settings and list are local to each test, and reusing them
 * for a second dialog, as the centimetre test does, is how a reopened dialog is simulated.
 */
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/ResizeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestResizeDialog : public QObject {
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
    // Declared as a member so that it lives longer than the dialogs that receive it. It is the one
    // object the tests have in common, and none of their checks depend on it.
    ScriptedPrompts prompts;
};

void TestResizeDialog::presetsModeAndEnabledGroup_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("enabled");
    // Object names, not visible texts: renaming a widget in the dialog breaks the lookup here. The
    // three groups have no name in common, and together they give the twelve names that the test
    // walks through.
    const QStringList percent{"percentField", "percentPresetButton", "percentLabel"};
    const QStringList pixels{"widthField", "heightField", "sizePresetButton", "widthLabel"};
    const QStringList inches{"printWidthField", "printHeightField", "dpiField", "unitCombo", "dpiLabel"};
    // 0 means no mode was stored yet. It leads to the same radio and the same enabled fields as an
    // explicit 1.
    QTest::newRow("never chosen") << 0 << "percentRadio" << percent;
    QTest::newRow("percent") << 1 << "percentRadio" << percent;
    QTest::newRow("pixels") << 2 << "pixelsRadio" << pixels;
    QTest::newRow("inches") << 3 << "printSizeRadio" << inches;
    QTest::newRow("unknown") << 9 << "percentRadio" << percent;
}

void TestResizeDialog::presetsModeAndEnabledGroup()
{
    QFETCH(int, type);
    QFETCH(QString, checked);
    QFETCH(QStringList, enabled);
    TaskSettings s;
    // Has to come before the constructor, because the checks below read the state the dialog
    // starts with.
    s.resize.resizeType = type;
    TaskListModel tasks;
    ResizeDialog d(s, tasks, prompts, nullptr);
    QVERIFY(child<QRadioButton>(&d, checked)->isChecked());
    for (const char *name : {"percentField", "percentPresetButton", "percentLabel", "widthField",
                             "heightField", "sizePresetButton", "widthLabel", "printWidthField",
                             "printHeightField", "dpiField", "unitCombo", "dpiLabel"}) {
        const QString n = QString::fromLatin1(name);
        // Comparing with contains() also catches fields left enabled by mistake. For type 3,
        // dpiField must be enabled, while widthField and percentField must not be.
        QCOMPARE(child<QWidget>(&d, n)->isEnabled(), enabled.contains(n));
    }
    QVERIFY(child<QWidget>(&d, "filterCombo")->isEnabled());
}

void TestResizeDialog::defaultsShowTheFirstStart()
{
    TaskSettings s;
    TaskListModel tasks;
    ResizeDialog d(s, tasks, prompts, nullptr);
    // These numbers come from a default-constructed TaskSettings, so changing a default there
    // means changing it here too. The captions expected further down, such as 6x4 and 50%, rest on
    // the same defaults.
    QCOMPARE(field(&d, "percentField")->value(), 50);
    QCOMPARE(field(&d, "widthField")->value(), 1280);
    QCOMPARE(field(&d, "heightField")->value(), 1024);
    QCOMPARE(field(&d, "printWidthField")->value(), 6);
    QCOMPARE(field(&d, "printHeightField")->value(), 4);
    QCOMPARE(field(&d, "dpiField")->value(), 300);
    QCOMPARE(child<QComboBox>(&d, "filterCombo")->currentText(), QStringLiteral("Lanczos3"));
    QCOMPARE(child<QComboBox>(&d, "filterCombo")->count(), 12);
    QVERIFY(child<QCheckBox>(&d, "keepAspectCheck")->isChecked());
    QCOMPARE(child<QComboBox>(&d, "unitCombo")->currentText(), QStringLiteral("inches"));
    QCOMPARE(d.size(), QSize(476, 375));
}

void TestResizeDialog::centimetresRelabelAndStayCentimetres()
{
    TaskSettings s;
    s.resize.resizeType = 3;
    // false selects cm. It is set before the dialog exists, so the labels must be right from the
    // start and not just after a change of the unit box.
    s.resize.inInches = false;
    TaskListModel tasks;
    ResizeDialog d(s, tasks, prompts, nullptr);
    QCOMPARE(child<QComboBox>(&d, "unitCombo")->currentText(), QStringLiteral("cm"));
    QCOMPARE(child<QLabel>(&d, "printWidthLabel")->text(), QStringLiteral("Width (in cm)"));
    QCOMPARE(child<QLabel>(&d, "printHeightLabel")->text(), QStringLiteral("Height (in cm)"));
    clickButton(&d, "okButton");
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (6x4 cm)"));
    // OK must write the unit back as it was; were it reset to inches, the next dialog would show
    // 6x4 inches for what was entered as 6x4 cm.
    QVERIFY(!s.resize.inInches);

    // Back to inches: the labels follow the unit box.
    ResizeDialog again(s, tasks, prompts, nullptr);
    // Index 0 is inches. This dialog opened on cm, as stored by the first one, so the index really
    // changes and the label has to follow.
    child<QComboBox>(&again, "unitCombo")->setCurrentIndex(0);
    QCOMPARE(child<QLabel>(&again, "printWidthLabel")->text(), QStringLiteral("Width (in inches)"));
    clickButton(&again, "okButton");
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (6x4 inches)"));
}

void TestResizeDialog::leaveThenOkGivesClampedCaption()
{
    TaskSettings s;
    TaskListModel tasks;
    ResizeDialog d(s, tasks, prompts, nullptr);
    typeAndLeave(field(&d, "percentField"), "5000");
    QCOMPARE(field(&d, "percentField")->edit()->text(), QStringLiteral("1000"));
    // The lower bound: 0 is raised to 1 on leaving, so a width of nothing cannot be stored this
    // way.
    typeAndLeave(field(&d, "widthField"), "0");
    QCOMPARE(field(&d, "widthField")->edit()->text(), QStringLiteral("1"));
    clickButton(&d, "okButton");
    // The caption is built from the corrected 1000, not from the typed 5000. The mode was never
    // touched, so percent applies and the width of 1 does not appear.
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (1000%)"));
    QCOMPARE(s.resize.percent, 1000);
    QCOMPARE(s.resize.widthPixels, 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void TestResizeDialog::okStoresEveryFieldWhateverTheMode()
{
    TaskSettings s;
    TaskListModel tasks;
    ResizeDialog d(s, tasks, prompts, nullptr);
    child<QRadioButton>(&d, "pixelsRadio")->setChecked(true);
    field(&d, "percentField")->setValue(25);  // shown in a disabled group, still stored
    field(&d, "widthField")->setValue(800);
    field(&d, "heightField")->setValue(600);
    field(&d, "printWidthField")->setValue(10);
    field(&d, "printHeightField")->setValue(8);
    field(&d, "dpiField")->setValue(72);
    child<QComboBox>(&d, "filterCombo")->setCurrentIndex(10);
    child<QCheckBox>(&d, "keepAspectCheck")->setChecked(false);
    clickButton(&d, "okButton");
    // Listed in the member order of ResizeSettings, so reordering its members would shift these
    // values. The leading 2 is the pixels mode; the closing false and true are the aspect check,
    // cleared above, and the unit, left at inches.
    const ResizeSettings expected{2, 25, 800, 600, 10, 8, 72, 10, false, true};
    QCOMPARE(s.resize, expected);
    // Only the pixel pair shows in the caption, although percent and print size were changed as
    // well.
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (800x600)"));
}

void TestResizeDialog::presetMenusSetOnlyTheirGroup()
{
    TaskSettings s;
    TaskListModel tasks;
    ResizeDialog d(s, tasks, prompts, nullptr);
    const QList<QAction *> percent = d.percentMenu()->actions();
    QCOMPARE(percent.size(), 7);
    QCOMPARE(percent.at(2)->text(), QStringLiteral("50% (Half size)"));
    // Without this step the check below would pass even if the entry did nothing, since 50 is also
    // the default.
    field(&d, "percentField")->setValue(80);
    percent.at(2)->trigger();
    QCOMPARE(field(&d, "percentField")->value(), 50);
    QCOMPARE(field(&d, "widthField")->value(), 1280);

    const QList<QAction *> sizes = d.sizeMenu()->actions();
    QCOMPARE(sizes.size(), 10);
    // Every size entry names the pair it sets (the tenth included).
    for (QAction *a : sizes) {
        a->trigger();
        // The label is compared with what the fields hold after the trigger, for example "1920 x
        // 1080" against 1920 and 1080. No second table of sizes has to be kept here.
        QCOMPARE(a->text(), QStringLiteral("%1 x %2")
                                .arg(field(&d, "widthField")->value())
                                .arg(field(&d, "heightField")->value()));
    }
    QCOMPARE(sizes.last()->text(), QStringLiteral("1920 x 1080"));
    // The counterpart of the width check above: after ten size presets, the percent field still
    // has the 50 set by its own menu.
    QCOMPARE(field(&d, "percentField")->value(), 50);
}

void TestResizeDialog::okReplacesAnUncheckedRow()
{
    TaskSettings s;
    TaskListModel tasks;
    // The last argument leaves the row unticked, the state under test: OK has to replace such a
    // row too and not just a ticked one.
    tasks.appendRowWithoutDelete("resize", "Resize (10%)", false);
    tasks.addTaskRow("sepia", "Effects: Sepia");
    ResizeDialog d(s, tasks, prompts, nullptr);
    clickButton(&d, "okButton");
    QCOMPARE(rowsOf(tasks, "resize"), 1);
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (50%)"));
    QVERIFY(tasks.tickedKinds().contains(TaskKind::Resize));
    // Started with two rows and ends with two: the resize row was replaced, and the sepia row was
    // neither removed nor doubled.
    QCOMPARE(tasks.count(), 2);
}

void TestResizeDialog::cancelChangesNothing()
{
    TaskSettings s;
    TaskListModel tasks;
    ResizeDialog d(s, tasks, prompts, nullptr);
    typeAndLeave(field(&d, "percentField"), "10");
    child<QRadioButton>(&d, "printSizeRadio")->setChecked(true);
    clickButton(&d, "cancelButton");
    // Both edits, the 10 and the print size mode, reached the widgets only. Equality with a fresh
    // TaskSettings shows that nothing is written before OK.
    QCOMPARE(s, TaskSettings{});
    QCOMPARE(tasks.count(), 0);
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestResizeDialog)
#include "test_ResizeDialog.moc"
