/*
 * Assembles the main window from its models, actions, panes and command objects, and runs its
 * start and its closing. The constructor builds the menus, then the panes that take some of those
 * menus, then the command objects that work on the panes, and connects the actions last. Menus and
 * panes share the QActions in m_actions, so enabling or disabling one there shows wherever it
 * appears. The first show event applies the settings, takes the startup files and may bring back
 * the last task list, while closing depends on the settings being saved.
 */
#include "ui/MainWindow.h"

#include "collection/ClipboardFiles.h"
#include "storage/Presets.h"
#include "storage/TaskFile.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/DesktopOpen.h"
#include "ui/ImageCommands.h"
#include "ui/ImagePane.h"
#include "ui/IntakeCommands.h"
#include "ui/LogPane.h"
#include "ui/MenuMnemonics.h"
#include "ui/PresetMenu.h"
#include "ui/ProcessCommand.h"
#include "ui/ProjectCommands.h"
#include "ui/QtPrompts.h"
#include "ui/TaskPane.h"
#include "ui/ThumbnailGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kSmallestPane = 100;
constexpr int kSplitterWidth = 4;
constexpr int kLogHeight = 130;
constexpr int kTaskPaneWidth = 251;

// Accepts null, as the constructor passes before the window exists, and then asks the primary
// screen. With no screen at all the answer is 96.
double screenDpi(const QWidget *w)
{
    const QScreen *screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}
}  // namespace

// The limit itself still gets the small icons: 144 and 150 dpi give 24, 192 dpi gives 48.
int MainWindow::toolbarIconSizeForDpi(double dpi)
{
    return dpi > 150 ? 48 : 24;
}

// The null pointer selects the pointer constructor below and tells it to create its own prompts.
MainWindow::MainWindow(QWidget *parent) : MainWindow(nullptr, defaultMainWindowServices(), parent) {}

// The caller keeps ownership of the prompts, so they must outlive the window.
MainWindow::MainWindow(Prompts &prompts, MainWindowServices services, QWidget *parent)
    : MainWindow(&prompts, std::move(services), parent)
{
}

// Both other constructors end here. m_actions is built from m_iconSize, and members are
// initialised in the order of their declaration, so m_iconSize has to stay declared before
// m_actions.
MainWindow::MainWindow(Prompts *prompts, MainWindowServices services, QWidget *parent)
    : QMainWindow(parent), m_prompts(prompts), m_services(std::move(services)),
      m_iconSize(toolbarIconSizeForDpi(screenDpi(nullptr))), m_actions(this, m_iconSize)
{
    // m_ownPrompts is filled only when the caller gave none. The rest of the window uses m_prompts
    // and need not know who owns them.
    if (!m_prompts) {
        m_ownPrompts = std::make_unique<QtPrompts>();
        m_prompts = m_ownPrompts.get();
    }
    setWindowTitle(QStringLiteral("Zephrane"));
    setMinimumSize(320, 240);
    ensureSettingsFolder();

    // The order matters: createPanes() hands the image context menu and the task menu to the
    // panes, so both menus must already exist.
    createMenus();
    createPanes();
    // Holds references only and dereferences m_imagePane, so it can be made only once the panes
    // exist.
    const MainParts parts{m_images, m_tasks, m_taskSettings, m_log, *m_prompts, *m_imagePane, m_actions};
    // Created first of the command groups, because the project and process commands receive a
    // reference to it.
    m_intakeCommands = new IntakeCommands(parts, this);
    m_projectCommands = new ProjectCommands(parts, *m_intakeCommands, this);
    m_processCommand = new ProcessCommand(
        parts, *m_intakeCommands, m_services.pipeline, [this] { openTaskPicker(); }, this);
    m_imageCommands = new ImageCommands(
        parts, m_services.rotateImage, [this] { openPreview(); }, this);
    connectActions();

    // Client area 872 x 634 below the menu bar.
    resize(872, 634 + menuBar()->sizeHint().height());
    // Moves the middle of the window to the middle of the free screen area. With 1920 x 1040
    // available and a window of 872 x 656, (959, 519) - (435, 327) gives (524, 192).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_initialSize = frameGeometry().size();

    m_imagePane->thumbnailView()->setThumbnailSize(ThumbnailGrid::thumbnailSizeForDpi(screenDpi(this)));
    m_imagePane->setThumbnailMaker(m_services.makeThumbnail);
}

MainWindow::~MainWindow()
{
    // The pane is a child widget and is deleted by the base class, after the window's own members
    // are gone. Emptying the maker here takes it away from the pane while those members still
    // exist.
    m_imagePane->setThumbnailMaker({});
}

// Also builds the two popup menus that createPanes() passes on. Adding an action to a menu does
// not transfer ownership, so one action can stand in the menu bar and in a context menu at once.
void MainWindow::createMenus()
{
    const auto add = [this](QMenu *menu, std::initializer_list<MainAction> ids) {
        for (MainAction id : ids)
            menu->addAction(m_actions[id]);
    };
    QMenuBar *bar = menuBar();
    QMenu *file = bar->addMenu(tr("&File"));
    add(file, {MainAction::NewProject});
    file->addSeparator();
    add(file, {MainAction::OpenProject, MainAction::SaveProjectAs});
    file->addSeparator();
    add(file, {MainAction::ProcessImages, MainAction::ProcessSelectedImages});
    file->addSeparator();
    add(file, {MainAction::Exit});

    m_imagesMenu = bar->addMenu(tr("&Images"));
    add(m_imagesMenu, {MainAction::Paste, MainAction::SelectAll, MainAction::SelectFailed});
    m_imagesMenu->addSeparator();
    add(m_imagesMenu, {MainAction::AddImages, MainAction::AddFolder});
    m_imagesMenu->addSeparator();
    add(m_imagesMenu, {MainAction::RemoveImages});
    m_imagesMenu->addSeparator();
    add(m_imagesMenu, {MainAction::Preview, MainAction::ImageProperties});
    m_imagesMenu->addSeparator();
    add(m_imagesMenu, {MainAction::RotateLeft, MainAction::RotateRight});

    QMenu *tasks = bar->addMenu(tr("&Tasks"));
    add(tasks, {MainAction::AddTasks});
    tasks->addSeparator();
    add(tasks, {MainAction::ImportTasks, MainAction::ExportTasks});
    m_recentTaskFilesMenu = tasks->addMenu(tr("Re&cent task files"));
    m_recentTaskFilesMenu->setObjectName(QStringLiteral("recentTaskFilesMenu"));
    // The submenu stays empty until it is about to open and is filled anew each time, so it
    // follows changes to the list of recent files.
    connect(m_recentTaskFilesMenu, &QMenu::aboutToShow, this, &MainWindow::fillRecentTaskFilesMenu);
    tasks->addSeparator();
    add(tasks, {MainAction::RemoveTasks});

    m_presetMenu = new PresetMenu(m_tasks, m_taskSettings, *m_prompts, presetsFolder(), this);
    bar->addMenu(m_presetMenu);

    QMenu *settings = bar->addMenu(tr("&Settings"));
    add(settings, {MainAction::FitImageInPreview, MainAction::LoadExifThumbnails});
    settings->addSeparator();
    add(settings, {MainAction::KeepImageTimestamps, MainAction::PreserveFolderStructure,
                   MainAction::RelativeFolderStructure, MainAction::AutoOrient});
    settings->addSeparator();
    add(settings, {MainAction::RememberTaskSettings, MainAction::MultipleTaskSelection});
    settings->addSeparator();
    add(settings, {MainAction::RestoreDefaultSettings});
    settings->addSeparator();
    QMenu *language = settings->addMenu(tr("&Language"));
    language->setObjectName(QStringLiteral("languageMenu"));
    language->addActions(m_actions.languageActions());
    language->addSeparator();
    // The windows take their texts when they are built: a new language
    // shows from the next start on, and the menu says so.
    language->addAction(tr("Takes effect when Zephrane starts again"))->setEnabled(false);
    // This connection only shows the notice, for 10 seconds; it does not store the chosen
    // language.
    for (QAction *a : m_actions.languageActions())
        connect(a, &QAction::triggered, this, [this] {
            statusBar()->showMessage(tr("The language changes when Zephrane starts again."), 10000);
        });

    QMenu *view = bar->addMenu(tr("&View"));
    add(view, {MainAction::ListView, MainAction::ThumbnailView});
    view->addSeparator();
    add(view, {MainAction::ShowLog});

    QMenu *help = bar->addMenu(tr("&Help"));
    add(help, {MainAction::Help});
    help->addSeparator();
    add(help, {MainAction::CheckForUpdateOnStartup});
    help->addSeparator();
    add(help, {MainAction::About});

    // Context menu of both image views: the same actions as the Images menu.
    m_imageContextMenu = new QMenu(this);
    add(m_imageContextMenu, {MainAction::AddImages, MainAction::AddFolder});
    m_imageContextMenu->addSeparator();
    add(m_imageContextMenu, {MainAction::ProcessSelectedImages});
    m_imageContextMenu->addSeparator();
    add(m_imageContextMenu, {MainAction::RemoveImages});
    m_imageContextMenu->addSeparator();
    add(m_imageContextMenu, {MainAction::Preview, MainAction::ImageProperties});
    m_imageContextMenu->addSeparator();
    add(m_imageContextMenu, {MainAction::RotateLeft, MainAction::RotateRight});

    // The task menu: one item per kind in picker order, a separator after
    // the metadata kinds.
    m_taskMenu = new QMenu(this);
    for (const TaskKindInfo &info : taskCatalogue()) {
        QString text = taskText(info.menuItem);
        // The effects open their dialog too.
        if (info.adder == TaskAdder::EffectsDialog)
            text += QStringLiteral("...");
        QAction *a = m_taskMenu->addAction(text);
        // The lambda captures this copy by value and so does not depend on the loop's reference
        // when the item is chosen later.
        const TaskKind kind = info.kind;
        connect(a, &QAction::triggered, this, [this, kind] { addTaskOfKind(kind); });
        if (kind == TaskKind::RemoveGps)
            m_taskMenu->addSeparator();
    }
    // Called once the menu is complete, so every item is there when the mnemonics are given out.
    assignMnemonics(m_taskMenu);
}

// Nests two splitters: the horizontal one holds images and tasks, and the vertical one puts it
// above the log. Needs the menus from createMenus(), and must run before anything that uses
// m_imagePane, m_taskPane or m_logPane.
void MainWindow::createPanes()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_imagePane = new ImagePane(m_images, m_actions, m_iconSize);
    m_imagePane->setContextMenu(m_imageContextMenu);
    m_taskPane = new TaskPane(m_tasks, m_actions, m_taskMenu, m_iconSize);

    m_taskSplitter = new QSplitter(Qt::Horizontal);
    m_taskSplitter->setHandleWidth(kSplitterWidth);
    // Dragging a handle stops at a pane's minimum size of kSmallestPane instead of folding the
    // pane away.
    m_taskSplitter->setChildrenCollapsible(false);
    m_taskSplitter->addWidget(m_imagePane);
    m_taskSplitter->addWidget(m_taskPane);
    // Extra width goes to the images when the window grows; the task pane keeps its width.
    m_taskSplitter->setStretchFactor(0, 1);
    m_taskSplitter->setStretchFactor(1, 0);
    m_imagePane->setMinimumWidth(kSmallestPane);
    m_taskPane->setMinimumWidth(kSmallestPane);
    // Comes to 617 for the images and 251 for the tasks. The splitter adjusts these in proportion
    // if its real width differs.
    m_taskSplitter->setSizes({872 - kTaskPaneWidth - kSplitterWidth, kTaskPaneWidth});

    m_logPane = new LogPane(m_log);
    m_logPane->setObjectName(QStringLiteral("logPane"));
    connect(m_logPane, &LogPane::linkActivated, this,
            [this](const QString &url) { openWithDesktop(*m_prompts, this, url); });
    m_logPane->setFont(QApplication::font());
    m_logPane->setMinimumHeight(kSmallestPane);

    m_logSplitter = new QSplitter(Qt::Vertical);
    m_logSplitter->setHandleWidth(kSplitterWidth);
    m_logSplitter->setChildrenCollapsible(false);
    m_logSplitter->addWidget(m_taskSplitter);
    m_logSplitter->addWidget(m_logPane);
    // Works like the task splitter: the upper part takes the extra height and the log keeps its
    // own.
    m_logSplitter->setStretchFactor(0, 1);
    m_logSplitter->setStretchFactor(1, 0);
    m_taskSplitter->setMinimumHeight(kSmallestPane);
    // Comes to 481 for the upper part and 130 for the log.
    m_logSplitter->setSizes({634 - kLogHeight - kSplitterWidth - 19, kLogHeight});
    outer->addWidget(m_logSplitter, 1);
    setCentralWidget(central);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    m_statusLabel = new QLabel(status);
    status->addWidget(m_statusLabel, 1);
    setStatusBar(status);
}

// Runs after the panes, the preset menu and the command objects are made, since it connects to all
// of them through their pointers.
void MainWindow::connectActions()
{
    // The receiver is also the context of the connection, so a lambda is disconnected when its
    // receiver is deleted.
    const auto on = [this](MainAction id, auto receiver, auto slot) {
        connect(m_actions[id], &QAction::triggered, receiver, slot);
    };
    on(MainAction::Exit, this, &QWidget::close);
    on(MainAction::SelectAll, m_imagePane, &ImagePane::selectAll);
    // The failed rows are looked up when the action is triggered, not when it is connected.
    on(MainAction::SelectFailed, this, [this] { m_imagePane->selectRows(m_images.failedRows()); });
    on(MainAction::RemoveImages, m_imagePane, &ImagePane::removeSelected);
    on(MainAction::AddTasks, this, &MainWindow::openTaskPicker);
    on(MainAction::RemoveTasks, m_taskPane, &TaskPane::removeSelected);
    // The argument is the action's new checked state, which triggered() passes along.
    on(MainAction::LoadExifThumbnails, this, [this](bool on) { m_imagePane->setUseExifThumbnails(on); });
    on(MainAction::RestoreDefaultSettings, this, &MainWindow::restoreDefaultSettings);
    on(MainAction::ListView, m_imagePane, &ImagePane::showList);
    on(MainAction::ThumbnailView, m_imagePane, &ImagePane::showThumbnails);
    // Hiding the pane hides its splitter handle with it.
    on(MainAction::ShowLog, m_logPane, &QWidget::setVisible);
    on(MainAction::Help, this, [this] { openHelpFile(*m_prompts, this); });
    on(MainAction::About, this, &MainWindow::showAbout);

    // The menu offers Paste only while the clipboard holds files; the button
    // and the key are always there.
    connect(m_imagesMenu, &QMenu::aboutToShow, this, &MainWindow::updatePasteAction);
    // A disabled action also ignores its shortcut. Without this step, opening the menu while the
    // clipboard holds no files would leave Ctrl+V dead after the menu closes.
    connect(m_imagesMenu, &QMenu::aboutToHide, m_actions[MainAction::Paste],
            [this] { m_actions[MainAction::Paste]->setEnabled(true); });

    connect(m_imagePane, &ImagePane::selectionChanged, this, &MainWindow::updateImageActions);
    // A run's outcomes arrive as changed data: "Select failed" follows them.
    connect(&m_images, &QAbstractItemModel::dataChanged, this, &MainWindow::updateImageActions);
    connect(m_taskPane, &TaskPane::editRequested, this, &MainWindow::editTaskRow);
    const auto showMessage = [this](const QString &text) { statusBar()->showMessage(text, 5000); };
    connect(m_presetMenu, &PresetMenu::message, this, showMessage);
    connect(m_projectCommands, &ProjectCommands::message, this, showMessage);
}

// Show events can come again, for example after the window was hidden, so m_shown limits the
// start-up work to the first one.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        // Set before the call, so that a show event arriving while the start-up work runs does not
        // begin it a second time.
        m_shown = true;
        showFirstTime();
    }
}

// Does the work that waits until the window is being shown. The order counts: status words before
// the status text, the layout before the stored settings, and the startup files before the
// decision between intake and update check.
void MainWindow::showFirstTime()
{
    m_imagePane->fitProcessButton();
    // updateImageActions() builds the status text from these words, so they are translated before
    // its first call.
    m_statusWords.image = translated(Texts::Image);
    m_statusWords.images = translated(Texts::Images);
    m_statusWords.selected = translated(Texts::Selected);
    // Only triggered() is connected to the pane, and a check mark set by code does not emit it, so
    // the current state is passed on by hand.
    m_imagePane->setUseExifThumbnails(m_actions[MainAction::LoadExifThumbnails]->isChecked());
    updateImageActions();
    if (QLayout *l = layout())
        l->activate();
    readAndApplySettings();
    // Read before takeStartupFiles(), which may leave nothing pending. Starting with files then
    // still counts as such, and no update check follows.
    const bool pathsGiven = !m_intakeCommands->pendingPaths().isEmpty();
    m_projectCommands->takeStartupFiles();
    // The last session's task list, unless task files were given to start with.
    if (m_tasks.count() == 0 && QFileInfo::exists(lastTaskListPath()))
        importTaskFile(lastTaskListPath(), m_tasks, m_taskSettings);
    // Paths still pending lead to the intake. The update check runs only if no paths were given at
    // all and its option is on; in the remaining cases nothing more happens.
    if (!m_intakeCommands->pendingPaths().isEmpty()) {
        // After the window is on screen, so the intake window opens over it.
        QTimer::singleShot(0, m_intakeCommands, &IntakeCommands::runIntake);
    } else if (!pathsGiven && m_actions[MainAction::CheckForUpdateOnStartup]->isChecked()) {
        // The short delay gives the event loop time to finish showing the window first.
        QTimer::singleShot(100, this, &MainWindow::startUpdateCheck);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A settings file that cannot be written keeps the window open.
    if (!saveSettings()) {
        // A close event arrives already accepted, so returning without ignore() would close the
        // window all the same.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::showFileError(const QString &message)
{
    m_prompts->messageBox(this, QStringLiteral("Zephrane"), message, Prompts::Icon::Error,
                          Prompts::Button::Ok);
}

QString MainWindow::statusText() const
{
    return m_statusLabel->text();
}

// Works everything out from the current state, so it can be called at any time and as often as
// needed. With nothing selected, removing, processing and the single-image actions are off; with
// one image all of them are on; with three, only removing and processing stay on. "Select failed"
// depends on the model's failed rows and not on the selection.
void MainWindow::updateImageActions()
{
    const int selected = m_imagePane->selectedCount();
    m_actions[MainAction::RemoveImages]->setEnabled(selected > 0);
    m_actions[MainAction::ProcessSelectedImages]->setEnabled(selected > 0);
    m_actions[MainAction::SelectFailed]->setEnabled(!m_images.failedRows().isEmpty());
    for (MainAction id :
         {MainAction::Preview, MainAction::ImageProperties, MainAction::RotateLeft, MainAction::RotateRight})
        m_actions[id]->setEnabled(selected == 1);
    m_statusLabel->setText(imageStatusText(m_imagePane->shownCount(), selected, m_statusWords));
}

// Runs as the Images menu opens. With only text on the clipboard Paste is greyed out, until the
// aboutToHide handler in connectActions() enables it again.
void MainWindow::updatePasteAction()
{
    m_actions[MainAction::Paste]->setEnabled(clipboardHasFiles(QGuiApplication::clipboard()->mimeData()));
}

// Kinds marked AtOnce go straight into the list with their keyword and fixed caption. Every other
// kind, the effects included, goes through openTaskDialog().
void MainWindow::addTaskOfKind(TaskKind kind)
{
    const TaskKindInfo &info = taskKindInfo(kind);
    if (info.adder == TaskAdder::AtOnce)
        m_tasks.addTaskRow(QString::fromLatin1(info.keyword), taskText(info.fixedCaption));
    else
        openTaskDialog(kind);
}

void MainWindow::fillRecentTaskFilesMenu()
{
    // clear() also deletes the actions that only this menu owns, and their connections go with
    // them, so nothing piles up from one opening to the next.
    m_recentTaskFilesMenu->clear();
    const QStringList files = recentTaskFiles();
    for (int i = 0; i < files.size(); ++i) {
        // The lambda keeps its own copy of the path, since the list is gone by the time an item is
        // chosen. In the text each "&" is doubled: "R&D.txt" in first place becomes "&1 R&&D.txt"
        // and shows as "1 R&D.txt". The path is filled in last, so a "%1" in a file name is not
        // taken for a placeholder.
        const QString path = files[i];
        // "&1" to "&8": the list's own mnemonics.
        QAction *a = m_recentTaskFilesMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        connect(a, &QAction::triggered, m_projectCommands,
                [this, path] { m_projectCommands->importTasksFrom(path); });
    }
    if (files.isEmpty())
        m_recentTaskFilesMenu->addAction(tr("(none)"))->setEnabled(false);
}
