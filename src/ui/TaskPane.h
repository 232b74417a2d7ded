#pragma once

#include <QList>
#include <QWidget>

class MainActions;
class QMenu;
class QTreeView;
class TaskListModel;

// The task pane: its tool bar ("Add tasks" with the task menu beside it,
// "Remove") over the task list with its tick boxes. The remove command is
// enabled while rows are selected.
class TaskPane : public QWidget {
    Q_OBJECT
public:
    TaskPane(TaskListModel &tasks, const MainActions &actions, QMenu *taskMenu, int iconSize,
             QWidget *parent = nullptr);

    QTreeView *taskView() const { return m_taskView; }
    // Selected rows, ascending.
    QList<int> selectedRows() const;

public slots:
    void removeSelected();

signals:
    // A double-click on a row, or Enter or F2 on the current one.
    void editRequested(const QString &keyword);

private:
    void updateRemoveAction();

    TaskListModel &m_tasks;
    const MainActions &m_actions;
    QTreeView *m_taskView;
};
