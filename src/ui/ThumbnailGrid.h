#pragma once

#include "ui/ThumbnailModel.h"

#include <QListView>
#include <QStringList>

// The thumbnail view of the image list: a grid of square thumbnails with the
// names below, 4 pixels apart, vertical scrolling only, selection by click
// with the usual modifiers and by dragging a rectangle. Files and folders can
// be dropped on it, Enter opens.
class ThumbnailGrid : public QListView {
    Q_OBJECT
public:
    explicit ThumbnailGrid(QWidget *parent = nullptr);

    ThumbnailModel *thumbnails() const { return m_model; }
    void setThumbnailSize(int size);

    // The thumbnail selected last, or -1.
    int currentImage() const;
    QList<int> selectedIndices() const;
    int selectedCount() const;
    void selectIndex(int index);
    void selectAllThumbnails();

    // Thumbnail size by the screen's logical resolution.
    static int thumbnailSizeForDpi(double dpi);

signals:
    void pathsDropped(const QStringList &paths);
    void openRequested();

private:
    ThumbnailModel *m_model;
};
