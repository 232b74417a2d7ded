#include "ui/MainActions.h"

#include "storage/SettingsFile.h"
#include "support/Translation.h"
#include "ui/ToolbarIcons.h"

#include <QAction>
#include <QActionGroup>

namespace {
// Texts carry their menu mnemonic (&) and end in "..." where the command
// opens a window; tool bar buttons show them without either.
struct ActionEntry {
    MainAction id;
    const char *name;
    const char *text;
    const char *shortcut;  // empty: none
    const char *icon;      // tool bar picture; empty: not on a tool bar
    const char *toolTip;   // the tool bar button's hint
    bool checkable;
};

constexpr ActionEntry kActions[] = {
    {MainAction::NewProject, "actionNewProject", "&New", "Ctrl+N", "", "", false},
    {MainAction::OpenProject, "actionOpenProject", "&Open...", "Ctrl+O", "", "", false},
    {MainAction::SaveProjectAs, "actionSaveProjectAs", "&Save as...", "Ctrl+S", "", "", false},
    {MainAction::ProcessImages, "actionProcessImages", "&Process images...", "F9", "execute",
     "Process images (F9)", false},
    {MainAction::Exit, "actionExit", "E&xit", "", "", "", false},
    {MainAction::Paste, "actionPaste", "&Paste", "Ctrl+V", "paste", "Paste (Ctrl+V)", false},
    {MainAction::SelectAll, "actionSelectAll", "Select &all", "Ctrl+A", "", "", false},
    {MainAction::AddImages, "actionAddImages", "Add &images...", "Ctrl+D", "symbol-add",
     "Add images (Ctrl+D)", false},
    {MainAction::AddFolder, "actionAddFolder", "Add &folder with images...", "", "folder-vertical-doc",
     "Add folder with images", false},
    {MainAction::RemoveImages, "actionRemoveImages", "&Remove", "Del", "symbol-cancel", "Remove (Del)",
     false},
    {MainAction::Preview, "actionPreview", "Pre&view...", "F3", "view-zoom", "Preview (F3)", false},
    {MainAction::ImageProperties, "actionImageProperties", "Pr&operties...", "F4", "", "", false},
    {MainAction::RotateLeft, "actionRotateLeft", "Rotate &left", "", "image-rotate-left", "Rotate left",
     false},
    {MainAction::RotateRight, "actionRotateRight", "Rotate ri&ght", "", "image-rotate-right", "Rotate right",
     false},
    {MainAction::AddTasks, "actionAddTasks", "Add &tasks...", "Ins", "task", "Add tasks (Ins)", false},
    {MainAction::ImportTasks, "actionImportTasks", "&Import...", "", "", "", false},
    {MainAction::ExportTasks, "actionExportTasks", "&Export...", "", "", "", false},
    {MainAction::RemoveTasks, "actionRemoveTasks", "&Remove", "Del", "symbol-cancel", "Remove (Del)", false},
    {MainAction::FitImageInPreview, "actionFitImageInPreview", "&Fit image in preview mode", "", "", "",
     true},
    {MainAction::LoadExifThumbnails, "actionLoadExifThumbnails", "Load &EXIF thumbnails", "", "", "", true},
    {MainAction::KeepImageTimestamps, "actionKeepImageTimestamps", "&Keep image timestamps", "", "", "",
     true},
    {MainAction::PreserveFolderStructure, "actionPreserveFolderStructure", "Preserve folder &structure", "",
     "", "", true},
    {MainAction::RelativeFolderStructure, "actionRelativeFolderStructure",
     "Folder structure &below the added folders", "", "", "", true},
    // Its text comes from the translation table.
    {MainAction::AutoOrient, "actionAutoOrient", "", "", "", "", true},
    {MainAction::RememberTaskSettings, "actionRememberTaskSettings", "&Remember task settings", "", "", "",
     true},
    {MainAction::MultipleTaskSelection, "actionMultipleTaskSelection", "&Multiple task selection", "", "", "",
     true},
    {MainAction::RestoreDefaultSettings, "actionRestoreDefaultSettings", "Restore &default settings", "", "",
     "", false},
    {MainAction::ListView, "actionListView", "&List", "", "view-list", "List", true},
    {MainAction::ThumbnailView, "actionThumbnailView", "&Thumbnails", "", "view-large-icons", "Thumbnails",
     true},
    {MainAction::ShowLog, "actionShowLog", "&Display log", "", "", "", true},
    {MainAction::Help, "actionHelp", "&Help", "F1", "", "", false},
    {MainAction::CheckForUpdateOnStartup, "actionCheckForUpdateOnStartup", "&Check for update on startup", "",
     "", "", true},
    {MainAction::About, "actionAbout", "&About...", "", "", "", false},
};
static_assert(std::size(kActions) == size_t(MainAction::Count));
}  // namespace

MainActions::MainActions(QObject *parent, int iconSize)
{
    for (const ActionEntry &entry : kActions) {
        auto *a = new QAction(QString::fromLatin1(entry.text), parent);
        a->setObjectName(QString::fromLatin1(entry.name));
        if (*entry.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        if (*entry.icon) {
            a->setIcon(toolbarIcon(QString::fromLatin1(entry.icon), iconSize));
            a->setIconVisibleInMenu(false);
            a->setToolTip(QString::fromLatin1(entry.toolTip));
        }
        a->setCheckable(entry.checkable);
        m_actions[size_t(entry.id)] = a;
    }
    (*this)[MainAction::AutoOrient]->setText(QLatin1Char('&') + translated(Texts::TurnUpright));
    // The "Process" button is captioned shorter than the menu item.
    (*this)[MainAction::ProcessImages]->setIconText(QStringLiteral("Process"));
    // Del is the key of both "Remove" commands: the list with the focus
    // decides, so the actions only show it.
    for (MainAction id : {MainAction::RemoveImages, MainAction::RemoveTasks})
        (*this)[id]->setShortcutContext(Qt::WidgetShortcut);
    // The form of the preserved folders only matters while they are preserved.
    QAction *relative = (*this)[MainAction::RelativeFolderStructure];
    QObject::connect((*this)[MainAction::PreserveFolderStructure], &QAction::toggled, relative,
                     &QAction::setEnabled);
    auto *views = new QActionGroup(parent);
    views->setExclusive(true);
    views->addAction((*this)[MainAction::ListView]);
    views->addAction((*this)[MainAction::ThumbnailView]);
    // Nothing is selected before the first images come.
    for (MainAction id : {MainAction::RemoveImages, MainAction::Preview, MainAction::ImageProperties,
                          MainAction::RotateLeft, MainAction::RotateRight, MainAction::RemoveTasks})
        (*this)[id]->setEnabled(false);
    // The options start as the settings' defaults: one source of truth.
    showOptions(AppSettings{});
    relative->setEnabled((*this)[MainAction::PreserveFolderStructure]->isChecked());
}

void MainActions::showOptions(const AppSettings &s)
{
    const auto tick = [this](MainAction id, bool on) { (*this)[id]->setChecked(on); };
    tick(MainAction::ListView, s.showImageList);
    tick(MainAction::ThumbnailView, !s.showImageList);
    tick(MainAction::ShowLog, s.showLog);
    tick(MainAction::FitImageInPreview, s.fitImageInFullPreview);
    tick(MainAction::LoadExifThumbnails, s.loadExifThumbnails);
    tick(MainAction::KeepImageTimestamps, s.keepImageTimestamps);
    tick(MainAction::PreserveFolderStructure, s.preserveFolderStructure);
    tick(MainAction::RelativeFolderStructure, s.relativeFolderStructure);
    tick(MainAction::AutoOrient, s.autoOrient);
    tick(MainAction::RememberTaskSettings, s.rememberTaskSettings);
    tick(MainAction::MultipleTaskSelection, s.multipleTaskSelection);
    tick(MainAction::CheckForUpdateOnStartup, s.checkForUpdateOnStartup);
}

void MainActions::storeOptions(AppSettings &s) const
{
    const auto ticked = [this](MainAction id) { return (*this)[id]->isChecked(); };
    s.showLog = ticked(MainAction::ShowLog);
    s.fitImageInFullPreview = ticked(MainAction::FitImageInPreview);
    s.loadExifThumbnails = ticked(MainAction::LoadExifThumbnails);
    s.keepImageTimestamps = ticked(MainAction::KeepImageTimestamps);
    s.preserveFolderStructure = ticked(MainAction::PreserveFolderStructure);
    s.relativeFolderStructure = ticked(MainAction::RelativeFolderStructure);
    s.autoOrient = ticked(MainAction::AutoOrient);
    s.rememberTaskSettings = ticked(MainAction::RememberTaskSettings);
    s.multipleTaskSelection = ticked(MainAction::MultipleTaskSelection);
    s.checkForUpdateOnStartup = ticked(MainAction::CheckForUpdateOnStartup);
}
