// What the settings file applies to the window and what closing stores,
// Restore default settings, and the view options.
#include "support/FileError.h"
#include "support/Prompts.h"
#include "support/Translation.h"
#include "ui/FilesView.h"
#include "ui/LogPane.h"
#include "ui/ThumbnailGrid.h"
#include "ui/WindowPlacement.h"
#include "ui/unit_Main.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>

void Tfrm_Main::readAndApplySettings()
{
    applySettings(readSettingsFile());
}

// Turns an outer size into the client size that resize() expects. With a frame of 16 x 39, an
// outer 800 x 600 becomes a client 784 x 561. The result is held at the window's minimum size.
void Tfrm_Main::setOuterSize(int width, int height)
{
    // The file holds the outer size; the frame is whatever the desktop adds.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(qMax(width - frame.width(), minimumWidth()), qMax(height - frame.height(), minimumHeight()));
}

int Tfrm_Main::taskPaneWidth() const
{
    // Index 1 is the task pane; value() gives 0 instead of failing if the splitter has no second
    // pane.
    return spl_Tasks->sizes().value(1);
}

// The position counts only when both left and top are given; otherwise the window is fitted from
// where it stands now.
void Tfrm_Main::placeOnScreen(std::optional<int> left, std::optional<int> top)
{
    QRect frame = frameGeometry();
    if (left && top)
        frame.moveTo(*left, *top);
    // The centre of the frame decides the screen. A stored position on a monitor that is no longer
    // connected finds none, and the primary screen is used instead.
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = fitIntoArea(frame, screen->availableGeometry());
    setOuterSize(fitted.width(), fitted.height());
    move(fitted.topLeft());
}

void Tfrm_Main::setTaskPaneWidth(int width)
{
    const QList<int> sizes = spl_Tasks->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Both panes keep at least 100 where there is room: with a total of 800, a width of 750
    // becomes 700 and 50 becomes 100. The inner qMax keeps the upper bound from falling below the
    // lower one, which qBound() requires.
    const int w = qBound(100, width, qMax(100, total - 100));
    spl_Tasks->setSizes({total - w, w});
}

int Tfrm_Main::logSplitterTop() const
{
    // handle(1) is the one between the first and second widget; a splitter's handle(0) is always
    // hidden.
    return spl_Log->handle(1)->mapTo(centralWidget(), QPoint(0, 0)).y();
}

void Tfrm_Main::setLogVisible(bool visible)
{
    // Hiding the pane hides its splitter handle with it.
    mem_Log->setVisible(visible);
}

void Tfrm_Main::applySettings(const AppSettings &s)
{
    if (s.List)
        ShowListView();
    else
        ShowThumbnailView();
    LogTab1->setChecked(s.Log);
    setLogVisible(s.Log);

    // The maximized state is cleared before the geometry is set and put back only afterwards, so
    // the stored size and position go to the normal window.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    const int height = s.Height.value_or(m_initialSize.height());
    const int width = s.Width.value_or(m_initialSize.width());
    setOuterSize(frameGeometry().width(), height);
    setOuterSize(width, height);
    // setTaskPaneWidth() reads the splitter's current sizes, so the layout has to pass the new
    // window width on first.
    if (QLayout *l = layout())
        l->activate();
    if (s.Height || s.Width || (s.Left && s.Top))
        placeOnScreen(s.Left, s.Top);
    setTaskPaneWidth(s.TaskWidth.value_or(frameGeometry().width() / 4));
    // LogHeight places the splitter above the log pane; the log pane keeps
    // its own height, which is not stored.
    if (s.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);

    FitImageinFullPreview1->setChecked(s.FitImageinFullPreview);
    LoadEXIFThumbnails1->setChecked(s.LoadEXIFThumbnails);
    lw_Thumbs->thumbnails()->setUseExifThumbnails(s.LoadEXIFThumbnails);
    KeepImageTimestamps1->setChecked(s.KeepImageTimestamps);
    PreserveFolderStructure1->setChecked(s.PreserveFolderStructure);
    AutoOrient1->setChecked(s.AutoOrient);
    RememberTaskSettings1->setChecked(s.RememberTaskSettings);
    MultipleTaskSelection1->setChecked(s.MultipleTaskSelection);
    CheckforUpdateonStartup1->setChecked(s.CheckforUpdateonStartup);

    const int listWidth = lw_Files->width();
    const std::optional<int> widths[] = {s.Col0Width, s.Col1Width, s.Col2Width, s.Col3Width};
    const int fractions[] = {3, 7, 6, 3};
    // A column without a stored width gets a share of the list: at 600 wide the defaults are 200,
    // 85, 100 and 200.
    for (int i = 0; i < 4; ++i)
        lw_Files->header()->resizeSection(i, widths[i].value_or(listWidth / fractions[i]));

    // The watermark font is stored in neither file: it stays as it is.
    m_lastOutputFolder = s.OutputFolder;
    // The assignment below replaces the whole struct, so the font is kept aside and put back.
    const WatermarkFont font = m_taskSettings.watermarkFont;
    m_taskSettings = s.tasks;
    m_taskSettings.watermarkFont = font;
}

AppSettings Tfrm_Main::collectSettings() const
{
    AppSettings s;
    s.List = !m_thumbsShown;
    s.Log = LogTab1->isChecked();
    s.Maximized = isMaximized();
    // A maximized window's geometry is left out, as it would come back as the normal size;
    // applySettings() then uses m_initialSize.
    if (!s.Maximized) {
        s.Height = frameGeometry().height();
        s.Width = frameGeometry().width();
        s.Left = frameGeometry().x();
        s.Top = frameGeometry().y();
    }
    s.TaskWidth = taskPaneWidth();
    s.LogHeight = logSplitterTop();
    s.Col0Width = lw_Files->header()->sectionSize(0);
    s.Col1Width = lw_Files->header()->sectionSize(1);
    s.Col2Width = lw_Files->header()->sectionSize(2);
    s.Col3Width = lw_Files->header()->sectionSize(3);
    s.CheckforUpdateonStartup = CheckforUpdateonStartup1->isChecked();
    s.FitImageinFullPreview = FitImageinFullPreview1->isChecked();
    s.LoadEXIFThumbnails = LoadEXIFThumbnails1->isChecked();
    s.KeepImageTimestamps = KeepImageTimestamps1->isChecked();
    s.PreserveFolderStructure = PreserveFolderStructure1->isChecked();
    s.AutoOrient = AutoOrient1->isChecked();
    s.RememberTaskSettings = RememberTaskSettings1->isChecked();
    s.MultipleTaskSelection = MultipleTaskSelection1->isChecked();
    s.OutputFolder = m_lastOutputFolder;
    s.tasks = m_taskSettings;
    return s;
}

// Returns false after showing the error, so the caller can tell that nothing was confirmed as
// saved. Only FileError is caught here.
bool Tfrm_Main::saveSettings()
{
    try {
        ensureSettingsFolder();
        saveSettingsFile(collectSettings());
    } catch (const FileError &e) {
        showFileError(e.message());
        return false;
    }
    return true;
}

// Takes the same steps as saveSettings(), but a FileError only goes to the Qt warning log, with no
// message box and no result for the caller.
void Tfrm_Main::saveSettingsSilently() const
{
    try {
        ensureSettingsFolder();
        saveSettingsFile(collectSettings());
    } catch (const FileError &e) {
        qWarning("%s", qPrintable(e.message()));
    }
}

void Tfrm_Main::RestoreDefaultSettings1Click()
{
    applySettings(restoreDefaultSettings());
    // Comes after applySettings(), so the normal state and the initial size win over what the
    // defaults set there.
    setWindowState(Qt::WindowNoState);
    setOuterSize(m_initialSize.width(), m_initialSize.height());
    if (QLayout *l = layout())
        l->activate();
    // The splitter above the log goes to a quarter of the initial height;
    // the log pane keeps its height.
    setTaskPaneWidth(frameGeometry().width() / 4);
}

void Tfrm_Main::LogTab1Click()
{
    setLogVisible(LogTab1->isChecked());
}

void Tfrm_Main::LoadEXIFThumbnails1Click()
{
    lw_Thumbs->thumbnails()->setUseExifThumbnails(LoadEXIFThumbnails1->isChecked());
}

void Tfrm_Main::Help1Click()
{
    openHelpFile(*m_prompts, this);
}
