#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What intake takes in, read from the engine's table of read extensions
// (engine/codecs/ReadExtensions.h).

// The recognised extensions, lower case without dot, in the order the folder
// search tries them.
const QStringList &recognisedExtensions();
// Each recognised extension with its MIME type (empty when shared-mime-info
// names none), in the same order.
QList<QPair<QString, QString>> recognisedExtensionMimeTypes();
// The same as one mask literal: "*.tif;*.tiff;...".
QString recognisedMaskLiteral();
// Case-insensitive; a name without an extension is never recognised.
bool hasRecognisedExtension(const QString &fileName);
