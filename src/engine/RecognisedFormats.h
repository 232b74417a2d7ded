#pragma once

#include <QString>
#include <QStringList>

// The file extensions image intake accepts (lower case, no dot), in the order
// the folder search tries them.
const QStringList &recognisedExtensions();

// True when the extension (with or without a leading dot, any case) is one
// of recognisedExtensions(). An empty extension is never recognised.
bool isRecognisedExtension(const QString &extension);
