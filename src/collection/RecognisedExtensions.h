#pragma once

#include <QString>
#include <QStringList>

// The 33 extensions that intake accepts, lower case without dot, in the order
// the folder search tries them.
const QStringList &recognisedExtensions();
// The same as one mask literal: "*.tif;*.tiff;...".
QString recognisedMaskLiteral();
// Case-insensitive; a name without an extension is never recognised.
bool hasRecognisedExtension(const QString &fileName);
