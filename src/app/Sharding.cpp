#include "app/Sharding.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

std::optional<Shard> parseShard(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6})/(\\d{1,6})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const Shard shard{m.captured(1).toInt(), m.captured(2).toInt()};
    if (shard.count < 1 || shard.index >= shard.count)
        return std::nullopt;
    return shard;
}

QString pathRelativeToRoots(const QString &source, const QStringList &roots)
{
    const QString file = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    // The list may hold a root's path as given or with its links resolved.
    for (const QString &root : roots) {
        const QFileInfo info(root);
        for (const QString &base : {QDir::cleanPath(info.absoluteFilePath()), info.canonicalFilePath()}) {
            if (base.isEmpty())
                continue;
            if (file == base)
                return info.fileName();
            const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
            if (file.startsWith(prefix))
                return file.mid(prefix.size());
        }
    }
    return QFileInfo(file).fileName();
}

int shareOf(const QString &relativePath, int count)
{
    quint64 hash = 14695981039346656037ull;
    for (const char byte : relativePath.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return int(hash % quint64(count));
}
