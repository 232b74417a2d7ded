#pragma once

#include "ui/MainWindowServices.h"

#include <QList>
#include <QWidget>

class FilesView;
class ImageListModel;
class MainActions;
class QMenu;
class QToolButton;
class ThumbnailGrid;

// The image pane: its tool bar over the list view or the thumbnail grid.
// Thumbnail i always stands for row i of the image list. It keeps the sort
// arrow, the selection when the views switch, and removes what is selected.
class ImagePane : public QWidget {
    Q_OBJECT
public:
    ImagePane(ImageListModel &images, const MainActions &actions, int iconSize, QWidget *parent = nullptr);

    FilesView *listView() const { return m_fileList; }
    ThumbnailGrid *thumbnailView() const { return m_thumbnailGrid; }
    bool thumbnailsShown() const { return m_thumbnailsShown; }

    void setThumbnailMaker(MainWindowServices::ThumbnailMaker maker);
    void setUseExifThumbnails(bool use);
    // Both views pop this menu up on a right click.
    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }
    // The "Process" button takes the width of its caption.
    void fitProcessButton();

    // Rows selected in the list view, ascending.
    QList<int> selectedRows() const;
    // Selected items of the view shown.
    int selectedCount() const;
    // Rows of the images selected in the view shown, ascending.
    QList<int> selectedImageRows() const;
    // Selects exactly these rows in the view shown.
    void selectRows(const QList<int> &rows);
    // Items of the view shown.
    int shownCount() const;
    // Full path of the image a single-image command acts on, or empty.
    QString currentImagePath() const;
    // What Enter or a double-click opens, or empty.
    QString imageToOpen() const;
    // Moves the single selection by +1 or -1 in the view shown; false at either end.
    bool stepSelection(int delta);
    // The sort column's header arrow: up when ascending.
    bool sortArrowPointsUp() const;

public slots:
    void showList();
    void showThumbnails();
    // Makes the grid anew after rows came in, when it is shown.
    void refreshThumbnails();
    void sortByColumn(int column);
    void selectAll();
    void removeSelected();
    void clear();
    // The current thumbnail is made again (its file changed).
    void remakeCurrentThumbnail();

signals:
    void selectionChanged();
    void openRequested();
    void pathsDropped(const QStringList &paths);

private:
    void showSortArrow();
    void rebuildThumbnails(int selectIndex);

    ImageListModel &m_images;
    const MainActions &m_actions;
    FilesView *m_fileList;
    ThumbnailGrid *m_thumbnailGrid;
    QToolButton *m_processButton = nullptr;
    QMenu *m_contextMenu = nullptr;
    bool m_thumbnailsShown = false;
};
