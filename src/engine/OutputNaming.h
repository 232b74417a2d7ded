#pragma once

#include "engine/ImageParams.h"
#include "engine/TextTokens.h"
#include "model/TaskSettings.h"

#include <QString>

#include <functional>

// How an image's output is named and where it goes.

// The image's position (from 0) plus 1, zero-padded to 1 digit for lists of
// 1 to 9 rows, 2 for 10 to 99 and 3 for 100 or more.
QString counterText(int index, int rowCount);

// The last folder of an image's folder ("/photos/Trip/" gives "Trip"); empty at the root.
QString folderNameOf(const QString &imageFolder);

// True when a name holds the counter token: {n}, or {n:W} for W digits.
bool containsCounterToken(const QString &text);

// Replaces {n} by counterText() and {n:W} by the counter zero-padded to W
// digits (1 to 9); anything else in braces stays.
QString expandCounterTokens(const QString &text, int index, int rowCount);

// The renamed file name: the folder name (with Prefix), Name and the
// source's extension with its dot. A Name without tokens gets the counter
// appended, as a plain prefix always did; a Name with tokens (values from
// `tokens`, the counter from {n}) gets no counter unless it asks for one, and
// one that comes out blank keeps the source's name. A blank Name without
// Prefix keeps the source's own name. Path separators in Name become '_', so
// a name from a task file can never point outside the output folder.
QString newBaseName(const QString &sourceName, const QString &imageFolder, const RenameSettings &rename,
                    int index, int rowCount, const TextTokens &tokens = {});

// `name` with "-2", "-3", ... before its extension: the first not taken.
QString distinctName(const QString &name, const std::function<bool(const QString &name)> &isTaken);

// Replaces the extension by that of the stored convert format (see
// model/OutputFormat); a value no format has changes nothing. A name without
// an extension gets one.
QString withConvertExtension(const QString &name, int format);

// 1 lower-cases the extension, 2 upper-cases it, anything else leaves it; a
// name without an extension is not changed.
QString withExtensionCase(const QString &name, int mode);

// The folder between the output folder and the file name: with "Preserve
// folder structure" the image's own folder (it starts and ends with '/'),
// else "/".
QString relativeFolderFor(const QString &imageFolder, bool preserveFolders);
// The relative form of it: the image's folder below `root`, the folder it was
// found in when a folder was added, so photos/a/deep/ below photos/ gives
// /a/deep/; "/" without a root or for a folder outside it.
QString relativeFolderBelow(const QString &imageFolder, const QString &root);

// outputFolder + relativeFolder + name, normalised; always inside outputFolder.
QString outputPathFor(const QString &outputFolder, const QString &relativeFolder, const QString &name);

// The encoder options a run sets for every image: the convert settings over
// what the source had; an enumerated value out of range keeps the source's.
EncoderOptions encoderOptionsFrom(const ConvertSettings &convert, EncoderOptions fromSource);
