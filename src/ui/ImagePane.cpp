// The image pane: its two views, switching between them, sorting, the
// selection-dependent enabling and the status text.
#include "ui/FilesView.h"
#include "ui/ThumbnailGrid.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeView>

namespace {
QShortcut *deleteKeyOn(QWidget *view)
{
    auto *del = new QShortcut(view);
    del->setKey(QKeySequence(Qt::Key_Delete));
    del->setContext(Qt::WidgetWithChildrenShortcut);
    return del;
}
}  // namespace

void MainWindow::connectViews()
{
    connect(lw_Files->header(), &QHeaderView::sectionClicked, this, &MainWindow::lw_FilesColumnClick);
    // The header flips its own arrow on a click; the sort state decides.
    connect(lw_Files->header(), &QHeaderView::sortIndicatorChanged, this, &MainWindow::showSortArrow,
            Qt::QueuedConnection);
    connect(lw_Files->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::UpdateImageCommands);
    connect(lw_Thumbs->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::UpdateImageCommands);
    connect(lw_Files, &QAbstractItemView::doubleClicked, this, &MainWindow::OpenImage);
    connect(lw_Thumbs, &QAbstractItemView::doubleClicked, this, &MainWindow::OpenImage);
    connect(lw_Files, &FilesView::openRequested, this, &MainWindow::OpenImage);
    connect(lw_Thumbs, &ThumbnailGrid::openRequested, this, &MainWindow::OpenImage);
    connect(lw_Files, &FilesView::pathsDropped, this, &MainWindow::dropPaths);
    connect(lw_Thumbs, &ThumbnailGrid::pathsDropped, this, &MainWindow::dropPaths);
    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(lw_Files), static_cast<QAbstractItemView *>(lw_Thumbs)}) {
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { mnu_List->popup(view->viewport()->mapToGlobal(pos)); });
        // Del removes from the list that has the focus.
        connect(deleteKeyOn(view), &QShortcut::activated, this, &MainWindow::btn_RemoveImagesClick);
    }
    connect(deleteKeyOn(lw_Tasks), &QShortcut::activated, this, &MainWindow::btn_RemoveTasksClick);
    connect(lw_Tasks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::lw_TasksSelectItem);
    connect(&m_tasks, &QAbstractItemModel::modelReset, this, &MainWindow::lw_TasksSelectItem);
    connect(&m_tasks, &QAbstractItemModel::rowsRemoved, this, &MainWindow::lw_TasksSelectItem);
    connect(lw_Tasks, &QAbstractItemView::doubleClicked, this, &MainWindow::lw_TasksDblClick);
    connect(lw_Tasks, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { mnu_Tasks->popup(lw_Tasks->viewport()->mapToGlobal(pos)); });
    // The rows of the list are the image list: removals keep the counts right.
    connect(&m_images, &QAbstractItemModel::rowsRemoved, this, &MainWindow::UpdateImageCommands);
    connect(&m_images, &QAbstractItemModel::rowsInserted, this, &MainWindow::UpdateImageCommands);
    connect(&m_images, &QAbstractItemModel::modelReset, this, &MainWindow::UpdateImageCommands);
}

void MainWindow::showSortArrow()
{
    // Qt draws AscendingOrder as a downward arrow; ours points up when
    // ascending.
    const QSignalBlocker block(lw_Files->header());
    lw_Files->header()->setSortIndicator(
        m_images.sortColumn(), m_images.sortDescending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

bool MainWindow::sortArrowPointsUp() const
{
    return lw_Files->header()->sortIndicatorOrder() == Qt::DescendingOrder;
}

bool MainWindow::thumbnailViewShown() const
{
    return m_thumbsShown;
}

QList<int> MainWindow::selectedImageRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : lw_Files->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int MainWindow::selectedImageCount() const
{
    return m_thumbsShown ? lw_Thumbs->selectedCount()
                         : int(lw_Files->selectionModel()->selectedRows().size());
}

QString MainWindow::CurrentImagePath() const
{
    if (m_thumbsShown) {
        const int i = lw_Thumbs->currentImage();
        return i >= 0 ? lw_Thumbs->thumbnails()->pathAt(i) : QString();
    }
    const QList<int> rows = selectedImageRows();
    return rows.isEmpty() ? QString() : m_images.row(rows.first()).fullPath();
}

QString MainWindow::statusText() const
{
    return sts_Panel->text();
}

void MainWindow::UpdateImageCommands()
{
    const int selected = selectedImageCount();
    const int count = m_thumbsShown ? lw_Thumbs->thumbnails()->count() : m_images.count();
    const bool any = selected > 0;
    const bool one = selected == 1;
    RemoveImages1->setEnabled(any);
    btn_RemoveImages->setEnabled(any);
    for (QAction *a : {Preview1, ImageProperties1, RotateImageLeft1, RotateImageRight1})
        a->setEnabled(one);
    for (QToolButton *b : {btn_Preview, btn_RotateLeft, btn_RotateRight})
        b->setEnabled(one);
    sts_Panel->setText(imageStatusText(count, selected, m_statusWords));
}

void MainWindow::mnu_ListPopup()
{
    const int selected = selectedImageCount();
    RemoveImages2->setEnabled(selected > 0);
    for (QAction *a : {Preview2, ImageProperties2, RotateImageLeft2, RotateImageRight2})
        a->setEnabled(selected == 1);
}

void MainWindow::lw_FilesColumnClick(int column)
{
    lw_Files->setUpdatesEnabled(false);
    m_images.SortByColumn(column);
    lw_Files->header()->setSortIndicator(
        m_images.sortColumn(), m_images.sortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    lw_Files->setUpdatesEnabled(true);
}

void MainWindow::ShowThumbnailView()
{
    btn_Thumbs->setChecked(true);
    btn_List->setChecked(false);
    Thumbnails1->setChecked(true);
    List1->setChecked(false);
    const QList<int> rows = selectedImageRows();
    const int remembered = rows.size() == 1 ? rows.first() : -1;
    lw_Files->clearSelection();
    lw_Files->hide();
    lw_Thumbs->show();
    m_thumbsShown = true;
    rebuildThumbnails(remembered);
}

void MainWindow::rebuildThumbnails(int selectIndex)
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Thumbnail i stands for row i; the pictures come in the background,
    // the visible ones first.
    std::vector<ThumbnailModel::Item> items;
    items.reserve(size_t(m_images.count()));
    for (const ImageRow &r : m_images.rows())
        items.push_back({r.fullPath(), r.name});
    lw_Thumbs->thumbnails()->setItems(items);
    if (selectIndex >= 0)
        lw_Thumbs->selectIndex(selectIndex);
    lw_Thumbs->thumbnails()->requestAll();
    UpdateImageCommands();
    QApplication::restoreOverrideCursor();
}

void MainWindow::ShowListView()
{
    btn_List->setChecked(true);
    btn_Thumbs->setChecked(false);
    List1->setChecked(true);
    Thumbnails1->setChecked(false);
    lw_Files->show();
    if (m_thumbsShown) {
        const int current = lw_Thumbs->currentImage();
        if (current >= 0 && current < m_images.count()) {
            lw_Files->selectionModel()->setCurrentIndex(
                m_images.index(current, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            lw_Files->scrollTo(m_images.index(current, 0));
        }
        lw_Thumbs->clearSelection();
        lw_Thumbs->thumbnails()->clear();
    }
    lw_Thumbs->hide();
    m_thumbsShown = false;
    lw_Files->setFocus();
    UpdateImageCommands();
}
