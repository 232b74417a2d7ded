#include "ui/PaneToolbar.h"

#include <QAction>
#include <QToolButton>

namespace {
constexpr int kButton = 36;
constexpr int kToolbarHeight = 36;

// Flat glossy buttons: a light blue face, darker when pressed, a blue frame
// around the one under the mouse or pressed.
const char *const kToolbarStyle = R"(
QToolButton {
    border: 1px solid transparent;
    border-radius: 3px;
    background: transparent;
    padding: 0px;
}
QToolButton:hover {
    border-color: rgb(98, 162, 228);
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(245, 249, 253),
                stop:0.5 rgb(232, 239, 247), stop:1 rgb(220, 231, 244));
}
QToolButton:pressed, QToolButton:checked {
    border-color: rgb(98, 162, 228);
    background: rgb(201, 224, 247);
}
QToolButton:disabled { background: transparent; border-color: transparent; }
QToolButton[popupMode="1"] { padding-right: 14px; }
QToolButton::menu-button { border-left: 1px solid rgb(98, 162, 228); width: 14px; }
QToolBar { border: none; background: transparent; spacing: 0px; padding: 0px; }
QToolBar::separator { background: rgb(226, 227, 228); width: 1px; margin: 2px 2px; }
)";
}  // namespace

PaneToolbar::PaneToolbar(int iconSize, QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    setFixedHeight(kToolbarHeight + 4);
    setStyleSheet(QString::fromLatin1(kToolbarStyle));
    setIconSize(QSize(iconSize, iconSize));
    setMovable(false);
    setFloatable(false);
    setContentsMargins(1, 2, 1, 2);
}

QToolButton *PaneToolbar::addButton(QAction *action)
{
    addAction(action);
    auto *b = qobject_cast<QToolButton *>(widgetForAction(action));
    b->setAutoRaise(true);
    b->setFixedSize(kButton, kButton);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
