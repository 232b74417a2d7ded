/*
 * Drives the task picker, the menu commands and the row editing through real widgets, and checks
 * what ends up in the task list and the settings. A test builds its own settings, list model and
 * scripted prompts and hands them to the window, so the checks read those objects after the
 * clicks. A click that opens a modal dialog does not return until that dialog closes, so a handler
 * is registered with onNextModal first and leaves its findings in local variables. What the tests
 * do share is the program folder override, which has to point at the folder without a manual
 * whenever a test ends.
 */
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "support/Translation.h"
#include "ui/EffectsDialog.h"
#include "ui/ResizeDialog.h"
#include "ui/TaskCommands.h"
#include "ui/TaskDialog.h"
#include "ui/TaskPickerDialog.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

class TestTaskPickerDialog : public QObject {
    Q_OBJECT
private slots:
    // The Help button looks for the manual in this folder. Finding none, it asks for a warning
    // box, which everyDialogHelpsOverItselfAndCancelsCleanly counts.
    void initTestCase() { setProgramFolderOverride(noHelp.path()); }
    // Drops the override while the temporary folder still exists; noHelp removes it when the test
    // object is destroyed.
    void cleanupTestCase() { setProgramFolderOverride(QString()); }

    void listsEveryEntryInTwoGroups();
    void addIsEnabledByASelectedEntry();
    void addingAtOnceWithMultipleSelection();
    void cancelledDialogClosesThePickerWithoutMultipleSelection();
    void enterTakesTheFocusedEntry();
    void addOnNothing_data();
    void addOnNothing();
    void cropOpensTheEffectsDialogOnItsTab();
    void iconSizeByScreenDensity();
    void helpOpensAtTheDialogsSection();
    void everyEntryShowsAndArrowsFollowTheGrid();

    void menuCommandsOfKindsAddedAtOnce();
    void editingOpensOnlyDialogKinds();
    void everyDialogHelpsOverItselfAndCancelsCleanly_data();
    void everyDialogHelpsOverItselfAndCancelsCleanly();

private:
    QTemporaryDir noHelp;
};

void TestTaskPickerDialog::listsEveryEntryInTwoGroups()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    TaskPickerDialog picker(s, tasks, prompts, false, nullptr);
    QCOMPARE(picker.windowTitle(), QStringLiteral("Tasks"));
    QCOMPARE(picker.size(), QSize(444, 345));
    QStringList shown;
    for (int i = 0; i < picker.list()->count(); ++i) {
        QListWidgetItem *item = picker.list()->item(i);
        // Group headings share the list with the entries and differ by lacking the selectable
        // flag. The brackets make a heading that became selectable, or an entry that stopped being
        // so, show up in the comparison.
        const bool entry = item->flags() & Qt::ItemIsSelectable;
        shown << (entry ? item->text() : "[" + item->text() + "]");
    }
    // The order is part of the check: 7 entries under General and 13 under Effects, which with the
    // two headings makes 22 rows.
    QCOMPARE(shown,
             (QStringList{"[General]",       "Resize",      "Watermark",       "Convert",    "Rename",
                          "Remove Info",     "Remove EXIF", "Remove location", "[Effects]",  "Flip Vertical",
                          "Flip Horizontal", "Rotate",      "Colorize",        "Adjustment", "Crop",
                          "Filter",          "Round",       "Shadow",          "Grayscale",  "Sepia",
                          "Contrast",        "Posterize"}));
    // Walks the catalogue and not the list, so a kind added there also needs a picker entry with
    // an icon.
    for (const TaskKindInfo &info : taskCatalogue())
        QVERIFY(!picker.entryItem(info.kind)->icon().isNull());
    QCOMPARE(child<QPushButton>(&picker, "addButton")->text(), QStringLiteral("Add"));
    QCOMPARE(child<QPushButton>(&picker, "closeButton")->text(), QStringLiteral("OK"));
}

void TestTaskPickerDialog::addIsEnabledByASelectedEntry()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    TaskPickerDialog picker(s, tasks, prompts, false, nullptr);
    auto *add = child<QPushButton>(&picker, "addButton");
    QVERIFY(!add->isEnabled());
    picker.entryItem(TaskKind::Sepia)->setSelected(true);
    QVERIFY(add->isEnabled());
    // Add has to follow the selection in both directions, so the button must go grey again once
    // nothing is selected.
    picker.list()->clearSelection();
    QVERIFY(!add->isEnabled());
}

void TestTaskPickerDialog::addingAtOnceWithMultipleSelection()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    // The fourth argument turns multiple selection on, which keeps the picker open after an entry
    // is added.
    TaskPickerDialog picker(s, tasks, prompts, true, nullptr);
    picker.show();
    picker.entryItem(TaskKind::Grayscale)->setSelected(true);
    clickButton(&picker, "addButton");
    // Unticks the row just added. The second add, by Enter, then leaves a visible trace: the count
    // stays at 1 because the kind is already listed, but the tick must be back.
    tasks.setChecked(0, false);
    QTest::keyClick(picker.list(), Qt::Key_Return);
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.selectedKind(), std::optional(TaskKind::Grayscale));
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(captionOf(tasks, "grayscale"), QStringLiteral("Effects: Grayscale"));
    QVERIFY(tasks.tickedKinds().contains(TaskKind::Grayscale));

    // "OK" closes the picker; the rows stay.
    clickButton(&picker, "closeButton");
    QVERIFY(!picker.isVisible());
    QCOMPARE(tasks.count(), 1);
}

void TestTaskPickerDialog::cancelledDialogClosesThePickerWithoutMultipleSelection()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    TaskPickerDialog picker(s, tasks, prompts, false, nullptr);
    picker.show();
    picker.entryItem(TaskKind::Resize)->setSelected(true);
    QString opened;
    QWidget *owner = nullptr;
    // Has to be registered before the click below, because that click blocks until the handler has
    // closed the dialog.
    onNextModal([&](QWidget *modal) {
        opened = modal->metaObject()->className();
        owner = modal->parentWidget();
        clickButton(modal, "cancelButton");
    });
    clickButton(&picker, "addButton");
    QCOMPARE(opened, QStringLiteral("ResizeDialog"));
    QCOMPARE(owner, &picker);
    // With multiple selection off, one attempt ends the picker even if the dialog was cancelled.
    // The two checks after this show that the cancel stored nothing.
    QVERIFY(!picker.isVisible());
    QCOMPARE(tasks.count(), 0);
    QCOMPARE(s, TaskSettings{});
}

// After Tab the focused entry may not be selected; Enter still opens it.
void TestTaskPickerDialog::enterTakesTheFocusedEntry()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    TaskPickerDialog picker(s, tasks, prompts, false, nullptr);
    picker.show();
    // NoUpdate moves the focus without touching the selection, which is the state to be tested.
    picker.list()->setCurrentItem(picker.entryItem(TaskKind::Resize), QItemSelectionModel::NoUpdate);
    // Guards the set-up: with Resize selected, Enter could succeed without ever falling back to
    // the focused entry.
    QVERIFY(!picker.selectedKind());
    QString opened;
    onNextModal([&](QWidget *modal) {
        opened = modal->metaObject()->className();
        clickButton(modal, "cancelButton");
    });
    QTest::keyClick(picker.list(), Qt::Key_Return);
    QCOMPARE(opened, QStringLiteral("ResizeDialog"));
}

// Crosses the two ways of asking for an add without an entry with the two picker modes.
void TestTaskPickerDialog::addOnNothing_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<bool>("multiple");
    QTest::newRow("enter, single") << false << false;
    QTest::newRow("enter, multiple") << false << true;
    QTest::newRow("double-click, single") << true << false;
    QTest::newRow("double-click, multiple") << true << true;
}

void TestTaskPickerDialog::addOnNothing()
{
    QFETCH(bool, doubleClick);
    QFETCH(bool, multiple);
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    TaskPickerDialog picker(s, tasks, prompts, multiple, nullptr);
    picker.show();
    // The scroll bar range and the viewport size used below are settled only once the window has
    // been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QListWidget *list = picker.list();
    if (doubleClick) {
        // Scrolls to the end so that the free space after the last entry comes into view. The
        // point 4 pixels in from the lower right corner must hit no entry, or the double-click
        // would add one.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        const QPoint empty(list->viewport()->width() - 4, list->viewport()->height() - 4);
        QVERIFY(!list->indexAt(empty).isValid());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    } else {
        list->setCurrentIndex(QModelIndex());  // no entry has the focus
        QTest::keyClick(list, Qt::Key_Return);
    }
    QCOMPARE(tasks.count(), 0);
    // Nothing is added in either mode, but the mode decides the rest: single selection closes the
    // picker, multiple selection leaves it open.
    QCOMPARE(picker.isVisible(), multiple);
}

void TestTaskPickerDialog::cropOpensTheEffectsDialogOnItsTab()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    TaskPickerDialog picker(s, tasks, prompts, true, nullptr);
    picker.show();
    picker.entryItem(TaskKind::Crop)->setSelected(true);
    // Stays false if no dialog opens or if it is of another class, so the one check after the
    // click covers those cases too.
    bool onlyCrop = false;
    onNextModal([&](QWidget *modal) {
        auto *effects = qobject_cast<EffectsDialog *>(modal);
        // The cast gives null for another dialog class, and the && then stops before the tabs are
        // asked. Rotate stands for the other effects, whose tabs should be hidden.
        onlyCrop = effects && effects->isTabShown(TaskKind::Crop) && !effects->isTabShown(TaskKind::Rotate);
        clickButton(modal, "okButton");
    });
    clickButton(&picker, "addButton");
    QVERIFY(onlyCrop);
    // OK was pressed on untouched fields, so the caption shows four zeros.
    QCOMPARE(captionOf(tasks, "crop"), QStringLiteral("Effects: Crop (0, 0, 0, 0)"));
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.selectedKind(), std::optional(TaskKind::Crop));
}

void TestTaskPickerDialog::iconSizeByScreenDensity()
{
    // The step lies between 150 and 151: 150 still gives 24 pixel icons, 151 already gives 48.
    QCOMPARE(TaskPickerDialog::iconSizeForDensity(96), 24);
    QCOMPARE(TaskPickerDialog::iconSizeForDensity(150), 24);
    QCOMPARE(TaskPickerDialog::iconSizeForDensity(151), 48);
    QCOMPARE(TaskPickerDialog::iconSizeForDensity(192), 48);
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    TaskPickerDialog picker(s, tasks, prompts, false, nullptr);
    // The density of the screen running the test is unknown, so the list is compared with the
    // picker's own icon size and not with a number.
    QCOMPARE(picker.list()->iconSize(), QSize(picker.iconSize(), picker.iconSize()));
}

void TestTaskPickerDialog::menuCommandsOfKindsAddedAtOnce()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    // Restricted to the kinds added without a dialog, since no handler is registered here to close
    // a modal one.
    for (const TaskKindInfo &info : taskCatalogue()) {
        if (info.adder == TaskAdder::AtOnce)
            runTaskCommand(info.kind, s, tasks, prompts, nullptr);
    }
    QStringList captions;
    for (const TaskRow &row : tasks.taskRows())
        captions << row.caption;
    // These captions are in alphabetical order, unlike the picker, where Flip Vertical comes
    // before Flip Horizontal.
    QCOMPARE(captions, (QStringList{"Effects: Flip Horizontal", "Effects: Flip Vertical",
                                    "Effects: Grayscale", "Effects: Sepia", "Effects: Shadow", "Remove EXIF",
                                    "Remove Info", "Remove location"}));
    // Sepia is already listed, so running it again must leave the 8 rows as they are.
    runTaskCommand(TaskKind::Sepia, s, tasks, prompts, nullptr);
    QCOMPARE(tasks.count(), 8);
    QCOMPARE(s, TaskSettings{});
}

void TestTaskPickerDialog::editingOpensOnlyDialogKinds()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    // Three requests that must be refused without adding a row: a kind added at once, a word that
    // is no picker entry, and "Resize" with a capital, where the row further down uses "resize".
    QVERIFY(!editTaskRow("sepia", s, tasks, prompts, nullptr));
    QVERIFY(!editTaskRow("sharpen", s, tasks, prompts, nullptr));
    QVERIFY(!editTaskRow("Resize", s, tasks, prompts, nullptr));
    QCOMPARE(tasks.count(), 0);

    // The row starts out saying 10%. After the edit there must still be a single resize row, now
    // ticked and showing the 75 typed into the dialog.
    tasks.appendRowWithoutDelete("resize", "Resize (10%)", false);
    onNextModal([](QWidget *modal) {
        typeAndLeave(field(modal, "percentField"), "75");
        clickButton(modal, "okButton");
    });
    QVERIFY(editTaskRow("resize", s, tasks, prompts, nullptr));
    QCOMPARE(rowsOf(tasks, "resize"), 1);
    QCOMPARE(captionOf(tasks, "resize"), QStringLiteral("Resize (75%)"));
    QVERIFY(tasks.tickedKinds().contains(TaskKind::Resize));
}

void TestTaskPickerDialog::everyDialogHelpsOverItselfAndCancelsCleanly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("closeBy");  // 0 Cancel, 1 Esc, 2 close box
    int n = 0;
    for (const TaskKindInfo &info : taskCatalogue()) {
        // The counter moves on only for kinds with a dialog, so the ways of closing rotate evenly:
        // the first three get 0, 1 and 2, the fourth gets 0 again. A dialog is closed in one way,
        // not in all three.
        if (info.adder != TaskAdder::AtOnce)
            QTest::newRow(info.keyword) << int(info.kind) << n++ % 3;
    }
}

void TestTaskPickerDialog::everyDialogHelpsOverItselfAndCancelsCleanly()
{
    QFETCH(int, kind);
    QFETCH(int, closeBy);
    TaskSettings s;
    s.watermark.text = "t";
    // Copied after the text is set, so the final comparison catches a dialog that resets the
    // settings to defaults as well as one that stores the edits.
    const TaskSettings before = s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    // Declared before the dialog and so destroyed after it. A Qt parent deletes its children,
    // which must not happen while the returned pointer still owns the dialog.
    QWidget owner;
    auto dialog = createTaskDialog(TaskKind(kind), s, tasks, prompts, &owner);
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    // Shown and not executed, so the call returns and the test can go on pressing buttons itself.
    dialog->show();
    clickButton(dialog.get(), "helpButton");
    QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
    // The message must belong to the dialog, not to the window behind it, so that it appears over
    // the dialog.
    QCOMPARE(prompts.requests().first().owner, dialog.get());
    QCOMPARE(prompts.requests().first().title, QStringLiteral("Warning"));
    QVERIFY(dialog->isVisible());

    // Change every numeric field and edit box, then leave without OK.
    for (NumericField *f : dialog->findChildren<NumericField *>())
        typeAndLeave(f, QString::number(f->maximum()));
    for (QLineEdit *e : dialog->findChildren<QLineEdit *>()) {
        // A numeric field contains a line edit of its own. Those already hold their maximum from
        // the loop above and must not be overwritten with a word.
        if (!qobject_cast<NumericField *>(e->parentWidget()))
            e->setText("changed");
    }
    if (closeBy == 0)
        clickButton(dialog.get(), "cancelButton");
    else if (closeBy == 1)
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
        dialog->close();
    QVERIFY(!dialog->isVisible());
    // Rejected is 0, which is also the result a fresh QDialog has, so it is the visibility check
    // above that shows the dialog was really closed.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(s, before);
    QCOMPARE(tasks.count(), 0);
}

void TestTaskPickerDialog::everyEntryShowsAndArrowsFollowTheGrid()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    TaskPickerDialog picker(s, tasks, prompts, true, nullptr);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QListWidget *list = picker.list();
    // The visible area without scrolling; an entry that is even partly outside it fails the check
    // below.
    const QRect shown = list->viewport()->rect();
    for (const TaskKindInfo &info : taskCatalogue())
        QVERIFY2(shown.contains(list->visualItemRect(picker.entryItem(info.kind))), info.pickerEntry);

    // Down and Up keep the column; Right stays in the row.
    for (const TaskKindInfo &info : taskCatalogue()) {
        QListWidgetItem *from = picker.entryItem(info.kind);
        list->setCurrentItem(from);
        const QRect a = list->visualItemRect(from);
        QTest::keyClick(list, Qt::Key_Down);
        const QRect b = list->visualItemRect(list->currentItem());
        // Down did not move, so there is no row below to compare with. The Up check is skipped as
        // well, because Up would leave the starting row.
        if (list->currentItem() == from)
            continue;  // the last row
        QVERIFY2(b.top() >= a.bottom(), info.pickerEntry);
        // The next row down: no entry lies between the two.
        for (const TaskKindInfo &other : taskCatalogue()) {
            // No entry's centre may fall strictly between the lower edge of the first and the
            // upper edge of the second. With heights of 40 and centres at 120 and 180 the gap runs
            // from 140 to 160, so an entry centred at 150 would fail. Headings are not in the
            // catalogue and may lie there.
            const int y = list->visualItemRect(picker.entryItem(other.kind)).center().y();
            QVERIFY2(y <= a.center().y() + a.height() / 2 || y >= b.center().y() - b.height() / 2,
                     info.pickerEntry);
        }
        QTest::keyClick(list, Qt::Key_Up);
        // Up has to return to the starting row, meaning centres less than half an entry height
        // apart: under 20 pixels for a height of 40.
        QVERIFY2(std::abs(list->visualItemRect(list->currentItem()).center().y() - a.center().y()) <
                     a.height() / 2,
                 info.pickerEntry);
    }
}

void TestTaskPickerDialog::helpOpensAtTheDialogsSection()
{
    QTemporaryDir program;
    QFile manual(program.filePath("Zephrane.html"));
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.write("<html><body><h3 id=\"crop\">Crop</h3></body></html>");
    // Closing flushes the text to disk before the Help button looks for it.
    manual.close();
    setProgramFolderOverride(program.path());
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;  // the desktop opens nothing: the manual is shown inside
    auto dialog = createTaskDialog(TaskKind::Crop, s, tasks, prompts, nullptr);
    dialog->show();
    clickButton(dialog.get(), "helpButton");
    // Put back before the first check, because a failing check returns from the function at once
    // and later tests would then use a folder that has been deleted.
    setProgramFolderOverride(noHelp.path());
    // The desktop is asked first, with the section after the # sign. As it opens nothing, the last
    // request must be the built-in manual window with the very same address.
    QCOMPARE(prompts.count(ScriptedPrompts::Kind::ShellOpen), 1);
    QVERIFY2(prompts.requests().first().text.endsWith("Zephrane.html#crop"),
             qPrintable(prompts.requests().first().text));
    QCOMPARE(prompts.requests().last().kind, ScriptedPrompts::Kind::ShowManual);
    QCOMPARE(prompts.requests().last().text, prompts.requests().first().text);
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it for the
// slots to be found and linked.
QTEST_MAIN(TestTaskPickerDialog)
#include "test_TaskPickerDialog.moc"
