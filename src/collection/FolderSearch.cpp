/*
 * Walks a folder tree depth first and hands each image path to a handler, which stops the whole
 * search by returning false. A folder's own files come before its subfolders, grouped in the order
 * of recognisedExtensions() and by name within each.
 */
#include "collection/FolderSearch.h"

#include "collection/RecognisedExtensions.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool searchFolder(const QString &folder, const FolderSearch::MatchHandler &onMatch)
{
    const QDir dir(folder);
    // Without QDir::Hidden and QDir::System this lists regular files only
    // (a link to a regular file counts), no dot files.
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QString &ext : recognisedExtensions()) {
        for (const QFileInfo &fi : files) {
            if (fi.suffix().compare(ext, Qt::CaseInsensitive) == 0 && !onMatch(folder + fi.fileName()))
                return false;
        }
    }
    // Links to folders are left out, as one pointing upwards would make the recursion endless.
    const QFileInfoList subfolders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &sub : subfolders) {
        if (!searchFolder(folder + sub.fileName() + QLatin1Char('/'), onMatch))
            return false;
    }
    return true;
}
}  // namespace

bool FolderSearch::run(const QString &folder, const MatchHandler &onMatch)
{
    return searchFolder(startFolder(folder), onMatch);
}

QString FolderSearch::startFolder(const QString &folder)
{
    QString start = QDir(folder.trimmed()).absolutePath();
    // searchFolder() joins paths by plain concatenation and needs this slash; "/" already has it.
    if (!start.endsWith(QLatin1Char('/')))
        start += QLatin1Char('/');
    return start;
}
