#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A thumbnail maker on Qt's own image reader, for window tests that need
// pictures but not the engine's decoders.
QImage qtThumbnail(const QString &path, QSize box, bool useExif);
