/*
 * Shows the task list under a small tool bar and turns mouse and keyboard input into removals,
 * edit requests and the task menu. Removal goes straight to the model, while editing is just
 * announced through editRequested with the row's keyword. The view's selection decides whether the
 * remove action is enabled, so updateRemoveAction runs after whatever can change it.
 */
#include "ui/TaskPane.h"

#include "model/TaskListModel.h"
#include "ui/MainActions.h"
#include "ui/PaneToolbar.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

TaskPane::TaskPane(TaskListModel &tasks, const MainActions &actions, QMenu *taskMenu, int iconSize,
                   QWidget *parent)
    : QWidget(parent), m_tasks(tasks), m_actions(actions), m_taskView(new QTreeView)
{
    auto *toolbar = new PaneToolbar(iconSize);
    QToolButton *add = toolbar->addButton(actions[MainAction::AddTasks]);
    add->setFixedWidth(52);
    add->setPopupMode(QToolButton::MenuButtonPopup);
    // The button does not take ownership; the same menu also serves as the context menu, so it
    // must outlive the pane.
    add->setMenu(taskMenu);
    toolbar->addSeparator();
    toolbar->addButton(actions[MainAction::RemoveTasks]);

    m_taskView->setObjectName(QStringLiteral("taskView"));
    // Must come before selectionModel() is used below: setting a model gives the view a new
    // selection model.
    m_taskView->setModel(&m_tasks);
    m_taskView->setRootIsDecorated(false);
    m_taskView->setItemsExpandable(false);
    m_taskView->setUniformRowHeights(true);
    m_taskView->setFrameShape(QFrame::NoFrame);
    m_taskView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_taskView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_taskView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_taskView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_taskView->header()->setStretchLastSection(true);
    m_taskView->header()->setSectionsClickable(false);

    // Adding the tool bar and the view to this layout makes the pane their parent.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_taskView, 1);

    // Del removes from the list that has the focus.
    auto *del = new QShortcut(QKeySequence(Qt::Key_Delete), m_taskView);
    del->setContext(Qt::WidgetWithChildrenShortcut);
    connect(del, &QShortcut::activated, this, &TaskPane::removeSelected);
    connect(m_taskView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TaskPane::updateRemoveAction);
    // A reset clears the selection without emitting selectionChanged, so the action has to be
    // refreshed from here too.
    connect(&m_tasks, &QAbstractItemModel::modelReset, this, &TaskPane::updateRemoveAction);
    connect(&m_tasks, &QAbstractItemModel::rowsRemoved, this, &TaskPane::updateRemoveAction);
    connect(m_taskView, &QAbstractItemView::doubleClicked, this, [this] {
        // Uses the topmost selected row; with none selected nothing is emitted.
        const QList<int> rows = selectedRows();
        if (!rows.isEmpty())
            emit editRequested(m_tasks.taskRow(rows.first()).keyword);
    });
    connect(m_taskView, &QWidget::customContextMenuRequested, this, [this, taskMenu](const QPoint &pos) {
        // The position is in viewport coordinates, as item views report it, not in the view's own.
        taskMenu->popup(m_taskView->viewport()->mapToGlobal(pos));
    });
    // The keyboard's way to the same: Enter or F2 edits the current row,
    // Shift+F10 or the Menu key opens the menu beside it.
    const auto onKeys = [this](std::initializer_list<QKeySequence> keys, auto act) {
        for (const QKeySequence &key : keys) {
            auto *shortcut = new QShortcut(key, m_taskView);
            // Fires just while the view itself has the focus, unlike Del, which also works from
            // its children.
            shortcut->setContext(Qt::WidgetShortcut);
            connect(shortcut, &QShortcut::activated, this, act);
        }
    };
    onKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_F2)}, [this] {
        const QModelIndex current = m_taskView->currentIndex();
        if (current.isValid())
            emit editRequested(m_tasks.taskRow(current.row()).keyword);
    });
    onKeys({QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}, [this] {
        const QRect row = m_taskView->visualRect(m_taskView->currentIndex());
        // Without a current row the rectangle is empty, and the menu opens at the viewport's
        // corner.
        const QPoint at = row.isValid() ? row.bottomLeft() : QPoint(0, 0);
        // Reuses the view's own signal, so mouse and keyboard share one handler.
        emit m_taskView->customContextMenuRequested(at);
    });
}

// The selection model lists rows in no promised order, so 4 and 1 come back as 1, 4.
QList<int> TaskPane::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_taskView->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TaskPane::removeSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Holds back repainting until the whole batch is gone; it must be switched on again
    // afterwards.
    m_taskView->setUpdatesEnabled(false);
    m_tasks.removeRows(rows);
    m_taskView->setUpdatesEnabled(true);
    updateRemoveAction();
}

void TaskPane::updateRemoveAction()
{
    m_actions[MainAction::RemoveTasks]->setEnabled(m_taskView->selectionModel()->hasSelection());
}
