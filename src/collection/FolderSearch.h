#pragma once

#include <QString>

#include <functional>

// Searches a folder and all its subfolders for files with a recognised
// extension. In each folder the files come mask by mask in the intake order,
// then the subfolders, depth first. Hidden entries (names starting with '.'),
// anything that is not a regular file, and folders reached through a
// symbolic link are skipped, so the search cannot loop.
class FolderSearch {
public:
    // Called for every match with its full path; return false to stop.
    using MatchHandler = std::function<bool(const QString &path)>;

    // Returns false when the handler stopped the search.
    static bool run(const QString &folder, const MatchHandler &onMatch);
    // The folder as the search starts from it: absolute, ending in '/'; the
    // paths found begin with it.
    static QString startFolder(const QString &folder);
};
