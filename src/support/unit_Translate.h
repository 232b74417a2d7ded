#pragma once

#include <QString>

class Prompts;
class QObject;

// The program's folder: where the translation file and the help file lie.
// Normally the folder of the running executable; tests may point it
// elsewhere (an empty path restores the default).
QString programFolder();
void setProgramFolderOverride(const QString &folder);

// The first "*.lng" file of the program's folder by name (ascending byte
// order), or an empty path when there is none.
QString translationFilePath();

// The value of the key in the section of the translation file, or the default
// when there is no translation file, section or key. The folder is searched
// and the file read anew on every call, so a changed file counts from the
// next lookup on.
QString TranslateText(const QString &section, const QString &key, const QString &defaultText);

// Opens the help file (program folder + "Zephrane.html") with the desktop,
// in the program's own viewer when the desktop cannot, or shows the "not
// found" warning over `owner`.
void OpenHelpFile(Prompts &prompts, QObject *owner);
QString helpFilePath();
