/*
 * Reads a picture scaled to fit the box in proportion, or unscaled if its size is unknown.
 */
#include "support/ThumbnailTestSupport.h"

#include <QImageReader>

QImage qtThumbnail(const QString &path, QSize box, bool)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    return reader.read();
}
