/*
 * Works the Tfrm_Convert window as a user would: controls are found by object name and changed,
 * then OK or Escape is pressed. What counts is the outcome in the TaskSettings and the task list
 * handed to the window. OK stores the options and adds a "convert" row, while Escape must leave
 * both as they were. Each test builds its own settings, list and window, but the prompts are
 * shared.
 */
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/DialogTestSupport.h"
#include "support/ScriptedPrompts.h"
#include "ui/unit_Convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

class ConvertTest : public QObject {
    Q_OBJECT
private slots:
    void panelAndCaptionFollowTheFormat_data();
    void panelAndCaptionFollowTheFormat();
    void switchingFormatKeepsTheOtherOptions();
    void fieldsClampOnLeave();
    void storesAllFields();
    void cancelChangesNothing();

private:
    // Lives as long as the test object, so its requests add up over all tests. The count of one in
    // fieldsClampOnLeave() holds only while the tests before it raise no message box.
    ScriptedPrompts prompts;
};

namespace {
// The position is the format number, 0 for JPEG to 6 for AVIF; the loop over the panels relies on
// it.
const char *kPanels[] = {"pnl_JPEG", "pnl_PNG", "pnl_BMP", "pnl_Gif", "pnl_TIF", "pnl_WebP", "pnl_AVIF"};
}

void ConvertTest::panelAndCaptionFollowTheFormat_data()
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

void ConvertTest::panelAndCaptionFollowTheFormat()
{
    QFETCH(int, format);
    QFETCH(QString, caption);
    TaskSettings s;
    // Set before the window is built, so that it opens with this format.
    s.convert.Format = format;
    TaskListModel tasks;
    Tfrm_Convert d(s, tasks, prompts, nullptr);
    // A child does not count as visible until its window is shown, so the panel checks need this.
    d.show();
    // For format 7 no index matches, so all seven panels must be hidden.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(child<QWidget>(&d, kPanels[i])->isVisible(), i == format);
    clickButton(&d, "btn_OK");
    QCOMPARE(captionOf(tasks, "convert"), caption);
    // captionOf() returns an empty text both for an absent row and for a row without caption. The
    // count tells them apart for the unknown format.
    QCOMPARE(rowsOf(tasks, "convert"), 1);
    QCOMPARE(s.convert.Format, format);
}

void ConvertTest::switchingFormatKeepsTheOtherOptions()
{
    TaskSettings s;
    s.convert.JpegQuality = 70;
    TaskListModel tasks;
    Tfrm_Convert d(s, tasks, prompts, nullptr);
    d.show();
    auto *format = child<QComboBox>(&d, "cb_Format");
    format->setCurrentIndex(1);
    QVERIFY(child<QWidget>(&d, "pnl_PNG")->isVisible());
    QVERIFY(!child<QWidget>(&d, "pnl_JPEG")->isVisible());
    format->setCurrentIndex(0);
    QCOMPARE(field(&d, "ud_Quality")->value(), 70);
    // Ends on PNG, so OK has to store the JPEG quality of 70 from a panel that is hidden.
    format->setCurrentIndex(1);
    clickButton(&d, "btn_OK");
    QCOMPARE(s.convert.Format, 1);
    QCOMPARE(s.convert.JpegQuality, 70);
    QCOMPARE(captionOf(tasks, "convert"), QStringLiteral("Convert (PNG)"));
}

void ConvertTest::fieldsClampOnLeave()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Convert d(s, tasks, prompts, nullptr);
    // The window is not shown here; the helper sends the focus event itself, so 150 is still cut
    // to 100 on leaving.
    typeAndLeave(field(&d, "ud_Quality"), "150");
    QCOMPARE(field(&d, "ud_Quality")->edit()->text(), QStringLiteral("100"));
    typeAndLeave(field(&d, "ud_PNGCompression"), "12");
    QCOMPARE(field(&d, "ud_PNGCompression")->edit()->text(), QStringLiteral("9"));
    typeAndLeave(field(&d, "ud_WebPEffort"), "9");
    QCOMPARE(field(&d, "ud_WebPEffort")->edit()->text(), QStringLiteral("6"));
    typeAndLeave(field(&d, "ud_AVIFSpeed"), "12");
    QCOMPARE(field(&d, "ud_AVIFSpeed")->edit()->text(), QStringLiteral("10"));
    typeAndLeave(field(&d, "ud_Smooth"), "");  // not a number: the previous value stays
    // Five fields have been left by now, yet one message box is expected in all.
    QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
    clickButton(&d, "btn_OK");
    QCOMPARE(s.convert.JpegQuality, 100);
    QCOMPARE(s.convert.PNGCompression, 9);
    // Nothing but the empty text was entered here, so this is the value the settings started with.
    QCOMPARE(s.convert.JpegSmooth, 0);
}

void ConvertTest::storesAllFields()
{
    TaskSettings s;
    // The values go by position, so a member added or moved in TConvert shifts them. The numbers
    // keep within the limits seen in fieldsClampOnLeave(), such as 3 of 9 for PNG compression and
    // 9 of 10 for AVIF speed, so clamping cannot alter them.
    const TConvert chosen{3, 55, 4, false, true, 12, 2, 5, 3, true, 1, true, 7, 35, true, 2, 25, 9};
    TaskListModel tasks;
    Tfrm_Convert d(s, tasks, prompts, nullptr);
    child<QComboBox>(&d, "cb_Format")->setCurrentIndex(chosen.Format);
    field(&d, "ud_Quality")->setValue(chosen.JpegQuality);
    child<QComboBox>(&d, "cb_ColorSpace")->setCurrentIndex(chosen.JpegColorSpace);
    child<QCheckBox>(&d, "chk_Huffman")->setChecked(chosen.JpegHuffman);
    child<QCheckBox>(&d, "chk_progressive")->setChecked(chosen.JpegProgressive);
    field(&d, "ud_Smooth")->setValue(chosen.JpegSmooth);
    child<QComboBox>(&d, "cb_DCT")->setCurrentIndex(chosen.JpegDTC);
    child<QComboBox>(&d, "cb_PNGFilter")->setCurrentIndex(chosen.PNGFilter);
    field(&d, "ud_PNGCompression")->setValue(chosen.PNGCompression);
    child<QCheckBox>(&d, "chk_PNGInterlaced")->setChecked(chosen.PNGInterlaced);
    child<QComboBox>(&d, "cb_BMPCompression")->setCurrentIndex(chosen.BMPCompression);
    child<QCheckBox>(&d, "chk_GIFInterlaced")->setChecked(chosen.GIFInterlaced);
    child<QComboBox>(&d, "cb_TIFCompression")->setCurrentIndex(chosen.TIFFCompression);
    field(&d, "ud_WebPQuality")->setValue(chosen.WebPQuality);
    child<QCheckBox>(&d, "chk_WebPLossless")->setChecked(chosen.WebPLossless);
    field(&d, "ud_WebPEffort")->setValue(chosen.WebPEffort);
    field(&d, "ud_AVIFQuality")->setValue(chosen.AVIFQuality);
    field(&d, "ud_AVIFSpeed")->setValue(chosen.AVIFSpeed);
    clickButton(&d, "btn_OK");
    // Compares the whole struct, so an option that OK does not store shows up if its chosen value
    // differs from the default.
    QCOMPARE(s.convert, chosen);
    QCOMPARE(captionOf(tasks, "convert"), QStringLiteral("Convert (GIF)"));

    // Opened again, every control shows what was stored.
    TaskSettings copy = s;
    // OK writes back what the controls hold, so a control that did not load its stored value would
    // change `copy`.
    Tfrm_Convert again(copy, tasks, prompts, nullptr);
    clickButton(&again, "btn_OK");
    QCOMPARE(copy.convert, chosen);
}

void ConvertTest::cancelChangesNothing()
{
    TaskSettings s;
    TaskListModel tasks;
    Tfrm_Convert d(s, tasks, prompts, nullptr);
    // Both edits are valid and would be stored by OK, so only the Escape can account for unchanged
    // settings.
    child<QComboBox>(&d, "cb_Format")->setCurrentIndex(4);
    typeAndLeave(field(&d, "ud_Quality"), "10");
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(s, TaskSettings{});
    QCOMPARE(tasks.count(), 0);
}

QTEST_MAIN(ConvertTest)
#include "test_Convert.moc"
