#pragma once

#include <QObject>
#include <QStringList>

class QAbstractItemView;

// What both image views do with Enter and with drops: Enter asks to open the
// selected image; local files and folders dragged from the file manager are
// accepted and handed on in the order the drop delivers them.
class ImageViewInput : public QObject {
    Q_OBJECT
public:
    // Watches the view and its viewport; owned by the view.
    explicit ImageViewInput(QAbstractItemView *view);

signals:
    void openRequested();
    void pathsDropped(const QStringList &paths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
};
