#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// The range a stored integer may take; values read from a file are brought
// into it, so no step ever sees a value its dialog could not have given.
struct IntRange {
    int min;
    int max;
};

// The key's integer, its default when missing or unreadable, clamped to
// range. A clamped value adds a line to notes (when given) naming the
// section, the key, the stored value and the value used.
int readClampedInteger(const IniFile &ini, const QString &section, const QString &key, int defaultValue,
                       IntRange range, QStringList *notes);
