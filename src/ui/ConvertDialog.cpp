#include "ui/ConvertDialog.h"

#include "engine/codecs/AvifCodec.h"
#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/Translation.h"
#include "ui/DialogWidgets.h"
#include "ui/NumericField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QStringList kFormats{QStringLiteral("JPEG Format (*.jpg)"), QStringLiteral("PNG Format (*.png)"),
                           QStringLiteral("BMP Format (*.bmp)"),  QStringLiteral("GIF Format (*.gif)"),
                           QStringLiteral("TIFF Format (*.tif)"), QStringLiteral("WebP Format (*.webp)"),
                           QStringLiteral("AVIF Format (*.avif)")};
const QStringList kColorSpaces{QStringLiteral("RGB"), QStringLiteral("GrayScale"), QStringLiteral("YCbCr"),
                               QStringLiteral("CMYK"), QStringLiteral("YCbCrK")};
const QStringList kDctMethods{QStringLiteral("Slow"), QStringLiteral("Fast"), QStringLiteral("Float")};
const QStringList kPngFilters{QStringLiteral("None"), QStringLiteral("SUB"), QStringLiteral("PAETH"),
                              QStringLiteral("UP"),   QStringLiteral("AVG"), QStringLiteral("All")};
const QStringList kBmpCompressions{QStringLiteral("Uncompressed"), QStringLiteral("RLE")};
const QStringList kTiffCompressions{QStringLiteral("Uncompressed"), QStringLiteral("Bilevel Huffman"),
                                    QStringLiteral("G3FAX1D"),      QStringLiteral("G3FAX2D"),
                                    QStringLiteral("G4FAX"),        QStringLiteral("LZW"),
                                    QStringLiteral("JPEG"),         QStringLiteral("RLE")};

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
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const PanelRow &r : rows) {
        if (r.label.isEmpty()) {
            grid->addWidget(r.control, row++, 0, 1, 2);
            continue;
        }
        grid->addWidget(buddyLabel(r.label, r.buddy ? r.buddy : r.control, panel), row, 0);
        grid->addWidget(r.control, row++, 1);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
}
}  // namespace

ConvertDialog::ConvertDialog(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner)
    : TaskDialog(QStringLiteral("Convert"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("convertDialog"));
    QWidget *page = addPage(QStringLiteral("formatPage"), QStringLiteral("Format"));
    m_formatCombo = namedComboBox(QStringLiteral("formatCombo"), kFormats, page);

    // JPEG
    QWidget *jpeg = panel(QStringLiteral("jpegOptions"), page);
    m_colorSpaceCombo = namedComboBox(QStringLiteral("colorSpaceCombo"), kColorSpaces, jpeg);
    m_dctCombo = namedComboBox(QStringLiteral("dctCombo"), kDctMethods, jpeg);
    m_qualityField =
        numericField(QStringLiteral("qualityEdit"), QStringLiteral("qualityField"), 0, 100, true, jpeg);
    m_smoothingField =
        numericField(QStringLiteral("smoothingEdit"), QStringLiteral("smoothingField"), 0, 100, true, jpeg);
    m_optimizeCodingCheck = namedWidget<QCheckBox>(QStringLiteral("optimizeCodingCheck"),
                                                   QStringLiteral("Optimize Huffman table"), jpeg);
    m_progressiveCheck =
        namedWidget<QCheckBox>(QStringLiteral("progressiveCheck"), QStringLiteral("Progressive"), jpeg);
    layOutPanel(jpeg, {{QStringLiteral("Color space:"), m_colorSpaceCombo},
                       {QStringLiteral("DCT Method:"), m_dctCombo},
                       {QStringLiteral("Quality:"), m_qualityField, m_qualityField->edit()},
                       {QStringLiteral("Smooth:"), m_smoothingField, m_smoothingField->edit()},
                       {{}, m_optimizeCodingCheck},
                       {{}, m_progressiveCheck}});

    // PNG
    QWidget *png = panel(QStringLiteral("pngOptions"), page);
    m_pngFilterCombo = namedComboBox(QStringLiteral("pngFilterCombo"), kPngFilters, png);
    m_pngCompressionField = numericField(QStringLiteral("pngCompressionEdit"),
                                         QStringLiteral("pngCompressionField"), 0, 9, true, png);
    m_pngInterlacedCheck =
        namedWidget<QCheckBox>(QStringLiteral("pngInterlacedCheck"), QStringLiteral("Interlaced"), png);
    layOutPanel(png, {{QStringLiteral("Filter:"), m_pngFilterCombo},
                      {QStringLiteral("Compression:"), m_pngCompressionField, m_pngCompressionField->edit()},
                      {{}, m_pngInterlacedCheck}});

    // BMP
    QWidget *bmp = panel(QStringLiteral("bmpOptions"), page);
    m_bmpCompressionCombo = namedComboBox(QStringLiteral("bmpCompressionCombo"), kBmpCompressions, bmp);
    layOutPanel(bmp, {{QStringLiteral("Compression:"), m_bmpCompressionCombo}});

    // GIF
    QWidget *gif = panel(QStringLiteral("gifOptions"), page);
    m_gifInterlacedCheck =
        namedWidget<QCheckBox>(QStringLiteral("gifInterlacedCheck"), QStringLiteral("Interlaced"), gif);
    layOutPanel(gif, {{{}, m_gifInterlacedCheck}});

    // TIFF
    QWidget *tif = panel(QStringLiteral("tiffOptions"), page);
    m_tiffCompressionCombo = namedComboBox(QStringLiteral("tiffCompressionCombo"), kTiffCompressions, tif);
    layOutPanel(tif, {{QStringLiteral("Compression:"), m_tiffCompressionCombo}});

    // WebP
    QWidget *webp = panel(QStringLiteral("webpOptions"), page);
    m_webpQualityField = numericField(QStringLiteral("webpQualityEdit"), QStringLiteral("webpQualityField"),
                                      0, 100, true, webp);
    m_webpEffortField =
        numericField(QStringLiteral("webpEffortEdit"), QStringLiteral("webpEffortField"), 0, 6, true, webp);
    m_webpLosslessCheck =
        namedWidget<QCheckBox>(QStringLiteral("webpLosslessCheck"), translated(Texts::Lossless), webp);
    layOutPanel(webp, {{translated(Texts::QualityLabel), m_webpQualityField, m_webpQualityField->edit()},
                       {translated(Texts::EffortLabel), m_webpEffortField, m_webpEffortField->edit()},
                       {{}, m_webpLosslessCheck}});

    // AVIF
    QWidget *avif = panel(QStringLiteral("avifOptions"), page);
    m_avifQualityField = numericField(QStringLiteral("avifQualityEdit"), QStringLiteral("avifQualityField"),
                                      0, 100, true, avif);
    m_avifSpeedField =
        numericField(QStringLiteral("avifSpeedEdit"), QStringLiteral("avifSpeedField"), 0, 10, true, avif);
    m_avifEncoderCombo = namedComboBox(QStringLiteral("avifEncoderCombo"), avifEncoderNames(), avif);
    layOutPanel(avif, {{translated(Texts::QualityLabel), m_avifQualityField, m_avifQualityField->edit()},
                       {translated(Texts::SpeedLabel), m_avifSpeedField, m_avifSpeedField->edit()},
                       {translated(Texts::EncoderLabel), m_avifEncoderCombo}});

    // The panels share one place below the format list, their labels
    // in the same column as its label.
    auto *formatLabel = buddyLabel(QStringLiteral("Output format:"), m_formatCombo, page);
    for (QWidget *p : std::as_const(m_panels))
        static_cast<QGridLayout *>(p->layout())->setColumnMinimumWidth(0, formatLabel->sizeHint().width());
    auto *grid = new QGridLayout(page);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(m_formatCombo, 0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowMinimumHeight(1, 8);
    for (QWidget *p : std::as_const(m_panels))
        grid->addWidget(p, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
    // Colour applies to every format, so it stays below the panels.
    m_toSrgbCheck =
        namedWidget<QCheckBox>(QStringLiteral("toSrgbCheck"), translated(Texts::ConvertToSrgb), page);
    grid->addWidget(m_toSrgbCheck, 3, 0, 1, 3);
    // The size search serves JPEG, lossy WebP and AVIF alike.
    m_targetSizeField = numericField(QStringLiteral("targetSizeEdit"), QStringLiteral("targetSizeField"), 0,
                                     999999, true, page);
    // A row of its own, so its long label does not widen the format column.
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(buddyLabel(translated(Texts::TargetFileSize), m_targetSizeField->edit(), page));
    targetRow->addWidget(m_targetSizeField);
    targetRow->addStretch(1);
    grid->addLayout(targetRow, 4, 0, 1, 3);

    connect(m_formatCombo, &QComboBox::currentIndexChanged, this, &ConvertDialog::showFormatOptions);
    showSettings();
}

QWidget *ConvertDialog::panel(const QString &name, QWidget *parent)
{
    auto *p = new QWidget(parent);
    p->setObjectName(name);
    m_panels << p;
    return p;
}

void ConvertDialog::showSettings()
{
    const TConvert &c = m_settings.convert;
    m_formatCombo->setCurrentIndex(c.Format);
    m_qualityField->setValue(c.JpegQuality);
    m_colorSpaceCombo->setCurrentIndex(c.JpegColorSpace);
    m_optimizeCodingCheck->setChecked(c.JpegHuffman);
    m_progressiveCheck->setChecked(c.JpegProgressive);
    m_smoothingField->setValue(c.JpegSmooth);
    m_dctCombo->setCurrentIndex(c.JpegDTC);
    m_pngFilterCombo->setCurrentIndex(c.PNGFilter);
    m_pngCompressionField->setValue(c.PNGCompression);
    m_pngInterlacedCheck->setChecked(c.PNGInterlaced);
    m_bmpCompressionCombo->setCurrentIndex(c.BMPCompression);
    m_gifInterlacedCheck->setChecked(c.GIFInterlaced);
    m_tiffCompressionCombo->setCurrentIndex(c.TIFFCompression);
    m_webpQualityField->setValue(c.WebPQuality);
    m_webpEffortField->setValue(c.WebPEffort);
    m_webpLosslessCheck->setChecked(c.WebPLossless);
    m_avifQualityField->setValue(c.AVIFQuality);
    m_avifSpeedField->setValue(c.AVIFSpeed);
    // A name this libavif lacks shows the default; it is kept unless changed.
    const int encoder = m_avifEncoderCombo->findText(c.AVIFEncoder.trimmed().toLower());
    m_avifEncoderCombo->setCurrentIndex(encoder >= 0 ? encoder
                                                     : m_avifEncoderCombo->findText(TConvert().AVIFEncoder));
    m_avifEncoderShown = m_avifEncoderCombo->currentText();
    m_toSrgbCheck->setChecked(c.ToSRGB);
    m_targetSizeField->setValue(c.TargetKB);
    showFormatOptions();
}

void ConvertDialog::showFormatOptions()
{
    // Hidden in one go, then the selected one shown: no entry, no panel.
    for (QWidget *p : std::as_const(m_panels))
        p->setVisible(false);
    const int format = m_formatCombo->currentIndex();
    if (format >= 0 && format < m_panels.size())
        m_panels[format]->setVisible(true);
}

bool ConvertDialog::confirm()
{
    TConvert &c = m_settings.convert;
    c.Format = comboIndexOr(m_formatCombo, c.Format);
    c.JpegQuality = m_qualityField->value();
    c.JpegColorSpace = comboIndexOr(m_colorSpaceCombo, c.JpegColorSpace);
    c.JpegHuffman = m_optimizeCodingCheck->isChecked();
    c.JpegProgressive = m_progressiveCheck->isChecked();
    c.JpegSmooth = m_smoothingField->value();
    c.JpegDTC = comboIndexOr(m_dctCombo, c.JpegDTC);
    c.PNGFilter = comboIndexOr(m_pngFilterCombo, c.PNGFilter);
    c.PNGCompression = m_pngCompressionField->value();
    c.PNGInterlaced = m_pngInterlacedCheck->isChecked();
    c.BMPCompression = comboIndexOr(m_bmpCompressionCombo, c.BMPCompression);
    c.GIFInterlaced = m_gifInterlacedCheck->isChecked();
    c.TIFFCompression = comboIndexOr(m_tiffCompressionCombo, c.TIFFCompression);
    c.WebPQuality = m_webpQualityField->value();
    c.WebPEffort = m_webpEffortField->value();
    c.WebPLossless = m_webpLosslessCheck->isChecked();
    c.AVIFQuality = m_avifQualityField->value();
    c.AVIFSpeed = m_avifSpeedField->value();
    if (m_avifEncoderCombo->currentText() != m_avifEncoderShown)
        c.AVIFEncoder = m_avifEncoderCombo->currentText();
    c.ToSRGB = m_toSrgbCheck->isChecked();
    c.TargetKB = m_targetSizeField->value();
    m_tasks.addTaskRow(taskKeyword(TaskKind::Convert), convertCaption(c.Format));
    return true;
}
