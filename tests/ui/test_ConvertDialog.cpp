/*
 * Runs ConvertDialog through its named controls and compares the settings and the task list
 * afterwards. Edits stay in the controls until OK, which writes all options, also those of hidden
 * panels, and puts a "convert" row in the list. Escape drops them. The tests share the prompts
 * object but nothing else, so each can start from default settings and an empty list.
 */
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/ConvertDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

class TestConvertDialog : public QObject {
    Q_OBJECT
private slots:
    void panelAndCaptionFollowTheFormat_data();
    void panelAndCaptionFollowTheFormat();
    void switchingFormatKeepsTheOtherOptions();
    void fieldsClampOnLeave();
    void storesAllFields();
    void cancelChangesNothing();

private:
    // Requests pile up here from test to test and are not cleared. A message box raised in an
    // earlier test would break the count in fieldsClampOnLeave().
    ScriptedPrompts prompts;
};

namespace {
// Ordered by format number: entry 4, for example, is the panel for TIFF. A new format needs its
// entry at the matching place and a higher limit in the loop that checks the panels.
const char *kPanels[] = {"jpegOptions", "pngOptions",  "bmpOptions", "gifOptions",
                         "tiffOptions", "webpOptions", "avifOptions"};
}

void TestConvertDialog::panelAndCaptionFollowTheFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("caption");
    QTest::newRow("jpeg") << 0 << "Convert (JPEG)";
    QTest::newRow("png") << 1 << "Convert (PNG)";
    QTest::newRow("bmp") << 2 << "Convert (BMP)";
    QTest::newRow("gif") << 3 << "Convert (GIF)";
    QTest::newRow("tiff") << 4 << "Convert (TIFF)";
    QTest::newRow("webp") << 5 << "Convert (WebP)";
    QTest::newRow("avif") << 6 << "Convert (AVIF)";
    QTest::newRow("unknown") << 7 << "";  // no entry, no panel, the value kept
}

void TestConvertDialog::panelAndCaptionFollowTheFormat()
{
    QFETCH(int, format);
    QFETCH(QString, caption);
    TaskSettings s;
    // The dialog is given the format through the settings, not through its combo box, so this also
    // tests how it loads them.
    s.convert.format = format;
    TaskListModel tasks;
    ConvertDialog d(s, tasks, prompts, nullptr);
    // Needed for isVisible(), which is false for the children of a window not yet shown.
    d.show();
    // At most one panel may show: for format 2 just bmpOptions, for format 7 none.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(child<QWidget>(&d, kPanels[i])->isVisible(), i == format);
    clickButton(&d, "okButton");
    QCOMPARE(captionOf(tasks, "convert"), caption);
    // An empty caption alone could also mean that there is no row, so for the unknown format this
    // line proves that OK added one.
    QCOMPARE(rowsOf(tasks, "convert"), 1);
    QCOMPARE(s.convert.format, format);
}

void TestConvertDialog::switchingFormatKeepsTheOtherOptions()
{
    TaskSettings s;
    s.convert.jpegQuality = 70;
    TaskListModel tasks;
    ConvertDialog d(s, tasks, prompts, nullptr);
    d.show();
    auto *format = child<QComboBox>(&d, "formatCombo");
    format->setCurrentIndex(1);
    QVERIFY(child<QWidget>(&d, "pngOptions")->isVisible());
    QVERIFY(!child<QWidget>(&d, "jpegOptions")->isVisible());
    // Going to PNG and back must not reset the quality to its default.
    format->setCurrentIndex(0);
    QCOMPARE(field(&d, "qualityField")->value(), 70);
    // Leaves the JPEG options hidden when OK is pressed; 70 must be stored nevertheless.
    format->setCurrentIndex(1);
    clickButton(&d, "okButton");
    QCOMPARE(s.convert.format, 1);
    QCOMPARE(s.convert.jpegQuality, 70);
    QCOMPARE(captionOf(tasks, "convert"), QStringLiteral("Convert (PNG)"));
}

void TestConvertDialog::fieldsClampOnLeave()
{
    TaskSettings s;
    TaskListModel tasks;
    ConvertDialog d(s, tasks, prompts, nullptr);
    // Values above the range are cut to its upper end on leaving the field: 150 to 100, and below
    // 12 to 9, 9 to 6 and 12 to 10.
    typeAndLeave(field(&d, "qualityField"), "150");
    QCOMPARE(field(&d, "qualityField")->edit()->text(), QStringLiteral("100"));
    typeAndLeave(field(&d, "pngCompressionField"), "12");
    QCOMPARE(field(&d, "pngCompressionField")->edit()->text(), QStringLiteral("9"));
    typeAndLeave(field(&d, "webpEffortField"), "9");
    QCOMPARE(field(&d, "webpEffortField")->edit()->text(), QStringLiteral("6"));
    typeAndLeave(field(&d, "avifSpeedField"), "12");
    QCOMPARE(field(&d, "avifSpeedField")->edit()->text(), QStringLiteral("10"));
    typeAndLeave(field(&d, "smoothingField"), "");  // not a number: the previous value stays
    // Holds only if the four fields cut above raised no box of their own.
    QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
    clickButton(&d, "okButton");
    // The cut values, not the typed ones, are what OK stores.
    QCOMPARE(s.convert.jpegQuality, 100);
    QCOMPARE(s.convert.pngCompression, 9);
    QCOMPARE(s.convert.jpegSmoothing, 0);
}

void TestConvertDialog::storesAllFields()
{
    TaskSettings s;
    // Filled by position, so the order of members in ConvertSettings matters here. The first
    // value, 3, is the format and leads to the GIF caption below.
    ConvertSettings chosen{3, 55, 4, false, true, 12, 2, 5, 3, true, 1, true, 7, 35, true, 2, 25, 9};
    // Set by name, apart from the positional values, and matched by its own check box further
    // down.
    chosen.jpegRequantize = false;
    TaskListModel tasks;
    ConvertDialog d(s, tasks, prompts, nullptr);
    // Each control gets its value from `chosen`. A new option needs a line here as well, or the
    // comparison after OK works with whatever the dialog loaded for it.
    child<QComboBox>(&d, "formatCombo")->setCurrentIndex(chosen.format);
    field(&d, "qualityField")->setValue(chosen.jpegQuality);
    child<QComboBox>(&d, "colorSpaceCombo")->setCurrentIndex(chosen.jpegColorSpace);
    child<QCheckBox>(&d, "optimizeCodingCheck")->setChecked(chosen.jpegOptimizeHuffman);
    child<QCheckBox>(&d, "progressiveCheck")->setChecked(chosen.jpegProgressive);
    child<QCheckBox>(&d, "requantizeCheck")->setChecked(chosen.jpegRequantize);
    field(&d, "smoothingField")->setValue(chosen.jpegSmoothing);
    child<QComboBox>(&d, "dctCombo")->setCurrentIndex(chosen.jpegDctMethod);
    child<QComboBox>(&d, "pngFilterCombo")->setCurrentIndex(chosen.pngFilter);
    field(&d, "pngCompressionField")->setValue(chosen.pngCompression);
    child<QCheckBox>(&d, "pngInterlacedCheck")->setChecked(chosen.pngInterlaced);
    child<QComboBox>(&d, "bmpCompressionCombo")->setCurrentIndex(chosen.bmpCompression);
    child<QCheckBox>(&d, "gifInterlacedCheck")->setChecked(chosen.gifInterlaced);
    child<QComboBox>(&d, "tiffCompressionCombo")->setCurrentIndex(chosen.tiffCompression);
    field(&d, "webpQualityField")->setValue(chosen.webpQuality);
    child<QCheckBox>(&d, "webpLosslessCheck")->setChecked(chosen.webpLossless);
    field(&d, "webpEffortField")->setValue(chosen.webpEffort);
    field(&d, "avifQualityField")->setValue(chosen.avifQuality);
    field(&d, "avifSpeedField")->setValue(chosen.avifSpeed);
    clickButton(&d, "okButton");
    // One comparison for all options. Two options stored in each other's place are noticed only if
    // their chosen values differ.
    QCOMPARE(s.convert, chosen);
    QCOMPARE(captionOf(tasks, "convert"), QStringLiteral("Convert (GIF)"));

    // Opened again, every control shows what was stored.
    TaskSettings copy = s;
    // Nothing is touched before OK, so the stored values have to survive a full trip from settings
    // to controls and back.
    ConvertDialog again(copy, tasks, prompts, nullptr);
    clickButton(&again, "okButton");
    QCOMPARE(copy.convert, chosen);
}

void TestConvertDialog::cancelChangesNothing()
{
    TaskSettings s;
    TaskListModel tasks;
    ConvertDialog d(s, tasks, prompts, nullptr);
    // Changes a combo box and a numeric field, so both kinds of control are covered by the cancel.
    child<QComboBox>(&d, "formatCombo")->setCurrentIndex(4);
    typeAndLeave(field(&d, "qualityField"), "10");
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(s, TaskSettings{});
    // Cancelling must not leave a row behind either.
    QCOMPARE(tasks.count(), 0);
}

QTEST_MAIN(TestConvertDialog)
#include "test_ConvertDialog.moc"
