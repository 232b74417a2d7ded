#pragma once

#include "ui/MainWindowServices.h"

#include <QAbstractListModel>
#include <QImage>
#include <QPixmap>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

// The thumbnails of the grid: one per image row, in the rows' order, each
// with the full path it was made from and the row's name as its text. The
// pictures are made on thread pools by the injected maker and appear as they
// are ready. Those the view asks for (the visible ones) go to a pool of their
// own, ahead of the rest; the rest are made on threads of lower priority, so
// that the window and the visible rows keep the cores first.
class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1, ReadyRole };

    explicit ThumbnailModel(QObject *parent = nullptr);
    ~ThumbnailModel() override;

    void setMaker(MainWindowServices::ThumbnailMaker maker) { m_maker = std::move(maker); }
    void setThumbnailSize(int size) { m_size = size; }
    int thumbnailSize() const { return m_size; }
    void setUseExifThumbnails(bool on) { m_useExif = on; }
    bool useExifThumbnails() const { return m_useExif; }

    struct Item {
        QString path;
        QString name;
    };
    void setItems(const std::vector<Item> &items);
    void clear();
    // Deletes the thumbnails at the given indices (any order).
    void removeIndices(QList<int> indices);
    // Drops the picture of one thumbnail and makes it again from its file.
    void remake(int index);
    // Starts making every picture not yet asked for.
    void requestAll();

    int count() const { return int(m_items.size()); }
    QString pathAt(int i) const { return m_items.at(size_t(i)).path; }
    bool isReady(int i) const { return m_items.at(size_t(i)).state == State::Ready; }
    // Waits until every requested picture is made (tests, shutdown).
    void waitForPending();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    void thumbnailReady(int index);

private:
    enum class State { None, Requested, Ready };
    enum class Urgency { Visible, Later };
    struct Entry {
        QString path;
        QString name;
        State state = State::None;
        QPixmap pixmap;
        quint64 ticket = 0;  // which request the picture belongs to
        // Set by the job that makes the picture: a request queued in both
        // pools is made once.
        std::shared_ptr<std::atomic<bool>> taken;
        bool askedVisible = false;
    };
    void request(int index, Urgency urgency) const;
    void start(const Entry &e, int index, Urgency urgency) const;
    void deliver(quint64 ticket, int hint, const QString &path, const QImage &image);

    std::vector<Entry> m_items;  // mutable state for lazy requests lives in request()
    MainWindowServices::ThumbnailMaker m_maker;
    int m_size = 100;
    bool m_useExif = true;
    quint64 m_nextTicket = 1;
    std::unique_ptr<QThreadPool> m_visiblePool;
    std::unique_ptr<QThreadPool> m_laterPool;
};
