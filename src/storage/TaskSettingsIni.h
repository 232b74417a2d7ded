#pragma once

#include "model/TaskSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

class IniFile;

// The five task sections (Resize, Watermark, Convert, Rename, Effects) that
// the settings file and task files share.

// Sets every field from the file, or to its default where the file lacks the
// key or its value is unreadable; integers are clamped to the range the
// kind's dialog allows, each clamp adding a line to clampNotes when given.
// The single key "Saturation" of [Effects] sets both colorizeSaturation and
// adjustSaturation (the colorize one at most 99). contrastAmount and the
// watermark font are left as they are: neither is in these sections.
void readTaskSections(const IniFile &ini, TaskSettings &settings, QStringList *clampNotes = nullptr);

// Stores every field, section by section, in the fixed key order. [Effects]
// "Saturation" holds adjustSaturation; contrastAmount and the watermark font
// are not stored.
void writeTaskSections(IniFile &ini, const TaskSettings &settings);

// What a key of the task sections holds; nothing for a section or key they
// do not have. Names match without regard to case, as in the files.
enum class TaskKeyType { Integer, Flag, Text };
std::optional<TaskKeyType> taskKeyType(const QString &section, const QString &key);
