#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/RenameDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

class TestRenameDialog : public QObject {
    Q_OBJECT
private slots:
    void captionAndStoredFields_data();
    void captionAndStoredFields();
    void extensionPresets_data();
    void extensionPresets();
    void cancelChangesNothing();
};

void TestRenameDialog::captionAndStoredFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "Image_" << false << "Rename (\"Image_\")";
    QTest::newRow("prefix") << "Image_" << true << "Rename (prefix+\"Image_\")";
    QTest::newRow("empty name") << "" << false << "Rename (\"\")";
    QTest::newRow("blanks kept") << " trip " << false << "Rename (\" trip \")";
}

void TestRenameDialog::captionAndStoredFields()
{
    QFETCH(QString, name);
    QFETCH(bool, prefix);
    QFETCH(QString, caption);
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    RenameDialog d(s, tasks, prompts, nullptr);
    child<QLineEdit>(&d, "nameEdit")->setText(name);
    child<QCheckBox>(&d, "prefixCheck")->setChecked(prefix);
    clickButton(&d, "okButton");
    QCOMPARE(captionOf(tasks, "rename"), caption);
    QCOMPARE(s.rename.pattern, name);
    QCOMPARE(s.rename.asPrefix, prefix);
}

void TestRenameDialog::extensionPresets_data()
{
    QTest::addColumn<int>("extension");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("stored");
    QTest::newRow("unchanged") << 0 << "keepCaseRadio" << 0;
    QTest::newRow("lower") << 1 << "lowercaseRadio" << 1;
    QTest::newRow("upper") << 2 << "uppercaseRadio" << 2;
    QTest::newRow("unknown") << 5 << "keepCaseRadio" << 0;
}

void TestRenameDialog::extensionPresets()
{
    QFETCH(int, extension);
    QFETCH(QString, checked);
    QFETCH(int, stored);
    TaskSettings s;
    s.rename.extensionCase = extension;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    RenameDialog d(s, tasks, prompts, nullptr);
    QVERIFY(child<QRadioButton>(&d, checked)->isChecked());
    clickButton(&d, "okButton");
    QCOMPARE(s.rename.extensionCase, stored);
}

void TestRenameDialog::cancelChangesNothing()
{
    TaskSettings s;
    TaskListModel tasks;
    tasks.addTaskRow("rename", "Rename (\"Image_\")");
    ScriptedPrompts prompts;
    RenameDialog d(s, tasks, prompts, nullptr);
    d.show();
    child<QLineEdit>(&d, "nameEdit")->setText("Other");
    child<QRadioButton>(&d, "uppercaseRadio")->setChecked(true);
    d.close();
    QCOMPARE(s, TaskSettings{});
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(captionOf(tasks, "rename"), QStringLiteral("Rename (\"Image_\")"));
}

QTEST_MAIN(TestRenameDialog)
#include "test_RenameDialog.moc"
