/*
 * Holds the image rows in one vector kept in sort order, and answers the views from it. Two tables
 * keyed by the ASCII-folded full path stand beside it: how many rows have a path, for a quick
 * membership test, and what the last run did with it. Code that adds or removes rows must keep the
 * count table in step and drops the outcomes first. Single rows are inserted at their sorted
 * place, while large batches and header clicks go through one full sort that also moves the views'
 * persistent indexes.
 */
#include "collection/ImageListModel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

#include <algorithm>

// Works on a copy and shifts only A to Z by 32, so 'A' (65) becomes 'a' (97) and "É.JPG" becomes
// "É.jpg". Path keys must be built and looked up with this same folding, or lookups miss.
QString asciiLower(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}

namespace {
int sign(int v)
{
    return (v > 0) - (v < 0);
}

int compareAsciiInsensitive(const QString &a, const QString &b)
{
    return sign(asciiLower(a).compare(asciiLower(b), Qt::CaseSensitive));
}
}  // namespace

ImageListModel::ImageListModel(QObject *parent) : QAbstractTableModel(parent) {}

int ImageListModel::rowCount(const QModelIndex &parent) const
{
    // In a table model only the invisible root has children, so a valid parent gets 0; otherwise
    // each cell would seem to contain the whole table.
    return parent.isValid() ? 0 : count();
}

int ImageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const ImageRow &r = row(index.row());
    // The outcome is tested first, so its icon wins over the file type or unreadable icon, and its
    // tooltip over the cell's text. Other roles fall through to the normal answers.
    if (const RunOutcome *outcome = runOutcome(index.row())) {
        if (role == Qt::DecorationRole && index.column() == NameColumn)
            return runOutcomeIcon(outcome->status);
        if (role == Qt::ToolTipRole) {
            // Indexed by the numeric status, so the order must match the enum. A skipped image
            // with the reason "exists" shows "Skipped: exists".
            static const char *const words[] = {QT_TRANSLATE_NOOP("ImageListModel", "Written"),
                                                QT_TRANSLATE_NOOP("ImageListModel", "Skipped"),
                                                QT_TRANSLATE_NOOP("ImageListModel", "Failed")};
            const QString word = QCoreApplication::translate("ImageListModel", words[int(outcome->status)]);
            return outcome->reason.isEmpty() ? word : word + QStringLiteral(": ") + outcome->reason;
        }
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case NameColumn:
            return r.name;
        case ResolutionColumn:
            return r.resolution;
        case TypeColumn:
            return r.type;
        case PathColumn:
            return r.path;
        }
    }
    if (role == Qt::DecorationRole && index.column() == NameColumn)
        return r.unreadable ? unreadableIcon() : iconFor(r.name);
    if (role == Qt::ToolTipRole && r.unreadable)
        return QCoreApplication::translate("ImageListModel", "This file cannot be read as an image.");
    return {};
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The array holds only the marked source texts; translation happens at each request, so the
    // titles follow the translator installed at that time.
    static const char *const titles[] = {
        QT_TRANSLATE_NOOP("ImageListModel", "Name"), QT_TRANSLATE_NOOP("ImageListModel", "Resolution"),
        QT_TRANSLATE_NOOP("ImageListModel", "Type"), QT_TRANSLATE_NOOP("ImageListModel", "Path")};
    return section >= 0 && section < ColumnCount
               ? QCoreApplication::translate("ImageListModel", titles[section])
               : QVariant();
}

QStringList ImageListModel::fullPaths() const
{
    QStringList out;
    out.reserve(count());
    for (const ImageRow &r : m_rows)
        out << r.fullPath();
    return out;
}

// Names are compared after upper-casing by the user's locale, types and paths with only ASCII
// letters folded. Resolution compares widths as numbers, so 640 comes before 4000, and "4000x3000"
// equals "4000x2000". An unknown column makes all rows equal.
int ImageListModel::compareRows(const ImageRow &a, const ImageRow &b, int column)
{
    switch (column) {
    case NameColumn: {
        const QLocale locale;
        return sign(locale.toUpper(a.name).compare(locale.toUpper(b.name), Qt::CaseSensitive));
    }
    case ResolutionColumn:
        return sign(a.sortKey - b.sortKey);
    case TypeColumn:
        return compareAsciiInsensitive(a.type, b.type);
    case PathColumn:
        return compareAsciiInsensitive(a.path, b.path);
    }
    return 0;
}

// Equal rows give false in both directions. The sort and the binary search need that strict order,
// so descending must not be written as the negation of ascending.
bool ImageListModel::lessThan(const ImageRow &a, const ImageRow &b) const
{
    const int c = compareRows(a, b, m_sortColumn);
    return m_sortDescending ? c > 0 : c < 0;
}

int ImageListModel::addImageRow(const ImageRow &newRow)
{
    // Done before beginInsertRows, because it may emit dataChanged, which must describe the rows
    // as they still stand.
    forgetRunOutcomes();
    // Equal rows keep the order they came in.
    const auto it = std::upper_bound(m_rows.begin(), m_rows.end(), newRow,
                                     [this](const ImageRow &a, const ImageRow &b) { return lessThan(a, b); });
    // upper_bound lands behind equal rows: among widths 100, 200, 200, 300 a new 200 gets place 3.
    // The place is computed now because the insert invalidates the iterator.
    const int at = int(it - m_rows.begin());
    beginInsertRows({}, at, at);
    m_rows.insert(it, newRow);
    ++m_pathCounts[asciiLower(newRow.fullPath())];
    endInsertRows();
    return at;
}

void ImageListModel::addImageRows(std::vector<ImageRow> rows, int *added)
{
    if (added)
        *added += int(rows.size());
    forgetRunOutcomes();
    if (rows.size() < 16) {
        for (const ImageRow &r : rows)
            addImageRow(r);
        return;
    }
    // Appended, then one stable sort: cheaper than a sorted insert per row.
    const int first = count();
    // At least 16 rows arrive here, so the range is not empty: 20 rows added to 100 take places
    // 100 to 119. They stand unsorted at the end until resort() runs.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (ImageRow &r : rows) {
        // The key is taken before the row is moved from, while its path and name are still there.
        ++m_pathCounts[asciiLower(r.fullPath())];
        m_rows.push_back(std::move(r));
    }
    endInsertRows();
    resort();
}

void ImageListModel::removeRowsAt(QList<int> indices)
{
    std::sort(indices.begin(), indices.end());
    // Without this, a repeated index would delete a second row that had moved into the same place.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    forgetRunOutcomes();
    if (indices.size() == count()) {
        clear();
        return;
    }
    // From the last to the first, so earlier indices stay valid.
    for (auto it = indices.crbegin(); it != indices.crend(); ++it) {
        const int i = *it;
        if (i < 0 || i >= count())
            continue;
        beginRemoveRows({}, i, i);
        const QString key = asciiLower(m_rows[size_t(i)].fullPath());
        // A path can stand in several rows. Going from 2 to 1 keeps the entry; reaching 0 must
        // remove it, since containsPath() tests only whether the key exists.
        if (--m_pathCounts[key] <= 0)
            m_pathCounts.remove(key);
        m_rows.erase(m_rows.begin() + i);
        endRemoveRows();
    }
}

void ImageListModel::clear()
{
    // No dataChanged is needed here, as the model reset makes the views read everything again.
    m_outcomes.clear();
    beginResetModel();
    m_rows.clear();
    m_pathCounts.clear();
    endResetModel();
}

bool ImageListModel::containsPath(const QString &fullPath) const
{
    return m_pathCounts.contains(asciiLower(fullPath));
}

void ImageListModel::sortByColumn(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // The old sort column is needed for this comparison, so the new one is stored only afterwards.
    m_sortDescending = column == m_sortColumn ? !m_sortDescending : false;
    m_sortColumn = column;
    resort();
}

// Sorts row numbers instead of rows, so that the move of each row is known and selections can
// follow it. Widths 300, 100, 200 give the order 1, 2, 0, and the inverse newPlace 2, 0, 1: old
// row 0 is now row 2.
void ImageListModel::resort()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal, since receivers may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return lessThan(m_rows[size_t(a)], m_rows[size_t(b)]); });
    std::vector<int> newPlace(order.size());
    std::vector<ImageRow> sorted;
    sorted.reserve(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newPlace[size_t(order[i])] = int(i);
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex &idx : before)
        after << index(newPlace[size_t(idx.row())], idx.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QIcon runOutcomeIcon(RunOutcome::Status status)
{
    static const char *const files[] = {":/icons/outcome-written.svg", ":/icons/outcome-skipped.svg",
                                        ":/icons/outcome-failed.svg"};
    return QIcon(QString::fromLatin1(files[int(status)]));
}

void ImageListModel::setRunOutcomes(const QHash<QString, RunOutcome> &byFullPath)
{
    m_outcomes.clear();
    for (auto it = byFullPath.begin(); it != byFullPath.end(); ++it)
        m_outcomes.insert(asciiLower(it.key()), it.value());
    // An empty list has no last row to name in the signal, hence the test.
    if (count() > 0)
        emit dataChanged(index(0, 0), index(count() - 1, ColumnCount - 1),
                         {Qt::DecorationRole, Qt::ToolTipRole});
}

// The pointer leads into m_outcomes and is good only until that table changes. The test for an
// empty table spares folding a path for each cell when there is nothing to show.
const RunOutcome *ImageListModel::runOutcome(int i) const
{
    if (m_outcomes.isEmpty() || i < 0 || i >= count())
        return nullptr;
    const auto it = m_outcomes.constFind(asciiLower(row(i).fullPath()));
    return it == m_outcomes.constEnd() ? nullptr : &it.value();
}

QList<int> ImageListModel::failedRows() const
{
    QList<int> rows;
    for (int i = 0; i < count(); ++i) {
        if (const RunOutcome *o = runOutcome(i); o && o->status == RunOutcome::Status::Error)
            rows << i;
    }
    return rows;
}

void ImageListModel::forgetRunOutcomes()
{
    if (m_outcomes.isEmpty())
        return;
    // Cleared before the signal, so views that read back at once no longer find the old outcomes.
    m_outcomes.clear();
    if (count() > 0)
        emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::DecorationRole, Qt::ToolTipRole});
}

QIcon unreadableIcon()
{
    return QIcon::fromTheme(QStringLiteral("dialog-warning"),
                            QIcon(QStringLiteral(":/icons/unreadable.svg")));
}

int ImageListModel::indexOfPath(const QString &fullPath) const
{
    const QString key = asciiLower(fullPath);
    // A linear scan, because m_pathCounts knows how many rows a path has but not where they are.
    for (int i = 0; i < count(); ++i) {
        if (asciiLower(m_rows[size_t(i)].fullPath()) == key)
            return i;
    }
    return -1;
}

// Leaves m_pathCounts alone and does not sort, so the new row must have the same folded full path.
// A root is carried over only when the new row brings none, as one from readImageRow() does.
void ImageListModel::replaceRow(int i, const ImageRow &row)
{
    if (i < 0 || i >= count())
        return;
    // The same file read again: it still came from the folder it came from.
    QString root = std::move(m_rows[size_t(i)].root);
    m_rows[size_t(i)] = row;
    if (m_rows[size_t(i)].root.isEmpty())
        m_rows[size_t(i)].root = std::move(root);
    emit dataChanged(index(i, 0), index(i, ColumnCount - 1));
}

// One lookup serves "a.JPG" and "b.jpg", since the key is the lower-cased suffix. MatchExtension
// decides by name alone, so painting a row does not open its file.
QIcon ImageListModel::iconFor(const QString &name) const
{
    const QString ext = QFileInfo(name).suffix().toLower();
    auto it = m_iconCache.constFind(ext);
    if (it != m_iconCache.constEnd())
        return *it;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    m_iconCache.insert(ext, icon);
    return icon;
}

// 12 images with 3 selected give "12 images (3 selected)", and one image with none selected gives
// "1 image". An empty list gives no text, whatever the selection.
QString imageStatusText(int count, int selected, const StatusWords &words)
{
    if (count <= 0)
        return {};
    QString text = QString::number(count) + QLatin1Char(' ') + (count == 1 ? words.image : words.images);
    if (selected > 0)
        text += QStringLiteral(" (%1 %2)").arg(selected).arg(words.selected);
    return text;
}
