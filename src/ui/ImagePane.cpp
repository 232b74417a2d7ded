/*
 * Shows one image list either as a table or as a thumbnail grid, under a shared tool bar, and
 * routes selection, opening, dropping and removal through whichever view is visible. The table
 * works on the image model itself, while the grid has its own model, filled from the rows each
 * time it is shown and emptied when it is left. Methods that change rows while the grid is visible
 * must therefore change both. m_thumbnailsShown decides which view answers the queries, and
 * selectionChanged tells listeners to ask again; one action may emit it several times.
 */
#include "ui/ImagePane.h"

#include "collection/ImageListModel.h"
#include "ui/FilesView.h"
#include "ui/MainActions.h"
#include "ui/PaneToolbar.h"
#include "ui/ThumbnailGrid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The height of the process button in pixels, and the base for the room kept beside it.
constexpr int kButton = 36;
}  // namespace

ImagePane::ImagePane(ImageListModel &images, const MainActions &actions, int iconSize, QWidget *parent)
    : QWidget(parent), m_images(images), m_actions(actions), m_fileList(new FilesView),
      m_thumbnailGrid(new ThumbnailGrid)
{
    auto *toolbar = new PaneToolbar(iconSize);
    m_processButton = toolbar->addButton(actions[MainAction::ProcessImages]);
    m_processButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_processButton->setMinimumWidth(89);
    m_processButton->setMaximumWidth(QWIDGETSIZE_MAX);
    m_processButton->setFixedHeight(kButton);
    toolbar->addSeparator();
    for (MainAction id : {MainAction::AddImages, MainAction::AddFolder, MainAction::Paste})
        toolbar->addButton(actions[id]);
    toolbar->addSeparator();
    for (MainAction id : {MainAction::ListView, MainAction::ThumbnailView})
        toolbar->addButton(actions[id]);
    toolbar->addSeparator();
    for (MainAction id : {MainAction::Preview, MainAction::RotateLeft, MainAction::RotateRight})
        toolbar->addButton(actions[id]);
    toolbar->addSeparator();
    toolbar->addButton(actions[MainAction::RemoveImages]);

    m_fileList->setObjectName(QStringLiteral("fileList"));
    m_fileList->setModel(&m_images);
    m_fileList->setFrameShape(QFrame::NoFrame);
    // Starting widths for columns 0 to 3, 608 pixels together.
    const int widths[] = {150, 80, 100, 278};
    for (int i = 0; i < 4; ++i)
        m_fileList->header()->resizeSection(i, widths[i]);
    m_thumbnailGrid->setObjectName(QStringLiteral("thumbnailGrid"));
    m_thumbnailGrid->setFrameShape(QFrame::NoFrame);
    m_thumbnailGrid->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_fileList, 1);
    layout->addWidget(m_thumbnailGrid, 1);

    connect(m_fileList->header(), &QHeaderView::sectionClicked, this, &ImagePane::sortByColumn);
    // The header flips its own arrow on a click; the sort state decides.
    connect(m_fileList->header(), &QHeaderView::sortIndicatorChanged, this, &ImagePane::showSortArrow,
            Qt::QueuedConnection);
    // Connected after setModel(), which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(m_fileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImagePane::selectionChanged);
    connect(m_thumbnailGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImagePane::selectionChanged);
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(m_fileList), static_cast<QAbstractItemView *>(m_thumbnailGrid)}) {
        connect(view, &QAbstractItemView::doubleClicked, this, &ImagePane::openRequested);
        // The menu is looked up at the click, so setContextMenu() may be called after
        // construction; until then a right click shows nothing. The position is relative to the
        // viewport, not to the view's frame.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            if (m_contextMenu)
                m_contextMenu->popup(view->viewport()->mapToGlobal(pos));
        });
        // Del removes from the list that has the focus.
        auto *del = new QShortcut(QKeySequence(Qt::Key_Delete), view);
        // Each view has its own Del shortcut. Limiting it to the view and its children keeps the
        // two from being ambiguous in one window.
        del->setContext(Qt::WidgetWithChildrenShortcut);
        connect(del, &QShortcut::activated, this, &ImagePane::removeSelected);
    }
    connect(m_fileList, &FilesView::openRequested, this, &ImagePane::openRequested);
    connect(m_thumbnailGrid, &ThumbnailGrid::openRequested, this, &ImagePane::openRequested);
    connect(m_fileList, &FilesView::pathsDropped, this, &ImagePane::pathsDropped);
    connect(m_thumbnailGrid, &ThumbnailGrid::pathsDropped, this, &ImagePane::pathsDropped);
    // Removals and additions change the counts.
    connect(&m_images, &QAbstractItemModel::rowsRemoved, this, &ImagePane::selectionChanged);
    connect(&m_images, &QAbstractItemModel::rowsInserted, this, &ImagePane::selectionChanged);
    connect(&m_images, &QAbstractItemModel::modelReset, this, &ImagePane::selectionChanged);
    showSortArrow();
}

void ImagePane::setThumbnailMaker(MainWindowServices::ThumbnailMaker maker)
{
    m_thumbnailGrid->thumbnails()->setMaker(std::move(maker));
}

void ImagePane::setUseExifThumbnails(bool use)
{
    m_thumbnailGrid->thumbnails()->setUseExifThumbnails(use);
}

void ImagePane::fitProcessButton()
{
    // The width never drops below 89. At that width the bar's minimum is 89 + 2 * 36 / 3 + 4 = 117
    // pixels. Call this again when the caption changes, as the width is fixed at the size hint of
    // the moment.
    m_processButton->setFixedWidth(qMax(89, m_processButton->sizeHint().width()));
    // The first button never folds away: the pane keeps room for it and the
    // tool bar's extension button beside it.
    if (auto *bar = qobject_cast<QWidget *>(m_processButton->parent()))
        bar->setMinimumWidth(m_processButton->width() + 2 * kButton / 3 + 4);
}

void ImagePane::showSortArrow()
{
    // Qt draws AscendingOrder as a downward arrow; ours points up when
    // ascending.
    const QSignalBlocker block(m_fileList->header());
    // The blocker keeps this call from emitting sortIndicatorChanged, which would queue another
    // call of this method. The queued connection lets the header finish its own change first, so
    // the arrow set here is the one that stays.
    m_fileList->header()->setSortIndicator(
        m_images.sortColumn(), m_images.sortDescending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

bool ImagePane::sortArrowPointsUp() const
{
    // The reverse of the mapping in showSortArrow(): DescendingOrder is what draws the upward
    // arrow.
    return m_fileList->header()->sortIndicatorOrder() == Qt::DescendingOrder;
}

void ImagePane::sortByColumn(int column)
{
    m_fileList->setUpdatesEnabled(false);
    m_images.sortByColumn(column);
    m_fileList->header()->setSortIndicator(
        m_images.sortColumn(), m_images.sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_fileList->setUpdatesEnabled(true);
}

QList<int> ImagePane::selectedRows() const
{
    // The selection model gives no order for its rows, so they are sorted; callers rely on first()
    // being the topmost. If row 7 was clicked before row 3, the result is still {3, 7}.
    QList<int> rows;
    for (const QModelIndex &i : m_fileList->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ImagePane::selectedCount() const
{
    return m_thumbnailsShown ? m_thumbnailGrid->selectedCount()
                             : int(m_fileList->selectionModel()->selectedRows().size());
}

QList<int> ImagePane::selectedImageRows() const
{
    // Thumbnail i stands for row i.
    return m_thumbnailsShown ? m_thumbnailGrid->selectedIndices() : selectedRows();
}

void ImagePane::selectRows(const QList<int> &rows)
{
    // Both views are handled through their common base, so the same code serves the table and the
    // grid with their different models and column counts.
    QAbstractItemView *view = m_thumbnailsShown ? static_cast<QAbstractItemView *>(m_thumbnailGrid)
                                                : static_cast<QAbstractItemView *>(m_fileList);
    QAbstractItemModel *model = view->model();
    QItemSelection selection;
    // Rows outside the model are skipped, and each range spans all columns so that the whole row
    // is selected. An empty list clears the selection.
    for (const int row : rows) {
        if (row >= 0 && row < model->rowCount())
            selection.select(model->index(row, 0), model->index(row, model->columnCount() - 1));
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The first row passed becomes the current one, whatever its rank; if it is out of range, the
    // current item is left as it was. NoUpdate keeps the selection just made.
    if (!rows.isEmpty() && rows.first() >= 0 && rows.first() < model->rowCount()) {
        view->selectionModel()->setCurrentIndex(model->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
        view->scrollTo(model->index(rows.first(), 0));
    }
    emit selectionChanged();
}

int ImagePane::shownCount() const
{
    return m_thumbnailsShown ? m_thumbnailGrid->thumbnails()->count() : m_images.count();
}

QString ImagePane::currentImagePath() const
{
    if (m_thumbnailsShown) {
        // This follows the grid's current image, not its selection, whereas the table below uses
        // the topmost selected row.
        const int i = m_thumbnailGrid->currentImage();
        return i >= 0 ? m_thumbnailGrid->thumbnails()->pathAt(i) : QString();
    }
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? QString() : m_images.row(rows.first()).fullPath();
}

QString ImagePane::imageToOpen() const
{
    // Unlike currentImagePath(), a current thumbnail that is not selected opens nothing.
    if (m_thumbnailsShown)
        return m_thumbnailGrid->selectedCount() > 0 ? currentImagePath() : QString();
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? QString() : m_images.row(rows.first()).fullPath();
}

bool ImagePane::stepSelection(int delta)
{
    if (m_thumbnailsShown) {
        // With 5 thumbnails and number 4 current, +1 gives 5 and is refused; from 0, -1 gives -1
        // and is refused too. Without a current image there is no starting point, even though -1 +
        // 1 would be a valid index.
        const int next = m_thumbnailGrid->currentImage() + delta;
        if (m_thumbnailGrid->currentImage() < 0 || next < 0 || next >= m_thumbnailGrid->thumbnails()->count())
            return false;
        m_thumbnailGrid->selectIndex(next);
    } else {
        const QList<int> rows = selectedRows();
        // No selection gives -1 and so returns false. With several rows selected, the step starts
        // at the topmost and leaves a single row selected.
        const int next = rows.isEmpty() ? -1 : rows.first() + delta;
        if (next < 0 || next >= m_images.count())
            return false;
        m_fileList->selectionModel()->setCurrentIndex(
            m_images.index(next, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_fileList->scrollTo(m_images.index(next, 0));
    }
    emit selectionChanged();
    return true;
}

void ImagePane::showThumbnails()
{
    m_actions[MainAction::ThumbnailView]->setChecked(true);
    // Taken before the table's selection is cleared. Only a single selected row is carried over;
    // with none or several, the grid starts without one chosen here.
    const QList<int> rows = selectedRows();
    const int remembered = rows.size() == 1 ? rows.first() : -1;
    m_fileList->clearSelection();
    m_fileList->hide();
    m_thumbnailGrid->show();
    m_thumbnailsShown = true;
    rebuildThumbnails(remembered);
}

void ImagePane::refreshThumbnails()
{
    if (!m_thumbnailsShown)
        return;
    // Going through the table carries the current image along: showList() selects its row, and
    // showThumbnails() picks that row up again as the one to select.
    showList();
    showThumbnails();
}

void ImagePane::rebuildThumbnails(int selectIndex)
{
    // Every override needs its restore at the end, so an early return added in between would leave
    // the busy cursor on.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The pictures come in the background, the visible ones first.
    std::vector<ThumbnailModel::Item> items;
    // One item per row in row order is what ties thumbnail i to row i; the grid does not follow
    // later changes of the list by itself.
    items.reserve(size_t(m_images.count()));
    for (const ImageRow &r : m_images.rows())
        items.push_back({r.fullPath(), r.name});
    m_thumbnailGrid->thumbnails()->setItems(items);
    if (selectIndex >= 0)
        m_thumbnailGrid->selectIndex(selectIndex);
    // Requested after the selection is set, so any scrolling done by the selection comes before
    // the pictures are asked for.
    m_thumbnailGrid->thumbnails()->requestAll();
    emit selectionChanged();
    QApplication::restoreOverrideCursor();
}

void ImagePane::showList()
{
    m_actions[MainAction::ListView]->setChecked(true);
    m_fileList->show();
    if (m_thumbnailsShown) {
        // The current image is read before the grid is emptied. The range check covers a list that
        // has become shorter than the grid.
        const int current = m_thumbnailGrid->currentImage();
        if (current >= 0 && current < m_images.count()) {
            m_fileList->selectionModel()->setCurrentIndex(
                m_images.index(current, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_fileList->scrollTo(m_images.index(current, 0));
        }
        m_thumbnailGrid->clearSelection();
        m_thumbnailGrid->thumbnails()->clear();
    }
    m_thumbnailGrid->hide();
    // Switched before the signal, so listeners that ask for the selection get the table's answer.
    m_thumbnailsShown = false;
    m_fileList->setFocus();
    emit selectionChanged();
}

void ImagePane::selectAll()
{
    if (m_thumbnailsShown)
        m_thumbnailGrid->selectAllThumbnails();
    else
        m_fileList->selectAll();
    emit selectionChanged();
}

void ImagePane::removeSelected()
{
    if (m_thumbnailsShown) {
        ThumbnailModel *thumbs = m_thumbnailGrid->thumbnails();
        // The indices are copied before anything is removed, because both models need the same
        // numbers.
        const QList<int> selected = m_thumbnailGrid->selectedIndices();
        if (selected.isEmpty())
            return;
        if (selected.size() == thumbs->count()) {
            thumbs->clear();
            m_images.clear();
        } else {
            m_fileList->setUpdatesEnabled(false);
            // Both removals take indices from before the change. Removing {1, 3} from A B C D E
            // leaves A C E in the list and in the grid, so thumbnail and row numbers still agree.
            m_images.removeRowsAt(selected);
            m_fileList->setUpdatesEnabled(true);
            m_thumbnailGrid->clearSelection();
            thumbs->removeIndices(selected);
        }
    } else {
        const QList<int> selected = selectedRows();
        if (selected.isEmpty())
            return;
        // Painting is held back while the rows go, and must be turned on again on each path out of
        // this block.
        m_fileList->setUpdatesEnabled(false);
        if (selected.size() == m_images.count())
            m_images.clear();
        else
            m_images.removeRowsAt(selected);
        m_fileList->setUpdatesEnabled(true);
    }
    emit selectionChanged();
}

void ImagePane::clear()
{
    m_fileList->setUpdatesEnabled(false);
    m_images.clear();
    m_fileList->setUpdatesEnabled(true);
    // The grid's own items have to go as well, or its thumbnails would stand for rows that no
    // longer exist.
    m_thumbnailGrid->thumbnails()->clear();
    emit selectionChanged();
}

void ImagePane::remakeCurrentThumbnail()
{
    // The table needs nothing here: the grid is filled afresh the next time it is shown.
    if (m_thumbnailsShown)
        m_thumbnailGrid->thumbnails()->remake(m_thumbnailGrid->currentImage());
}
