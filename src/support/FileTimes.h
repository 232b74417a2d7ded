#pragma once

#include <QString>

#include <ctime>
#include <optional>

// A file's last-modification time, kept to the nanosecond the file system has.
std::optional<timespec> fileModificationTime(const QString &path);
// Sets only the last-modification time (access time untouched); false on failure.
bool setFileModificationTime(const QString &path, const timespec &time);
