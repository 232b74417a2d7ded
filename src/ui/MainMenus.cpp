/*
 * Builds the main window's menu bar, the image views' context menu and the task menu, then
 * connects their items to the window's slots. Two helpers create each item with an object name, an
 * optional shortcut and an optional tick. The actions are stored in members because other methods
 * of the window read or change them later, such as openPreview, which reads the ticks for fitting
 * and turning. The connections come last, as they use items of several menus.
 */
#include "support/Translation.h"
#include "ui/FilesView.h"
#include "ui/ThumbnailGrid.h"
#include "ui/unit_Main.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

namespace {
// The menu owns the returned action. `name` becomes the object name, by which the item can be
// found with findChild, so it should be unique in the window. Without a key the item simply has no
// shortcut.
QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &key = {})
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// The starting tick is set before anything is connected, so it cannot set off a slot.
QAction *addCheck(QMenu *menu, const char *name, const QString &caption, bool checked)
{
    QAction *a = addItem(menu, name, caption);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}
}  // namespace

// Meant to run once per window: a second call would add the menus again and point the members at
// the new items. The image and task lists are not touched here.
void Tfrm_Main::createMenus()
{
    // QMainWindow creates the bar on the first call and owns it.
    QMenuBar *bar = menuBar();

    // The & marks the Alt key of each top menu: F, I, T, S, V and H are taken, so a new menu needs
    // another letter.
    File1 = bar->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Newproject1 =
        addItem(File1, "Newproject1", QStringLiteral("New"), QKeySequence(QStringLiteral("Ctrl+N")));
    File1->addSeparator();
    Openproject1 =
        addItem(File1, "Openproject1", QStringLiteral("Open"), QKeySequence(QStringLiteral("Ctrl+O")));
    Saveas1 = addItem(File1, "Saveas1", QStringLiteral("Save as"), QKeySequence(QStringLiteral("Ctrl+S")));
    File1->addSeparator();
    StartProcess1 =
        addItem(File1, "StartProcess1", QStringLiteral("Process images"), QKeySequence(Qt::Key_F9));
    File1->addSeparator();
    Exit1 = addItem(File1, "Exit1", QStringLiteral("Exit"));

    Images1 = bar->addMenu(QStringLiteral("&Images"));
    Images1->setObjectName(QStringLiteral("Images1"));
    Paste1 = addItem(Images1, "Paste1", QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+V")));
    SelectAll1 =
        addItem(Images1, "SelectAll1", QStringLiteral("Select all"), QKeySequence(QStringLiteral("Ctrl+A")));
    Images1->addSeparator();
    AddImages1 =
        addItem(Images1, "AddImages1", QStringLiteral("Add images"), QKeySequence(QStringLiteral("Ctrl+D")));
    AddFolder1 = addItem(Images1, "AddFolder1", QStringLiteral("Add folder with images"));
    Images1->addSeparator();
    RemoveImages1 = addItem(Images1, "RemoveImages1", QStringLiteral("Remove"), QKeySequence(Qt::Key_Delete));
    Images1->addSeparator();
    Preview1 = addItem(Images1, "Preview1", QStringLiteral("Preview"), QKeySequence(Qt::Key_F3));
    ImageProperties1 =
        addItem(Images1, "ImageProperties1", QStringLiteral("Properties"), QKeySequence(Qt::Key_F4));
    Images1->addSeparator();
    RotateImageLeft1 = addItem(Images1, "RotateImageLeft1", QStringLiteral("Rotate left"));
    RotateImageRight1 = addItem(Images1, "RotateImageRight1", QStringLiteral("Rotate right"));

    Tasks1 = bar->addMenu(QStringLiteral("&Tasks"));
    Tasks1->setObjectName(QStringLiteral("Tasks1"));
    AddTasks1 = addItem(Tasks1, "AddTasks1", QStringLiteral("Add tasks"), QKeySequence(Qt::Key_Insert));
    Tasks1->addSeparator();
    ImportTasks1 = addItem(Tasks1, "ImportTasks1", QStringLiteral("Import"));
    ExportTasks1 = addItem(Tasks1, "ExportTasks1", QStringLiteral("Export"));
    Tasks1->addSeparator();
    RemoveTasks1 = addItem(Tasks1, "RemoveTasks1", QStringLiteral("Remove"), QKeySequence(Qt::Key_Delete));
    // Disabled from the start, as no task row can be selected yet.
    RemoveTasks1->setEnabled(false);

    Settings1 = bar->addMenu(QStringLiteral("&Settings"));
    Settings1->setObjectName(QStringLiteral("Settings1"));
    // The last argument is only the starting tick. This option has no connection below;
    // openPreview asks for its state when it needs it.
    FitImageinFullPreview1 =
        addCheck(Settings1, "FitImageinFullPreview1", QStringLiteral("Fit image in preview mode"), true);
    LoadEXIFThumbnails1 =
        addCheck(Settings1, "LoadEXIFThumbnails1", QStringLiteral("Load EXIF thumbnails"), true);
    Settings1->addSeparator();
    KeepImageTimestamps1 =
        addCheck(Settings1, "KeepImageTimestamps1", QStringLiteral("Keep image timestamps"), true);
    PreserveFolderStructure1 =
        addCheck(Settings1, "PreserveFolderStructure1", QStringLiteral("Preserve folder structure"), false);
    // The caption comes from the translation table, unlike the literal ones around it.
    AutoOrient1 = addCheck(Settings1, "AutoOrient1", translated(Texts::TurnUpright), true);
    Settings1->addSeparator();
    RememberTaskSettings1 =
        addCheck(Settings1, "RememberTaskSettings1", QStringLiteral("Remember task settings"), false);
    // Also read on demand: openTaskPicker passes the tick on to the picker.
    MultipleTaskSelection1 =
        addCheck(Settings1, "MultipleTaskSelection1", QStringLiteral("Multiple task selection"), false);
    Settings1->addSeparator();
    RestoreDefaultSettings1 =
        addItem(Settings1, "RestoreDefaultSettings1", QStringLiteral("Restore default settings"));

    View1 = bar->addMenu(QStringLiteral("&View"));
    View1->setObjectName(QStringLiteral("View1"));
    List1 = addCheck(View1, "List1", QStringLiteral("List"), true);
    Thumbnails1 = addCheck(View1, "Thumbnails1", QStringLiteral("Thumbnails"), false);
    // The group makes the two views exclude each other. List is already ticked when it joins, so
    // the group has a current choice from the beginning.
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    m_viewGroup->addAction(List1);
    m_viewGroup->addAction(Thumbnails1);
    View1->addSeparator();
    LogTab1 = addCheck(View1, "LogTab1", QStringLiteral("Display log"), true);

    // Two similar members: Help1Menu is the menu, Help1 the item in it. The menu's object name is
    // HelpMenu1, so a search by name must use that spelling.
    Help1Menu = bar->addMenu(QStringLiteral("&Help"));
    Help1Menu->setObjectName(QStringLiteral("HelpMenu1"));
    Help1 = addItem(Help1Menu, "Help1", QStringLiteral("Help"), QKeySequence(Qt::Key_F1));
    Help1Menu->addSeparator();
    CheckforUpdateonStartup1 =
        addCheck(Help1Menu, "CheckforUpdateonStartup1", QStringLiteral("Check for update on startup"), true);
    Help1Menu->addSeparator();
    About1 = addItem(Help1Menu, "About1", QStringLiteral("About"));

    // Context menu of both image views.
    mnu_List = new QMenu(this);
    // Not attached to the bar; the window is its parent and so deletes it.
    mnu_List->setObjectName(QStringLiteral("mnu_List"));
    // These are separate actions from those in the Images menu and deliberately carry no shortcut
    // here: Qt treats a key shared by two active actions as ambiguous and triggers neither. Each
    // one is connected to the same slot as its twin further down.
    AddImages2 = addItem(mnu_List, "AddImages2", QStringLiteral("Add images"));
    AddFolder2 = addItem(mnu_List, "AddFolder2", QStringLiteral("Add folder with images"));
    mnu_List->addSeparator();
    RemoveImages2 = addItem(mnu_List, "RemoveImages2", QStringLiteral("Remove"));
    mnu_List->addSeparator();
    Preview2 = addItem(mnu_List, "Preview2", QStringLiteral("Preview"));
    ImageProperties2 = addItem(mnu_List, "ImageProperties2", QStringLiteral("Properties"));
    mnu_List->addSeparator();
    RotateImageLeft2 = addItem(mnu_List, "RotateImageLeft2", QStringLiteral("Rotate left"));
    RotateImageRight2 = addItem(mnu_List, "RotateImageRight2", QStringLiteral("Rotate right"));

    // The task menu: one item per kind in picker order, a separator after
    // the metadata kinds.
    mnu_Tasks = new QMenu(this);
    mnu_Tasks->setObjectName(QStringLiteral("mnu_Tasks"));
    for (const TaskKindInfo &info : taskCatalogue()) {
        QAction *a = mnu_Tasks->addAction(QString::fromUtf8(info.menuItem));
        // The keyword makes the name unique: a keyword "Abc" would give TaskMenu_Abc.
        a->setObjectName(QStringLiteral("TaskMenu_%1").arg(QString::fromLatin1(info.keyword)));
        // Copied so that the lambda holds the value itself and not the loop's reference.
        const TaskKind kind = info.kind;
        connect(a, &QAction::triggered, this, [this, kind] { TaskMenuItemClick(kind); });
        // Filled in catalogue order, and separators are not included, so index 0 is the first kind
        // in the catalogue.
        taskMenuItems << a;
        // The separator hangs on this one kind. If the catalogue's order changes, it moves along
        // with it.
        if (kind == TaskKind::RemoveGps)
            mnu_Tasks->addSeparator();
    }

    // Del is the key of both "Remove" commands: the list with the focus
    // decides, so the menu items only show it.
    RemoveImages1->setShortcutContext(Qt::WidgetShortcut);
    // With this context the key works only while a widget holding the action has the focus. Left
    // at the default window context, both items would claim Del at once and the key would be
    // ambiguous.
    RemoveTasks1->setShortcutContext(Qt::WidgetShortcut);

    connect(Newproject1, &QAction::triggered, this, &Tfrm_Main::btn_NewClick);
    connect(Openproject1, &QAction::triggered, this, &Tfrm_Main::btn_OpenClick);
    connect(Saveas1, &QAction::triggered, this, &Tfrm_Main::btn_SaveClick);
    connect(StartProcess1, &QAction::triggered, this, &Tfrm_Main::btn_StartClick);
    // Goes through close(), so the window's close event runs just as it does for the title bar
    // button.
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    // Sent just before the menu opens, which lets the slot bring its items up to date in time.
    connect(Images1, &QMenu::aboutToShow, this, &Tfrm_Main::Images1Click);
    connect(Paste1, &QAction::triggered, this, &Tfrm_Main::Paste1Click);
    connect(SelectAll1, &QAction::triggered, this, &Tfrm_Main::SelectAll1Click);
    // From here on, each pair joins the menu bar item and its context menu twin to one slot, so
    // both behave alike. A new context item belongs in such a pair.
    for (QAction *a : {AddImages1, AddImages2})
        connect(a, &QAction::triggered, this, &Tfrm_Main::btn_AddImagesClick);
    for (QAction *a : {AddFolder1, AddFolder2})
        connect(a, &QAction::triggered, this, &Tfrm_Main::btn_AddFolderClick);
    for (QAction *a : {RemoveImages1, RemoveImages2})
        connect(a, &QAction::triggered, this, &Tfrm_Main::btn_RemoveImagesClick);
    for (QAction *a : {Preview1, Preview2})
        connect(a, &QAction::triggered, this, &Tfrm_Main::btn_PreviewClick);
    for (QAction *a : {ImageProperties1, ImageProperties2})
        connect(a, &QAction::triggered, this, &Tfrm_Main::btn_ImagePropertiesClick);
    for (QAction *a : {RotateImageLeft1, RotateImageLeft2})
        connect(a, &QAction::triggered, this, &Tfrm_Main::btn_RotateLeftClick);
    for (QAction *a : {RotateImageRight1, RotateImageRight2})
        connect(a, &QAction::triggered, this, &Tfrm_Main::btn_RotateRightClick);
    connect(AddTasks1, &QAction::triggered, this, &Tfrm_Main::btn_AddTasksClick);
    connect(ImportTasks1, &QAction::triggered, this, &Tfrm_Main::ImportTasksClick);
    connect(ExportTasks1, &QAction::triggered, this, &Tfrm_Main::ExportTasksClick);
    connect(RemoveTasks1, &QAction::triggered, this, &Tfrm_Main::btn_RemoveTasksClick);
    // triggered comes from the user's choice only; a setChecked in code changes the tick without
    // running the slot.
    connect(LoadEXIFThumbnails1, &QAction::triggered, this, &Tfrm_Main::LoadEXIFThumbnails1Click);
    connect(RestoreDefaultSettings1, &QAction::triggered, this, &Tfrm_Main::RestoreDefaultSettings1Click);
    // Choosing the view that is already ticked still emits triggered, so these two slots can be
    // called for the view on show.
    connect(List1, &QAction::triggered, this, &Tfrm_Main::ShowListView);
    connect(Thumbnails1, &QAction::triggered, this, &Tfrm_Main::ShowThumbnailView);
    connect(LogTab1, &QAction::triggered, this, &Tfrm_Main::LogTab1Click);
    connect(Help1, &QAction::triggered, this, &Tfrm_Main::Help1Click);
    connect(About1, &QAction::triggered, this, &Tfrm_Main::showAbout);
    // The context menu gets its own update before it opens, since its actions are not the ones in
    // the Images menu.
    connect(mnu_List, &QMenu::aboutToShow, this, &Tfrm_Main::mnu_ListPopup);
}
