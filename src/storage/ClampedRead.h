#pragma once

#include "model/TaskParameters.h"

#include <QString>
#include <QStringList>

class IniFile;

// The key's integer, its default when missing or unreadable, clamped to
// range. A clamped value adds a line to notes (when given) naming the
// section, the key, the stored value and the value used.
int readClampedInteger(const IniFile &ini, const QString &section, const QString &key, int defaultValue,
                       IntRange range, QStringList *notes);

// The key's integer, its default when missing or unreadable, used as it is.
// A value outside range adds a line to notes (when given) naming the
// section, the key, the stored value and what it means.
int readKeptInteger(const IniFile &ini, const QString &section, const QString &key, int defaultValue,
                    IntRange range, const char *meaning, QStringList *notes);
