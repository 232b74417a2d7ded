#include "ui/FilesView.h"

#include "collection/ClipboardFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

QStringList droppedPaths(const QMimeData *data)
{
    return data ? ReadClipboardFiles(data) : QStringList();
}

FilesView::FilesView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

void FilesView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit openRequested();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void FilesView::dragEnterEvent(QDragEnterEvent *event)
{
    if (clipboardHasFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FilesView::dragMoveEvent(QDragMoveEvent *event)
{
    if (clipboardHasFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FilesView::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit pathsDropped(paths);
}
