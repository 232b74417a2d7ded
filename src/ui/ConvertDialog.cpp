#include "ui/ConvertDialog.h"

#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/TranslationKeys.h"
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

// Rows of a panel's grid: label and control, then a stretch below.
QGridLayout *panelGrid(QWidget *panel)
{
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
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
    QGridLayout *g = panelGrid(jpeg);
    g->addWidget(buddyLabel(QStringLiteral("Color space:"), m_colorSpaceCombo, jpeg), 0, 0);
    g->addWidget(m_colorSpaceCombo, 0, 1);
    g->addWidget(buddyLabel(QStringLiteral("DCT Method:"), m_dctCombo, jpeg), 1, 0);
    g->addWidget(m_dctCombo, 1, 1);
    g->addWidget(buddyLabel(QStringLiteral("Quality:"), m_qualityField->edit(), jpeg), 2, 0);
    g->addWidget(m_qualityField, 2, 1);
    g->addWidget(buddyLabel(QStringLiteral("Smooth:"), m_smoothingField->edit(), jpeg), 3, 0);
    g->addWidget(m_smoothingField, 3, 1);
    g->addWidget(m_optimizeCodingCheck, 4, 0, 1, 2);
    g->addWidget(m_progressiveCheck, 5, 0, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(6, 1);

    // PNG
    QWidget *png = panel(QStringLiteral("pngOptions"), page);
    m_pngFilterCombo = namedComboBox(QStringLiteral("pngFilterCombo"), kPngFilters, png);
    m_pngCompressionField = numericField(QStringLiteral("pngCompressionEdit"),
                                         QStringLiteral("pngCompressionField"), 0, 9, true, png);
    m_pngInterlacedCheck =
        namedWidget<QCheckBox>(QStringLiteral("pngInterlacedCheck"), QStringLiteral("Interlaced"), png);
    g = panelGrid(png);
    g->addWidget(buddyLabel(QStringLiteral("Filter:"), m_pngFilterCombo, png), 0, 0);
    g->addWidget(m_pngFilterCombo, 0, 1);
    g->addWidget(buddyLabel(QStringLiteral("Compression:"), m_pngCompressionField->edit(), png), 1, 0);
    g->addWidget(m_pngCompressionField, 1, 1);
    g->addWidget(m_pngInterlacedCheck, 2, 0, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);

    // BMP
    QWidget *bmp = panel(QStringLiteral("bmpOptions"), page);
    m_bmpCompressionCombo = namedComboBox(QStringLiteral("bmpCompressionCombo"), kBmpCompressions, bmp);
    g = panelGrid(bmp);
    g->addWidget(buddyLabel(QStringLiteral("Compression:"), m_bmpCompressionCombo, bmp), 0, 0);
    g->addWidget(m_bmpCompressionCombo, 0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);

    // GIF
    QWidget *gif = panel(QStringLiteral("gifOptions"), page);
    m_gifInterlacedCheck =
        namedWidget<QCheckBox>(QStringLiteral("gifInterlacedCheck"), QStringLiteral("Interlaced"), gif);
    g = panelGrid(gif);
    g->addWidget(m_gifInterlacedCheck, 0, 0);
    g->setRowStretch(1, 1);

    // TIFF
    QWidget *tif = panel(QStringLiteral("tiffOptions"), page);
    m_tiffCompressionCombo = namedComboBox(QStringLiteral("tiffCompressionCombo"), kTiffCompressions, tif);
    g = panelGrid(tif);
    g->addWidget(buddyLabel(QStringLiteral("Compression:"), m_tiffCompressionCombo, tif), 0, 0);
    g->addWidget(m_tiffCompressionCombo, 0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);

    // WebP
    QWidget *webp = panel(QStringLiteral("webpOptions"), page);
    m_webpQualityField = numericField(QStringLiteral("webpQualityEdit"), QStringLiteral("webpQualityField"),
                                      0, 100, true, webp);
    m_webpEffortField =
        numericField(QStringLiteral("webpEffortEdit"), QStringLiteral("webpEffortField"), 0, 6, true, webp);
    m_webpLosslessCheck =
        namedWidget<QCheckBox>(QStringLiteral("webpLosslessCheck"), translated(Texts::Lossless), webp);
    g = panelGrid(webp);
    g->addWidget(buddyLabel(translated(Texts::QualityLabel), m_webpQualityField->edit(), webp), 0, 0);
    g->addWidget(m_webpQualityField, 0, 1);
    g->addWidget(buddyLabel(translated(Texts::EffortLabel), m_webpEffortField->edit(), webp), 1, 0);
    g->addWidget(m_webpEffortField, 1, 1);
    g->addWidget(m_webpLosslessCheck, 2, 0, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);

    // AVIF
    QWidget *avif = panel(QStringLiteral("avifOptions"), page);
    m_avifQualityField = numericField(QStringLiteral("avifQualityEdit"), QStringLiteral("avifQualityField"),
                                      0, 100, true, avif);
    m_avifSpeedField =
        numericField(QStringLiteral("avifSpeedEdit"), QStringLiteral("avifSpeedField"), 0, 10, true, avif);
    g = panelGrid(avif);
    g->addWidget(buddyLabel(translated(Texts::QualityLabel), m_avifQualityField->edit(), avif), 0, 0);
    g->addWidget(m_avifQualityField, 0, 1);
    g->addWidget(buddyLabel(translated(Texts::SpeedLabel), m_avifSpeedField->edit(), avif), 1, 0);
    g->addWidget(m_avifSpeedField, 1, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(2, 1);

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
    c.ToSRGB = m_toSrgbCheck->isChecked();
    c.TargetKB = m_targetSizeField->value();
    m_tasks.AddTaskRow(taskKeyword(TaskKind::Convert), convertCaption(c.Format));
    return true;
}
