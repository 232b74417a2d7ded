#pragma once

#include "ui/MainWindowServices.h"

#include <QAbstractListModel>
#include <QImage>
#include <QPixmap>
#include <QThreadPool>

#include <memory>
#include <vector>

// The thumbnails of the grid: one per image row, in the rows' order, each
// with the full path it was made from and the row's name as its text. The
// pictures are made on a thread pool by the injected maker and appear as they
// are ready; the visible ones are asked for first, then the rest.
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
    struct Entry {
        QString path;
        QString name;
        State state = State::None;
        QPixmap pixmap;
        quint64 ticket = 0;  // which request the picture belongs to
    };
    void request(int index) const;
    void deliver(quint64 ticket, int hint, const QString &path, const QImage &image);

    std::vector<Entry> m_items;  // mutable state for lazy requests lives in request()
    MainWindowServices::ThumbnailMaker m_maker;
    int m_size = 100;
    bool m_useExif = true;
    quint64 m_nextTicket = 1;
    std::unique_ptr<QThreadPool> m_pool;
};
