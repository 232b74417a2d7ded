#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// An image of a run made ready before its turn: its output file encoded in
// memory, or the processed image itself for encoders that write only to
// files, or the reason it failed.
struct PreparedImage {
    QString error;                     // loading or processing failed
    bool hasEncoder = false;           // the output format can be written
    std::optional<QByteArray> file;    // the output file's bytes
    std::optional<LoadedImage> image;  // to be saved at its turn
    QString encodeError;               // encoding failed: an error only if written
    QSize sizeIn, sizeOut;             // as loaded and as processed
    qint64 milliseconds = 0;           // time spent preparing
    QStringList notes;                 // detail lines for the log, such as a missed target size
};
