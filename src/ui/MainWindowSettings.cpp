// What the settings file applies to the window and what closing stores,
// and Restore default settings.
#include "storage/Presets.h"
#include "storage/TaskFile.h"
#include "support/FileError.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/FilesView.h"
#include "ui/ImagePane.h"
#include "ui/LogPane.h"
#include "ui/MainWindow.h"
#include "ui/ProcessCommand.h"
#include "ui/WindowPlacement.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTimer>

void MainWindow::readAndApplySettings()
{
    applySettings(readSettingsFile());
}

void MainWindow::setOuterSize(int width, int height)
{
    // The file holds the outer size; the frame is whatever the desktop adds.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(qMax(width - frame.width(), minimumWidth()), qMax(height - frame.height(), minimumHeight()));
}

int MainWindow::taskPaneWidth() const
{
    return m_taskSplitter->sizes().value(1);
}

void MainWindow::placeOnScreen(std::optional<int> left, std::optional<int> top)
{
    QRect frame = frameGeometry();
    if (left && top)
        frame.moveTo(*left, *top);
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = fitIntoArea(frame, screen->availableGeometry());
    setOuterSize(fitted.width(), fitted.height());
    move(fitted.topLeft());
}

void MainWindow::applyPendingPlacement()
{
    if (!m_pendingPlacement || frameGeometry().size() == geometry().size() || isMaximized())
        return;
    const PendingPlacement p = *m_pendingPlacement;
    m_pendingPlacement.reset();
    const int taskWidth = taskPaneWidth();
    setOuterSize(p.outerSize.width(), p.outerSize.height());
    placeOnScreen(p.left, p.top);
    setTaskPaneWidth(taskWidth);
}

void MainWindow::waitForFrame(int triesLeft)
{
    // The window manager frames the window some time after it is shown, and
    // Qt learns the frame's size without an event of its own: look again
    // for a while (2 s at most; without a window manager there is no frame).
    if (!m_pendingPlacement)
        return;
    if (frameGeometry().size() != geometry().size()) {
        applyPendingPlacement();
        return;
    }
    if (triesLeft > 0)
        QTimer::singleShot(50, this, [this, triesLeft] { waitForFrame(triesLeft - 1); });
    else
        m_pendingPlacement.reset();
}

void MainWindow::setTaskPaneWidth(int width)
{
    const QList<int> sizes = m_taskSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int w = qBound(100, width, qMax(100, total - 100));
    m_taskSplitter->setSizes({total - w, w});
}

int MainWindow::logSplitterTop() const
{
    return m_logSplitter->handle(1)->mapTo(centralWidget(), QPoint(0, 0)).y();
}

void MainWindow::applySettings(const AppSettings &s)
{
    if (s.showImageList)
        m_imagePane->showList();
    else
        m_imagePane->showThumbnails();
    m_actions.showOptions(s);
    m_logPane->setVisible(s.showLog);

    setWindowState(windowState() & ~Qt::WindowMaximized);
    const int height = s.height.value_or(m_initialSize.height());
    const int width = s.width.value_or(m_initialSize.width());
    setOuterSize(frameGeometry().width(), height);
    setOuterSize(width, height);
    if (QLayout *l = layout())
        l->activate();
    {
        // The default size too: at a large scale factor it may not fit.
        placeOnScreen(s.left, s.top);
        if (isVisible() && !s.maximized && frameGeometry().size() == geometry().size()) {
            m_pendingPlacement = PendingPlacement{QSize(width, height), s.left, s.top};
            waitForFrame(40);
        }
    }
    setTaskPaneWidth(s.taskPaneWidth.value_or(frameGeometry().width() / 4));
    // LogHeight places the splitter above the log pane; the log pane keeps
    // its own height, which is not stored.
    if (s.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    m_imagePane->setUseExifThumbnails(s.loadExifThumbnails);

    const int listWidth = m_imagePane->listView()->width();
    const std::optional<int> widths[] = {s.column0Width, s.column1Width, s.column2Width, s.column3Width};
    const int fractions[] = {3, 7, 6, 3};
    for (int i = 0; i < 4; ++i)
        m_imagePane->listView()->header()->resizeSection(i, widths[i].value_or(listWidth / fractions[i]));

    // The watermark font is stored in neither file: it stays as it is.
    m_processCommand->setLastOutputFolder(s.outputFolder);
    const WatermarkFont font = m_taskSettings.watermarkFont;
    m_taskSettings = s.tasks;
    m_taskSettings.watermarkFont = font;
}

AppSettings MainWindow::collectSettings() const
{
    AppSettings s;
    m_actions.storeOptions(s);
    s.showImageList = !m_imagePane->thumbnailsShown();
    s.maximized = isMaximized();
    if (!s.maximized) {
        s.height = frameGeometry().height();
        s.width = frameGeometry().width();
        s.left = frameGeometry().x();
        s.top = frameGeometry().y();
    }
    s.taskPaneWidth = taskPaneWidth();
    s.logPaneHeight = logSplitterTop();
    s.column0Width = m_imagePane->listView()->header()->sectionSize(0);
    s.column1Width = m_imagePane->listView()->header()->sectionSize(1);
    s.column2Width = m_imagePane->listView()->header()->sectionSize(2);
    s.column3Width = m_imagePane->listView()->header()->sectionSize(3);
    s.outputFolder = m_processCommand->lastOutputFolder();
    s.tasks = m_taskSettings;
    return s;
}

bool MainWindow::saveSettings()
{
    try {
        ensureSettingsFolder();
        saveSettingsFile(collectSettings());
        storeLastTaskList();
    } catch (const FileError &e) {
        showFileError(e.message());
        return false;
    }
    return true;
}

void MainWindow::saveSettingsSilently() const
{
    try {
        ensureSettingsFolder();
        saveSettingsFile(collectSettings());
        storeLastTaskList();
    } catch (const FileError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

void MainWindow::storeLastTaskList() const
{
    const QString path = lastTaskListPath();
    // Written anew, so rows of a longer earlier list do not linger in it.
    QFile::remove(path);
    if (m_tasks.count() > 0)
        exportTaskFile(path, m_tasks, m_taskSettings);
}

void MainWindow::restoreDefaultSettings()
{
    applySettings(::restoreDefaultSettings());
    setWindowState(Qt::WindowNoState);
    setOuterSize(m_initialSize.width(), m_initialSize.height());
    if (QLayout *l = layout())
        l->activate();
    // The splitter above the log goes to a quarter of the initial height;
    // the log pane keeps its height.
    setTaskPaneWidth(frameGeometry().width() / 4);
}
