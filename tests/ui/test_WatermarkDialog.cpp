/*
 * Fills in the watermark dialog through its widgets, presses its buttons and compares the
 * settings, the task list and the recorded prompts. The dialog takes its starting values when it
 * is built and writes them back on OK, so a test prepares the settings first and reads them after
 * the click. Widgets are looked up by object name, so renaming one in the dialog breaks these
 * tests. File and font pickers never appear: answers are queued in the scripted prompts
 * beforehand, and a request that finds none left counts as cancelled.
 */
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "support/Translation.h"
#include "ui/WatermarkDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

class TestWatermarkDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, not once, so the folder set by positionsComeFromTheTranslationFile is
    // replaced even if that test stops halfway. With no translation file in the folder the texts
    // are the built-in English ones.
    void init() { setProgramFolderOverride(empty.path()); }
    void cleanupTestCase() { setProgramFolderOverride(QString()); }
    void captionFromImageTextAndFileName_data();
    void captionFromImageTextAndFileName();
    void nothingToDrawWarnsStoresAndStaysOpen();
    void presetsAndStoresEveryField();
    void opacityAndMarginsClampOnLeave();
    void browseFillsThePathAndCancelKeepsIt();
    void fontChoiceIsStoredOnlyOnOk();
    void positionsComeFromTheTranslationFile();
    void enterInTheTextBoxDoesNotPressOk();

private:
    QTemporaryDir empty;
};

void TestWatermarkDialog::captionFromImageTextAndFileName_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fileName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("both") << "/w.png"
                          << "(c)" << false << "Watermark (Image, Text)";
    // The file name option does not add Text to the caption when there is an image, yet in the
    // last row, where it stands alone, the caption says Text.
    QTest::newRow("image, file name") << "/w.png"
                                      << "" << true << "Watermark (Image)";
    // The line break checks that a text of several lines reaches the settings unchanged.
    QTest::newRow("text") << ""
                          << "a\nb" << false << "Watermark (Text)";
    QTest::newRow("file name only") << ""
                                    << "" << true << "Watermark (Text)";
}

void TestWatermarkDialog::captionFromImageTextAndFileName()
{
    QFETCH(QString, image);
    QFETCH(QString, text);
    QFETCH(bool, fileName);
    QFETCH(QString, caption);
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    WatermarkDialog d(s, tasks, prompts, nullptr);
    // No such file is created here; a filled path is enough for the caption to mention an image.
    child<QLineEdit>(&d, "imagePathEdit")->setText(image);
    child<QPlainTextEdit>(&d, "textEdit")->setPlainText(text);
    child<QCheckBox>(&d, "fileNameCheck")->setChecked(fileName);
    clickButton(&d, "okButton");
    QCOMPARE(captionOf(tasks, "watermark"), caption);
    QCOMPARE(s.watermark.text, text);
    // No warning in any of the rows: the file name option alone already counts as something to
    // draw.
    QCOMPARE(prompts.requests().size(), 0);
}

void TestWatermarkDialog::nothingToDrawWarnsStoresAndStaysOpen()
{
    TaskSettings s;
    s.watermark.imagePath = "/old.png";
    s.watermark.text = "old";
    TaskListModel tasks;
    // A row from an earlier OK, there to show what the refused one does to the list.
    tasks.addTaskRow("watermark", "Watermark (Image, Text)");
    ScriptedPrompts prompts;
    WatermarkDialog d(s, tasks, prompts, nullptr);
    d.show();
    child<QLineEdit>(&d, "imagePathEdit")->clear();
    child<QPlainTextEdit>(&d, "textEdit")->clear();
    // Changed along with the cleared fields, to show that the values are stored even though the
    // dialog complains.
    field(&d, "opacityField")->setValue(100);
    clickButton(&d, "okButton");
    QVERIFY(d.isVisible());
    QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
    const auto &warning = prompts.requests().first();
    QCOMPARE(warning.text, QStringLiteral("Please specify watermark image or text."));
    QCOMPARE(warning.title, QStringLiteral("Warning"));
    QCOMPARE(warning.icon, Prompts::Icon::Warning);
    QCOMPARE(warning.owner, &d);
    // The old path and text are gone from the settings although the dialog is still open.
    QVERIFY(s.watermark.imagePath.isEmpty());
    QVERIFY(s.watermark.text.isEmpty());
    QCOMPARE(s.watermark.imageOpacity, 100);
    // The list is not touched on this path: the row keeps its caption and no second one appears.
    QCOMPARE(captionOf(tasks, "watermark"), QStringLiteral("Watermark (Image, Text)"));
    QCOMPARE(tasks.count(), 1);
}

void TestWatermarkDialog::presetsAndStoresEveryField()
{
    TaskSettings s;
    // Filled in member order. The numbers all differ, so two fields mixed up on loading or storing
    // would show.
    s.watermark = WatermarkSettings{"/a b/w.png", 3, 128, 10, 20, "x\ny", 5, 30, 40, 90, true};
    TaskListModel tasks;
    ScriptedPrompts prompts;
    WatermarkDialog d(s, tasks, prompts, nullptr);
    // Positions count through a 3 by 3 grid row by row, so 3 is Left and 5 is Right, with 8 at
    // Bottom Right.
    QCOMPARE(child<QComboBox>(&d, "imagePositionCombo")->currentText(), QStringLiteral("Left"));
    QCOMPARE(child<QComboBox>(&d, "textPositionCombo")->currentText(), QStringLiteral("Right"));
    QCOMPARE(field(&d, "textAngleField")->value(), 90);
    QCOMPARE(field(&d, "textMarginYField")->value(), 40);
    QCOMPARE(child<QPlainTextEdit>(&d, "textEdit")->toPlainText(), QStringLiteral("x\ny"));
    const WatermarkSettings before = s.watermark;
    clickButton(&d, "okButton");
    // Pressing OK without an edit must give back exactly what was loaded, including the fields not
    // looked at above.
    QCOMPARE(s.watermark, before);
    QCOMPARE(captionOf(tasks, "watermark"), QStringLiteral("Watermark (Image, Text)"));
}

void TestWatermarkDialog::opacityAndMarginsClampOnLeave()
{
    TaskSettings s;
    s.watermark.text = "t";
    TaskListModel tasks;
    ScriptedPrompts prompts;
    WatermarkDialog d(s, tasks, prompts, nullptr);
    typeAndLeave(field(&d, "opacityField"), "300");
    // Leaving the field corrects the visible text too, not just the stored value: 300 becomes 255,
    // and below 400 becomes 360.
    QCOMPARE(field(&d, "opacityField")->edit()->text(), QStringLiteral("255"));
    typeAndLeave(field(&d, "textAngleField"), "400");
    QCOMPARE(field(&d, "textAngleField")->edit()->text(), QStringLiteral("360"));
    typeAndLeave(field(&d, "textMarginYField"), "12345");  // no leave handler: OK keeps the last position
    clickButton(&d, "okButton");
    QCOMPARE(s.watermark.imageOpacity, 255);
    QCOMPARE(s.watermark.textRotation, 360);
    // The 12345 is neither stored nor cut down to an upper limit; the margin is still 0.
    QCOMPARE(s.watermark.textY, 0);
}

void TestWatermarkDialog::browseFillsThePathAndCancelKeepsIt()
{
    TaskSettings s;
    s.watermark.imagePath = "/kept.png";
    TaskListModel tasks;
    ScriptedPrompts prompts;
    // A single answer for two clicks on Browse: the first click uses it up, so the second is a
    // cancel.
    prompts.answerOpenFiles({"/pictures/logo.png"});
    WatermarkDialog d(s, tasks, prompts, nullptr);
    clickButton(&d, "browseButton");
    QCOMPARE(child<QLineEdit>(&d, "imagePathEdit")->text(), QStringLiteral("/pictures/logo.png"));
    clickButton(&d, "browseButton");  // cancelled
    QCOMPARE(child<QLineEdit>(&d, "imagePathEdit")->text(), QStringLiteral("/pictures/logo.png"));
    const auto &ask = prompts.requests().first();
    QCOMPARE(ask.kind, ScriptedPrompts::Kind::OpenFiles);
    QVERIFY(!ask.multiple);
    QCOMPARE(ask.owner, &d);
    // Qt separates the filters of a file dialog with two semicolons.
    const QStringList filters = ask.fileDialog.filter.split(";;");
    QCOMPARE(filters.size(), 24);
    QVERIFY(filters.first().startsWith("Common Graphic Files (*.tif *.tiff *.gif"));
    // Counts the patterns in the first filter, one star each, so "*.tif *.tiff *.gif" would count
    // as 3. A new image format means adjusting these numbers.
    QCOMPARE(filters.first().count(QLatin1Char('*')), 42);
    QCOMPARE(filters.at(1), QStringLiteral("All Files (*.*)"));
    QVERIFY(
        filters.contains(QStringLiteral("Camera RAW (*.crw *.cr2 *.nef *.raw *.pef *.raf *.x3f *.bay *.orf "
                                        "*.srf *.mrw *.dcr *.sr2)")));
    QCOMPARE(filters.last(), QStringLiteral("JPEG XL (*.jxl)"));
    QCOMPARE(s.watermark.imagePath, QStringLiteral("/kept.png"));  // not before OK
}

void TestWatermarkDialog::fontChoiceIsStoredOnlyOnOk()
{
    TaskSettings s;
    s.watermark.text = "t";
    TaskListModel tasks;
    ScriptedPrompts prompts;
    QFont chosen("DejaVu Serif");
    chosen.setPixelSize(40);
    // One answer again, so the second click on the font button in this block is a cancel.
    prompts.answerFont(Prompts::FontChoice{chosen, Qt::red});
    {
        // The inner block destroys the cancelled dialog before another is built on the same
        // settings.
        WatermarkDialog d(s, tasks, prompts, nullptr);
        clickButton(&d, "fontButton");
        QCOMPARE(d.chosenFont().font, chosen);
        clickButton(&d, "fontButton");  // cancelled: keeps the chosen font
        QCOMPARE(d.chosenFont().color, QColor(Qt::red));
        clickButton(&d, "cancelButton");
    }
    QCOMPARE(s.watermarkFont, WatermarkFont{});
    // The settings held no chosen font yet, so the picker must have been opened with the default
    // one.
    QCOMPARE(prompts.requests().first().font, WatermarkFont::defaultFont());

    // The first answer has been used, so the second dialog needs one of its own.
    prompts.answerFont(Prompts::FontChoice{chosen, Qt::red});
    WatermarkDialog d(s, tasks, prompts, nullptr);
    clickButton(&d, "fontButton");
    clickButton(&d, "okButton");
    QCOMPARE(s.watermarkFont.font, chosen);
    QCOMPARE(s.watermarkFont.color, QColor(Qt::red));
}

void TestWatermarkDialog::positionsComeFromTheTranslationFile()
{
    QTemporaryDir dir;
    QFile lng(dir.filePath("deutsch.lng"));
    QVERIFY(lng.open(QIODevice::WriteOnly));
    // Holds a single text, number 53. The other positions must fall back to English, which the
    // check of item 8 confirms.
    lng.write("[Zephrane]\n53=Oben links\n");
    lng.close();
    // Has to come before the dialog is built, since the combo boxes are already filled when the
    // constructor returns.
    setProgramFolderOverride(dir.path());
    TaskSettings s;
    // Starts at 1 so that choosing item 0 is a real change and the 0 found at the end comes from
    // OK.
    s.watermark.imagePosition = 1;
    s.watermark.text = "t";
    TaskListModel tasks;
    ScriptedPrompts prompts;
    WatermarkDialog d(s, tasks, prompts, nullptr);
    auto *image = child<QComboBox>(&d, "imagePositionCombo");
    auto *text = child<QComboBox>(&d, "textPositionCombo");
    QCOMPARE(image->itemText(0), QStringLiteral("Oben links"));
    QCOMPARE(text->itemText(0), QStringLiteral("Oben links"));
    QCOMPARE(image->itemText(8), QStringLiteral("Bottom Right"));
    image->setCurrentIndex(0);
    clickButton(&d, "okButton");
    // The index is stored, not the translated text, so the setting means the same in any language.
    QCOMPARE(s.watermark.imagePosition, 0);
}

void TestWatermarkDialog::enterInTheTextBoxDoesNotPressOk()
{
    TaskSettings s;
    TaskListModel tasks;
    ScriptedPrompts prompts;
    WatermarkDialog d(s, tasks, prompts, nullptr);
    d.show();
    // Focus and key handling depend on the window being up, so the typing waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto *memo = child<QPlainTextEdit>(&d, "textEdit");
    memo->setFocus();
    QTest::keyClicks(memo, "one");
    // In a dialog Return normally presses the default button; here the text box must keep the key
    // and start a new line.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "two");
    QVERIFY(d.isVisible());
    QCOMPARE(memo->toPlainText(), QStringLiteral("one\ntwo"));
    QCOMPARE(tasks.count(), 0);
    // Elsewhere Enter presses OK.
    child<QLineEdit>(&d, "imagePathEdit")->setFocus();
    // The same key in a single-line edit reaches the OK button, and the two lines typed before
    // give the Text caption.
    QTest::keyClick(child<QLineEdit>(&d, "imagePathEdit"), Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(captionOf(tasks, "watermark"), QStringLiteral("Watermark (Text)"));
}

QTEST_MAIN(TestWatermarkDialog)
#include "test_WatermarkDialog.moc"
