/*
 * Describes a file by the first MIME type matching its name; an unmatched name gives an empty
 * text.
 */
#include "collection/FileTypeDescription.h"

#include <QMimeDatabase>

QString fileTypeDescription(const QString &fileName)
{
    static const QMimeDatabase db;
    const QList<QMimeType> types = db.mimeTypesForFileName(fileName);
    if (types.isEmpty())
        return {};
    return types.first().comment().left(79);
}
