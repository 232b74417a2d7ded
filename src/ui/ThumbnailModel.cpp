#include "ui/ThumbnailModel.h"

#include "collection/ImageListModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>

ThumbnailModel::ThumbnailModel(QObject *parent) : QAbstractListModel(parent), m_pool(new QThreadPool)
{
    m_pool->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

ThumbnailModel::~ThumbnailModel()
{
    m_pool->clear();
    m_pool->waitForDone();
}

void ThumbnailModel::setItems(const std::vector<Item> &items)
{
    beginResetModel();
    m_pool->clear();
    m_items.clear();
    m_items.reserve(items.size());
    for (const Item &it : items)
        m_items.push_back(Entry{it.path, it.name, State::None, QPixmap(), 0});
    endResetModel();
}

void ThumbnailModel::clear()
{
    setItems({});
}

void ThumbnailModel::removeIndices(QList<int> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (auto it = indices.crbegin(); it != indices.crend(); ++it) {
        if (*it < 0 || *it >= count())
            continue;
        beginRemoveRows({}, *it, *it);
        m_items.erase(m_items.begin() + *it);
        endRemoveRows();
    }
}

void ThumbnailModel::remake(int index)
{
    if (index < 0 || index >= count())
        return;
    Entry &e = m_items[size_t(index)];
    e.state = State::None;
    e.pixmap = QPixmap();
    e.ticket = 0;
    request(index);
    emit dataChanged(this->index(index), this->index(index));
}

void ThumbnailModel::requestAll()
{
    for (int i = 0; i < count(); ++i)
        request(i);
}

void ThumbnailModel::waitForPending()
{
    m_pool->waitForDone();
    QCoreApplication::sendPostedEvents(this);
}

int ThumbnailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Entry &e = m_items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return e.name;
    case Qt::ToolTipRole:
    case PathRole:
        return e.path;
    case Qt::DecorationRole:
        // Asked for when the thumbnail comes into view: it is made first.
        if (e.state == State::None)
            request(index.row());
        return e.pixmap;
    case ReadyRole:
        return e.state == State::Ready;
    }
    return {};
}

void ThumbnailModel::request(int index) const
{
    auto *self = const_cast<ThumbnailModel *>(this);
    Entry &e = self->m_items[size_t(index)];
    if (e.state != State::None)
        return;
    e.state = State::Requested;
    e.ticket = self->m_nextTicket++;
    if (!m_maker) {
        e.state = State::Ready;
        return;
    }
    const quint64 ticket = e.ticket;
    const QString path = e.path;
    const QSize box(m_size, m_size);
    const bool useExif = m_useExif;
    const auto maker = m_maker;
    QPointer<ThumbnailModel> target(self);
    m_pool->start([=] {
        QImage image;
        try {
            image = maker(path, box, useExif);
        } catch (...) {
            image = QImage();  // an unreadable file: the mark of one
        }
        if (!image.isNull() && (image.width() > box.width() || image.height() > box.height()))
            image = image.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
        QMetaObject::invokeMethod(
            target,
            [target, ticket, index, path, image] {
                if (target)
                    target->deliver(ticket, index, path, image);
            },
            Qt::QueuedConnection);
    });
}

void ThumbnailModel::deliver(quint64 ticket, int hint, const QString &path, const QImage &image)
{
    // Entries move when thumbnails are removed: look where it was asked for
    // first, then everywhere.
    for (int k = -1; k < count(); ++k) {
        const int i = k < 0 ? hint : k;
        if (i < 0 || i >= count() || (k >= 0 && i == hint))
            continue;
        Entry &e = m_items[size_t(i)];
        if (e.ticket != ticket || e.path != path)
            continue;
        e.state = State::Ready;
        // A file that cannot be read shows the mark of one, not a blank tile.
        e.pixmap =
            image.isNull() ? unreadableIcon().pixmap(QSize(m_size, m_size) / 2) : QPixmap::fromImage(image);
        emit dataChanged(this->index(i), this->index(i), {Qt::DecorationRole, ReadyRole});
        emit thumbnailReady(i);
        return;
    }
}
