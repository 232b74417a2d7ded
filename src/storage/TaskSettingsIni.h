#pragma once

#include "model/TaskSettings.h"

#include <QString>
#include <QStringList>

class IniFile;

// The five task sections (Resize, Watermark, Convert, Rename, Effects) that
// the settings file and task files share.

// Sets every field from the file, or to its default where the file lacks the
// key or its value is unreadable. An integer outside the range its dialog
// allows is clamped, or kept where the parameter table gives such values a
// meaning (model/TaskParameters); either adds a line to clampNotes when given.
// The single key "Saturation" of [Effects] sets both colorizeSaturation and
// adjustSaturation (the colorize one at most 99). contrastAmount and the
// watermark font are left as they are: neither is in these sections.
void readTaskSections(const IniFile &ini, TaskSettings &settings, QStringList *clampNotes = nullptr);

// Stores every field, section by section, in the fixed key order. [Effects]
// "Saturation" holds adjustSaturation; contrastAmount and the watermark font
// are not stored.
void writeTaskSections(IniFile &ini, const TaskSettings &settings);
