/*
 * Lets the user pick an output format and edit its options, with one panel per format stacked in
 * the same place. The constructor builds the panels, lays them out and calls preset(), which
 * copies the stored settings into the controls; confirm() copies them back and adds the task row.
 * In between, a change of format only switches the visible panel. The whole scheme rests on
 * numbers: a list position is the stored value, and the format's position also selects its panel.
 */
#include "ui/unit_Convert.h"

#include "model/TaskCaptions.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/Translation.h"
#include "ui/NumericField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// The position here is the number kept in TConvert::Format and the index into m_panels, so this
// order and the order of the panel() calls in the constructor must match. Entry 3, for example, is
// GIF, and m_panels[3] is pnl_Gif. A new format needs an entry and a panel at the same position.
const QStringList kFormats{QStringLiteral("JPEG Format (*.jpg)"), QStringLiteral("PNG Format (*.png)"),
                           QStringLiteral("BMP Format (*.bmp)"),  QStringLiteral("GIF Format (*.gif)"),
                           QStringLiteral("TIFF Format (*.tif)"), QStringLiteral("WebP Format (*.webp)"),
                           QStringLiteral("AVIF Format (*.avif)")};
// The position of an entry is what gets stored, here and in the lists below. Inserting or
// reordering entries changes the meaning of settings already stored; appending does not.
const QStringList kColorSpaces{QStringLiteral("RGB"), QStringLiteral("GrayScale"), QStringLiteral("YCbCr"),
                               QStringLiteral("CMYK"), QStringLiteral("YCbCrK")};
const QStringList kDctMethods{QStringLiteral("Slow"), QStringLiteral("Fast"), QStringLiteral("Float")};
// These positions are not the filter type numbers of the PNG standard: PAETH is 2 here, but 4
// there.
const QStringList kPngFilters{QStringLiteral("None"), QStringLiteral("SUB"), QStringLiteral("PAETH"),
                              QStringLiteral("UP"),   QStringLiteral("AVG"), QStringLiteral("All")};
const QStringList kBmpCompressions{QStringLiteral("Uncompressed"), QStringLiteral("RLE")};
// Nor are these the values of TIFF's compression tag: Uncompressed is 0 here, but 1 in the tag.
const QStringList kTiffCompressions{QStringLiteral("Uncompressed"), QStringLiteral("Bilevel Huffman"),
                                    QStringLiteral("G3FAX1D"),      QStringLiteral("G3FAX2D"),
                                    QStringLiteral("G4FAX"),        QStringLiteral("LZW"),
                                    QStringLiteral("JPEG"),         QStringLiteral("RLE")};

QComboBox *list(const QString &name, const QStringList &entries, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // Adding entries to an empty box selects the first one, so a new list starts at index 0 and
    // not at -1.
    box->addItems(entries);
    return box;
}

QCheckBox *check(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel *label(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // The buddy is the control the label stands for. For numeric fields callers pass the inner
    // edit(), the part that takes typing.
    l->setBuddy(buddy);
    return l;
}

// Rows of a panel's grid: label and control, then a stretch below.
QGridLayout *panelGrid(QWidget *panel)
{
    // Passing the panel installs the grid as its layout, which the constructor relies on when it
    // casts p->layout() back to QGridLayout. The zero margins below let the panel's label column
    // line up with the page's own.
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}
}  // namespace

// Keeps references to the settings and the task list, so both must outlive the dialog. The order
// of the body matters: panels first, then the loops over m_panels, then the signal connection and
// preset().
Tfrm_Convert::Tfrm_Convert(TaskSettings &settings, TaskListModel &tasks, Prompts &prompts, QWidget *owner)
    : TaskDialog(QStringLiteral("Convert"), prompts, owner), m_settings(settings), m_tasks(tasks)
{
    setObjectName(QStringLiteral("frm_Convert"));
    QWidget *page = addPage(QStringLiteral("tab_Format"), QStringLiteral("Format"));
    cb_Format = list(QStringLiteral("cb_Format"), kFormats, page);

    // JPEG
    QWidget *jpeg = panel(QStringLiteral("pnl_JPEG"), page);
    cb_ColorSpace = list(QStringLiteral("cb_ColorSpace"), kColorSpaces, jpeg);
    cb_DCT = list(QStringLiteral("cb_DCT"), kDctMethods, jpeg);
    ud_Quality =
        numericField(QStringLiteral("txt_Quality"), QStringLiteral("ud_Quality"), 0, 100, true, jpeg);
    ud_Smooth = numericField(QStringLiteral("txt_Smooth"), QStringLiteral("ud_Smooth"), 0, 100, true, jpeg);
    chk_Huffman = check(QStringLiteral("chk_Huffman"), QStringLiteral("Optimize Huffman table"), jpeg);
    chk_progressive = check(QStringLiteral("chk_progressive"), QStringLiteral("Progressive"), jpeg);
    QGridLayout *g = panelGrid(jpeg);
    g->addWidget(label(QStringLiteral("Color space:"), cb_ColorSpace, jpeg), 0, 0);
    g->addWidget(cb_ColorSpace, 0, 1);
    g->addWidget(label(QStringLiteral("DCT Method:"), cb_DCT, jpeg), 1, 0);
    g->addWidget(cb_DCT, 1, 1);
    g->addWidget(label(QStringLiteral("Quality:"), ud_Quality->edit(), jpeg), 2, 0);
    g->addWidget(ud_Quality, 2, 1);
    g->addWidget(label(QStringLiteral("Smooth:"), ud_Smooth->edit(), jpeg), 3, 0);
    g->addWidget(ud_Smooth, 3, 1);
    g->addWidget(chk_Huffman, 4, 0, 1, 2);
    g->addWidget(chk_progressive, 5, 0, 1, 2);
    // Column 2 and the row after the last control hold nothing; they take up the spare space, so
    // the controls stay together at the top left.
    g->setColumnStretch(2, 1);
    g->setRowStretch(6, 1);

    // PNG
    QWidget *png = panel(QStringLiteral("pnl_PNG"), page);
    cb_PNGFilter = list(QStringLiteral("cb_PNGFilter"), kPngFilters, png);
    ud_PNGCompression = numericField(QStringLiteral("txt_PNGCompression"),
                                     QStringLiteral("ud_PNGCompression"), 0, 9, true, png);
    chk_PNGInterlaced = check(QStringLiteral("chk_PNGInterlaced"), QStringLiteral("Interlaced"), png);
    // The variable is reused for each panel in turn, so the rows added after this line belong to
    // the PNG panel.
    g = panelGrid(png);
    g->addWidget(label(QStringLiteral("Filter:"), cb_PNGFilter, png), 0, 0);
    g->addWidget(cb_PNGFilter, 0, 1);
    g->addWidget(label(QStringLiteral("Compression:"), ud_PNGCompression->edit(), png), 1, 0);
    g->addWidget(ud_PNGCompression, 1, 1);
    g->addWidget(chk_PNGInterlaced, 2, 0, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);

    // BMP
    QWidget *bmp = panel(QStringLiteral("pnl_BMP"), page);
    cb_BMPCompression = list(QStringLiteral("cb_BMPCompression"), kBmpCompressions, bmp);
    g = panelGrid(bmp);
    g->addWidget(label(QStringLiteral("Compression:"), cb_BMPCompression, bmp), 0, 0);
    g->addWidget(cb_BMPCompression, 0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);

    // GIF
    QWidget *gif = panel(QStringLiteral("pnl_Gif"), page);
    chk_GIFInterlaced = check(QStringLiteral("chk_GIFInterlaced"), QStringLiteral("Interlaced"), gif);
    g = panelGrid(gif);
    g->addWidget(chk_GIFInterlaced, 0, 0);
    // No column stretch is needed here, as the panel holds a single check box and no label.
    g->setRowStretch(1, 1);

    // TIFF
    QWidget *tif = panel(QStringLiteral("pnl_TIF"), page);
    cb_TIFCompression = list(QStringLiteral("cb_TIFCompression"), kTiffCompressions, tif);
    g = panelGrid(tif);
    g->addWidget(label(QStringLiteral("Compression:"), cb_TIFCompression, tif), 0, 0);
    g->addWidget(cb_TIFCompression, 0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);

    // WebP
    QWidget *webp = panel(QStringLiteral("pnl_WebP"), page);
    ud_WebPQuality =
        numericField(QStringLiteral("txt_WebPQuality"), QStringLiteral("ud_WebPQuality"), 0, 100, true, webp);
    ud_WebPEffort =
        numericField(QStringLiteral("txt_WebPEffort"), QStringLiteral("ud_WebPEffort"), 0, 6, true, webp);
    chk_WebPLossless = check(QStringLiteral("chk_WebPLossless"), translated(Texts::Lossless), webp);
    g = panelGrid(webp);
    g->addWidget(label(translated(Texts::QualityLabel), ud_WebPQuality->edit(), webp), 0, 0);
    g->addWidget(ud_WebPQuality, 0, 1);
    g->addWidget(label(translated(Texts::EffortLabel), ud_WebPEffort->edit(), webp), 1, 0);
    g->addWidget(ud_WebPEffort, 1, 1);
    g->addWidget(chk_WebPLossless, 2, 0, 1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);

    // AVIF
    QWidget *avif = panel(QStringLiteral("pnl_AVIF"), page);
    ud_AVIFQuality =
        numericField(QStringLiteral("txt_AVIFQuality"), QStringLiteral("ud_AVIFQuality"), 0, 100, true, avif);
    ud_AVIFSpeed =
        numericField(QStringLiteral("txt_AVIFSpeed"), QStringLiteral("ud_AVIFSpeed"), 0, 10, true, avif);
    g = panelGrid(avif);
    g->addWidget(label(translated(Texts::QualityLabel), ud_AVIFQuality->edit(), avif), 0, 0);
    g->addWidget(ud_AVIFQuality, 0, 1);
    g->addWidget(label(translated(Texts::SpeedLabel), ud_AVIFSpeed->edit(), avif), 1, 0);
    g->addWidget(ud_AVIFSpeed, 1, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(2, 1);

    // The panels share one place below the format list, their labels
    // in the same column as its label.
    auto *formatLabel = label(QStringLiteral("Output format:"), cb_Format, page);
    // Runs once the panels and their grids exist; a panel without a layout would give a null
    // pointer here. If the format label is 90 pixels wide, a 45 pixel "Quality:" still gets a 90
    // pixel column, so the controls start at the same x as the format list. A longer label can
    // still widen its own panel's column.
    for (QWidget *p : std::as_const(m_panels))
        static_cast<QGridLayout *>(p->layout())->setColumnMinimumWidth(0, formatLabel->sizeHint().width());
    auto *grid = new QGridLayout(page);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(cb_Format, 0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowMinimumHeight(1, 8);
    // The panels overlap in one cell across the three columns. That works because
    // cb_FormatChange() leaves at most one visible, and Qt layouts give hidden widgets no space.
    for (QWidget *p : std::as_const(m_panels))
        grid->addWidget(p, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);
    // Colour applies to every format, so it stays below the panels.
    chk_ToSRGB = check(QStringLiteral("chk_ToSRGB"), translated(Texts::ConvertToSrgb), page);
    grid->addWidget(chk_ToSRGB, 3, 0, 1, 3);
    // The size search serves JPEG, lossy WebP and AVIF alike.
    ud_TargetKB =
        numericField(QStringLiteral("txt_TargetKB"), QStringLiteral("ud_TargetKB"), 0, 999999, true, page);
    // A row of its own, so its long label does not widen the format column.
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(label(translated(Texts::TargetFileSize), ud_TargetKB->edit(), page));
    targetRow->addWidget(ud_TargetKB);
    targetRow->addStretch(1);
    grid->addLayout(targetRow, 4, 0, 1, 3);

    // Connected after the lists are filled, so the index change caused by adding entries does not
    // reach the slot while panels are still missing.
    connect(cb_Format, &QComboBox::currentIndexChanged, this, &Tfrm_Convert::cb_FormatChange);
    preset();
}

QWidget *Tfrm_Convert::panel(const QString &name, QWidget *parent)
{
    auto *p = new QWidget(parent);
    p->setObjectName(name);
    // Appending makes the order of calls the panel's index, which has to equal the format's
    // position in kFormats.
    m_panels << p;
    return p;
}

// Fills every control from the settings, including those on hidden panels, so that confirm() can
// later write back the full set without losing the options of other formats. A field added to one
// of the two methods belongs in the other as well.
void Tfrm_Convert::preset()
{
    const TConvert &c = m_settings.convert;
    // A number outside the list leaves the box without a selection, at index -1.
    cb_Format->setCurrentIndex(c.Format);
    ud_Quality->setValue(c.JpegQuality);
    cb_ColorSpace->setCurrentIndex(c.JpegColorSpace);
    chk_Huffman->setChecked(c.JpegHuffman);
    chk_progressive->setChecked(c.JpegProgressive);
    ud_Smooth->setValue(c.JpegSmooth);
    cb_DCT->setCurrentIndex(c.JpegDTC);
    cb_PNGFilter->setCurrentIndex(c.PNGFilter);
    ud_PNGCompression->setValue(c.PNGCompression);
    chk_PNGInterlaced->setChecked(c.PNGInterlaced);
    cb_BMPCompression->setCurrentIndex(c.BMPCompression);
    chk_GIFInterlaced->setChecked(c.GIFInterlaced);
    cb_TIFCompression->setCurrentIndex(c.TIFFCompression);
    ud_WebPQuality->setValue(c.WebPQuality);
    ud_WebPEffort->setValue(c.WebPEffort);
    chk_WebPLossless->setChecked(c.WebPLossless);
    ud_AVIFQuality->setValue(c.AVIFQuality);
    ud_AVIFSpeed->setValue(c.AVIFSpeed);
    chk_ToSRGB->setChecked(c.ToSRGB);
    ud_TargetKB->setValue(c.TargetKB);
    // Called directly because setCurrentIndex() emits nothing when the index stays the same. The
    // box already stands at 0, so a stored JPEG format would otherwise leave the seven panels
    // visible on top of each other.
    cb_FormatChange();
}

void Tfrm_Convert::cb_FormatChange()
{
    // Hidden in one go, then the selected one shown: no entry, no panel.
    for (QWidget *p : std::as_const(m_panels))
        p->setVisible(false);
    const int format = cb_Format->currentIndex();
    // An index of -1 fails the test and leaves the space below the list empty. Index 4 shows
    // pnl_TIF, the fifth panel created.
    if (format >= 0 && format < m_panels.size())
        m_panels[format]->setVisible(true);
}

// Nothing in this class writes to the settings before this point, so the edits live only in the
// controls until then. No input is refused: the result is true in every case.
bool Tfrm_Convert::confirm()
{
    TConvert &c = m_settings.convert;
    // The list fields pass their old value along with the box, since a box may have no selection
    // after preset() met an unknown number. The reference c makes each assignment change
    // m_settings at once.
    c.Format = comboIndexOr(cb_Format, c.Format);
    c.JpegQuality = ud_Quality->value();
    c.JpegColorSpace = comboIndexOr(cb_ColorSpace, c.JpegColorSpace);
    c.JpegHuffman = chk_Huffman->isChecked();
    c.JpegProgressive = chk_progressive->isChecked();
    c.JpegSmooth = ud_Smooth->value();
    c.JpegDTC = comboIndexOr(cb_DCT, c.JpegDTC);
    c.PNGFilter = comboIndexOr(cb_PNGFilter, c.PNGFilter);
    c.PNGCompression = ud_PNGCompression->value();
    c.PNGInterlaced = chk_PNGInterlaced->isChecked();
    c.BMPCompression = comboIndexOr(cb_BMPCompression, c.BMPCompression);
    c.GIFInterlaced = chk_GIFInterlaced->isChecked();
    c.TIFFCompression = comboIndexOr(cb_TIFCompression, c.TIFFCompression);
    c.WebPQuality = ud_WebPQuality->value();
    c.WebPEffort = ud_WebPEffort->value();
    c.WebPLossless = chk_WebPLossless->isChecked();
    c.AVIFQuality = ud_AVIFQuality->value();
    c.AVIFSpeed = ud_AVIFSpeed->value();
    c.ToSRGB = chk_ToSRGB->isChecked();
    c.TargetKB = ud_TargetKB->value();
    // Must follow the assignments above, because the caption is built from the newly stored
    // format.
    m_tasks.AddTaskRow(taskKeyword(TaskKind::Convert), convertCaption(c.Format));
    return true;
}
