#include "engine/codecs/CodecSupport.h"

#include "engine/ImageError.h"

#include <QFile>
#include <QStringDecoder>

QByteArray readWholeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ImageError(QStringLiteral("Cannot open %1: %2").arg(path, f.errorString()));
    if (f.size() > kMaxImageFileBytes)
        throw ImageError(QStringLiteral("%1 is too large").arg(path));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ImageError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return data;
}

void writeWholeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ImageError(QStringLiteral("Cannot create %1: %2").arg(path, f.errorString()));
    if (f.write(data) != data.size() || !f.flush())
        throw ImageError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}
