#pragma once

#include <QList>
#include <QObject>

#include <array>

class QAction;
class QActionGroup;
struct AppSettings;

// The main window's commands. Each is one QAction, shared by the menu bar,
// the image views' context menu and the tool bars.
enum class MainAction {
    NewProject,
    OpenProject,
    SaveProjectAs,
    ProcessImages,
    ProcessSelectedImages,
    Exit,
    Paste,
    SelectAll,
    SelectFailed,
    AddImages,
    AddFolder,
    RemoveImages,
    Preview,
    ImageProperties,
    RotateLeft,
    RotateRight,
    AddTasks,
    ImportTasks,
    ExportTasks,
    RemoveTasks,
    FitImageInPreview,
    LoadExifThumbnails,
    KeepImageTimestamps,
    PreserveFolderStructure,
    RelativeFolderStructure,
    AutoOrient,
    RememberTaskSettings,
    MultipleTaskSelection,
    RestoreDefaultSettings,
    ListView,
    ThumbnailView,
    ShowLog,
    Help,
    CheckForUpdateOnStartup,
    About,
    Count
};

// Creates every action once from one table (name, text, shortcut, tool bar
// picture and hint, checkable), owned by `parent`.
class MainActions {
public:
    MainActions(QObject *parent, int iconSize);

    QAction *operator[](MainAction id) const { return m_actions[size_t(id)]; }

    // Ticks the options as the settings say.
    void showOptions(const AppSettings &settings);
    // The ticked options, written into the settings.
    void storeOptions(AppSettings &settings) const;

    // Settings > Language: "System" and then one per program language, in
    // an exclusive group; each carries its code (empty for the system's).
    const QList<QAction *> &languageActions() const { return m_languages; }

private:
    std::array<QAction *, size_t(MainAction::Count)> m_actions{};
    QList<QAction *> m_languages;
};
