#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Decoding of the program's text files. Without a byte-order mark the bytes
// are taken as UTF-8 when they are valid UTF-8, and as Latin-1 otherwise, so
// files written by older 8-bit tools stay readable.
QString decodeUtf8OrLatin1(const QByteArray &bytes);

// Like decodeUtf8OrLatin1, but a leading byte-order mark of UTF-8, UTF-16LE
// or UTF-16BE selects that encoding and is skipped.
QString decodeWithByteOrderMark(const QByteArray &bytes);

// Splits text into lines at CR LF, a lone CR and a lone LF. A line break at
// the very end does not make an extra empty line.
QStringList splitTextLines(const QString &text);
