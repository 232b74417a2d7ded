#pragma once

#include <QStringList>
#include <QTreeView>

class QDragMoveEvent;
class QDropEvent;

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

// Both image views take files and folders dropped from the file manager.
// A drag is accepted when it carries local files.
void acceptFileDrag(QDragMoveEvent *event);
// The local paths a drop carries, in the order the drop delivers them; the
// drop is accepted when there are any, ignored otherwise.
QStringList takeFileDrop(QDropEvent *event);
