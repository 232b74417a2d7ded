#pragma once

#include <QByteArray>
#include <QString>

// Small file helpers shared by the codecs.

// Largest file a decoder reads into memory at once.
constexpr qint64 kMaxImageFileBytes = qint64(1) << 31;

// Whole file contents; throws ImageError when it cannot be read or is larger
// than the limit.
QByteArray readWholeFile(const QString &path);

// Writes data to path in one go (the path is the atomic writer's temporary
// file); throws ImageError.
void writeWholeFile(const QString &path, const QByteArray &data);

// Text of a metadata block that may be UTF-8 or Latin-1.
QString decodeText(const QByteArray &bytes);
