// The task pane's commands: the task menu, "Add tasks", Remove, editing by
// double-click, and the enabling of the remove commands.
#include "ui/MainWindow.h"

#include <QAction>
#include <QToolButton>
#include <QTreeView>

void MainWindow::TaskMenuItemClick(TaskKind kind)
{
    const TaskKindInfo &info = taskKindInfo(kind);
    if (info.adder == TaskAdder::AtOnce)
        m_tasks.AddTaskRow(QString::fromLatin1(info.keyword), QString::fromUtf8(info.fixedCaption));
    else
        openTaskDialog(kind);
}

void MainWindow::btn_AddTasksClick()
{
    openTaskPicker();
}

QList<int> MainWindow::selectedTaskRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : lw_Tasks->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainWindow::btn_RemoveTasksClick()
{
    const QList<int> rows = selectedTaskRows();
    if (rows.isEmpty())
        return;
    lw_Tasks->setUpdatesEnabled(false);
    m_tasks.removeRows(rows);
    lw_Tasks->setUpdatesEnabled(true);
    lw_TasksSelectItem();
}

void MainWindow::lw_TasksDblClick()
{
    const QList<int> rows = selectedTaskRows();
    if (rows.isEmpty())
        return;
    editTaskRow(m_tasks.taskRow(rows.first()).keyword);
}

void MainWindow::lw_TasksSelectItem()
{
    const bool any = lw_Tasks->selectionModel()->hasSelection();
    btn_RemoveTasks->setEnabled(any);
    RemoveTasks1->setEnabled(any);
}
