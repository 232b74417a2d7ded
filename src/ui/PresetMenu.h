#pragma once

#include <QDialog>
#include <QMenu>

class Prompts;
class QListWidget;
class QPushButton;
class TaskListModel;
struct TaskSettings;

// The Presets menu: "Save as preset..." keeps the task list under a name,
// an item per preset applies it (the task list becomes the preset's), and
// "Manage presets..." renames and deletes them. Presets are task files in
// one folder (see storage/Presets.h).
class PresetMenu : public QMenu {
    Q_OBJECT
public:
    PresetMenu(TaskListModel &tasks, TaskSettings &settings, Prompts &prompts, QString folder,
               QWidget *parent);

    const QString &folder() const { return m_folder; }

public slots:
    void saveAsPreset();
    // False when the preset cannot be read.
    bool applyPreset(const QString &name);
    void managePresets();

signals:
    // A line for the status bar.
    void message(const QString &text);

private:
    void rebuild();

    TaskListModel &m_tasks;
    TaskSettings &m_settings;
    Prompts &m_prompts;
    QString m_folder;
};

// Renames and deletes presets.
class PresetManagerDialog : public QDialog {
    Q_OBJECT
public:
    PresetManagerDialog(Prompts &prompts, QString folder, QWidget *owner);

    QListWidget *list() const { return m_list; }

public slots:
    void renameCurrent();
    void deleteCurrent();

private:
    void fill(const QString &current);

    Prompts &m_prompts;
    QString m_folder;
    QListWidget *m_list;
    QPushButton *m_rename;
    QPushButton *m_delete;
};
