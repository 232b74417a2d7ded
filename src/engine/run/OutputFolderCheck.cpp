/*
 * Tests the folder by using it, from the cheapest question to the surest: is a path given, is it a
 * folder or can it be made, and does a file open in it. The first failure is returned as
 * translated text.
 */
#include "engine/run/OutputFolderCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QString outputFolderProblem(const QString &folder)
{
    if (folder.isEmpty())
        return QCoreApplication::translate("OutputFolderCheck", "No output folder is given.");
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QCoreApplication::translate("OutputFolderCheck", "\"%1\" is a file, not a folder.")
            .arg(QDir::toNativeSeparators(folder));
    if (!info.exists() && !QDir().mkpath(folder))
        return QCoreApplication::translate("OutputFolderCheck", "The folder \"%1\" cannot be created.")
            .arg(QDir::toNativeSeparators(folder));
    // Qt replaces the X's with a unique ending, so no existing file is touched, and removes the
    // probe when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".zephrane-write-test-XXXXXX")));
    if (!probe.open())
        return QCoreApplication::translate("OutputFolderCheck", "The folder \"%1\" cannot be written: %2")
            .arg(QDir::toNativeSeparators(folder), probe.errorString());
    return {};
}
