#pragma once

#include "model/TaskSettings.h"

#include <QString>

#include <optional>

// Everything the settings file holds, as plain data. Values whose default
// depends on the main window's size at start-up are optional: empty means
// the file does not hold them and the window computes them itself.
struct AppSettings {
    // [View]
    bool showImageList = true;
    bool showLog = true;

    // [Form]
    bool maximized = false;
    std::optional<int> height;  // outer height; default: the window's initial height
    std::optional<int> width;   // outer width; default: the window's initial width
    std::optional<int> left;    // outer position; default: where the desktop puts it
    std::optional<int> top;
    std::optional<int> taskPaneWidth;  // default: a quarter of the window's width
    int logPaneHeight = 130;
    std::optional<int> column0Width;  // default: a third of the image list's width
    std::optional<int> column1Width;  // a seventh
    std::optional<int> column2Width;  // a sixth
    std::optional<int> column3Width;  // a third

    // [Settings]
    bool checkForUpdateOnStartup = true;
    bool fitImageInFullPreview = true;  // a large picture is seen whole first
    bool loadExifThumbnails = true;
    bool keepImageTimestamps = true;
    bool preserveFolderStructure = false;
    bool rememberTaskSettings = false;
    bool multipleTaskSelection = true;
    bool autoOrient = true;  // turn images upright by their EXIF orientation
    // Preserved folders start below each added folder rather than at the
    // root. A file without the key keeps the whole paths it had when it
    // already preserved folders; for everyone else the relative form is the default.
    bool relativeFolderStructure = true;
    QString outputFolder;  // the last one a run wrote to; the folder dialog starts there
    QString language;      // Language: a code of kProgramLanguages; empty follows the system

    // [Contrast] Value is tasks.effects.contrastAmount; the task sections are the
    // rest of tasks. tasks.watermarkFont is never stored and stays default.
    TaskSettings tasks;

    bool operator==(const AppSettings &) const = default;
};

// <user config folder>/Orvendale/Zephrane/zephrane.ini; the config folder
// honours XDG_CONFIG_HOME. Creates nothing.
QString settingsFilePath();

// Creates the folder of path with all missing parents; false if it cannot.
bool ensureSettingsFolder(const QString &path = settingsFilePath());

// Reads the file (creating its folder, never the file). Anything missing or
// unreadable takes its default; the task sections are always read.
AppSettings readSettingsFile(const QString &path = settingsFilePath());

// Updates the file in place in the fixed order of the keys. Height and Width
// are stored only when not maximized, the task sections only when
// RememberTaskSettings is set; other keys and sections stay as they were.
// Throws FileError ("Unable to write to <path>"); the file is then unchanged.
void saveSettingsFile(const AppSettings &settings, const QString &path = settingsFilePath());

// [Settings] MemoryLimit, in MiB: the memory a processing run may use for
// decoded images at once. Missing or 0: the run's default (a quarter of the
// physical memory, at least 1 GiB). Returns bytes, 0 for the default. No
// menu sets it; it is for hand-edited files, and kept by every save.
qint64 readMemoryLimitSetting(const QString &path = settingsFilePath());

// [Settings] Language, read alone: the language is chosen before any window
// or the batch mode exists.
QString readLanguageSetting(const QString &path = settingsFilePath());

// Deletes the file (a missing file is no error) and reads the defaults.
AppSettings restoreDefaultSettings(const QString &path = settingsFilePath());
