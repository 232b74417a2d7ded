/*
 * Lets the user set the options of the convert task: an output format, the panel of options
 * belonging to it, and a colour and a file size setting shared between formats. The constructor
 * builds the widgets, registers the panels by object name and ends by copying m_settings.convert
 * into the controls. A change in the format list swaps the visible panel, found by the name in the
 * matching outputFormats() entry. confirm() copies the controls back and adds the task row.
 */
#include "ui/ConvertDialog.h"

#include "engine/codecs/AvifCodec.h"
#include "model/OutputFormat.h"
#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskParameters.h"
#include "model/TaskSettings.h"
#include "support/Translation.h"
#include "ui/DialogWidgets.h"
#include "ui/NumericField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// "JPEG Format (*.jpg)" .. in the order of the stored values.
QStringList formatEntries()
{
    // The list gets one entry per element of outputFormats(), in the same order, because
    // showSettings(), showFormatOptions() and confirm() use the row number as an index into
    // outputFormats(). Sorting or filtering here would select the wrong format.
    QStringList entries;
    for (const OutputFormatInfo &f : outputFormats())
        entries << QCoreApplication::translate("ConvertDialog", f.dialogEntry);
    return entries;
}
// jpegColorSpace holds the position in this array (GrayScale is 1, CMYK 3), so reordering or
// inserting entries changes the meaning of stored settings. The macro just marks the texts for
// translation; the array keeps the English ones.
const char *const kColorSpaces[] = {
    QT_TRANSLATE_NOOP("ConvertDialog", "RGB"), QT_TRANSLATE_NOOP("ConvertDialog", "GrayScale"),
    QT_TRANSLATE_NOOP("ConvertDialog", "YCbCr"), QT_TRANSLATE_NOOP("ConvertDialog", "CMYK"),
    QT_TRANSLATE_NOOP("ConvertDialog", "YCbCrK")};
// The position is the value of jpegDctMethod: Slow 0, Fast 1, Float 2.
const char *const kDctMethods[] = {QT_TRANSLATE_NOOP("ConvertDialog", "Slow"),
                                   QT_TRANSLATE_NOOP("ConvertDialog", "Fast"),
                                   QT_TRANSLATE_NOOP("ConvertDialog", "Float")};
// The position is the value of pngFilter. PAETH is 2 and UP is 3 here, which differs from the
// filter type numbers of the PNG format, where Up is 2 and Paeth 4.
const char *const kPngFilters[] = {
    QT_TRANSLATE_NOOP("ConvertDialog", "None"),  QT_TRANSLATE_NOOP("ConvertDialog", "SUB"),
    QT_TRANSLATE_NOOP("ConvertDialog", "PAETH"), QT_TRANSLATE_NOOP("ConvertDialog", "UP"),
    QT_TRANSLATE_NOOP("ConvertDialog", "AVG"),   QT_TRANSLATE_NOOP("ConvertDialog", "All")};
const char *const kBmpCompressions[] = {QT_TRANSLATE_NOOP("ConvertDialog", "Uncompressed"),
                                        QT_TRANSLATE_NOOP("ConvertDialog", "RLE")};
// The position is the value of tiffCompression, for example G4FAX 4, LZW 5 and RLE 7; it is not
// the number of the TIFF compression tag, where JPEG is 7 and not 6.
const char *const kTiffCompressions[] = {
    QT_TRANSLATE_NOOP("ConvertDialog", "Uncompressed"), QT_TRANSLATE_NOOP("ConvertDialog", "Bilevel Huffman"),
    QT_TRANSLATE_NOOP("ConvertDialog", "G3FAX1D"),      QT_TRANSLATE_NOOP("ConvertDialog", "G3FAX2D"),
    QT_TRANSLATE_NOOP("ConvertDialog", "G4FAX"),        QT_TRANSLATE_NOOP("ConvertDialog", "LZW"),
    QT_TRANSLATE_NOOP("ConvertDialog", "JPEG"),         QT_TRANSLATE_NOOP("ConvertDialog", "RLE")};

// One row of an option panel: a label and its control, or a control that
// spans the row when there is no label.
struct PanelRow {
    QString label;
    QWidget *control;
    QWidget *buddy = nullptr;  // what the label's mnemonic focuses; the control when null
};

// Lays the rows out on a grid with a stretch below and to the right.
void layOutPanel(QWidget *panel, std::initializer_list<PanelRow> rows)
{
    // Giving the panel as parent makes this its layout, which the constructor later fetches with
    // layout() and casts back to QGridLayout.
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const PanelRow &r : rows) {
        if (r.label.isEmpty()) {
            // A control without a label covers columns 0 and 1, so a long check box text does not
            // widen the label column by itself.
            grid->addWidget(r.control, row++, 0, 1, 2);
            continue;
        }
        // A null buddy falls back to the control. The row number moves on in the next statement,
        // so label and control share one row.
        grid->addWidget(buddyLabel(r.label, r.buddy ? r.buddy : r.control, panel), row, 0);
        grid->addWidget(r.control, row++, 1);
    }
    // The empty column 2 takes the spare width and the row after the last one the spare height,
    // which keeps the controls at the top left. The JPEG panel fills rows 0 to 6, so its row 7
    // stretches.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
}
}  // namespace

// The order matters: the panels must be laid out before their label columns are aligned, and the
// widgets must exist before showSettings() fills them.
ConvertDialog::ConvertDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner)
    : TaskDialog(tr("Convert"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("convertDialog"));
    QWidget *page = addPage(QStringLiteral("formatPage"), tr("Format"));
    m_formatCombo = namedComboBox(QStringLiteral("formatCombo"), formatEntries(), page);

    // JPEG
    QWidget *jpeg = panel(QStringLiteral("jpegOptions"), page);
    m_colorSpaceCombo = namedComboBox(QStringLiteral("colorSpaceCombo"),
                                      translatedEntries("ConvertDialog", kColorSpaces), jpeg);
    m_dctCombo =
        namedComboBox(QStringLiteral("dctCombo"), translatedEntries("ConvertDialog", kDctMethods), jpeg);
    // The range comes from the same ConvertSettings member that showSettings() and confirm()
    // exchange with this field. The numeric fields below follow the same pairing, so a field and
    // its member must be changed together.
    m_qualityField = numericField(QStringLiteral("qualityEdit"), QStringLiteral("qualityField"),
                                  parameterRange(&ConvertSettings::jpegQuality), true, jpeg);
    m_smoothingField = numericField(QStringLiteral("smoothingEdit"), QStringLiteral("smoothingField"),
                                    parameterRange(&ConvertSettings::jpegSmoothing), true, jpeg);
    m_optimizeCodingCheck =
        namedWidget<QCheckBox>(QStringLiteral("optimizeCodingCheck"), tr("Optimize Huffman table"), jpeg);
    m_progressiveCheck = namedWidget<QCheckBox>(QStringLiteral("progressiveCheck"), tr("Progressive"), jpeg);
    // This label goes through translated(), so a .lng file can replace it; the neighbouring tr()
    // texts are not looked up there.
    m_requantizeCheck =
        namedWidget<QCheckBox>(QStringLiteral("requantizeCheck"), translated(Texts::RequantizeJpeg), jpeg);
    m_requantizeCheck->setToolTip(tr(
        "When no ticked task changes pixels and the colour space and chroma sampling stay, a JPEG source is "
        "written again from its compressed data with the new quality's tables: closer to the original, and "
        "about as small or smaller. Off: every JPEG is decoded and encoded again."));
    // Numeric rows name their inner edit as buddy, so the label's mnemonic puts the cursor in the
    // text and not on the surrounding field. Rows starting with {} have no label.
    layOutPanel(jpeg, {{tr("Color space:"), m_colorSpaceCombo},
                       {tr("DCT Method:"), m_dctCombo},
                       {tr("Quality:"), m_qualityField, m_qualityField->edit()},
                       {tr("Smooth:"), m_smoothingField, m_smoothingField->edit()},
                       {{}, m_optimizeCodingCheck},
                       {{}, m_progressiveCheck},
                       {{}, m_requantizeCheck}});

    // PNG
    QWidget *png = panel(QStringLiteral("pngOptions"), page);
    m_pngFilterCombo =
        namedComboBox(QStringLiteral("pngFilterCombo"), translatedEntries("ConvertDialog", kPngFilters), png);
    m_pngCompressionField =
        numericField(QStringLiteral("pngCompressionEdit"), QStringLiteral("pngCompressionField"),
                     parameterRange(&ConvertSettings::pngCompression), true, png);
    m_pngInterlacedCheck =
        namedWidget<QCheckBox>(QStringLiteral("pngInterlacedCheck"), tr("Interlaced"), png);
    layOutPanel(png, {{tr("Filter:"), m_pngFilterCombo},
                      {tr("Compression:"), m_pngCompressionField, m_pngCompressionField->edit()},
                      {{}, m_pngInterlacedCheck}});

    // BMP
    QWidget *bmp = panel(QStringLiteral("bmpOptions"), page);
    m_bmpCompressionCombo = namedComboBox(QStringLiteral("bmpCompressionCombo"),
                                          translatedEntries("ConvertDialog", kBmpCompressions), bmp);
    layOutPanel(bmp, {{tr("Compression:"), m_bmpCompressionCombo}});

    // GIF
    QWidget *gif = panel(QStringLiteral("gifOptions"), page);
    m_gifInterlacedCheck =
        namedWidget<QCheckBox>(QStringLiteral("gifInterlacedCheck"), tr("Interlaced"), gif);
    // The outer braces are the list, the next pair its single row and the innermost an empty
    // label.
    layOutPanel(gif, {{{}, m_gifInterlacedCheck}});

    // TIFF
    QWidget *tif = panel(QStringLiteral("tiffOptions"), page);
    m_tiffCompressionCombo = namedComboBox(QStringLiteral("tiffCompressionCombo"),
                                           translatedEntries("ConvertDialog", kTiffCompressions), tif);
    layOutPanel(tif, {{tr("Compression:"), m_tiffCompressionCombo}});

    // WebP
    QWidget *webp = panel(QStringLiteral("webpOptions"), page);
    m_webpQualityField = numericField(QStringLiteral("webpQualityEdit"), QStringLiteral("webpQualityField"),
                                      parameterRange(&ConvertSettings::webpQuality), true, webp);
    m_webpEffortField = numericField(QStringLiteral("webpEffortEdit"), QStringLiteral("webpEffortField"),
                                     parameterRange(&ConvertSettings::webpEffort), true, webp);
    m_webpLosslessCheck =
        namedWidget<QCheckBox>(QStringLiteral("webpLosslessCheck"), translated(Texts::Lossless), webp);
    layOutPanel(webp, {{translated(Texts::QualityLabel), m_webpQualityField, m_webpQualityField->edit()},
                       {translated(Texts::EffortLabel), m_webpEffortField, m_webpEffortField->edit()},
                       {{}, m_webpLosslessCheck}});

    // AVIF
    QWidget *avif = panel(QStringLiteral("avifOptions"), page);
    m_avifQualityField = numericField(QStringLiteral("avifQualityEdit"), QStringLiteral("avifQualityField"),
                                      parameterRange(&ConvertSettings::avifQuality), true, avif);
    m_avifSpeedField = numericField(QStringLiteral("avifSpeedEdit"), QStringLiteral("avifSpeedField"),
                                    parameterRange(&ConvertSettings::avifSpeed), true, avif);
    // The entries are supplied at run time, so this choice is stored by name and not by position
    // as the colour space is.
    m_avifEncoderCombo = namedComboBox(QStringLiteral("avifEncoderCombo"), avifEncoderNames(), avif);
    layOutPanel(avif, {{translated(Texts::QualityLabel), m_avifQualityField, m_avifQualityField->edit()},
                       {translated(Texts::SpeedLabel), m_avifSpeedField, m_avifSpeedField->edit()},
                       {translated(Texts::EncoderLabel), m_avifEncoderCombo}});

    // The panels share one place below the format list, their labels
    // in the same column as its label.
    auto *formatLabel = buddyLabel(tr("Output format:"), m_formatCombo, page);
    // The cast relies on layOutPanel() having given each registered panel a grid; a panel added
    // without that call has a null layout here. as_const keeps the loop from detaching the
    // container.
    for (QWidget *p : std::as_const(m_panels))
        static_cast<QGridLayout *>(p->layout())->setColumnMinimumWidth(0, formatLabel->sizeHint().width());
    auto *grid = new QGridLayout(page);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(m_formatCombo, 0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowMinimumHeight(1, 8);
    // The panels overlap in one cell across the three columns, which works because
    // showFormatOptions() leaves at most one of them visible.
    for (QWidget *p : std::as_const(m_panels))
        grid->addWidget(p, 2, 0, 1, 3);
    // The panel row takes the spare height, so the two shared rows below stay at the bottom
    // whichever panel is showing.
    grid->setRowStretch(2, 1);
    // Colour applies to every format, so it stays below the panels.
    m_toSrgbCheck =
        namedWidget<QCheckBox>(QStringLiteral("toSrgbCheck"), translated(Texts::ConvertToSrgb), page);
    grid->addWidget(m_toSrgbCheck, 3, 0, 1, 3);
    // The size search serves JPEG, lossy WebP and AVIF alike.
    m_targetSizeField = numericField(QStringLiteral("targetSizeEdit"), QStringLiteral("targetSizeField"),
                                     parameterRange(&ConvertSettings::targetKilobytes), true, page);
    // A row of its own, so its long label does not widen the format column.
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(buddyLabel(translated(Texts::TargetFileSize), m_targetSizeField->edit(), page));
    targetRow->addWidget(m_targetSizeField);
    targetRow->addStretch(1);
    grid->addLayout(targetRow, 4, 0, 1, 3);

    // Connected once the panels exist, since the slot walks through them and may already run while
    // showSettings() sets the list.
    connect(m_formatCombo, &QComboBox::currentIndexChanged, this, &ConvertDialog::showFormatOptions);
    showSettings();
}

// Creates an empty panel and registers it under its object name. That name is also the lookup key,
// so it must equal the optionsPanel text of the formats that use the panel. The parent widget owns
// the panel; m_panels just points to it.
QWidget *ConvertDialog::panel(const QString &name, QWidget *parent)
{
    auto *p = new QWidget(parent);
    p->setObjectName(name);
    m_panels.insert(name, p);
    return p;
}

// Copies the stored settings into the controls. confirm() is its mirror, so a new setting needs a
// line in both.
void ConvertDialog::showSettings()
{
    const ConvertSettings &c = m_settings.convert;
    const OutputFormatInfo *format = outputFormatForIni(c.format);
    // The pointer's distance from the start of the table is the row: the third entry gives 2. This
    // requires outputFormatForIni() to return a pointer into that same table. A null result
    // selects nothing, and confirm() then leaves the stored format as it was.
    m_formatCombo->setCurrentIndex(format ? int(format - outputFormats().data()) : -1);
    m_qualityField->setValue(c.jpegQuality);
    // An index outside the list leaves the combo box without a selection; confirm() passes the old
    // value to comboIndexOr() as the fallback for that case.
    m_colorSpaceCombo->setCurrentIndex(c.jpegColorSpace);
    m_optimizeCodingCheck->setChecked(c.jpegOptimizeHuffman);
    m_progressiveCheck->setChecked(c.jpegProgressive);
    m_requantizeCheck->setChecked(c.jpegRequantize);
    m_smoothingField->setValue(c.jpegSmoothing);
    m_dctCombo->setCurrentIndex(c.jpegDctMethod);
    m_pngFilterCombo->setCurrentIndex(c.pngFilter);
    m_pngCompressionField->setValue(c.pngCompression);
    m_pngInterlacedCheck->setChecked(c.pngInterlaced);
    m_bmpCompressionCombo->setCurrentIndex(c.bmpCompression);
    m_gifInterlacedCheck->setChecked(c.gifInterlaced);
    m_tiffCompressionCombo->setCurrentIndex(c.tiffCompression);
    m_webpQualityField->setValue(c.webpQuality);
    m_webpEffortField->setValue(c.webpEffort);
    m_webpLosslessCheck->setChecked(c.webpLossless);
    m_avifQualityField->setValue(c.avifQuality);
    m_avifSpeedField->setValue(c.avifSpeed);
    // A name this libavif lacks shows the default; it is kept unless changed.
    const int encoder = m_avifEncoderCombo->findText(c.avifEncoder.trimmed().toLower());
    // findText() gives -1 for a name that is not listed; then the encoder of a default-constructed
    // ConvertSettings is looked up instead.
    m_avifEncoderCombo->setCurrentIndex(
        encoder >= 0 ? encoder : m_avifEncoderCombo->findText(ConvertSettings().avifEncoder));
    // Read back after the selection is made, so it holds what the user sees, which may differ from
    // the stored name. confirm() compares against it.
    m_avifEncoderShown = m_avifEncoderCombo->currentText();
    m_toSrgbCheck->setChecked(c.toSrgb);
    m_targetSizeField->setValue(c.targetKilobytes);
    // Called directly as well, because setCurrentIndex() emits no signal when the index stays the
    // same, and the panels would then keep their earlier visibility.
    showFormatOptions();
}

void ConvertDialog::showFormatOptions()
{
    // Hidden in one go, then the selected one shown: no entry, no panel.
    for (QWidget *p : std::as_const(m_panels))
        p->setVisible(false);
    // The row is -1 when nothing is selected, so it is checked before it indexes the table.
    const int row = m_formatCombo->currentIndex();
    if (row >= 0 && row < qsizetype(outputFormats().size()))
        m_panels.value(QLatin1String(outputFormats()[row].optionsPanel))->setVisible(true);
}

// Writes into the live settings and returns true in every case, as no value is rejected here.
bool ConvertDialog::confirm()
{
    ConvertSettings &c = m_settings.convert;
    const int row = m_formatCombo->currentIndex();
    // Without a selected format the stored one stays, so an unknown value is not overwritten by
    // merely confirming.
    if (row >= 0)
        c.format = outputFormats()[row].iniValue;
    c.jpegQuality = m_qualityField->value();
    c.jpegColorSpace = comboIndexOr(m_colorSpaceCombo, c.jpegColorSpace);
    c.jpegOptimizeHuffman = m_optimizeCodingCheck->isChecked();
    c.jpegProgressive = m_progressiveCheck->isChecked();
    c.jpegRequantize = m_requantizeCheck->isChecked();
    c.jpegSmoothing = m_smoothingField->value();
    c.jpegDctMethod = comboIndexOr(m_dctCombo, c.jpegDctMethod);
    c.pngFilter = comboIndexOr(m_pngFilterCombo, c.pngFilter);
    c.pngCompression = m_pngCompressionField->value();
    c.pngInterlaced = m_pngInterlacedCheck->isChecked();
    c.bmpCompression = comboIndexOr(m_bmpCompressionCombo, c.bmpCompression);
    c.gifInterlaced = m_gifInterlacedCheck->isChecked();
    c.tiffCompression = comboIndexOr(m_tiffCompressionCombo, c.tiffCompression);
    c.webpQuality = m_webpQualityField->value();
    c.webpEffort = m_webpEffortField->value();
    c.webpLossless = m_webpLosslessCheck->isChecked();
    c.avifQuality = m_avifQualityField->value();
    c.avifSpeed = m_avifSpeedField->value();
    // Written just when the text differs from the one first shown. If the stored name is not
    // listed, the default appears, and confirming untouched keeps the stored name. Picking another
    // entry and returning to the first one counts as unchanged too.
    if (m_avifEncoderCombo->currentText() != m_avifEncoderShown)
        c.avifEncoder = m_avifEncoderCombo->currentText();
    c.toSrgb = m_toSrgbCheck->isChecked();
    c.targetKilobytes = m_targetSizeField->value();
    // Comes after the copying because the caption is made from c.format, which may just have
    // changed.
    m_tasks.addTaskRow(taskKeyword(TaskKind::Convert), convertCaption(c.format));
    return true;
}
