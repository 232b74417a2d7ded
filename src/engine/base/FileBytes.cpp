/*
 * Reads and writes files in one piece through QFile, turning failures to open, read in full or
 * write into an ImageError with the path in its text.
 */
#include "engine/base/FileBytes.h"

#include "engine/ImageError.h"

#include <QFile>

void openForReading(QFile &f, const QString &path, qint64 maxBytes)
{
    f.setFileName(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ImageError(QStringLiteral("Cannot open %1: %2").arg(path, f.errorString()));
    // Checked before anything is read, so an oversized file costs no memory.
    if (f.size() > maxBytes)
        throw ImageError(QStringLiteral("%1 is too large").arg(path));
}

QByteArray readWholeFile(const QString &path, qint64 maxBytes)
{
    QFile f;
    openForReading(f, path, maxBytes);
    QByteArray data = f.readAll();
    // readAll returns whatever it got before a failure, so only error() tells a broken read from a
    // short file.
    if (f.error() != QFileDevice::NoError)
        throw ImageError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return data;
}

QByteArray readFileHead(const QString &path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ImageError(QStringLiteral("Cannot open %1: %2").arg(path, f.errorString()));
    return f.read(bytes);
}

void writeWholeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ImageError(QStringLiteral("Cannot create %1: %2").arg(path, f.errorString()));
    // QFile buffers writes, so a full disk may show only at the flush.
    if (f.write(data) != data.size() || !f.flush())
        throw ImageError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
}
