/*
 * Reads and sets the time by path with stat and utimensat, both of which follow symbolic links.
 */
#include "support/FileTimes.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

std::optional<timespec> fileModificationTime(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_mtim;
}

bool setFileModificationTime(const QString &path, const timespec &time)
{
    // The first entry is the access time; UTIME_OMIT leaves it alone.
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}
