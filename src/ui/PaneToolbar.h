#pragma once

#include <QWidget>

class QAction;
class QHBoxLayout;
class QToolButton;

// The strip of flat buttons on top of the image and task panes. Each button
// shows an action: its picture, hint, enabled and checked state.
class PaneToolbar : public QWidget {
    Q_OBJECT
public:
    explicit PaneToolbar(int iconSize, QWidget *parent = nullptr);

    QToolButton *addButton(QAction *action);
    void addSeparator();
    // Pushes the buttons to the left.
    void addStretch();

private:
    QHBoxLayout *m_layout;
    int m_iconSize;
};
