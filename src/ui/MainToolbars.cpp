/*
 * Builds the toolbars above the image pane and the task pane and connects their buttons to the
 * window's slots. createToolbars() settles the icon size first, because both builders pass it to
 * every button, and then puts each bar at the top of its pane. The builders get a styled bar from
 * newToolbar() and fill it from left to right, storing the buttons in window members. The two
 * panels with their vertical layouts and the task menu must exist before createToolbars() runs.
 */
#include "ui/ToolbarIcons.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kButton = 36;
// newToolbar() adds 4 to this, and its layout takes 2 above and 2 below: 40 - 4 leaves exactly the
// 36 of kButton. Change the three together.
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

// Returns a bar without a parent; it gets its owner when it is inserted into a pane's layout. The
// layout handed back through the reference belongs to the bar. The style sheet set on the bar also
// reaches the buttons and separators added later.
QWidget *newToolbar(QHBoxLayout *&layout)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setFixedHeight(kToolbarHeight + 4);
    bar->setStyleSheet(QString::fromLatin1(kToolbarStyle));
    layout = new QHBoxLayout(bar);
    layout->setContentsMargins(1, 2, 1, 2);
    layout->setSpacing(0);
    return bar;
}

void addSeparator(QHBoxLayout *layout)
{
    auto *sep = new QFrame;
    // The style sheet finds the line by this name and gives it its colour.
    sep->setObjectName(QStringLiteral("toolbarSeparator"));
    sep->setFixedSize(1, 32);
    layout->addSpacing(2);
    layout->addWidget(sep, 0, Qt::AlignVCenter);
    layout->addSpacing(2);
}

// Appends a square button, which the widget holding the layout then owns. A caller that needs
// another width changes the fixed size afterwards, as btn_Start and btn_AddTasks do.
QToolButton *addButton(QHBoxLayout *layout, const char *name, const char *image, const QString &hint,
                       int iconSize)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(kButton, kButton);
    b->setIconSize(QSize(iconSize, iconSize));
    b->setIcon(toolbarIcon(QString::fromLatin1(image), iconSize));
    b->setToolTip(hint);
    // A click leaves the keyboard focus where it was, for example in a list, so keys go on working
    // there.
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
    return b;
}
}  // namespace

void MainWindow::createToolbars()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 dpi is assumed.
    m_iconSize = toolbarIconSizeForDpi(screen ? screen->logicalDotsPerInch() : 96.0);

    // The cast is not checked at run time: both panels must really have a QVBoxLayout. Index 0
    // puts the bar above what the panel already holds.
    static_cast<QVBoxLayout *>(pnl_Images->layout())->insertWidget(0, createImageToolbar());
    static_cast<QVBoxLayout *>(pnl_Tasks->layout())->insertWidget(0, createTaskToolbar());
}

QWidget *MainWindow::createImageToolbar()
{
    QHBoxLayout *l = nullptr;
    QWidget *bar = newToolbar(l);
    btn_Start = addButton(l, "btn_Start", "execute", QStringLiteral("Process images (F9)"), m_iconSize);
    btn_Start->setText(QStringLiteral("Process"));
    btn_Start->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // addButton() fixed the width at 36, which leaves no room for the caption. These limits free
    // the width from 89 upwards, while the height stays at kButton.
    btn_Start->setMinimumWidth(89);
    btn_Start->setMaximumWidth(QWIDGETSIZE_MAX);
    btn_Start->setFixedHeight(kButton);
    addSeparator(l);
    btn_AddImages =
        addButton(l, "btn_AddImages", "symbol-add", QStringLiteral("Add images (Ctrl+D)"), m_iconSize);
    btn_AddFolder = addButton(l, "btn_AddFolder", "folder-vertical-doc",
                              QStringLiteral("Add folder with images"), m_iconSize);
    btn_Paste = addButton(l, "btn_Paste", "paste", QStringLiteral("Paste (Ctrl+V)"), m_iconSize);
    addSeparator(l);
    btn_List = addButton(l, "btn_List", "view-list", QStringLiteral("List"), m_iconSize);
    btn_Thumbs = addButton(l, "btn_Thumbs", "view-large-icons", QStringLiteral("Thumbnails"), m_iconSize);
    // The two buttons share no button group, so nothing here unchecks one when the other is
    // clicked; that is left to the slots they call.
    btn_List->setCheckable(true);
    btn_Thumbs->setCheckable(true);
    btn_List->setChecked(true);
    addSeparator(l);
    btn_Preview = addButton(l, "btn_Preview", "view-zoom", QStringLiteral("Preview (F3)"), m_iconSize);
    btn_RotateLeft =
        addButton(l, "btn_RotateLeft", "image-rotate-left", QStringLiteral("Rotate left"), m_iconSize);
    btn_RotateRight =
        addButton(l, "btn_RotateRight", "image-rotate-right", QStringLiteral("Rotate right"), m_iconSize);
    addSeparator(l);
    btn_RemoveImages =
        addButton(l, "btn_RemoveImages", "symbol-cancel", QStringLiteral("Remove (Del)"), m_iconSize);
    // The stretch takes the spare width and keeps the buttons at the left.
    l->addStretch(1);

    connect(btn_Start, &QToolButton::clicked, this, &MainWindow::btn_StartClick);
    connect(btn_AddImages, &QToolButton::clicked, this, &MainWindow::btn_AddImagesClick);
    connect(btn_AddFolder, &QToolButton::clicked, this, &MainWindow::btn_AddFolderClick);
    // Always enabled; with no files on the clipboard it adds nothing.
    connect(btn_Paste, &QToolButton::clicked, this, &MainWindow::Paste1Click);
    connect(btn_List, &QToolButton::clicked, this, &MainWindow::ShowListView);
    connect(btn_Thumbs, &QToolButton::clicked, this, &MainWindow::ShowThumbnailView);
    connect(btn_Preview, &QToolButton::clicked, this, &MainWindow::btn_PreviewClick);
    connect(btn_RotateLeft, &QToolButton::clicked, this, &MainWindow::btn_RotateLeftClick);
    connect(btn_RotateRight, &QToolButton::clicked, this, &MainWindow::btn_RotateRightClick);
    connect(btn_RemoveImages, &QToolButton::clicked, this, &MainWindow::btn_RemoveImagesClick);
    return bar;
}

QWidget *MainWindow::createTaskToolbar()
{
    QHBoxLayout *l = nullptr;
    QWidget *bar = newToolbar(l);
    btn_AddTasks = addButton(l, "btn_AddTasks", "task", QStringLiteral("Add tasks (Ins)"), m_iconSize);
    // Wider than the other buttons, because the style sheet reserves 14 pixels at the right for
    // the menu arrow.
    btn_AddTasks->setFixedSize(52, kButton);
    // The main part of the button emits clicked() and the arrow opens the menu. This mode has the
    // value 1, which the popupMode="1" rule in the style sheet matches. setMenu() does not take
    // ownership of the menu.
    btn_AddTasks->setPopupMode(QToolButton::MenuButtonPopup);
    btn_AddTasks->setMenu(mnu_Tasks);
    addSeparator(l);
    btn_RemoveTasks =
        addButton(l, "btn_RemoveTasks", "symbol-cancel", QStringLiteral("Remove (Del)"), m_iconSize);
    // Starts disabled; whoever tracks the task selection has to enable it.
    btn_RemoveTasks->setEnabled(false);
    l->addStretch(1);
    connect(btn_AddTasks, &QToolButton::clicked, this, &MainWindow::btn_AddTasksClick);
    connect(btn_RemoveTasks, &QToolButton::clicked, this, &MainWindow::btn_RemoveTasksClick);
    return bar;
}
