/*
 * Filters the engine's extension table down to the recognised entries and offers them as a list,
 * as pairs with MIME types, as a mask string and as a test on file names.
 */
#include "collection/RecognisedExtensions.h"

#include "engine/codecs/ReadExtensions.h"

#include <QFileInfo>

const QStringList &recognisedExtensions()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList list = [] {
        QStringList l;
        for (const ReadExtension &e : readExtensions()) {
            if (e.recognised)
                l << QLatin1String(e.extension);
        }
        return l;
    }();
    return list;
}

QList<QPair<QString, QString>> recognisedExtensionMimeTypes()
{
    QList<QPair<QString, QString>> types;
    for (const ReadExtension &e : readExtensions()) {
        if (e.recognised)
            types.append({QLatin1String(e.extension), QLatin1String(e.mimeType)});
    }
    return types;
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
    // The folder is cut off first, so "/a.b/photo" has no extension, while "PHOTO.JPG" is looked
    // up as "jpg".
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return recognisedExtensions().contains(name.mid(dot + 1).toLower());
}
