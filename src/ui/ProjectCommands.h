#pragma once

#include "ui/MainParts.h"

#include <QObject>

class IntakeCommands;
class QWidget;

// File > "New", "Open" and "Save as", and Tasks > "Import" and "Export": the
// image list and the task list to and from their files, through the prompts,
// with the window as the owner of every dialog. It answers its own actions.
class ProjectCommands : public QObject {
    Q_OBJECT
public:
    ProjectCommands(MainParts parts, IntakeCommands &intake, QWidget *owner);

    // Imports the task files and opens the project files among the pending
    // paths; the rest stay pending. Errors are shown.
    void takeStartupFiles();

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

private:
    void showFileError(const QString &message);

    MainParts m_parts;
    IntakeCommands &m_intake;
    QWidget *m_owner;
};
