#pragma once

#include "storage/SettingsFile.h"

#include <QString>
#include <QStringList>

// Task lists kept under a name: task files NAME.ztf in a "presets" folder
// beside the settings file, so a user can copy them and a script can write
// one. The task list of the last session and the recently used task files
// are kept beside the settings file too.

QString presetsFolder(const QString &settingsPath = settingsFilePath());
QString presetPath(const QString &name, const QString &folder = presetsFolder());
// The presets there, by name (letters folded).
QStringList presetNames(const QString &folder = presetsFolder());
// Empty when `name` can name a preset; otherwise why it cannot.
QString presetNameProblem(const QString &name);

// The task file that holds the task list between sessions.
QString lastTaskListPath(const QString &settingsPath = settingsFilePath());

// Task files imported or exported lately, the latest first; at most
// kRecentTaskFiles, only those that still exist.
constexpr int kRecentTaskFiles = 8;
QStringList recentTaskFiles(const QString &settingsPath = settingsFilePath());
// Puts `path` first; a failure to store the list is not worth a word.
void rememberRecentTaskFile(const QString &path, const QString &settingsPath = settingsFilePath());
