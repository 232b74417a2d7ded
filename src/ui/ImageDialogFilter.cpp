#include "ui/ImageDialogFilter.h"

#include "collection/RecognisedExtensions.h"

#include <QStringList>

Prompts::FileDialog imageOpenDialog()
{
    const QString common = recognisedMaskLiteral();
    QStringList entries{
        QStringLiteral("Common Graphic Files (%1)").arg(common),
        QStringLiteral("All Files (*.*)"),
        QStringLiteral("TIFF Bitmap (*.tif;*.tiff;*.fax;*.g3n;*.g3f;*.xif)"),
        QStringLiteral("CompuServe Bitmap (*.gif)"),
        QStringLiteral("JPEG Bitmap (*.jpg;*.jpeg;*.jpe;*.jif)"),
        QStringLiteral("PaintBrush (*.pcx)"),
        QStringLiteral("Windows Bitmap (*.bmp;*.dib;*.rle)"),
        QStringLiteral("Windows Icon (*.ico)"),
        QStringLiteral("Windows Cursor (*.cur)"),
        QStringLiteral("Portable Network Graphics (*.png)"),
        QStringLiteral("DICOM Bitmap (*.dcm;*.dic;*.dicom)"),
        QStringLiteral("Windows Metafile (*.wmf)"),
        QStringLiteral("Enhanced Windows Metafile (*.emf)"),
        QStringLiteral("Targa Bitmap (*.tga;*.targa;*.vda;*.icb;*.vst;*.pix)"),
        QStringLiteral("Portable Pixmap, GrayMap, BitMap (*.pxm;*.ppm;*.pgm;*.pbm;*.pnm)"),
        QStringLiteral("Wireless Bitmap (*.wbmp)"),
        QStringLiteral("JPEG2000 (*.jp2)"),
        QStringLiteral("JPEG2000 Code Stream (*.j2k;*.jpc;*.j2c)"),
        QStringLiteral("Multipage PCX (*.dcx)"),
        QStringLiteral(
            "Camera RAW (*.crw;*.cr2;*.nef;*.raw;*.pef;*.raf;*.x3f;*.bay;*.orf;*.srf;*.mrw;*.dcr;*.sr2)"),
        QStringLiteral("WebP (*.webp)"),
        QStringLiteral("HEIF and HEIC (*.heic;*.heif)"),
        QStringLiteral("AVIF (*.avif)"),
        QStringLiteral("JPEG XL (*.jxl)"),
    };
    Prompts::FileDialog d;
    d.title = QStringLiteral("Open");
    // Qt's filter syntax separates masks with blanks and entries with ";;".
    for (QString &e : entries) {
        const int open = e.lastIndexOf(QLatin1Char('('));
        e = e.left(open) + e.mid(open).replace(QLatin1Char(';'), QLatin1Char(' '));
    }
    d.filter = entries.join(QStringLiteral(";;"));
    return d;
}
