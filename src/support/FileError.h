#pragma once

#include <QString>

#include <stdexcept>

// A file of the program's own (settings, task, project) could not be read or
// written. message() is the complete text shown to the user.
class FileError : public std::runtime_error {
public:
    FileError(const QString &message, const QString &path)
        : std::runtime_error(message.toStdString()), m_message(message), m_path(path)
    {
    }
    const QString &message() const { return m_message; }
    const QString &path() const { return m_path; }

private:
    QString m_message;
    QString m_path;
};

// The texts of these errors, written once.
namespace FileErrorText {
// %1: the file's full path.
inline QString unableToWrite(const QString &path)
{
    return QStringLiteral("Unable to write to %1").arg(path);
}
// %1: the file's full path, %2: the system's reason.
inline QString cannotCreate(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}
inline QString cannotOpen(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}
}  // namespace FileErrorText
