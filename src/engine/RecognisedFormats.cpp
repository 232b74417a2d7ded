/*
 * Holds the list of accepted image extensions and checks a given extension against it after
 * bringing it to the list's lower-case, dotless form.
 */
#include "engine/RecognisedFormats.h"

const QStringList &recognisedExtensions()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QStringList list = {
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("jpe"),  QStringLiteral("pcx"), QStringLiteral("bmp"),
        QStringLiteral("ico"),  QStringLiteral("cur"),  QStringLiteral("png"), QStringLiteral("dcm"),
        QStringLiteral("wmf"),  QStringLiteral("emf"),  QStringLiteral("tga"), QStringLiteral("pxm"),
        QStringLiteral("wbmp"), QStringLiteral("jp2"),  QStringLiteral("j2k"), QStringLiteral("dcx"),
        QStringLiteral("crw"),  QStringLiteral("cr2"),  QStringLiteral("nef"), QStringLiteral("raw"),
        QStringLiteral("pef"),  QStringLiteral("raf"),  QStringLiteral("x3f"), QStringLiteral("bay"),
        QStringLiteral("orf"),  QStringLiteral("srf"),  QStringLiteral("mrw"), QStringLiteral("dcr"),
        QStringLiteral("sr2"),
    };
    return list;
}

bool isRecognisedExtension(const QString &extension)
{
    QString ext = extension.toLower();
    // Only one dot goes: ".JPG" matches as "jpg", "..jpg" does not match, and "." ends up empty
    // and is refused.
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return !ext.isEmpty() && recognisedExtensions().contains(ext);
}
