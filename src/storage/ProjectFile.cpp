/*
 * Saves and loads a list of image paths as a plain text file. Saving builds the whole content in
 * memory before an atomic replacement, and loading reads the file in one go and leaves decoding
 * and line splitting to the text helpers. Failures on both sides are reported as FileError with
 * the absolute path, even when the caller gave a relative one.
 */
#include "storage/ProjectFile.h"

#include "support/AtomicWrite.h"
#include "support/FileError.h"
#include "support/TextDecoding.h"

#include <QFile>
#include <QFileInfo>

void saveProjectFile(const QString &path, const QStringList &imagePaths)
{
    const QFileInfo target(path);
    const QString fullPath = target.absoluteFilePath();
    // Replacing by rename would also get past a read-only file; honour it.
    if (target.exists() && !target.isWritable())
        throw FileError(FileErrorText::cannotCreate(fullPath, QStringLiteral("Permission denied")), fullPath);
    QByteArray bytes;
    for (const QString &p : imagePaths)
        bytes += p.toUtf8() + "\r\n";
    try {
        AtomicWrite write(fullPath);
        write.write(bytes);
        write.commit();
    } catch (const FileError &) {
        // A FileError goes on unchanged; only other exceptions are reworded below.
        throw;
    } catch (const std::exception &e) {
        // AtomicWrite's message is "<path>: <reason>"; keep the reason.
        QString reason = QString::fromStdString(e.what());
        const QString prefix = QStringLiteral(": ");
        // The last ": " is taken, so one inside the path does not end up in the reason: "/a:
        // b/x.zpj: Disk full" leaves "Disk full". Without any, the whole message is kept.
        if (const qsizetype at = reason.lastIndexOf(prefix); at >= 0)
            reason = reason.mid(at + prefix.size());
        throw FileError(FileErrorText::cannotCreate(fullPath, reason), fullPath);
    }
}

QStringList readProjectFile(const QString &path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    // Asked before opening so that a folder gets a clear reason of its own.
    if (QFileInfo(path).isDir())
        throw FileError(FileErrorText::cannotOpen(fullPath, QStringLiteral("Is a directory")), fullPath);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileErrorText::cannotOpen(fullPath, file.errorString()), fullPath);
    return splitTextLines(decodeWithByteOrderMark(file.readAll()));
}
