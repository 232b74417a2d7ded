#pragma once

#include <QStringList>
#include <QTreeView>

// The report view of the image list: whole-row multi-selection, no editing,
// local files and folders can be dropped on it, Enter opens.
class FilesView : public QTreeView {
    Q_OBJECT
public:
    explicit FilesView(QWidget *parent = nullptr);

signals:
    void pathsDropped(const QStringList &paths);
    void openRequested();
};
