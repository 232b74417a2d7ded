#include "ui/ImageDialogFilter.h"

#include "collection/RecognisedExtensions.h"

#include <QCoreApplication>
#include <QStringList>

Prompts::FileDialog imageOpenDialog()
{
    const QString common = recognisedMaskLiteral();
    QStringList entries{
        QCoreApplication::translate("ImageDialogFilter", "Common Graphic Files (%1)").arg(common),
        QCoreApplication::translate("ImageDialogFilter", "All Files (*.*)"),
        QCoreApplication::translate("ImageDialogFilter",
                                    "TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)"),
        QCoreApplication::translate("ImageDialogFilter", "CompuServe Bitmap (*.gif)"),
        QCoreApplication::translate("ImageDialogFilter", "JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)"),
        QCoreApplication::translate("ImageDialogFilter", "PaintBrush (*.pcx)"),
        QCoreApplication::translate("ImageDialogFilter", "Windows Bitmap (*.bmp;*.dib;*.rle)"),
        QCoreApplication::translate("ImageDialogFilter", "Windows Icon (*.ico)"),
        QCoreApplication::translate("ImageDialogFilter", "Windows Cursor (*.cur)"),
        QCoreApplication::translate("ImageDialogFilter", "Portable Network Graphics (*.png)"),
        QCoreApplication::translate("ImageDialogFilter", "DICOM Bitmap (*.dcm;*.dic;*.dicom)"),
        QCoreApplication::translate("ImageDialogFilter", "Windows Metafile (*.wmf)"),
        QCoreApplication::translate("ImageDialogFilter", "Enhanced Windows Metafile (*.emf)"),
        QCoreApplication::translate("ImageDialogFilter",
                                    "Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)"),
        QCoreApplication::translate("ImageDialogFilter",
                                    "Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm;*.pnm)"),
        QCoreApplication::translate("ImageDialogFilter", "Wireless Bitmap (*.wbmp)"),
        QCoreApplication::translate("ImageDialogFilter", "JPEG2000 (*.jp2)"),
        QCoreApplication::translate("ImageDialogFilter", "JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)"),
        QCoreApplication::translate("ImageDialogFilter", "Multipage PCX (*.dcx)"),
        QStringLiteral(
            "Camera RAW (*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2)"),
        QCoreApplication::translate("ImageDialogFilter", "WebP (*.webp)"),
        QCoreApplication::translate("ImageDialogFilter", "HEIF and HEIC (*.heic;*.heif)"),
        QCoreApplication::translate("ImageDialogFilter", "AVIF (*.avif)"),
        QCoreApplication::translate("ImageDialogFilter", "JPEG XL (*.jxl)"),
    };
    Prompts::FileDialog d;
    d.title = QCoreApplication::translate("ImageDialogFilter", "Open");
    // Qt's filter syntax separates masks with blanks and entries with ";;".
    for (QString &e : entries) {
        const int open = e.lastIndexOf(QLatin1Char('('));
        e = e.left(open) + e.mid(open).replace(QLatin1Char(';'), QLatin1Char(' '));
    }
    d.filter = entries.join(QStringLiteral(";;"));
    return d;
}
