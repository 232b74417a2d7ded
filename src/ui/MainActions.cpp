/*
 * Builds the program's commands from a constant table and keeps them in an array indexed by
 * MainAction, so callers look one up by its id. The constructor creates the actions, then adds
 * what the table cannot express: special captions, shortcut contexts, exclusive groups and actions
 * that start disabled. The checkable actions themselves hold the state of the options: showOptions
 * copies settings into the ticks and storeOptions reads them back. The languages are kept in a
 * separate list, whose first entry must stay "System".
 */
#include "ui/MainActions.h"

#include "storage/SettingsFile.h"
#include "support/Language.h"
#include "support/Translation.h"
#include "ui/ToolbarIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

namespace {
// Texts carry their menu mnemonic (&) and end in "..." where the command
// opens a window; tool bar buttons show them without either.
struct ActionEntry {
    // The slot in m_actions comes from this id and not from the row's position, so rows may stand
    // in another order than the enum.
    MainAction id;
    const char *name;
    // Only marked for translation in the table; the constructor looks it up when it creates the
    // action. The context "MainActions" must be the same in both places, or the lookup finds no
    // translation.
    const char *text;
    const char *shortcut;  // empty: none
    const char *icon;      // tool bar picture; empty: not on a tool bar
    // Read only when the row has an icon. A hint given to a row without one has no effect.
    const char *toolTip;   // the tool bar button's hint
    bool checkable;
};

constexpr ActionEntry kActions[] = {
    {MainAction::NewProject, "actionNewProject", QT_TRANSLATE_NOOP("MainActions", "&New"), "Ctrl+N", "", "",
     false},
    {MainAction::OpenProject, "actionOpenProject", QT_TRANSLATE_NOOP("MainActions", "&Open..."), "Ctrl+O", "",
     "", false},
    {MainAction::SaveProjectAs, "actionSaveProjectAs", QT_TRANSLATE_NOOP("MainActions", "&Save as..."),
     "Ctrl+S", "", "", false},
    {MainAction::ProcessImages, "actionProcessImages", QT_TRANSLATE_NOOP("MainActions", "&Process images..."),
     "F9", "execute", QT_TRANSLATE_NOOP("MainActions", "Process images (F9)"), false},
    {MainAction::ProcessSelectedImages, "actionProcessSelectedImages",
     QT_TRANSLATE_NOOP("MainActions", "Process s&elected images..."), "Shift+F9", "", "", false},
    {MainAction::Exit, "actionExit", QT_TRANSLATE_NOOP("MainActions", "E&xit"), "", "", "", false},
    {MainAction::Paste, "actionPaste", QT_TRANSLATE_NOOP("MainActions", "&Paste"), "Ctrl+V", "paste",
     QT_TRANSLATE_NOOP("MainActions", "Paste (Ctrl+V)"), false},
    {MainAction::SelectAll, "actionSelectAll", QT_TRANSLATE_NOOP("MainActions", "Select &all"), "Ctrl+A", "",
     "", false},
    {MainAction::SelectFailed, "actionSelectFailed", QT_TRANSLATE_NOOP("MainActions", "Select faile&d"), "",
     "", "", false},
    {MainAction::AddImages, "actionAddImages", QT_TRANSLATE_NOOP("MainActions", "Add &images..."), "Ctrl+D",
     "symbol-add", QT_TRANSLATE_NOOP("MainActions", "Add images (Ctrl+D)"), false},
    {MainAction::AddFolder, "actionAddFolder", QT_TRANSLATE_NOOP("MainActions", "Add &folder with images..."),
     "", "folder-vertical-doc", QT_TRANSLATE_NOOP("MainActions", "Add folder with images"), false},
    {MainAction::RemoveImages, "actionRemoveImages", QT_TRANSLATE_NOOP("MainActions", "&Remove"), "Del",
     "symbol-cancel", QT_TRANSLATE_NOOP("MainActions", "Remove (Del)"), false},
    {MainAction::Preview, "actionPreview", QT_TRANSLATE_NOOP("MainActions", "Pre&view..."), "F3", "view-zoom",
     QT_TRANSLATE_NOOP("MainActions", "Preview (F3)"), false},
    {MainAction::ImageProperties, "actionImageProperties", QT_TRANSLATE_NOOP("MainActions", "Pr&operties..."),
     "F4", "", "", false},
    {MainAction::RotateLeft, "actionRotateLeft", QT_TRANSLATE_NOOP("MainActions", "Rotate &left"), "",
     "image-rotate-left", QT_TRANSLATE_NOOP("MainActions", "Rotate left"), false},
    {MainAction::RotateRight, "actionRotateRight", QT_TRANSLATE_NOOP("MainActions", "Rotate ri&ght"), "",
     "image-rotate-right", QT_TRANSLATE_NOOP("MainActions", "Rotate right"), false},
    {MainAction::AddTasks, "actionAddTasks", QT_TRANSLATE_NOOP("MainActions", "Add &tasks..."), "Ins", "task",
     QT_TRANSLATE_NOOP("MainActions", "Add tasks (Ins)"), false},
    {MainAction::ImportTasks, "actionImportTasks", QT_TRANSLATE_NOOP("MainActions", "&Import..."), "", "", "",
     false},
    {MainAction::ExportTasks, "actionExportTasks", QT_TRANSLATE_NOOP("MainActions", "&Export..."), "", "", "",
     false},
    {MainAction::RemoveTasks, "actionRemoveTasks", QT_TRANSLATE_NOOP("MainActions", "&Remove"), "Del",
     "symbol-cancel", QT_TRANSLATE_NOOP("MainActions", "Remove (Del)"), false},
    {MainAction::FitImageInPreview, "actionFitImageInPreview",
     QT_TRANSLATE_NOOP("MainActions", "&Fit image in preview mode"), "", "", "", true},
    {MainAction::LoadExifThumbnails, "actionLoadExifThumbnails",
     QT_TRANSLATE_NOOP("MainActions", "Load &EXIF thumbnails"), "", "", "", true},
    {MainAction::KeepImageTimestamps, "actionKeepImageTimestamps",
     QT_TRANSLATE_NOOP("MainActions", "&Keep image timestamps"), "", "", "", true},
    {MainAction::PreserveFolderStructure, "actionPreserveFolderStructure",
     QT_TRANSLATE_NOOP("MainActions", "Preserve folder &structure"), "", "", "", true},
    {MainAction::RelativeFolderStructure, "actionRelativeFolderStructure",
     QT_TRANSLATE_NOOP("MainActions", "Folder structure &below the added folders"), "", "", "", true},
    // Its text comes from the translation table.
    {MainAction::AutoOrient, "actionAutoOrient", "", "", "", "", true},
    {MainAction::RememberTaskSettings, "actionRememberTaskSettings",
     QT_TRANSLATE_NOOP("MainActions", "&Remember task settings"), "", "", "", true},
    {MainAction::MultipleTaskSelection, "actionMultipleTaskSelection",
     QT_TRANSLATE_NOOP("MainActions", "&Multiple task selection"), "", "", "", true},
    {MainAction::RestoreDefaultSettings, "actionRestoreDefaultSettings",
     QT_TRANSLATE_NOOP("MainActions", "Restore &default settings"), "", "", "", false},
    {MainAction::ListView, "actionListView", QT_TRANSLATE_NOOP("MainActions", "&List"), "", "view-list",
     QT_TRANSLATE_NOOP("MainActions", "List"), true},
    {MainAction::ThumbnailView, "actionThumbnailView", QT_TRANSLATE_NOOP("MainActions", "&Thumbnails"), "",
     "view-large-icons", QT_TRANSLATE_NOOP("MainActions", "Thumbnails"), true},
    {MainAction::ShowLog, "actionShowLog", QT_TRANSLATE_NOOP("MainActions", "&Display log"), "", "", "",
     true},
    {MainAction::Help, "actionHelp", QT_TRANSLATE_NOOP("MainActions", "&Help"), "F1", "", "", false},
    {MainAction::CheckForUpdateOnStartup, "actionCheckForUpdateOnStartup",
     QT_TRANSLATE_NOOP("MainActions", "&Check for update on startup"), "", "", "", true},
    {MainAction::About, "actionAbout", QT_TRANSLATE_NOOP("MainActions", "&About..."), "", "", "", false},
};
// Compares the number of rows with the enum, so a new command without a row does not compile. It
// cannot see a repeated id, which would leave another command's slot null; each id needs its own
// row.
static_assert(std::size(kActions) == size_t(MainAction::Count));
}  // namespace

MainActions::MainActions(QObject *parent, int iconSize)
{
    for (const ActionEntry &entry : kActions) {
        // Translated once, here: the texts stay in the language that was active when the
        // constructor ran.
        auto *a = new QAction(QCoreApplication::translate("MainActions", entry.text), parent);
        a->setObjectName(QString::fromLatin1(entry.name));
        // The strings are never null, so looking at the first character is enough to tell an empty
        // one.
        if (*entry.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        if (*entry.icon) {
            a->setIcon(toolbarIcon(QString::fromLatin1(entry.icon), iconSize));
            // The picture is meant for the tool bar; the menus show the same action without it.
            a->setIconVisibleInMenu(false);
            // Actions without an icon keep Qt's default hint, which is made from their text.
            a->setToolTip(QCoreApplication::translate("MainActions", entry.toolTip));
        }
        a->setCheckable(entry.checkable);
        m_actions[size_t(entry.id)] = a;
    }
    (*this)[MainAction::AutoOrient]->setText(QLatin1Char('&') + translated(Texts::TurnUpright));
    // The "Process" button is captioned shorter than the menu item.
    (*this)[MainAction::ProcessImages]->setIconText(QCoreApplication::translate("MainActions", "Process"));
    // Del is the key of both "Remove" commands: the list with the focus
    // decides, so the actions only show it.
    for (MainAction id : {MainAction::RemoveImages, MainAction::RemoveTasks})
        (*this)[id]->setShortcutContext(Qt::WidgetShortcut);
    // The form of the preserved folders only matters while they are preserved.
    QAction *relative = (*this)[MainAction::RelativeFolderStructure];
    // Follows later changes only. The signal does not fire when the tick stays as it was, so the
    // starting state is set separately at the end of the constructor.
    QObject::connect((*this)[MainAction::PreserveFolderStructure], &QAction::toggled, relative,
                     &QAction::setEnabled);
    auto *views = new QActionGroup(parent);
    // Ticking one view unticks the other, and the user cannot untick the current one by clicking
    // it again.
    views->setExclusive(true);
    views->addAction((*this)[MainAction::ListView]);
    views->addAction((*this)[MainAction::ThumbnailView]);
    // Nothing is selected before the first images come.
    for (MainAction id : {MainAction::RemoveImages, MainAction::Preview, MainAction::ImageProperties,
                          MainAction::RotateLeft, MainAction::RotateRight, MainAction::RemoveTasks})
        (*this)[id]->setEnabled(false);
    auto *languages = new QActionGroup(parent);
    languages->setExclusive(true);
    // Captures by reference, which is fine because it is only called inside this constructor. The
    // lists hold plain pointers; `parent` owns the actions.
    const auto addLanguage = [&](const QString &text, const QString &code) {
        auto *a = new QAction(text, parent);
        // The code is part of the object name: "de" would give actionLanguage_de, and the empty
        // code gives actionLanguage_system.
        a->setObjectName(QStringLiteral("actionLanguage_") +
                         (code.isEmpty() ? QStringLiteral("system") : code));
        a->setCheckable(true);
        // showOptions compares this value with the saved language and storeOptions writes it back,
        // so it must be the exact code.
        a->setData(code);
        languages->addAction(a);
        m_languages << a;
    };
    // Has to be added first: showOptions takes the first entry as its fallback, and that also
    // keeps the list from being empty there.
    addLanguage(QCoreApplication::translate("MainActions", "&System"), QString());
    for (const ProgramLanguage &l : kProgramLanguages)
        addLanguage(QString::fromUtf8(l.name), QString::fromLatin1(l.code));
    // The options start as the settings' defaults: one source of truth.
    showOptions(AppSettings{});
    // If the default leaves the folder option unticked, showOptions changed nothing and no toggled
    // signal came, so the dependent action is brought in line by hand.
    relative->setEnabled((*this)[MainAction::PreserveFolderStructure]->isChecked());
}

// setChecked emits toggled but not triggered, so handlers connected to triggered do not run when
// settings are shown. An option added here needs its counterpart in storeOptions, or the user's
// change is not written back.
void MainActions::showOptions(const AppSettings &s)
{
    const auto tick = [this](MainAction id, bool on) { (*this)[id]->setChecked(on); };
    // Both views are set from the one flag, so exactly one ends up ticked: with showImageList
    // false, the list is unticked and the thumbnails ticked.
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
    // A code the program does not know follows the system, as it does at start.
    QAction *language = m_languages.first();
    for (QAction *a : m_languages)
        if (a->data().toString() == s.language)
            language = a;
    // The exclusive group unticks the language that was chosen before.
    language->setChecked(true);
}

// Writes only the fields named here and leaves the rest of `s` as the caller passed them. That
// includes showImageList, so the choice between list and thumbnails has to be stored by the
// caller.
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
    // The group allows one ticked language, so at most one entry writes. "System" stores an empty
    // code. A saved code that is not in the list was shown as "System", so storing replaces it
    // with the empty code too.
    for (const QAction *a : m_languages)
        if (a->isChecked())
            s.language = a->data().toString();
}
