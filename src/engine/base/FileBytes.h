#pragma once

#include "engine/base/ImageLimits.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Opens path for reading, refusing files above maxBytes; throws ImageError.
void openForReading(QFile &file, const QString &path, qint64 maxBytes = kMaxImageFileBytes);

// Whole file contents, refusing files above maxBytes; throws ImageError when
// the file cannot be read.
QByteArray readWholeFile(const QString &path, qint64 maxBytes = kMaxImageFileBytes);
// The first bytes of a file (fewer when it is shorter); throws ImageError when
// it cannot be opened.
QByteArray readFileHead(const QString &path, qint64 bytes);

// Writes data to path in one go (the path is the atomic writer's temporary
// file); throws ImageError.
void writeWholeFile(const QString &path, const QByteArray &data);
