/*
 * Builds the main window, prepares it on its first showing and stores the settings when it closes.
 * The constructor sets up the prompts, panes, menus, toolbars and connections; the stored settings
 * and the startup paths wait for the first show event. FormShow then has the task files among
 * PendingPaths imported at once, while the paths left for intake are handled from a timer, after
 * the window is up.
 */
#include "ui/unit_Main.h"

#include "collection/StartupFiles.h"
#include "storage/TaskFile.h"
#include "support/FileError.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/DesktopOpen.h"
#include "ui/FilesView.h"
#include "ui/LogPane.h"
#include "ui/QtPrompts.h"
#include "ui/ThumbnailGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
constexpr int kSmallestPane = 100;
constexpr int kSplitterWidth = 4;
constexpr int kLogHeight = 130;
constexpr int kTaskPaneWidth = 251;

double screenDpi(const QWidget *w)
{
    // Falls back from the widget's screen to the primary one, then to 96 when there is no screen
    // at all.
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}
}  // namespace

int Tfrm_Main::toolbarIconSizeForDpi(double dpi)
{
    // The limit itself keeps the small size: 150 gives 24, 192 gives 48.
    return dpi > 150 ? 48 : 24;
}

// The null pointer selects the private constructor, which then makes its own QtPrompts.
Tfrm_Main::Tfrm_Main(QWidget *parent) : Tfrm_Main(nullptr, defaultMainWindowServices(), parent) {}

Tfrm_Main::Tfrm_Main(Prompts &prompts, MainWindowServices services, QWidget *parent)
    : Tfrm_Main(&prompts, std::move(services), parent)
{
}

Tfrm_Main::Tfrm_Main(Prompts *prompts, MainWindowServices services, QWidget *parent)
    : QMainWindow(parent), m_prompts(prompts), m_services(std::move(services))
{
    // From here on m_prompts is set, whoever owns the object; prompts passed in are not owned and
    // must outlive the window.
    if (!m_prompts) {
        m_ownPrompts = std::make_unique<QtPrompts>();
        m_prompts = m_ownPrompts.get();
    }
    setWindowTitle(QStringLiteral("Zephrane"));
    setMinimumSize(320, 240);
    ensureSettingsFolder();

    createWidgets();
    createMenus();
    createToolbars();
    connectViews();

    // Client area 872 x 634 below the menu bar.
    resize(872, 634 + menuBar()->sizeHint().height());
    // Centres the window: on a free area of 1920 x 1040 at 0,0 and with a menu bar 22 high, the
    // centre 959,519 less 435,327 puts the corner at 524,192.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_initialSize = frameGeometry().size();

    lw_Thumbs->setThumbnailSize(ThumbnailGrid::thumbnailSizeForDpi(screenDpi(this)));
    lw_Thumbs->thumbnails()->setMaker(m_services.makeThumbnail);
}

// The grid is a child widget, deleted by the base class after this class's members. Emptying the
// maker here takes the thumbnail function out of use while m_services still exists.
Tfrm_Main::~Tfrm_Main()
{
    lw_Thumbs->thumbnails()->setMaker({});
}

void Tfrm_Main::createWidgets()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Image pane: toolbar, then the list view or the thumbnail grid.
    pnl_Images = new QWidget;
    auto *imageLayout = new QVBoxLayout(pnl_Images);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->setSpacing(0);
    lw_Files = new FilesView;
    lw_Files->setObjectName(QStringLiteral("lw_Files"));
    lw_Files->setModel(&m_images);
    lw_Files->setFrameShape(QFrame::NoFrame);
    // Header sections exist only once a model is set, so the widths come after setModel().
    const int widths[] = {150, 80, 100, 278};
    for (int i = 0; i < 4; ++i)
        lw_Files->header()->resizeSection(i, widths[i]);
    lw_Thumbs = new ThumbnailGrid;
    lw_Thumbs->setObjectName(QStringLiteral("lw_Thumbs"));
    lw_Thumbs->setFrameShape(QFrame::NoFrame);
    // Both views share one pane's layout, where a hidden one takes no room; the window starts with
    // the list.
    lw_Thumbs->hide();

    // Task pane: toolbar, then the task list.
    pnl_Tasks = new QWidget;
    auto *taskLayout = new QVBoxLayout(pnl_Tasks);
    taskLayout->setContentsMargins(0, 0, 0, 0);
    taskLayout->setSpacing(0);
    lw_Tasks = new QTreeView;
    lw_Tasks->setObjectName(QStringLiteral("lw_Tasks"));
    lw_Tasks->setModel(&m_tasks);
    lw_Tasks->setRootIsDecorated(false);
    lw_Tasks->setItemsExpandable(false);
    lw_Tasks->setUniformRowHeights(true);
    lw_Tasks->setFrameShape(QFrame::NoFrame);
    lw_Tasks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lw_Tasks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lw_Tasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lw_Tasks->setContextMenuPolicy(Qt::CustomContextMenu);
    lw_Tasks->header()->setStretchLastSection(true);
    lw_Tasks->header()->setSectionsClickable(false);

    spl_Tasks = new QSplitter(Qt::Horizontal);
    spl_Tasks->setObjectName(QStringLiteral("spl_Tasks"));
    spl_Tasks->setHandleWidth(kSplitterWidth);
    // Together with the minimum widths below, this keeps either pane from being dragged under 100
    // pixels.
    spl_Tasks->setChildrenCollapsible(false);
    spl_Tasks->addWidget(pnl_Images);
    spl_Tasks->addWidget(pnl_Tasks);
    // Extra width goes to the image pane; the task pane keeps its own when the window grows.
    spl_Tasks->setStretchFactor(0, 1);
    spl_Tasks->setStretchFactor(1, 0);
    pnl_Images->setMinimumWidth(kSmallestPane);
    pnl_Tasks->setMinimumWidth(kSmallestPane);
    // 872 - 251 - 4 leaves 617 for the image pane.
    spl_Tasks->setSizes({872 - kTaskPaneWidth - kSplitterWidth, kTaskPaneWidth});

    LogPane *logPane = new LogPane(m_log);
    connect(logPane, &LogPane::linkActivated, this,
            [this](const QString &url) { openWithDesktop(*m_prompts, this, url); });
    mem_Log = logPane;
    mem_Log->setObjectName(QStringLiteral("mem_Log"));
    mem_Log->setFont(QApplication::font());
    mem_Log->setMinimumHeight(kSmallestPane);

    spl_Log = new QSplitter(Qt::Vertical);
    spl_Log->setObjectName(QStringLiteral("spl_Log"));
    spl_Log->setHandleWidth(kSplitterWidth);
    spl_Log->setChildrenCollapsible(false);
    spl_Log->addWidget(spl_Tasks);
    spl_Log->addWidget(mem_Log);
    spl_Log->setStretchFactor(0, 1);
    spl_Log->setStretchFactor(1, 0);
    spl_Tasks->setMinimumHeight(kSmallestPane);
    spl_Log->setSizes({634 - kLogHeight - kSplitterWidth - 19, kLogHeight});
    outer->addWidget(spl_Log, 1);
    setCentralWidget(central);

    sts_Bar = new QStatusBar(this);
    sts_Bar->setObjectName(QStringLiteral("sts_Bar"));
    sts_Bar->setSizeGripEnabled(true);
    sts_Panel = new QLabel(sts_Bar);
    sts_Bar->addWidget(sts_Panel, 1);
    setStatusBar(sts_Bar);

    // Toolbars go on top of their panes (created in createToolbars).
    imageLayout->addWidget(lw_Files, 1);
    imageLayout->addWidget(lw_Thumbs, 1);
    taskLayout->addWidget(lw_Tasks, 1);
}

void Tfrm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        // Set before the call, since FormShow can open a message box, whose event loop could
        // deliver another show event.
        m_shown = true;
        FormShow();
    }
}

void Tfrm_Main::FormShow()
{
    // The "Process" button takes the width of its caption.
    btn_Start->setFixedWidth(qMax(89, btn_Start->sizeHint().width()));
    m_statusWords.image = translated(Texts::Image);
    m_statusWords.images = translated(Texts::Images);
    m_statusWords.selected = translated(Texts::Selected);
    showSortArrow();
    lw_Thumbs->thumbnails()->setUseExifThumbnails(LoadEXIFThumbnails1->isChecked());
    UpdateImageCommands();
    // Settles the geometry now, so that the settings applied next meet real pane sizes.
    if (QLayout *l = layout())
        l->activate();
    // Settings come before the startup files, so an imported task file works on the loaded task
    // settings and is not overwritten by them.
    readAndApplySettings();
    // Remembered because takeStartupFiles can empty the list: a start with nothing but a task file
    // then runs neither intake nor the update check.
    const bool pathsGiven = !PendingPaths.isEmpty();
    takeStartupFiles();
    if (!PendingPaths.isEmpty()) {
        // After the window is on screen, so the intake window opens over it.
        QTimer::singleShot(0, this, &Tfrm_Main::RunIntake);
    } else if (!pathsGiven && CheckforUpdateonStartup1->isChecked()) {
        QTimer::singleShot(100, this, &Tfrm_Main::startUpdateCheck);
    }
}

void Tfrm_Main::takeStartupFiles()
{
    // Task files named on the command line are imported, project files opened.
    const StartupFiles files = classifyStartupPaths(PendingPaths);
    if (files.taskFiles.isEmpty() && files.projectFiles.isEmpty())
        return;
    for (const QString &taskFile : files.taskFiles)
        importTaskFile(taskFile, m_tasks, m_taskSettings);
    QStringList errors;
    // Replaced before any error is shown, so code run from a message box's event loop finds the
    // new list.
    PendingPaths = startupIntakePaths(files, errors);
    for (const QString &error : errors)
        showFileError(error);
}

void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    // A settings file that cannot be written keeps the window open.
    if (!saveSettings()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void Tfrm_Main::showFileError(const QString &message)
{
    m_prompts->messageBox(this, QStringLiteral("Zephrane"), message, Prompts::Icon::Error,
                          Prompts::Button::Ok);
}
