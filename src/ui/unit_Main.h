#pragma once

#include "collection/ImageListModel.h"
#include "model/LogModel.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "storage/SettingsFile.h"
#include "ui/MainWindowServices.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class FilesView;
class LogPane;
class Prompts;
class QAction;
class QActionGroup;
class QLabel;
class QTreeView;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolButton;
class QWidget;
class ThumbnailGrid;

// The program's main window. It owns the image list, the task list, the task
// settings, the pending paths and the log for the whole run of the program.
// Every modal question goes through the prompts it is given (Qt's own by
// default); the engine functions it calls come from MainWindowServices.
//
// The implementation is spread over several files, one job each:
// unit_Main.cpp (creation, first showing, closing), MainSettings.cpp,
// MainMenus.cpp, MainToolbars.cpp, ImagePane.cpp, ImageCommands.cpp,
// IntakeRoutes.cpp, TaskPane.cpp, ProjectCommands.cpp, ProcessCommand.cpp,
// MainHooks.cpp.
class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    // Stores the settings without asking anything (session end, SIGTERM):
    // a failure is written to the terminal.
    void saveSettingsSilently() const;

    explicit Tfrm_Main(QWidget *parent = nullptr);
    Tfrm_Main(Prompts &prompts, MainWindowServices services, QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    // Paths waiting for intake; the entry fills it from the command line.
    QStringList PendingPaths;

    ImageListModel &imageList() { return m_images; }
    TaskListModel &taskList() { return m_tasks; }
    TaskSettings &taskSettings() { return m_taskSettings; }
    LogModel &log() { return m_log; }
    Prompts &prompts() { return *m_prompts; }

    // The outer size the window had when it was created.
    QSize initialSize() const { return m_initialSize; }
    bool thumbnailViewShown() const;
    QString statusText() const;
    // Full path of the image a single-image command acts on, or empty.
    QString CurrentImagePath() const;
    // Rows selected in the list view, ascending.
    QList<int> selectedImageRows() const;
    QList<int> selectedTaskRows() const;
    // The sort column's header arrow: up when ascending.
    bool sortArrowPointsUp() const;
    // Moves the single selection by +1 or -1 in the visible view (the
    // preview's arrow keys); false at either end.
    bool stepImageSelection(int delta);
    // Keywords of the ticked task rows.

    // Toolbar image size by the screen's logical resolution.
    static int toolbarIconSizeForDpi(double dpi);

    // --- controls, by the names the program's texts use ---
    FilesView *lw_Files = nullptr;
    ThumbnailGrid *lw_Thumbs = nullptr;
    QTreeView *lw_Tasks = nullptr;
    LogPane *mem_Log = nullptr;
    QStatusBar *sts_Bar = nullptr;
    QLabel *sts_Panel = nullptr;
    QSplitter *spl_Tasks = nullptr;  // between the image pane and the task pane
    QSplitter *spl_Log = nullptr;    // above the log pane
    QWidget *pnl_Images = nullptr;
    QWidget *pnl_Tasks = nullptr;

    QToolButton *btn_Start = nullptr;
    QToolButton *btn_AddImages = nullptr;
    QToolButton *btn_AddFolder = nullptr;
    QToolButton *btn_Paste = nullptr;
    QToolButton *btn_List = nullptr;
    QToolButton *btn_Thumbs = nullptr;
    QToolButton *btn_Preview = nullptr;
    QToolButton *btn_RotateLeft = nullptr;
    QToolButton *btn_RotateRight = nullptr;
    QToolButton *btn_RemoveImages = nullptr;
    QToolButton *btn_AddTasks = nullptr;
    QToolButton *btn_RemoveTasks = nullptr;

    QMenu *File1 = nullptr;
    QMenu *Images1 = nullptr;
    QMenu *Tasks1 = nullptr;
    QMenu *Settings1 = nullptr;
    QMenu *View1 = nullptr;
    QMenu *Help1Menu = nullptr;
    QMenu *mnu_List = nullptr;
    QMenu *mnu_Tasks = nullptr;

    QAction *Newproject1 = nullptr;
    QAction *Openproject1 = nullptr;
    QAction *Saveas1 = nullptr;
    QAction *StartProcess1 = nullptr;
    QAction *Exit1 = nullptr;
    QAction *Paste1 = nullptr;
    QAction *SelectAll1 = nullptr;
    QAction *AddImages1 = nullptr;
    QAction *AddFolder1 = nullptr;
    QAction *RemoveImages1 = nullptr;
    QAction *Preview1 = nullptr;
    QAction *ImageProperties1 = nullptr;
    QAction *RotateImageLeft1 = nullptr;
    QAction *RotateImageRight1 = nullptr;
    QAction *AddTasks1 = nullptr;
    QAction *ImportTasks1 = nullptr;
    QAction *ExportTasks1 = nullptr;
    QAction *RemoveTasks1 = nullptr;
    QAction *FitImageinFullPreview1 = nullptr;
    QAction *LoadEXIFThumbnails1 = nullptr;
    QAction *AutoOrient1 = nullptr;
    QAction *KeepImageTimestamps1 = nullptr;
    QAction *PreserveFolderStructure1 = nullptr;
    QAction *RememberTaskSettings1 = nullptr;
    QAction *MultipleTaskSelection1 = nullptr;
    QAction *RestoreDefaultSettings1 = nullptr;
    QAction *List1 = nullptr;
    QAction *Thumbnails1 = nullptr;
    QAction *LogTab1 = nullptr;
    QAction *Help1 = nullptr;
    QAction *CheckforUpdateonStartup1 = nullptr;
    QAction *About1 = nullptr;
    // mnu_List
    QAction *AddImages2 = nullptr;
    QAction *AddFolder2 = nullptr;
    QAction *RemoveImages2 = nullptr;
    QAction *Preview2 = nullptr;
    QAction *ImageProperties2 = nullptr;
    QAction *RotateImageLeft2 = nullptr;
    QAction *RotateImageRight2 = nullptr;
    // mnu_Tasks: one per kind, in picker order
    QList<QAction *> taskMenuItems;

public slots:
    // Image list (views, commands, enabling)
    void UpdateImageCommands();
    void ShowListView();
    void ShowThumbnailView();
    void lw_FilesColumnClick(int column);
    void btn_RemoveImagesClick();
    void SelectAll1Click();
    void btn_RotateLeftClick();
    void btn_RotateRightClick();
    void btn_ImagePropertiesClick();
    void btn_PreviewClick();
    void OpenImage();
    void mnu_ListPopup();

    // Intake and its routes
    void RunIntake();
    void btn_AddImagesClick();
    void btn_AddFolderClick();
    void Paste1Click();
    void Images1Click();
    void dropPaths(const QStringList &paths);

    // Project and task files
    void btn_NewClick();
    void btn_OpenClick();
    void btn_SaveClick();
    void ImportTasksClick();
    void ExportTasksClick();

    // Task pane
    void TaskMenuItemClick(TaskKind kind);
    void btn_AddTasksClick();
    void btn_RemoveTasksClick();
    void lw_TasksDblClick();
    void lw_TasksSelectItem();

    // Run, settings, view, help
    void btn_StartClick();
    void RestoreDefaultSettings1Click();
    void LogTab1Click();
    void LoadEXIFThumbnails1Click();
    void Help1Click();

protected:
    // Hooks bound to other windows of the program (see MainHooks.cpp).
    // A dialog kind of the task menu, or a double-click on its row.
    virtual void openTaskDialog(TaskKind kind);
    // The task picker (Tasks > "Add tasks").
    virtual void openTaskPicker();
    // A double-click on a task row: the kind's dialog when it has one.
    virtual void editTaskRow(const QString &keyword);
    // The once-per-start update check, 100 ms after the first showing.
    virtual void startUpdateCheck();
    // Images > "Preview".
    virtual void openPreview();
    // Help > "About".
    virtual void showAbout();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Tfrm_Main(Prompts *prompts, MainWindowServices services, QWidget *parent);
    void createWidgets();
    void createMenus();
    void createToolbars();
    QWidget *createImageToolbar();
    QWidget *createTaskToolbar();
    void connectViews();
    void FormShow();
    void takeStartupFiles();

    // Settings file
    void readAndApplySettings();
    void applySettings(const AppSettings &s);
    AppSettings collectSettings() const;
    bool saveSettings();
    void setLogVisible(bool visible);
    int taskPaneWidth() const;
    void setTaskPaneWidth(int width);
    int logSplitterTop() const;
    // Moves the window to left/top (when given) and fits it into the
    // available area of the screen it lands on.
    void placeOnScreen(std::optional<int> left, std::optional<int> top);
    void setOuterSize(int width, int height);

    void showSortArrow();
    void RotateImage(bool clockwise);
    void rebuildThumbnails(int selectIndex);
    void runIntakeOn(const QStringList &paths);
    void showFileError(const QString &message);
    int selectedImageCount() const;

    std::unique_ptr<Prompts> m_ownPrompts;
    Prompts *m_prompts;
    MainWindowServices m_services;
    ImageListModel m_images;
    TaskListModel m_tasks;
    TaskSettings m_taskSettings;
    LogModel m_log;
    StatusWords m_statusWords;
    QActionGroup *m_viewGroup = nullptr;
    QSize m_initialSize;
    QString m_lastOutputFolder;  // where the folder dialog starts
    int m_iconSize = 24;
    bool m_shown = false;
    bool m_thumbsShown = false;
};
