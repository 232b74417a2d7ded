#pragma once

#include "model/TaskKindSet.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QList>
#include <QString>

struct TaskRow {
    QString caption;
    bool checked = true;
    QString keyword;
    bool operator==(const TaskRow &) const = default;
};

// The task list: rows of caption, check mark and keyword, always in display
// order, that is ascending by caption under the locale's case-sensitive
// collation. A row holds no parameters; those live in the task settings.
//
// Roles: Qt::DisplayRole the caption, Qt::CheckStateRole the check mark (the
// only thing the user edits), KeywordRole the keyword.
class TaskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KeywordRole = Qt::UserRole + 1 };

    explicit TaskListModel(QObject *parent = nullptr);

    // Deletes the first row of the keyword in display order, if any.
    void deleteTaskRow(const QString &keyword);
    // deleteTaskRow, then a new checked row in its sorted place.
    void addTaskRow(const QString &keyword, const QString &caption);
    // The kinds with at least one checked row (several rows of one keyword
    // can exist after an import); rows of unknown keywords count for none.
    TaskKindSet tickedKinds() const;
    int countCheckedTasks() const;

    // Adds a row without deleting others of its keyword (task file import).
    void appendRowWithoutDelete(const QString &keyword, const QString &caption, bool checked = true);
    // Removes the given rows (display-order indices, any order, duplicates
    // ignored); the others keep their order.
    void removeRows(const QList<int> &rows);
    void clear();

    // Sets a row's caption; the list re-sorts when it differs.
    void setCaption(int row, const QString &caption);
    void setChecked(int row, bool checked);

    int count() const { return static_cast<int>(m_rows.size()); }
    const TaskRow &taskRow(int row) const { return m_rows.at(row); }
    const QList<TaskRow> &taskRows() const { return m_rows; }
    int rowOfKeyword(const QString &keyword) const;  // first in display order, or -1

    // Whether a double-click on a row of this keyword opens its dialog again:
    // true for the dialog kinds, false for kinds added at once and for
    // keywords the catalogue does not know.
    static bool opensDialogOnDoubleClick(const QString &keyword);

    // QAbstractListModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // Place for a caption: after every row that sorts before or equal to it.
    int sortedPosition(const QString &caption) const;
    void insertSorted(TaskRow row);

    QList<TaskRow> m_rows;
    QCollator m_collator;
};
