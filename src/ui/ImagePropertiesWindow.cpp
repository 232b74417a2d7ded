/*
 * Fills a dialog with the facts about one image, all read once in the constructor; later changes
 * to the file do not show. File system details come first, then what the image reader reports.
 * Each row passes through addField(), which shows it and records it in one step.
 */
#include "ui/ImagePropertiesWindow.h"

#include "engine/ImageIO.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

ImagePropertiesWindow::ImagePropertiesWindow(const QString &path, QWidget *parent) : QDialog(parent)
{
    const QFileInfo info(path);
    setWindowTitle(tr("%1 Properties").arg(info.fileName()));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    const QLocale locale;
    addField(form, tr("Name:"), info.fileName());
    addField(form, tr("Folder:"), QDir::toNativeSeparators(info.absolutePath()));
    // In an English locale, 1536 bytes reads "1.50 KiB (1,536 bytes)".
    addField(form, tr("Size:"),
             tr("%1 (%2 bytes)").arg(locale.formattedDataSize(info.size()), locale.toString(info.size())));
    // Some file systems keep no creation time; an invalid date shows as "-".
    const auto date = [&](const QDateTime &t) {
        return t.isValid() ? locale.toString(t, QLocale::LongFormat) : QStringLiteral("-");
    };
    addField(form, tr("Created:"), date(info.birthTime()));
    addField(form, tr("Modified:"), date(info.lastModified()));
    addField(form, tr("Accessed:"), date(info.lastRead()));
    // A file that cannot be read as an image still gets its file rows.
    if (const auto params = readImageParameters(path)) {
        addField(form, tr("Format:"), params->format);
        addField(form, tr("Pixel size:"), tr("%1 x %2").arg(params->width).arg(params->height));
        addField(form, tr("Bits per pixel:"), QString::number(params->bitsPerPixel));
        // Only dpiX decides whether the row appears.
        if (params->dpiX > 0)
            addField(form, tr("Resolution:"), tr("%1 x %2 dpi").arg(params->dpiX).arg(params->dpiY));
        if (params->pageCount > 1)
            addField(form, tr("Pages:"), QString::number(params->pageCount));
    } else {
        addField(form, tr("Format:"), tr("not readable"));
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

void ImagePropertiesWindow::addField(QFormLayout *form, const QString &caption, const QString &value)
{
    auto *label = new QLabel(value);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text keeps a file name such as "<b>x" from being rendered as markup.
    label->setTextFormat(Qt::PlainText);
    form->addRow(caption, label);
    m_fields.append({caption, value});
}
