/*
 * Sets up a tree view as a flat, read-only list and passes on, as its own signals, the open and
 * drop requests of an input helper.
 */
#include "ui/FilesView.h"

#include "ui/ImageViewInput.h"

#include <QHeaderView>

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
    setDropIndicatorShown(false);
    header()->setSectionsClickable(true);
    // Shows the arrow only; setSortingEnabled() is not called here, so a header click alone sorts
    // nothing.
    header()->setSortIndicatorShown(true);
    // The last column fills the width, also when the window is maximised.
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    auto *input = new ImageViewInput(this);
    connect(input, &ImageViewInput::openRequested, this, &FilesView::openRequested);
    connect(input, &ImageViewInput::pathsDropped, this, &FilesView::pathsDropped);
}
