#pragma once

#include "collection/ImageRow.h"
#include "engine/run/RunHost.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QSet>

#include <vector>

// What the last run did with an image, as its row shows it.
struct RunOutcome {
    using Status = ImageOutcome::Status;
    Status status = Status::Ok;
    QString reason;  // why it was skipped or failed
};

// The image list: rows kept sorted by the sort state at all times. Columns:
// 0 "Name", 1 "Resolution", 2 "Type", 3 "Path". After a run each row shows
// its outcome (icon and tooltip) until rows come or go.
class ImageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, ResolutionColumn, TypeColumn, PathColumn, ColumnCount };

    explicit ImageListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const ImageRow &row(int i) const { return m_rows.at(size_t(i)); }
    const std::vector<ImageRow> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    QStringList fullPaths() const;

    // Inserts the complete row at its sorted place; returns that place.
    int addImageRow(const ImageRow &row);
    // Adds complete rows in one step, each at its sorted place (equal rows
    // keep the order they came in); adds their number to *added if given.
    void addImageRows(std::vector<ImageRow> rows, int *added = nullptr);
    // Deletes the rows at the given indices (any order, duplicates ignored).
    void removeRowsAt(QList<int> indices);
    void clear();
    // Whether a row with this full path exists (ASCII letters folded).
    bool containsPath(const QString &fullPath) const;
    // The first row of a file, or -1.
    int indexOfPath(const QString &fullPath) const;
    // Puts a freshly read row in place of row i (same file), keeping its place.
    void replaceRow(int i, const ImageRow &row);

    // The outcomes of a run by full path; rows without one show none.
    void setRunOutcomes(const QHash<QString, RunOutcome> &byFullPath);
    const RunOutcome *runOutcome(int i) const;
    // Rows whose image failed in the last run, ascending.
    QList<int> failedRows() const;

    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_sortDescending; }
    // A header click: the same column flips the direction, another sorts ascending.
    void sortByColumn(int column);

    // Negative when a comes before b in ascending order of the column.
    static int compareRows(const ImageRow &a, const ImageRow &b, int column);

private:
    bool lessThan(const ImageRow &a, const ImageRow &b) const;
    void resort();
    void forgetRunOutcomes();
    QIcon iconFor(const QString &name) const;

    std::vector<ImageRow> m_rows;
    QHash<QString, int> m_pathCounts;  // folded full path -> number of rows
    int m_sortColumn = 0;
    bool m_sortDescending = false;
    mutable QHash<QString, QIcon> m_iconCache;  // by lower-case extension
    QHash<QString, RunOutcome> m_outcomes;      // by folded full path
};

// The status bar's text for N images of which S are selected, with the three
// localised words ("image", "images", "selected").
struct StatusWords {
    QString image = QStringLiteral("image");
    QString images = QStringLiteral("images");
    QString selected = QStringLiteral("selected");
};
// The mark of a file no decoder can read, in both views.
QIcon unreadableIcon();
// The mark of a run's outcome in the list.
QIcon runOutcomeIcon(RunOutcome::Status status);

QString imageStatusText(int count, int selected, const StatusWords &words);
