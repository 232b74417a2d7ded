#pragma once

#include "engine/ImageParams.h"
#include "model/TaskSettings.h"

#include <QString>

// How an image's output is named and where it goes.

// The image's position (from 0) plus 1, zero-padded to 1 digit for lists of
// 1 to 9 rows, 2 for 10 to 99 and 3 for 100 or more.
QString counterText(int index, int rowCount);

// The last folder of an image's folder ("/photos/Trip/" gives "Trip"); empty at the root.
QString folderNameOf(const QString &imageFolder);

// The renamed file name: the folder name (with Prefix), Name, the counter and
// the source's extension with its dot. A blank Name without Prefix keeps the
// source's own name. Path separators in Name become '_', so a name from a
// task file can never point outside the output folder.
QString newBaseName(const QString &sourceName, const QString &imageFolder, const RenameSettings &rename,
                    int index, int rowCount);

// Replaces the extension by that of the convert format (0 .jpg, 1 .png,
// 2 .bmp, 3 .gif, 4 .tif); other formats change nothing. A name without an
// extension gets one.
QString withConvertExtension(const QString &name, int format);

// 1 lower-cases the extension, 2 upper-cases it, anything else leaves it; a
// name without an extension is not changed.
QString withExtensionCase(const QString &name, int mode);

// The folder between the output folder and the file name: with "Preserve
// folder structure" the image's own folder (it starts and ends with '/'),
// else "/".
QString relativeFolderFor(const QString &imageFolder, bool preserveFolders);

// outputFolder + relativeFolder + name, normalised; always inside outputFolder.
QString outputPathFor(const QString &outputFolder, const QString &relativeFolder, const QString &name);

// The encoder options a run sets for every image: the convert settings over
// what the source had; an enumerated value out of range keeps the source's.
EncoderOptions encoderOptionsFrom(const ConvertSettings &convert, EncoderOptions fromSource);
