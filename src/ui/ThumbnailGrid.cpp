/*
 * Shows the rows of the thumbnail model as a wrapping grid and paints each cell itself. Painting
 * reads the picture from the model, and that read queues one not made yet; the model's change
 * signal later repaints the cell. The thumbnail size is kept in the model, where both the size
 * hint and the painting look it up. The selection helpers speak in row numbers, which are the
 * model's indices.
 */
#include "ui/ThumbnailGrid.h"

#include "ui/ImageViewInput.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {
constexpr int kSpacing = 4;

// A thumbnail centred in its square with a soft shadow, the name below.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    ThumbnailDelegate(ThumbnailGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // With size 100 and a font 16 pixels high a cell is 100 x 122. The 6 extra pixels are the
        // gaps above and below the name that paint() leaves.
        const int s = m_grid->thumbnails()->thumbnailSize();
        return {s, s + option.fontMetrics.height() + 6};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int s = m_grid->thumbnails()->thumbnailSize();
        const QRect cell = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        if (selected)
            p->fillRect(cell, option.palette.highlight().color().lighter(160));
        const QRect box(cell.left(), cell.top(), s, s);
        const QPixmap pm = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!pm.isNull()) {
            // Pictures are shrunk to leave a border of 4 pixels, but not enlarged: at size 100 a
            // 200 x 100 picture becomes 92 x 46 and starts at 4, 27 in its square.
            QSize sz = pm.size();
            if (sz.width() > s - 8 || sz.height() > s - 8)
                sz.scale(s - 8, s - 8, Qt::KeepAspectRatio);
            const QRect target(box.left() + (s - sz.width()) / 2, box.top() + (s - sz.height()) / 2,
                               sz.width(), sz.height());
            // From the farthest copy to the nearest, with alpha 22, 44 and 66, so the shadow
            // darkens towards the picture. The picture has to be drawn afterwards, as it covers
            // the part of the shadow beneath it.
            for (int i = 3; i >= 1; --i)
                p->fillRect(target.translated(i, i), QColor(0, 0, 0, 22 * (4 - i)));
            p->drawPixmap(target, pm);
        } else {
            p->setPen(QColor(210, 210, 210));
            p->drawRect(box.adjusted(4, 4, -5, -5));
        }
        const QRect text(cell.left(), box.bottom() + 3, cell.width(), option.fontMetrics.height());
        p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        if (selected)
            p->setPen(option.palette.color(QPalette::Text));
        p->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, cell.width()));
        if (selected) {
            // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence
            // the -1 to stay within the cell.
            p->setPen(option.palette.highlight().color());
            p->drawRect(cell.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    ThumbnailGrid *m_grid;
};
}  // namespace

// Works in steps and does not scale: 96 dpi gives 100, 120 gives 150 and 192 gives 200.
int ThumbnailGrid::thumbnailSizeForDpi(double dpi)
{
    if (dpi > 150)
        return 200;
    if (dpi >= 120 && dpi <= 144)
        return 150;
    return 100;
}

ThumbnailGrid::ThumbnailGrid(QWidget *parent) : QListView(parent), m_model(new ThumbnailModel(this))
{
    setModel(m_model);
    setItemDelegate(new ThumbnailDelegate(this));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    // Lets the view ask for one size hint and use it for all cells. This holds as long as
    // sizeHint() does not depend on the index.
    setUniformItemSizes(true);
    setSpacing(kSpacing / 2);  // half on each side of a cell: 4 between two
    // Lays out 500 items at a time and handles events in between, so a long list does not block
    // the window.
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(false);
    setMouseTracking(true);
    setThumbnailSize(100);
    auto *input = new ImageViewInput(this);
    connect(input, &ImageViewInput::openRequested, this, &ThumbnailGrid::openRequested);
    connect(input, &ImageViewInput::pathsDropped, this, &ThumbnailGrid::pathsDropped);
}

void ThumbnailGrid::setThumbnailSize(int size)
{
    // Pictures already made keep their old size until they are made again; the delegate shrinks
    // those that are too large.
    m_model->setThumbnailSize(size);
    setIconSize(QSize(size, size));
}

int ThumbnailGrid::currentImage() const
{
    // The current item need not be selected, for example after a Ctrl+click that deselects it, so
    // both are checked.
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current))
        return current.row();
    return -1;
}

QList<int> ThumbnailGrid::selectedIndices() const
{
    QList<int> out;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        out << i.row();
    // The selection model promises no order; callers get the rows ascending.
    std::sort(out.begin(), out.end());
    return out;
}

int ThumbnailGrid::selectedCount() const
{
    return int(selectionModel()->selectedIndexes().size());
}

void ThumbnailGrid::selectIndex(int index)
{
    if (index < 0 || index >= m_model->count())
        return;
    selectionModel()->setCurrentIndex(m_model->index(index), QItemSelectionModel::ClearAndSelect);
    scrollTo(m_model->index(index));
}

void ThumbnailGrid::selectAllThumbnails()
{
    if (m_model->count() == 0)
        return;
    selectAll();
    // Makes the last thumbnail the current one, so with 5 images currentImage() returns 4. The
    // plain Select flag leaves the others selected.
    selectionModel()->setCurrentIndex(m_model->index(m_model->count() - 1), QItemSelectionModel::Select);
}
