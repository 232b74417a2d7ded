/*
 * Keeps one entry per image and has its picture made in the background when it is first wanted. An
 * entry goes from None through Requested to Ready. The job works on copies of the entry's values
 * and posts its image back to the model's thread, where deliver() finds the entry by its ticket.
 * Entries are thus touched on that thread alone, and a result whose ticket no longer matches is
 * dropped.
 */
#include "ui/ThumbnailModel.h"

#include "collection/ImageListModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Lowers the calling pool thread's priority once: nice 10 leaves it about a
// tenth of a core that normal threads (the window's, the visible rows') want.
void lowerThisThread()
{
    // Kept per thread, since a pool may end idle threads and start new ones, which then lower
    // themselves again. On Linux a thread id given to setpriority() changes that one thread, not
    // the whole process.
    static thread_local bool lowered = false;
    if (!lowered) {
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
        lowered = true;
    }
}
}  // namespace

ThumbnailModel::ThumbnailModel(QObject *parent)
    : QAbstractListModel(parent), m_visiblePool(new QThreadPool), m_laterPool(new QThreadPool)
{
    // Each pool may fill every core, so with 8 cores up to 16 jobs run at once; the lower priority
    // of the later pool settles who goes first.
    m_visiblePool->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    m_laterPool->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

ThumbnailModel::~ThumbnailModel()
{
    for (QThreadPool *pool : {m_visiblePool.get(), m_laterPool.get()}) {
        // Drops the jobs not yet begun, then waits for the running ones, so that no pool thread
        // still works for this model once it is gone.
        pool->clear();
        pool->waitForDone();
    }
}

void ThumbnailModel::setItems(const std::vector<Item> &items)
{
    beginResetModel();
    // Jobs already running go on, but their results find no entry: new entries start with ticket
    // 0, and ticket numbers are not used twice.
    m_visiblePool->clear();
    m_laterPool->clear();
    m_items.clear();
    m_items.reserve(items.size());
    for (const Item &it : items)
        m_items.push_back(Entry{it.path, it.name, State::None, QPixmap(), 0, nullptr, false});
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
    // From the highest index down, so a removal does not shift those still to come: for 1 and 3,
    // row 3 goes first. Without the removal of duplicates above, 2 given twice would delete two
    // entries.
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
    // No request has ticket 0, so a job still running for the old picture cannot fill this entry;
    // request() then gives it a new number.
    e.ticket = 0;
    request(index, Urgency::Visible);
    emit dataChanged(this->index(index), this->index(index));
}

void ThumbnailModel::requestAll()
{
    for (int i = 0; i < count(); ++i)
        request(i, Urgency::Later);
}

void ThumbnailModel::waitForPending()
{
    m_visiblePool->waitForDone();
    m_laterPool->waitForDone();
    // The finished jobs have only posted their results. This delivers them now, so the entries are
    // Ready on return.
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
        if (e.state != State::Ready)
            request(index.row(), Urgency::Visible);
        // Null until the picture is delivered; the delegate draws an empty frame for it.
        return e.pixmap;
    case ReadyRole:
        return e.state == State::Ready;
    }
    return {};
}

void ThumbnailModel::request(int index, Urgency urgency) const
{
    // data() is const, yet reading a picture starts its making, so the entry is changed through
    // this cast.
    auto *self = const_cast<ThumbnailModel *>(this);
    Entry &e = self->m_items[size_t(index)];
    if (e.state == State::Requested && urgency == Urgency::Visible && !e.askedVisible) {
        // Waiting among the rest and now in view: queued ahead as well.
        e.askedVisible = true;
        // Both jobs share the ticket and the taken flag: whichever pool gets to it first makes the
        // picture, and the other job returns at once.
        start(e, index, urgency);
    }
    if (e.state != State::None)
        return;
    e.state = State::Requested;
    e.ticket = self->m_nextTicket++;
    e.taken = std::make_shared<std::atomic<bool>>(false);
    e.askedVisible = urgency == Urgency::Visible;
    // Without a maker the entry counts as ready with no picture, and setting a maker later does
    // not change that until remake() or setItems().
    if (!m_maker) {
        e.state = State::Ready;
        return;
    }
    start(e, index, urgency);
}

void ThumbnailModel::start(const Entry &e, int index, Urgency urgency) const
{
    auto *self = const_cast<ThumbnailModel *>(this);
    // Everything the job needs is copied here, because the entry may move or be erased while the
    // job waits or runs.
    const quint64 ticket = e.ticket;
    const QString path = e.path;
    const QSize box(m_size, m_size);
    const bool useExif = m_useExif;
    const auto maker = m_maker;
    const auto taken = e.taken;
    const bool later = urgency == Urgency::Later;
    QPointer<ThumbnailModel> target(self);
    (later ? m_laterPool : m_visiblePool)->start([=] {
        if (taken->exchange(true))
            return;  // made by the other pool
        if (later)
            lowerThisThread();
        // A QImage, since a QPixmap belongs to the GUI thread; deliver() converts it there.
        QImage image;
        try {
            image = maker(path, box, useExif);
        } catch (...) {
            image = QImage();  // an unreadable file: the mark of one
        }
        // The maker may return more than was asked for: with a box of 100, a 400 x 300 image
        // becomes 100 x 75. Smaller ones stay as they are.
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
        // The first round, k = -1, tries the old row; the others go through all rows and skip that
        // one. If row 5 was asked for and rows 1 and 2 were removed since, the entry is found at
        // row 3.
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
