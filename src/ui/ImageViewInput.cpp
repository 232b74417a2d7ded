/*
 * Turns key and drag events of an item view into two signals. The filter sits on both the view and
 * its viewport, because the view gets the keys while drags arrive at the viewport. Enter on the
 * view and drag events end here; other events pass on unchanged.
 */
#include "ui/ImageViewInput.h"

#include "collection/ClipboardFiles.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

ImageViewInput::ImageViewInput(QAbstractItemView *view) : QObject(view), m_view(view)
{
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->setDragDropMode(QAbstractItemView::DropOnly);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool ImageViewInput::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_view && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            emit openRequested();
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (clipboardHasFiles(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Stops the view's own drag handling, which would otherwise ask its model and could
        // overrule the answer.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = readClipboardFiles(drop->mimeData());
        if (paths.isEmpty()) {
            drop->ignore();
        } else {
            drop->acceptProposedAction();
            emit pathsDropped(paths);
        }
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
