/*
 * Reads a file into memory, whole up to a size limit or just its first bytes, and throws
 * ImageError when it cannot be opened.
 */
#include "engine/codecs/ByteReader.h"

#include <QFile>

QByteArray readWholeFile(const QString &path, qint64 maxBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ImageError(QStringLiteral("Cannot open %1").arg(path));
    if (f.size() > maxBytes)
        throw ImageError(QStringLiteral("%1 is too large").arg(path));
    return f.readAll();
}

QByteArray readFileHead(const QString &path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ImageError(QStringLiteral("Cannot open %1").arg(path));
    // A shorter file simply gives fewer bytes.
    return f.read(bytes);
}
