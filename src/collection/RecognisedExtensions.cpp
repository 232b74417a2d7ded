#include "collection/RecognisedExtensions.h"

#include <QFileInfo>

const QStringList &recognisedExtensions()
{
    static const QStringList list{
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("gif"),  QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("jpe"),  QStringLiteral("pcx"),  QStringLiteral("bmp"),
        QStringLiteral("ico"),  QStringLiteral("cur"),  QStringLiteral("png"),  QStringLiteral("dcm"),
        QStringLiteral("wmf"),  QStringLiteral("emf"),  QStringLiteral("tga"),  QStringLiteral("pxm"),
        QStringLiteral("wbmp"), QStringLiteral("jp2"),  QStringLiteral("j2k"),  QStringLiteral("dcx"),
        QStringLiteral("crw"),  QStringLiteral("cr2"),  QStringLiteral("nef"),  QStringLiteral("raw"),
        QStringLiteral("pef"),  QStringLiteral("raf"),  QStringLiteral("x3f"),  QStringLiteral("bay"),
        QStringLiteral("orf"),  QStringLiteral("srf"),  QStringLiteral("mrw"),  QStringLiteral("dcr"),
        QStringLiteral("sr2"),  QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("heif"),
        QStringLiteral("avif"), QStringLiteral("jxl"),  QStringLiteral("ppm"),  QStringLiteral("pgm"),
        QStringLiteral("pbm"),  QStringLiteral("pnm")};
    return list;
}

QString recognisedMaskLiteral()
{
    QStringList masks;
    for (const QString &ext : recognisedExtensions())
        masks << QStringLiteral("*.") + ext;
    return masks.join(QLatin1Char(';'));
}

bool hasRecognisedExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return recognisedExtensions().contains(name.mid(dot + 1).toLower());
}
