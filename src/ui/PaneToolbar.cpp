/*
 * Builds a fixed-height strip of action buttons in one horizontal layout. Each call adds to the
 * end of that layout, so the order of addButton(), addSeparator() and addStretch() calls is the
 * order from left to right. The style sheet set on the strip reaches the buttons and separators
 * because they are its children.
 */
#include "ui/PaneToolbar.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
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
QFrame#toolbarSeparator { background: rgb(226, 227, 228); border: none; }
)";
}  // namespace

PaneToolbar::PaneToolbar(int iconSize, QWidget *parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("toolbar"));
    // The 4 extra pixels are the layout's top and bottom margins: 40 - 2 - 2 leaves exactly the 36
    // a button needs.
    setFixedHeight(kToolbarHeight + 4);
    setStyleSheet(QString::fromLatin1(kToolbarStyle));
    m_layout->setContentsMargins(1, 2, 1, 2);
    m_layout->setSpacing(0);
}

QToolButton *PaneToolbar::addButton(QAction *action)
{
    auto *b = new QToolButton(this);
    b->setDefaultAction(action);
    b->setAutoRaise(true);
    b->setFixedSize(kButton, kButton);
    b->setIconSize(QSize(m_iconSize, m_iconSize));
    // A click must not take the keyboard focus away from the widget being worked in.
    b->setFocusPolicy(Qt::NoFocus);
    m_layout->addWidget(b);
    return b;
}

void PaneToolbar::addSeparator()
{
    auto *sep = new QFrame(this);
    // The style sheet finds the line by this name; without it the frame would not get its colour.
    sep->setObjectName(QStringLiteral("toolbarSeparator"));
    sep->setFixedSize(1, 32);
    m_layout->addSpacing(2);
    m_layout->addWidget(sep, 0, Qt::AlignVCenter);
    m_layout->addSpacing(2);
}

void PaneToolbar::addStretch()
{
    m_layout->addStretch(1);
}
