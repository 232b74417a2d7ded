#pragma once

#include "collection/ImageListModel.h"
#include "model/LogModel.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "storage/SettingsFile.h"
#include "ui/MainActions.h"
#include "ui/MainWindowServices.h"
#include "ui/OutputNameExample.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class ImageCommands;
class ImagePane;
class LogPane;
class IntakeCommands;
class PresetMenu;
struct RunJob;
class ProcessCommand;
class ProjectCommands;
class Prompts;
class QLabel;
class QMenu;
class QSplitter;
class TaskPane;

// The program's main window: the menus, the settings and closing, over an
// image pane, a task pane and a log pane. It owns the image list, the task
// list, the task settings and the log for the whole run of the program. Every
// modal question goes through the prompts it is given (Qt's own by default);
// the engine functions it calls come from MainWindowServices. The command
// groups (intake, project, process, image) are small classes of their own
// that answer their actions.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    MainWindow(Prompts &prompts, MainWindowServices services, QWidget *parent = nullptr);
    ~MainWindow() override;

    ImageListModel &imageList() { return m_images; }
    TaskListModel &taskList() { return m_tasks; }
    TaskSettings &taskSettings() { return m_taskSettings; }
    LogModel &log() { return m_log; }
    Prompts &prompts() { return *m_prompts; }

    QAction *action(MainAction id) const { return m_actions[id]; }
    ImagePane *imagePane() const { return m_imagePane; }
    TaskPane *taskPane() const { return m_taskPane; }
    LogPane *logPane() const { return m_logPane; }
    IntakeCommands *intakeCommands() const { return m_intakeCommands; }
    ProjectCommands *projectCommands() const { return m_projectCommands; }
    ProcessCommand *processCommand() const { return m_processCommand; }
    // The context menu of both image views and the task menu (one item per
    // kind, in picker order).
    QMenu *imageContextMenu() const { return m_imageContextMenu; }
    QMenu *taskMenu() const { return m_taskMenu; }
    PresetMenu *presetMenu() const { return m_presetMenu; }
    QMenu *recentTaskFilesMenu() const { return m_recentTaskFilesMenu; }

    // The outer size the window had when it was created.
    QSize initialSize() const { return m_initialSize; }
    int taskPaneWidth() const;
    QString statusText() const;

    // Stores the settings without asking anything (session end, SIGTERM):
    // a failure is written to the terminal.
    void saveSettingsSilently() const;

    // Toolbar image size by the screen's logical resolution.
    static int toolbarIconSizeForDpi(double dpi);

public slots:
    void updateImageActions();
    void addTaskOfKind(TaskKind kind);
    void restoreDefaultSettings();

protected:
    // Hooks bound to other windows of the program (see MainWindowHooks.cpp).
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
    MainWindow(Prompts *prompts, MainWindowServices services, QWidget *parent);
    void createPanes();
    void createMenus();
    void connectActions();
    void showFirstTime();

    void updatePasteAction();

    // Settings file
    void readAndApplySettings();
    void applySettings(const AppSettings &s);
    AppSettings collectSettings() const;
    bool saveSettings();
    void setTaskPaneWidth(int width);
    int logSplitterTop() const;
    // Moves the window to left/top (when given) and fits it into the
    // available area of the screen it lands on.
    void placeOnScreen(std::optional<int> left, std::optional<int> top);
    void setOuterSize(int width, int height);
    // Places the window again once the window manager's frame is known.
    void applyPendingPlacement();
    void waitForFrame(int triesLeft);
    void showFileError(const QString &message);
    void fillRecentTaskFilesMenu();
    // The output name of the current image (else the first) for the dialogs.
    OutputNameExample outputNameExample() const;
    // The job a run would make of the lists, for its output names.
    RunJob namingJob() const;
    // The task list kept for the next session.
    void storeLastTaskList() const;

    std::unique_ptr<Prompts> m_ownPrompts;
    Prompts *m_prompts;
    MainWindowServices m_services;
    ImageListModel m_images;
    TaskListModel m_tasks;
    TaskSettings m_taskSettings;
    LogModel m_log;
    StatusWords m_statusWords;
    int m_iconSize;
    MainActions m_actions;
    ImagePane *m_imagePane = nullptr;
    TaskPane *m_taskPane = nullptr;
    LogPane *m_logPane = nullptr;
    QSplitter *m_taskSplitter = nullptr;  // between the image pane and the task pane
    QSplitter *m_logSplitter = nullptr;   // above the log pane
    QLabel *m_statusLabel = nullptr;
    QMenu *m_imagesMenu = nullptr;
    QMenu *m_imageContextMenu = nullptr;
    QMenu *m_taskMenu = nullptr;
    PresetMenu *m_presetMenu = nullptr;
    QMenu *m_recentTaskFilesMenu = nullptr;
    IntakeCommands *m_intakeCommands = nullptr;
    ProjectCommands *m_projectCommands = nullptr;
    ProcessCommand *m_processCommand = nullptr;
    ImageCommands *m_imageCommands = nullptr;
    QSize m_initialSize;
    bool m_shown = false;
    // The stored outer geometry, kept until the frame's size is known: the
    // first placement happens before the window manager has framed the window.
    struct PendingPlacement {
        QSize outerSize;
        std::optional<int> left, top;
    };
    std::optional<PendingPlacement> m_pendingPlacement;
};
