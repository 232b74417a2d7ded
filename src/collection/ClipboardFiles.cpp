/*
 * Takes local file paths from clipboard or drop data, in the order given. A URL list is preferred,
 * and the GNOME format is read only when there is none; URLs that aren't local files are dropped.
 */
#include "collection/ClipboardFiles.h"

#include <QMimeData>
#include <QUrl>

namespace {
const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");

QStringList localPaths(const QList<QUrl> &urls)
{
    QStringList out;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            out << url.toLocalFile();
    }
    return out;
}
}  // namespace

QStringList readClipboardFiles(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasUrls())
        return localPaths(data->urls());
    if (data->hasFormat(kGnomeCopiedFiles)) {
        // "copy" or "cut" on the first line, then one URL per line.
        const QStringList lines = QString::fromUtf8(data->data(kGnomeCopiedFiles)).split(QLatin1Char('\n'));
        QList<QUrl> urls;
        for (int i = 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (!line.isEmpty())
                urls << QUrl(line);
        }
        return localPaths(urls);
    }
    return {};
}

// Does the full read, so a clipboard with only web links counts as having no files.
bool clipboardHasFiles(const QMimeData *data)
{
    return !readClipboardFiles(data).isEmpty();
}
