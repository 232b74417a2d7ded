/*
 * Drives RenameDialog through its child widgets, found by object name, and checks what ends up in
 * TaskSettings and TaskListModel. Each test function builds its own settings, task list and
 * prompts, so nothing carries over between runs. The captions and the extension radios are tested
 * from tables: Qt Test runs a slot once for each row added by the slot of the same name plus
 * "_data". The last test needs a real image on disk, because the example label shows a name built
 * from that file's date.
 */
#include "engine/run/RunJob.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/RenameDialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

class TestRenameDialog : public QObject {
    Q_OBJECT
private slots:
    void captionAndStoredFields_data();
    void captionAndStoredFields();
    void extensionPresets_data();
    void extensionPresets();
    void cancelChangesNothing();
    void showsTheOutputNameLive();
};

void TestRenameDialog::captionAndStoredFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<QString>("caption");
    QTest::newRow("plain") << "Image_" << false << "Rename (\"Image_\")";
    QTest::newRow("prefix") << "Image_" << true << "Rename (prefix+\"Image_\")";
    // An empty name is accepted: OK still adds the row, with nothing between the quotes.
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
    // The stored pattern is the raw field text. The quotes and the "prefix+" mark belong to the
    // caption alone, and the prefix choice is kept in its own flag.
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
    // 5 is no known choice, so the dialog falls back to keepCaseRadio, and OK then overwrites the
    // stored 5 with 0.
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
    // This row stands for an earlier OK; its caption must survive the cancelled edit unchanged.
    tasks.addTaskRow("rename", "Rename (\"Image_\")");
    ScriptedPrompts prompts;
    RenameDialog d(s, tasks, prompts, nullptr);
    d.show();
    child<QLineEdit>(&d, "nameEdit")->setText("Other");
    child<QRadioButton>(&d, "uppercaseRadio")->setChecked(true);
    d.close();
    // Comparing the whole struct with a fresh one catches a write to any compared field, not just
    // to the two edited here.
    QCOMPARE(s, TaskSettings{});
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(captionOf(tasks, "rename"), QStringLiteral("Rename (\"Image_\")"));
}

// A phone photo's job to web images: the name follows the field as it is typed.
void TestRenameDialog::showsTheOutputNameLive()
{
    QTemporaryDir dir;
    const QString src = dir.path() + "/";
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QVERIFY(img.save(src + "IMG_4101.png"));
    // No date in the file: the file's own time stands in.
    QFile file(src + "IMG_4101.png");
    QVERIFY(file.open(QIODevice::ReadWrite));
    // QFile can set a file time only while the file is open, hence the open and close around this
    // call.
    QVERIFY(file.setFileTime(QDateTime(QDate(2024, 6, 12), QTime(9, 30)), QFileDevice::FileModificationTime));
    file.close();
    RunJob job;
    job.images = {{"IMG_4101.png", src}};
    job.ticked = {TaskKind::Convert};
    // Filled by hand here, so it has to agree with the single kind in ticked.
    job.checkedTaskCount = 1;
    job.settings.convert.format = 5;  // WebP

    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    RenameDialog d(s, tasks, prompts, nullptr, runNamingExample(job, 0));
    auto *example = child<QLabel>(&d, "exampleLabel");
    struct Case {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"{date}_{name}", "Example: 2024-06-12_IMG_4101.webp"},
        {"trip_{n:3}", "Example: trip_001.webp"},
        {"Image_", "Example: Image_1.webp"},  // a plain prefix as always
    };
    // One dialog takes the three patterns in turn, so each setText must refresh the label. The
    // image is the first of the job: {n:3} pads its number to 001, while "Image_" has no token and
    // gets a plain 1 appended.
    for (const Case &c : cases) {
        child<QLineEdit>(&d, "nameEdit")->setText(c.typed);
        QCOMPARE(example->text(), QString::fromLatin1(c.shown));
    }
    // "Image_" is still in the field from the last case, so only the extension may change, from
    // webp to WEBP.
    child<QRadioButton>(&d, "uppercaseRadio")->setChecked(true);
    QCOMPARE(example->text(), QStringLiteral("Example: Image_1.WEBP"));

    // Without an image there is nothing to show.
    RenameDialog bare(s, tasks, prompts, nullptr);
    // The dialog is never shown, so isVisible() would be false in any case; isHidden() asks about
    // the label's own state.
    QVERIFY(child<QLabel>(&bare, "exampleLabel")->isHidden());
}

QTEST_MAIN(TestRenameDialog)
#include "test_RenameDialog.moc"
