/*
 * Turns pending paths into image rows in two passes that share the found list. The search pass
 * expands folders and stores, at the same position in a second list, the folder each path came
 * from. The add pass walks both lists by one index, filters the paths and reads a row for those
 * that remain. Rows go straight into the list model, or to a receiver set before the pass, and the
 * duplicate test follows that choice.
 */
#include "collection/ImageIntake.h"

#include "collection/FileTypeDescription.h"
#include "collection/FolderSearch.h"
#include "collection/RecognisedExtensions.h"
#include "engine/ImageIO.h"
#include "engine/Upright.h"

#include <QCoreApplication>
#include <QFileInfo>

ImageRow readImageRow(const QString &fullPath)
{
    const QFileInfo info(fullPath);
    ImageRow row;
    row.name = info.fileName();
    row.path = info.absolutePath();
    // QFileInfo gives "/home/a" without a final slash but "/" for the root folder, so appending
    // without this test would give "//".
    if (!row.path.endsWith(QLatin1Char('/')))
        row.path += QLatin1Char('/');
    row.type = fileTypeDescription(row.name);
    if (const auto params = readImageParameters(fullPath)) {
        // As the picture stands, as a viewer shows it (a phone's portrait JPEG
        // is stored on its side).
        const QSize size = uprightSize(QSize(params->width, params->height), params->exifOrientation);
        row.resolution = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        row.sortKey = size.width();
    } else {
        // Seen before a run, not found out by it.
        row.unreadable = true;
        row.type = unreadableTypeText();
    }
    return row;
}

QString unreadableTypeText()
{
    return QCoreApplication::translate("ImageIntake", "unreadable");
}

namespace {
ImageRow rowWithRoot(ImageRow row, const QString &root)
{
    row.root = root;
    return row;
}
}  // namespace

bool ImageIntake::search(const QStringList &pendingPaths, const std::function<bool(int)> &progress)
{
    m_found.clear();
    m_foundRoots.clear();
    for (const QString &pending : pendingPaths) {
        const QFileInfo info(pending);
        if (pending.isEmpty()) {
            continue;
        } else if (info.isFile()) {
            m_found << pending;
            m_foundRoots << QString();
        } else if (info.isDir()) {
            const QString root = FolderSearch::startFolder(pending);
            const bool completed = FolderSearch::run(pending, [&](const QString &path) {
                m_found << path;
                m_foundRoots << root;
                return !progress || progress(int(m_found.size()));
            });
            if (!completed)
                return false;
        }
        // Reports once more after the entry, so the caller can also abort after a folder without
        // matches.
        if (progress && !progress(int(m_found.size())))
            return false;
    }
    return true;
}

int ImageIntake::add(const std::function<bool(int, int)> &progress)
{
    int added = 0;
    const int total = int(m_found.size());
    for (int i = 0; i < total; ++i) {
        // The position counts files looked at, not rows added: with 10 found and 4 rejected it
        // still reaches 10 of 10, while add() returns 6.
        if (progress && !progress(i + 1, total))
            break;
        const QString path = QFileInfo(m_found[i]).absoluteFilePath();
        if (!QFileInfo(path).isFile() || !hasRecognisedExtension(path))
            continue;
        if (m_take) {
            // This branch does not touch m_list, which is what lets it run away from the list's
            // thread. The key goes into the set before the row is read, so a second found copy of
            // the path is dropped.
            if (!m_listWasEmpty) {
                const QString key = asciiLower(path);
                if (m_listed.contains(key))
                    continue;
                m_listed.insert(key);
            }
            m_take(rowWithRoot(readImageRow(path), m_foundRoots[i]));
        } else {
            if (!m_listWasEmpty && m_list.containsPath(path))
                continue;
            m_list.addImageRow(rowWithRoot(readImageRow(path), m_foundRoots[i]));
        }
        ++added;
    }
    return added;
}

void ImageIntake::sendRowsTo(std::function<void(ImageRow &&)> take)
{
    m_take = std::move(take);
    m_listed.clear();
    // For a list that was empty the set stays empty, as add() then does not consult it.
    if (m_listWasEmpty)
        return;
    m_listed.reserve(m_list.count());
    for (const ImageRow &r : m_list.rows())
        m_listed.insert(asciiLower(r.fullPath()));
}
