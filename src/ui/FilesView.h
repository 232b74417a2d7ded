#pragma once

#include <QStringList>
#include <QTreeView>

class QMimeData;

// The report view of the image list: whole-row multi-selection, no editing,
// local files and folders can be dropped on it, Enter opens.
class FilesView : public QTreeView {
    Q_OBJECT
public:
    explicit FilesView(QWidget *parent = nullptr);

signals:
    void pathsDropped(const QStringList &paths);
    void openRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// Local paths a drop carries, in the order the drop delivers them.
QStringList droppedPaths(const QMimeData *data);
