#pragma once

#include "engine/ImageParams.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Values a rename name or a watermark text may name in braces, such as
// {date} or {camera}, taken from a source image before any step.
using TextTokens = QHash<QString, QString>;

// Every token name, in the order the dialogs list them.
const QStringList &textTokenNames();

// The values for one source: its path, and its stored parameters and
// metadata (width and height as the picture stands when the run starts).
// A value the source does not hold is empty; without a date in the metadata,
// date, time and year are the file's modification time.
TextTokens textTokensFor(const QString &sourcePath, const ImageParams &params);

// True when the text names at least one token.
bool containsTextToken(const QString &text);

// Replaces every {token} by its value; an unknown {word} stays as typed.
// forFileName turns characters that cannot stand in a file name (on any
// common file system) into '_' within the values.
QString expandTextTokens(const QString &text, const TextTokens &tokens, bool forFileName);
