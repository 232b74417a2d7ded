#pragma once

#include <QToolBar>

class QAction;
class QToolButton;

// The strip of flat buttons on top of the image and task panes. Each button
// shows an action: its picture, hint, enabled and checked state. Buttons that
// do not fit a narrow pane move into the bar's extension menu (») instead of
// being squeezed over each other.
class PaneToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit PaneToolbar(int iconSize, QWidget *parent = nullptr);

    QToolButton *addButton(QAction *action);
};
