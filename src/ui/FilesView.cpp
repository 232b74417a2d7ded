#include "ui/FilesView.h"

#include "collection/ClipboardFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

void acceptFileDrag(QDragMoveEvent *event)
{
    if (clipboardHasFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

QStringList takeFileDrop(QDropEvent *event)
{
    const QStringList paths = ReadClipboardFiles(event->mimeData());
    if (paths.isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
    return paths;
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
    // The last column fills the width, also when the window is maximised.
    header()->setStretchLastSection(true);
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
    acceptFileDrag(event);
}

void FilesView::dragMoveEvent(QDragMoveEvent *event)
{
    acceptFileDrag(event);
}

void FilesView::dropEvent(QDropEvent *event)
{
    const QStringList paths = takeFileDrop(event);
    if (!paths.isEmpty())
        emit pathsDropped(paths);
}
