#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Project files (.zpj): one full image path per line.

// Writes the paths in the given order, each followed by CR LF (an empty list
// gives an empty file), as UTF-8 without byte-order mark, replacing the file
// atomically. Throws FileError ("Cannot create file "<path>". <reason>").
void saveProjectFile(const QString &path, const QStringList &imagePaths);

// Reads the lines of the file: a byte-order mark of UTF-8, UTF-16LE or
// UTF-16BE selects that encoding, otherwise UTF-8 with Latin-1 as fallback.
// Lines end at CR LF, CR or LF; a break at the very end adds no empty line.
// Lines are returned as they are, empty ones included. Throws FileError
// ("Cannot open file "<path>". <reason>") when the file cannot be read.
QStringList readProjectFile(const QString &path);

inline QString projectFileFilter()
{
    return QCoreApplication::translate("ProjectFile", "Zephrane File (*.zpj)");
}
inline QString projectFileExtension()
{
    return QStringLiteral("zpj");
}
