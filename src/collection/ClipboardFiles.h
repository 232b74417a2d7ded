#pragma once

#include <QStringList>

class QMimeData;

// The local file paths that a clipboard (or drop) holds, in order: from a
// text/uri-list or the file managers' x-special/gnome-copied-files. Nothing
// when it holds no files.
QStringList readClipboardFiles(const QMimeData *data);
bool clipboardHasFiles(const QMimeData *data);
