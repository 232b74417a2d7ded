/*
 * Holds the task rows in caption order and tells the views of each change. New rows go through
 * insertSorted(), which asks sortedPosition() for the index, and setCaption() moves a row to its
 * new place by the same search. Removals end in removeRows(row, count), which announces them,
 * while clear() resets the whole model. The search is binary, so the rows it looks through must
 * already be sorted.
 */
#include "model/TaskListModel.h"

#include "model/TaskCatalogue.h"

#include <QCoreApplication>

#include <algorithm>

TaskListModel::TaskListModel(QObject *parent) : QAbstractListModel(parent)
{
    // Set before any row exists. Changing the collator later would leave existing rows in an order
    // that the binary search no longer agrees with.
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

int TaskListModel::sortedPosition(const QString &caption) const
{
    // upper_bound stops after equal captions, so rows with the same caption keep the order they
    // were added in: with A, B, B, C a further B goes to index 3.
    const auto it =
        std::upper_bound(m_rows.cbegin(), m_rows.cend(), caption, [this](const QString &c, const TaskRow &r) {
            return m_collator.compare(c, r.caption) < 0;
        });
    return static_cast<int>(it - m_rows.cbegin());
}

void TaskListModel::insertSorted(TaskRow row)
{
    const int at = sortedPosition(row.caption);
    // Views must hear of the insertion before the list changes, so the index is worked out first.
    beginInsertRows(QModelIndex(), at, at);
    m_rows.insert(at, std::move(row));
    endInsertRows();
}

int TaskListModel::rowOfKeyword(const QString &keyword) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].keyword == keyword)
            return i;
    }
    return -1;
}

void TaskListModel::deleteTaskRow(const QString &keyword)
{
    const int row = rowOfKeyword(keyword);
    if (row >= 0)
        removeRows(row, 1);
}

void TaskListModel::addTaskRow(const QString &keyword, const QString &caption)
{
    // The old row goes before the new place is searched, so it cannot shift the index. A row that
    // was unticked comes back ticked.
    deleteTaskRow(keyword);
    insertSorted(TaskRow{caption, true, keyword});
}

TaskKindSet TaskListModel::tickedKinds() const
{
    TaskKindSet kinds;
    for (const TaskRow &r : m_rows) {
        if (!r.checked)
            continue;
        if (const auto kind = taskKindFromKeyword(r.keyword))
            kinds.insert(*kind);
    }
    return kinds;
}

int TaskListModel::countCheckedTasks() const
{
    return static_cast<int>(
        std::count_if(m_rows.cbegin(), m_rows.cend(), [](const TaskRow &r) { return r.checked; }));
}

void TaskListModel::appendRowWithoutDelete(const QString &keyword, const QString &caption, bool checked)
{
    insertSorted(TaskRow{caption, checked, keyword});
}

void TaskListModel::removeRows(const QList<int> &rows)
{
    // Works on a sorted copy without duplicates: 3, 1, 3 becomes 1, 3, and row 3 is removed before
    // row 1. A duplicate left in would delete a neighbour.
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // From the last to the first, so earlier indices stay valid.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        // Indices outside the list are skipped and the others are still removed.
        if (*it >= 0 && *it < m_rows.size())
            removeRows(*it, 1);
    }
}

void TaskListModel::clear()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TaskListModel::setCaption(int row, const QString &caption)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].caption == caption)
        return;
    m_rows[row].caption = caption;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole});

    // Move the row to its sorted place among the others.
    TaskRow moved = m_rows[row];
    // The row is out of order now, so it is taken out while the search runs. The target is
    // therefore its index in the list without it, which is also its final index.
    m_rows.removeAt(row);
    const int target = sortedPosition(caption);
    // Put back before anything is announced, because beginMoveRows() has to run while the list
    // still has its old order and size.
    m_rows.insert(row, moved);
    if (target == row)
        return;
    // beginMoveRows takes the destination as an index before the move.
    const int destination = target > row ? target + 1 : target;
    // With A, C, E and A renamed to D, the target is 1 and the destination 2, that is, before E.
    // The list becomes C, D, E.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), destination);
    m_rows.move(row, target);
    endMoveRows();
}

void TaskListModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].checked == checked)
        return;
    m_rows[row].checked = checked;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

bool TaskListModel::opensDialogOnDoubleClick(const QString &keyword)
{
    return editableTaskKind(keyword).has_value();
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root index has children, so a row reports none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TaskRow &r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return r.caption;
    case Qt::CheckStateRole:
        return r.checked ? Qt::Checked : Qt::Unchecked;
    case KeywordRole:
        return r.keyword;
    default:
        return {};
    }
}

bool TaskListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked ticks the row; a partial state unticks it. setChecked() stays silent when
    // nothing changes, yet the edit still counts as accepted.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

QVariant TaskListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QCoreApplication::translate("TaskListModel", "Task");
    return {};
}

bool TaskListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // A range that runs past the end is refused whole, not shortened: with 3 rows, row 2 and count
    // 2 remove nothing.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

QHash<int, QByteArray> TaskListModel::roleNames() const
{
    // Starts from the base names so that the standard roles stay reachable by name beside the
    // keyword.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(KeywordRole, "keyword");
    return names;
}
