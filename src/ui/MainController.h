#pragma once

#include "engine/run/ProcessingRun.h"

#include <QObject>
#include <QStringList>

#include <functional>

class ImageListModel;
class ImagePane;
class LogModel;
class MainActions;
class Prompts;
class QWidget;
class TaskListModel;
struct TaskSettings;

// The main window's project, intake and process commands: what File, the
// image intake routes and Tasks > Import/Export do with the lists, through
// the prompts, with the window as the owner of every dialog.
class MainController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ImageListModel &images;
        TaskListModel &tasks;
        TaskSettings &taskSettings;
        LogModel &log;
        Prompts &prompts;
        ImagePane &imagePane;
        const MainActions &actions;
        ProcessingRun::Pipeline pipeline;
        // "Add tasks", as the window offers it.
        std::function<void()> pickTasks;
    };

    MainController(Parts parts, QWidget *owner);

    // Paths waiting for intake; the command line fills them.
    const QStringList &pendingPaths() const { return m_pendingPaths; }
    void setPendingPaths(const QStringList &paths) { m_pendingPaths = paths; }
    // Imports the task files and opens the project files among the pending
    // paths; the rest stay pending. Errors are shown.
    void takeStartupFiles();
    // Where the output folder dialog starts; the settings file keeps it.
    const QString &lastOutputFolder() const { return m_lastOutputFolder; }
    void setLastOutputFolder(const QString &folder) { m_lastOutputFolder = folder; }

    // Imports a task file and tells which of its values were out of range.
    void importTasksFrom(const QString &path);

signals:
    // A line for the status bar.
    void message(const QString &text);

public slots:
    void newProject();
    void openProject();
    void saveProjectAs();
    void importTasks();
    void exportTasks();

    // The intake window over the pending paths.
    void runIntake();
    void addImages();
    void addFolder();
    void pasteImages();
    void takeDroppedPaths(const QStringList &paths);

    void processImages();
    // The same for the selected images only.
    void processSelectedImages();

private:
    void runIntakeOn(const QStringList &paths);
    // The start checks and the run over the given rows of the image list.
    void processRows(const QList<int> &rows);
    void showFileError(const QString &message);
    Parts m_parts;
    QWidget *m_owner;
    QStringList m_pendingPaths;
    QString m_lastOutputFolder;
};
