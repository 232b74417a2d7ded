/*
 * Drives a real main window through its actions, mouse, keys and drops, then checks the lists,
 * log, files and settings that result. init() gives each test a new settings folder, a new folder
 * for files and empty prompts, so tests do not depend on one another. Answers to dialogs are put
 * into the scripted prompts before the command that asks for them; a dialog without an answer
 * counts as cancelled. Hand-overs to task dialogs, the task picker and the update check are
 * recorded instead of carried out. Windows opened one after another within a test share the
 * settings file, which is how a restart is played through.
 */
#include "collection/ImageIntake.h"
#include "storage/Presets.h"
#include "storage/SettingsFile.h"
#include "support/ScriptedPrompts.h"
#include "ui/FilesView.h"
#include "ui/ImagePane.h"
#include "ui/IntakeCommands.h"
#include "ui/LogPane.h"
#include "ui/MainWindow.h"
#include "ui/MenuMnemonics.h"
#include "ui/PresetMenu.h"
#include "ui/ProcessCommand.h"
#include "ui/ProjectCommands.h"
#include "ui/TaskPane.h"
#include "ui/ThumbnailGrid.h"
#include "ui/ThumbnailModel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {
// The main window with its hand-overs to other windows recorded.
class RecordingMainWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    // The kinds whose dialog was asked for, in the order of asking. Nothing opens, so a test goes
    // straight on after the command.
    QList<TaskKind> dialogs;
    int pickerCalls = 0;
    int updateChecks = 0;
    // Stands in for what a user does inside the picker. While it is empty the picker returns
    // without adding a task, which is the case the start checks of processing rely on.
    std::function<void()> onPicker;

protected:
    void openTaskDialog(TaskKind kind) override { dialogs << kind; }
    void openTaskPicker() override
    {
        ++pickerCalls;
        if (onPicker)
            onPicker();
    }
    void startUpdateCheck() override { ++updateChecks; }
};

// Makes the folders above the path and a file of one byte. That is no valid image, but it is
// enough for tests that go by names and extensions. A failed QVERIFY in here leaves this function
// only; the calling test runs on, though it is marked as failed.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Builds a row without a file behind it. The width goes in twice, as text and as a number: 300
// gives "300x10" and 300. The path has to end in a slash, because folder and name are joined as
// they stand: "/pics/" and "p2.jpg" give "/pics/p2.jpg".
ImageRow row(const QString &name, int width, const QString &type = QStringLiteral("JPEG image"),
             const QString &path = QStringLiteral("/pics/"))
{
    return ImageRow{name, QStringLiteral("%1x10").arg(width), type, path, width};
}

// Gives the names in the order the model holds them, so comparing the result checks the sorting as
// well as the contents.
QStringList names(const ImageListModel &m)
{
    QStringList out;
    for (const ImageRow &r : m.rows())
        out << r.name;
    return out;
}

// Replaces the thumbnail maker with one that ignores the path and returns a plain picture. Rows
// may therefore name files that do not exist and still get a thumbnail.
MainWindowServices testServices()
{
    MainWindowServices s = defaultMainWindowServices();
    s.makeThumbnail = [](const QString &, QSize box, bool) {
        QImage img(box.width(), box.height() / 2, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        return img;
    };
    return s;
}

// Leaves out the separators, so that a position in the result can be taken from the value of a
// TaskKind. The menu must keep the order of that enum for this to hold.
QList<QAction *> taskMenuItems(const MainWindow &w)
{
    QList<QAction *> items;
    for (QAction *a : w.taskMenu()->actions()) {
        if (!a->isSeparator())
            items << a;
    }
    return items;
}

// The tool bar button that shows the action, or nullptr.
QToolButton *toolButtonOf(const QWidget *pane, QAction *action)
{
    // The search goes through all levels below the pane, since the buttons are children of a tool
    // bar inside it. Comparing the action pointers means that a button with a copy of the action
    // would not be found.
    for (QToolButton *b : pane->findChildren<QToolButton *>()) {
        if (b->defaultAction() == action)
            return b;
    }
    return nullptr;
}

// Clicks the row and then double-clicks the same spot. The events go to the viewport because that
// widget takes the mouse input of an item view and visualRect() is given in its coordinates.
void doubleClickTask(MainWindow &w, int row)
{
    QTreeView *view = w.taskPane()->taskView();
    const QPoint at = view->visualRect(w.taskList().index(row)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Replaces the selection with the given rows; an empty list leaves nothing selected. The Rows flag
// matters: selectedRows() of a selection model reports a row only when all its columns are
// selected.
void selectRows(MainWindow &w, const QList<int> &rows)
{
    w.imagePane()->listView()->clearSelection();
    for (int r : rows)
        w.imagePane()->listView()->selectionModel()->select(
            w.imageList().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Plays a drag from outside as the two events the view has to accept, first the entering and then
// the drop. sendEvent() returns after the event was handled and the events do not own the data, so
// it is deleted here at the end. Callers pass the viewport of a view, where such events arrive.
void dropOn(QWidget *view, const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    QVERIFY(drop.isAccepted());
    delete data;
}
}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> config;
    // Holds the images, projects, task files and output of one test. It goes away with its
    // contents when init() replaces it.
    std::unique_ptr<QTemporaryDir> files;
    // Each window is given this object at construction, so one record of requests runs through all
    // the windows of a test. It has to outlive them.
    ScriptedPrompts prompts;

    // Opens and shows a window on the settings file of the present test. A second call after the
    // first window was closed therefore behaves like the next start of the program.
    std::unique_ptr<RecordingMainWindow> openWindow()
    {
        auto w = std::make_unique<RecordingMainWindow>(prompts, testServices());
        w->show();
        return w;
    }

private slots:
    // Qt Test calls this before each test function. The new folders are made before the old ones
    // are deleted, so two tests in a row do not share a path. The variable is set here, before a
    // window can look for its settings.
    void init()
    {
        config = std::make_unique<QTemporaryDir>();
        files = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        prompts = ScriptedPrompts();
    }

    // Qt Test calls this after each test function, failed ones included. The folder of the test
    // still exists at this point, since it is replaced only in the next init().
    void cleanup()
    {
        // Nothing may touch the real settings file.
        QVERIFY(settingsFilePath().startsWith(config->path()));
    }

    void firstStartTakesTheDefaults()
    {
        auto w = openWindow();
        QVERIFY(!w->imagePane()->thumbnailsShown());
        QVERIFY(w->action(MainAction::ListView)->isChecked() &&
                !w->action(MainAction::ThumbnailView)->isChecked());
        QVERIFY(w->action(MainAction::ShowLog)->isChecked() && w->logPane()->isVisible());
        QVERIFY(w->action(MainAction::CheckForUpdateOnStartup)->isChecked());
        QVERIFY(w->action(MainAction::LoadExifThumbnails)->isChecked());
        QVERIFY(w->action(MainAction::KeepImageTimestamps)->isChecked());
        QVERIFY(w->action(MainAction::MultipleTaskSelection)->isChecked());
        QVERIFY(w->action(MainAction::FitImageInPreview)->isChecked());
        QVERIFY(!w->action(MainAction::PreserveFolderStructure)->isChecked());
        QVERIFY(!w->action(MainAction::RememberTaskSettings)->isChecked());
        // The default size, fitted to the screen.
        QCOMPARE(w->frameGeometry().size(),
                 w->initialSize().boundedTo(w->screen()->availableGeometry().size()));
        // The task pane starts with a quarter of the frame's width, rounded down by the integer
        // division.
        QCOMPARE(w->taskPaneWidth(), w->frameGeometry().width() / 4);
        // A new list is sorted by name, column 0, with the arrow pointing up. Other tests count on
        // this order when they add rows.
        QCOMPARE(w->imagePane()->listView()->header()->sortIndicatorSection(), 0);
        QVERIFY(w->imagePane()->sortArrowPointsUp());
        QVERIFY(!w->action(MainAction::RemoveTasks)->isEnabled() &&
                !w->action(MainAction::RemoveTasks)->isEnabled());
        QCOMPARE(w->statusText(), QString());
        // No paths: the update check runs once, 100 ms after the first showing.
        QTRY_COMPARE(w->updateChecks, 1);
        // close() returns true only if the window agreed to close. The settings file is written on
        // the way, so it exists afterwards even though nothing was changed.
        QVERIFY(w->close());
        QVERIFY(QFile::exists(settingsFilePath()));
    }

    void optionsStartAsTheSettingsDefaults()
    {
        // Before any settings file is read, the options show the settings'
        // own defaults.
        RecordingMainWindow w(prompts, testServices());
        // Ties an action to the field it shows through a pointer to member. The expected value is
        // read from a default AppSettings, so a changed default needs no change here.
        // ThumbnailView is not in the table, as it is the opposite of ListView.
        struct Option {
            MainAction id;
            bool AppSettings::*field;
        };
        const Option options[] = {
            {MainAction::ListView, &AppSettings::showImageList},
            {MainAction::ShowLog, &AppSettings::showLog},
            {MainAction::FitImageInPreview, &AppSettings::fitImageInFullPreview},
            {MainAction::LoadExifThumbnails, &AppSettings::loadExifThumbnails},
            {MainAction::KeepImageTimestamps, &AppSettings::keepImageTimestamps},
            {MainAction::PreserveFolderStructure, &AppSettings::preserveFolderStructure},
            {MainAction::RelativeFolderStructure, &AppSettings::relativeFolderStructure},
            {MainAction::RememberTaskSettings, &AppSettings::rememberTaskSettings},
            {MainAction::MultipleTaskSelection, &AppSettings::multipleTaskSelection},
            {MainAction::CheckForUpdateOnStartup, &AppSettings::checkForUpdateOnStartup},
        };
        const AppSettings defaults;
        for (const Option &o : options)
            QVERIFY2(w.action(o.id)->isChecked() == defaults.*o.field, qPrintable(w.action(o.id)->text()));
    }

    // Checks that menus, tool bars and the context menu share the same QAction objects. Sharing
    // keeps text, enabling and ticks equal everywhere, where copies would have to be kept in step
    // by hand.
    void oneActionPerCommandInMenusToolbarsAndContextMenu()
    {
        auto w = openWindow();
        for (MainAction id :
             {MainAction::ProcessImages, MainAction::AddImages, MainAction::AddFolder, MainAction::Paste,
              MainAction::ListView, MainAction::ThumbnailView, MainAction::Preview, MainAction::RotateLeft,
              MainAction::RotateRight, MainAction::RemoveImages})
            QVERIFY2(toolButtonOf(w->imagePane(), w->action(id)), qPrintable(w->action(id)->text()));
        for (MainAction id : {MainAction::AddTasks, MainAction::RemoveTasks})
            QVERIFY(toolButtonOf(w->taskPane(), w->action(id)));
        QCOMPARE(toolButtonOf(w->imagePane(), w->action(MainAction::ProcessImages))->text(),
                 QStringLiteral("Process"));
        // A copy of the action list: taking the separators out of it leaves the menu itself
        // untouched.
        QList<QAction *> context = w->imageContextMenu()->actions();
        context.removeIf([](QAction *a) { return a->isSeparator(); });
        QCOMPARE(context,
                 (QList<QAction *>{w->action(MainAction::AddImages), w->action(MainAction::AddFolder),
                                   w->action(MainAction::ProcessSelectedImages),
                                   w->action(MainAction::RemoveImages), w->action(MainAction::Preview),
                                   w->action(MainAction::ImageProperties), w->action(MainAction::RotateLeft),
                                   w->action(MainAction::RotateRight)}));
        // One trigger, one command: the folder dialog is asked for once.
        w->action(MainAction::AddFolder)->trigger();
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::ChooseFolder), 1);
    }

    // Within one menu, two items must not share a mnemonic, because the key would then only move
    // between them. The test compares the size of a set of keys with the number of items: File and
    // Format both using F would give one key for two items. An entry that opens a submenu counts
    // as one item, and its contents are not walked.
    void everyMenuItemHasItsOwnMnemonicAndWindowsEndInAnEllipsis()
    {
        auto w = openWindow();
        // The image context menu and the task menu are put in by hand, as the menu bar walk below
        // adds only the menus hanging directly on the bar.
        QList<QMenu *> menus{w->imageContextMenu(), w->taskMenu()};
        QSet<QChar> barKeys;
        for (QAction *top : w->menuBar()->actions()) {
            QVERIFY2(!mnemonicOf(top->text()).isNull(), qPrintable(top->text()));
            barKeys.insert(mnemonicOf(top->text()));
            menus << top->menu();
        }
        QCOMPARE(barKeys.size(), w->menuBar()->actions().size());
        for (QMenu *menu : menus) {
            QSet<QChar> keys;
            int items = 0;
            for (QAction *a : menu->actions()) {
                // A list's "(none)" line cannot be chosen.
                if (a->isSeparator() || a->text().startsWith(QLatin1Char('(')))
                    continue;
                ++items;
                QVERIFY2(!mnemonicOf(a->text()).isNull(), qPrintable(a->text()));
                keys.insert(mnemonicOf(a->text()));
            }
            QCOMPARE(keys.size(), items);
        }
        for (MainAction id : {MainAction::OpenProject, MainAction::SaveProjectAs, MainAction::AddImages,
                              MainAction::AddFolder, MainAction::ImageProperties, MainAction::AddTasks,
                              MainAction::ImportTasks, MainAction::ExportTasks, MainAction::About})
            QVERIFY2(w->action(id)->text().endsWith(QStringLiteral("...")),
                     qPrintable(w->action(id)->text()));
        for (QAction *a : w->taskMenu()->actions()) {
            if (!a->isSeparator() && a->text().contains(QStringLiteral("Crop")))
                QCOMPARE(a->text(), QStringLiteral("&Crop..."));
        }
        // Tool bar buttons show the bare command.
        QCOMPARE(toolButtonOf(w->imagePane(), w->action(MainAction::AddImages))->toolTip(),
                 QStringLiteral("Add images (Ctrl+D)"));
    }

    // Makes the window as small as it goes and checks two things: the buttons that no longer fit
    // are moved into the extension menu, and the ones still visible do not overlap.
    void aNarrowWindowFoldsTheToolBarIntoItsExtensionMenu()
    {
        auto w = openWindow();
        w->resize(w->minimumSize());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The new size reaches the pane through the layout a little later, so the width is polled.
        // Measuring before that would look at the wide tool bar.
        QTRY_VERIFY(w->imagePane()->width() < 300);
        QList<QRect> shown;
        bool folded = false;
        const auto *bar = w->imagePane()->findChild<QToolBar *>();
        QVERIFY(bar);
        // Looks at the tool bar's own buttons and skips hidden ones, because a folded button
        // remains a child of the bar and keeps its old geometry.
        for (QToolButton *b : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
            if (!b->isVisible())
                continue;
            // This is the object name Qt gives the extension button. Hidden buttons were skipped
            // above, so finding it here means that the bar really is folded.
            if (b->objectName() == QLatin1String("qt_toolbar_ext_button"))
                folded = true;
            // Both corners are mapped to the pane, which gives the rectangles one coordinate
            // system. Each is compared with those before it, so every pair is tested once.
            const QRect r(b->mapTo(w->imagePane(), QPoint(0, 0)), b->size());
            for (const QRect &other : std::as_const(shown))
                QVERIFY2(!r.intersects(other),
                         qPrintable(QStringLiteral(
                                        "tool buttons drawn over each other: %1 %2,%3 %4x%5 / %6,%7 %8x%9")
                                        .arg(b->objectName() + b->toolTip())
                                        .arg(r.x())
                                        .arg(r.y())
                                        .arg(r.width())
                                        .arg(r.height())
                                        .arg(other.x())
                                        .arg(other.y())
                                        .arg(other.width())
                                        .arg(other.height())));
            shown << r;
        }
        QVERIFY(folded);
    }

    void commandLinePathsAreTakenInWithoutAnUpdateCheck()
    {
        touch(files->filePath("a.jpg"));
        touch(files->filePath("b.png"));
        RecordingMainWindow w(prompts, testServices());
        // The paths are set before the window is shown, as a start from the command line does.
        // They are taken in after the showing, which is why the count is polled below.
        w.intakeCommands()->setPendingPaths({files->filePath("a.jpg"), files->filePath("b.png")});
        w.show();
        QTRY_COMPARE(w.imageList().count(), 2);
        QVERIFY(w.intakeCommands()->pendingPaths().isEmpty());
        // The update check would start 100 ms after the first showing. Waiting 200 ms makes the
        // count of 0 mean that it was left out and not that it is still to come.
        QTest::qWait(200);
        QCOMPARE(w.updateChecks, 0);
    }

    // Hands over one file of each sort in mixed order. The image and the image listed in the
    // project give two rows, and the task file gives one task and its rename pattern.
    void taskAndProjectFilesOnTheCommandLineAreImportedAndOpened()
    {
        touch(files->filePath("a.jpg"));
        touch(files->filePath("in project/b.png"));
        // The upper-case extension is deliberate: a project has to be recognised whatever the case
        // of its extension.
        QFile project(files->filePath("list.ZPJ"));
        QVERIFY(project.open(QIODevice::WriteOnly));
        // A project is plain UTF-8 text with one full path on each line. The folder name with a
        // space shows that a line is taken as a whole.
        project.write(files->filePath("in project/b.png").toUtf8() + "\r\n");
        project.close();
        QFile tasks(files->filePath("t.ztf"));
        QVERIFY(tasks.open(QIODevice::WriteOnly));
        tasks.write("[Tasks]\nCount=1\n1=sepia\nType1=Effects: Sepia\n[Rename]\nName=Trip_\n");
        tasks.close();

        RecordingMainWindow w(prompts, testServices());
        w.intakeCommands()->setPendingPaths(
            {files->filePath("t.ztf"), files->filePath("a.jpg"), files->filePath("list.ZPJ")});
        w.show();
        QTRY_COMPARE(w.imageList().count(), 2);
        QCOMPARE(w.taskList().count(), 1);
        QCOMPARE(w.taskList().taskRow(0).keyword, QStringLiteral("sepia"));
        QCOMPARE(w.taskSettings().rename.pattern, QStringLiteral("Trip_"));
        QTest::qWait(200);
        QCOMPARE(w.updateChecks, 0);
    }

    // Goes through three sessions: the first saves a normal size, the second closes maximized, the
    // third has to open maximized. The size of the maximized window must not replace the saved
    // one, or restoring the window later would have no smaller size to return to.
    void closingMaximizedKeepsTheNormalSize()
    {
        {
            auto w = openWindow();
            w->resize(700, 500);
            QVERIFY(w->close());
        }
        const AppSettings first = readSettingsFile();
        // Both sizes are optional in the settings and may be missing from a file. They are checked
        // here because the width is dereferenced below.
        QVERIFY(first.width && first.height);
        {
            auto w = openWindow();
            QCOMPARE(w->frameGeometry().width(), *first.width);
            w->showMaximized();
            // Maximizing is carried out by the window system and may take a while, so the state is
            // polled before closing.
            QTRY_VERIFY(w->isMaximized());
            QVERIFY(w->close());
        }
        const AppSettings second = readSettingsFile();
        QVERIFY(second.maximized);
        QCOMPARE(second.width, first.width);
        QCOMPARE(second.height, first.height);
        auto w = openWindow();
        QVERIFY(w->isMaximized());
    }

    void aSettingsFileThatCannotBeWrittenKeepsTheWindowOpen()
    {
        auto w = openWindow();
        // A folder in the file's place: no write can succeed, not even as root.
        QVERIFY(QDir().mkpath(settingsFilePath()));
        // The failed write refuses the close, so that the user hears of it and can put things
        // right instead of losing the settings without a word.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Unable to write to ") + settingsFilePath());
        // Takes the obstacle away. The second close has to succeed, which shows that the earlier
        // failure left the window in working order.
        QVERIFY(QDir().rmdir(settingsFilePath()));
        QVERIFY(w->close());
    }

    // Changes a view, several options, two task settings and a column width, closes, and looks for
    // the same values in a second window. The inner scope destroys the first window before the
    // second one reads the file.
    void settingsComeBackAtTheNextStart()
    {
        {
            auto w = openWindow();
            w->imagePane()->showThumbnails();
            w->action(MainAction::ShowLog)->trigger();
            w->action(MainAction::KeepImageTimestamps)->trigger();
            // Off by default. It has to be switched on here, since the task settings changed below
            // are expected back at the next start.
            w->action(MainAction::RememberTaskSettings)->trigger();
            w->taskSettings().resize.percent = 25;
            w->taskSettings().effects.contrastAmount = 7;  // a value the file may hold: 0 to 10
            w->imagePane()->listView()->header()->resizeSection(2, 77);
            QVERIFY(w->close());
        }
        auto w = openWindow();
        QVERIFY(w->imagePane()->thumbnailsShown() && w->action(MainAction::ThumbnailView)->isChecked());
        QVERIFY(!w->action(MainAction::ShowLog)->isChecked() && !w->logPane()->isVisible());
        QVERIFY(!w->action(MainAction::KeepImageTimestamps)->isChecked());
        QCOMPARE(w->taskSettings().resize.percent, 25);
        QCOMPARE(w->taskSettings().effects.contrastAmount, 7);
        QCOMPARE(w->imagePane()->listView()->header()->sectionSize(2), 77);
    }

    // The first window is opened and closed just to leave a settings file behind; without it the
    // last check would pass although nothing had been deleted.
    void restoreDefaultSettingsDeletesTheFile()
    {
        {
            auto w = openWindow();
            QVERIFY(w->close());
        }
        auto w = openWindow();
        w->action(MainAction::KeepImageTimestamps)->trigger();
        w->imagePane()->showThumbnails();
        // A value far from the default of 0. It is set in memory only and does not pass through a
        // file, so the file's range for it plays no part.
        w->taskSettings().effects.contrastAmount = 40;
        w->resize(500, 400);
        w->action(MainAction::RestoreDefaultSettings)->trigger();
        QVERIFY(w->action(MainAction::KeepImageTimestamps)->isChecked());
        QVERIFY(!w->imagePane()->thumbnailsShown());
        QCOMPARE(w->taskSettings().effects.contrastAmount, 0);
        QCOMPARE(w->frameGeometry().size(), w->initialSize());
        QCOMPARE(w->taskPaneWidth(), w->initialSize().width() / 4);
        QVERIFY(!QFile::exists(settingsFilePath()));
    }

    // A first click on a column sorts it upwards, and further clicks on the same column turn the
    // order round. The arrow in the header has to agree with the order of the rows each time.
    void headerClicksSortAndMoveTheArrow()
    {
        auto w = openWindow();
        ImageListModel &m = w->imageList();
        m.addImageRow(row("b.jpg", 300, "PNG image"));
        m.addImageRow(row("A.jpg", 100, "JPEG image"));
        m.addImageRow(row("a2.jpg", 200, "bitmap"));
        // Rows are put in their sorted place as they are added, without regard to case: "A.jpg"
        // and "a2.jpg" come before "b.jpg", which was added first.
        QCOMPARE(names(m), (QStringList{"A.jpg", "a2.jpg", "b.jpg"}));
        struct Step {
            int column;
            QStringList order;
            bool arrowUp;
        };
        // Column 1 follows the widths 100, 200 and 300: up, down, and up again. Column 2 compares
        // the types without case, so "bitmap" comes before "JPEG image" and "PNG image"; by
        // character codes it would come last. The final step returns to the names and starts
        // upwards again.
        const Step steps[] = {
            {1, {"A.jpg", "a2.jpg", "b.jpg"}, true}, {1, {"b.jpg", "a2.jpg", "A.jpg"}, false},
            {1, {"A.jpg", "a2.jpg", "b.jpg"}, true}, {2, {"a2.jpg", "A.jpg", "b.jpg"}, true},
            {0, {"A.jpg", "a2.jpg", "b.jpg"}, true},
        };
        for (const Step &s : steps) {
            // Aims 5 pixels into the section, in the coordinates of the header's viewport. The
            // position is asked for anew at each step and does not rely on fixed column widths.
            const int x = w->imagePane()->listView()->header()->sectionViewportPosition(s.column) + 5;
            QTest::mouseClick(w->imagePane()->listView()->header()->viewport(), Qt::LeftButton, {},
                              QPoint(x, 5));
            QCOMPARE(names(m), s.order);
            QCOMPARE(w->imagePane()->listView()->header()->sortIndicatorSection(), s.column);
            // Pending events are run before the arrow is read, whereas the order and the sorted
            // column are checked directly after the click.
            QCoreApplication::processEvents();
            QCOMPARE(w->imagePane()->sortArrowPointsUp(), s.arrowUp);
        }
    }

    // Removing needs at least one selected image, while preview, properties and rotation need
    // exactly one. With {5, {0, 1}} the text is "5 images (2 selected)", Remove is enabled and
    // Preview is not. An empty list has an empty text and a single image uses the singular.
    void statusTextAndEnablingFollowTheSelection()
    {
        struct Case {
            int rows;
            QList<int> selected;
            QString status;
        };
        const Case cases[] = {
            {0, {}, ""},
            {1, {}, "1 image"},
            {1, {0}, "1 image (1 selected)"},
            {37, {1, 5, 9}, "37 images (3 selected)"},
            {5, {0, 1}, "5 images (2 selected)"},
        };
        auto w = openWindow();
        for (const Case &c : cases) {
            // Clears the rows of the case before. There are no tasks in this test, so no question
            // has to be answered.
            w->projectCommands()->newProject();
            // The numbers are padded to two digits, which makes the order by name equal to the
            // order of adding. Without it "p10" would sort before "p2" and the selected rows would
            // be other images than meant.
            for (int i = 0; i < c.rows; ++i)
                w->imageList().addImageRow(row(QStringLiteral("p%1.jpg").arg(i, 2, 10, QChar('0')), i));
            selectRows(*w, c.selected);
            QCOMPARE(w->statusText(), c.status);
            const bool one = c.selected.size() == 1;
            QCOMPARE(w->action(MainAction::RemoveImages)->isEnabled(), !c.selected.isEmpty());
            for (MainAction id : {MainAction::Preview, MainAction::ImageProperties, MainAction::RotateLeft,
                                  MainAction::RotateRight})
                QCOMPARE(w->action(id)->isEnabled(), one);
        }
    }

    // The selection is carried over as at most one image. One selected row becomes one thumbnail,
    // several rows become none, and on the way back the current thumbnail becomes the only
    // selected row.
    void switchingViewsCarriesOneSelection()
    {
        auto w = openWindow();
        for (int i = 0; i < 5; ++i)
            w->imageList().addImageRow(row(QStringLiteral("p%1.jpg").arg(i), i));

        // One row selected: its thumbnail is selected.
        selectRows(*w, {2});
        w->action(MainAction::ThumbnailView)->trigger();
        QVERIFY(w->imagePane()->thumbnailsShown() && w->action(MainAction::ThumbnailView)->isChecked() &&
                !w->action(MainAction::ListView)->isChecked());
        QCOMPARE(w->imagePane()->thumbnailView()->thumbnails()->count(), 5);
        QCOMPARE(w->imagePane()->thumbnailView()->selectedIndices(), QList<int>{2});
        QCOMPARE(w->imagePane()->currentImagePath(), QStringLiteral("/pics/p2.jpg"));
        QCOMPARE(w->statusText(), QStringLiteral("5 images (1 selected)"));

        // Three thumbnails, the last clicked one comes back as the only row.
        auto *sel = w->imagePane()->thumbnailView()->selectionModel();
        ThumbnailModel *t = w->imagePane()->thumbnailView()->thumbnails();
        // ClearAndSelect drops thumbnail 2, which came from the list. The next two calls add to
        // the selection and move the current index, so it ends on 3: the order 0, 4, 3 shows that
        // neither the highest nor the first one is what counts.
        sel->setCurrentIndex(t->index(0), QItemSelectionModel::ClearAndSelect);
        sel->setCurrentIndex(t->index(4), QItemSelectionModel::Select);
        sel->setCurrentIndex(t->index(3), QItemSelectionModel::Select);
        QCOMPARE(w->imagePane()->thumbnailView()->selectedCount(), 3);
        w->action(MainAction::ListView)->trigger();
        QVERIFY(!w->imagePane()->thumbnailsShown() && w->action(MainAction::ListView)->isChecked());
        QCOMPARE(w->imagePane()->selectedRows(), QList<int>{3});
        // Leaving the grid empties its model, so no thumbnails are kept for a view that is not
        // shown. The model object stays the same, and t can be used again after the next switch.
        QCOMPARE(t->count(), 0);

        // Two rows: nothing is selected in the grid.
        selectRows(*w, {1, 2});
        w->action(MainAction::ThumbnailView)->trigger();
        QCOMPARE(w->imagePane()->thumbnailView()->selectedCount(), 0);
        QCOMPARE(w->statusText(), QStringLiteral("5 images"));
        // The rows selected in the list are given up as well when they cannot be carried over;
        // otherwise a command might act on images that do not look selected.
        QVERIFY(w->imagePane()->listView()->selectionModel()->selectedRows().isEmpty());
    }

    void thumbnailsAreMadeInTheBackgroundAndRemovedWithTheirRows()
    {
        auto w = openWindow();
        // Numbering starts at 1 here, so row 1 is p2.jpg and row 3 is p4.jpg; these are the two
        // removed below.
        for (int i = 1; i <= 5; ++i)
            w->imageList().addImageRow(row(QStringLiteral("p%1.jpg").arg(i), i));
        w->imagePane()->showThumbnails();
        ThumbnailModel *t = w->imagePane()->thumbnailView()->thumbnails();
        t->waitForPending();
        for (int i = 0; i < 5; ++i)
            QVERIFY(t->isReady(i));
        QCOMPARE(t->data(t->index(1), Qt::DisplayRole).toString(), QStringLiteral("p2.jpg"));

        // Thumbnails 2 and 4 go with rows 2 and 4; the rest keep their order.
        auto *sel = w->imagePane()->thumbnailView()->selectionModel();
        sel->select(t->index(1), QItemSelectionModel::ClearAndSelect);
        sel->select(t->index(3), QItemSelectionModel::Select);
        w->action(MainAction::RemoveImages)->trigger();
        QCOMPARE(names(w->imageList()), (QStringList{"p1.jpg", "p3.jpg", "p5.jpg"}));
        QCOMPARE(t->count(), 3);
        // Index 2 was p3.jpg before the removal and is p5.jpg now, which shows that the paths
        // moved up together with the rows.
        QCOMPARE(t->pathAt(2), QStringLiteral("/pics/p5.jpg"));
        QCOMPARE(w->statusText(), QStringLiteral("3 images"));

        // Everything selected in the grid: both views end empty.
        w->action(MainAction::SelectAll)->trigger();
        // After everything was selected, the current image is the last of the three, index 2.
        // Removing then has to cope with a current index that disappears along with the rest.
        QCOMPARE(w->imagePane()->thumbnailView()->currentImage(), 2);
        w->imagePane()->removeSelected();
        QCOMPARE(w->imageList().count(), 0);
        QCOMPARE(t->count(), 0);
        QCOMPARE(w->statusText(), QString());
    }

    // An exception from the maker must not escape from the background work. The entry becomes
    // ready all the same and shows a small mark instead of a picture.
    void anUnreadableFileGetsTheMarkOfOneAsItsThumbnail()
    {
        ThumbnailModel t;
        t.setThumbnailSize(64);
        t.setMaker([](const QString &path, QSize box, bool) {
            if (path.endsWith("broken.heic"))
                throw std::runtime_error("cut short");
            return QImage(box, QImage::Format_RGB32);
        });
        t.setItems({{"/pics/good.jpg", "good.jpg"}, {"/pics/broken.heic", "broken.heic"}});
        t.requestAll();
        t.waitForPending();
        const QPixmap broken = t.data(t.index(1), Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!broken.isNull());
        // The mark is told apart from a picture by its width: at most 32 pixels, where the good
        // file fills the box of 64.
        QVERIFY(broken.width() <= 32);
        QCOMPARE(t.data(t.index(0), Qt::DecorationRole).value<QPixmap>().width(), 64);
    }

    void aThumbnailComingIntoViewIsMadeBeforeTheRestWaitingInTheBackground()
    {
        ThumbnailModel model;
        // Atomic because the maker runs outside the test's thread while the test reads the count.
        std::atomic<int> made{0};
        model.setMaker([&](const QString &, QSize box, bool) {
            // Slows each thumbnail down. 60 of them are 1200 ms of work in all, so there is time
            // for the last one to overtake the others.
            QThread::msleep(20);
            ++made;
            return QImage(box, QImage::Format_RGB32);
        });
        std::vector<ThumbnailModel::Item> items;
        for (int i = 0; i < 60; ++i)
            items.push_back({QStringLiteral("/pics/p%1.jpg").arg(i), QStringLiteral("p%1.jpg").arg(i)});
        model.setItems(items);
        // Queues all 60 in the background. Asking for the picture of one index, as a view does
        // when it paints, then has to move that one to the front.
        model.requestAll();
        // The last one scrolls into view: it does not wait for the 59 ahead of it.
        model.data(model.index(59), Qt::DecorationRole);
        QTRY_VERIFY_WITH_TIMEOUT(model.isReady(59), 10000);
        // In plain order number 59 would be ready only after nearly all the others. Fewer than 40
        // made by then proves that it went ahead; the wide margin leaves room for slow machines
        // and for work done at the same time.
        QVERIFY2(made.load() < 40, qPrintable(QString::number(made.load())));
        model.waitForPending();
        // Exactly 60: the thumbnail asked for twice, once with the rest and once by the view, was
        // made a single time, and moving it forward lost none of the others.
        QCOMPARE(made.load(), 60);
        for (int i = 0; i < 60; ++i)
            QVERIFY(model.isReady(i));
    }

    void rotationKeepsTheTimestampAndRemakesTheThumbnail()
    {
        const QString file = files->filePath("r.jpg");
        touch(file);
        // Three days back, far enough from the present that a timestamp set by the rotation cannot
        // be mistaken for the old one.
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QStringList rotated;
        MainWindowServices services = testServices();
        // Appends to the file in place of rotating it. The write sets the modification time to
        // now, so the window has to put the old time back for the last check to hold.
        services.rotateImage = [&](const QString &path, bool clockwise) {
            rotated << (clockwise ? "right " : "left ") + path;
            QFile f(path);
            f.open(QIODevice::Append);
            f.write("rotated");
            return true;
        };
        RecordingMainWindow w(prompts, services);
        w.show();
        w.imageList().addImageRow(readImageRow(file));
        w.imagePane()->showThumbnails();
        w.imagePane()->thumbnailView()->selectIndex(0);
        w.imagePane()->thumbnailView()->thumbnails()->waitForPending();
        w.action(MainAction::RotateRight)->trigger();
        // Checked straight after the command, with no event loop in between: the old picture has
        // to be given up at once and must not stay as if it were still right.
        QVERIFY(!w.imagePane()->thumbnailView()->thumbnails()->isReady(0));  // made anew
        w.imagePane()->thumbnailView()->thumbnails()->waitForPending();
        QVERIFY(w.imagePane()->thumbnailView()->thumbnails()->isReady(0));
        QCOMPARE(rotated, QStringList{"right " + file});
        // Compared in whole seconds, as a file system may not keep the finer part of the time.
        QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    }

    // The list shows the rotated size; a rotation that fails says so.
    void rotationRefreshesTheRowOrReportsTheFailure()
    {
        const QString file = files->filePath("wide.png");
        // A real image this time, because the resolution of the row is read from the file: 30x10
        // before the rotation and 10x30 after it.
        QVERIFY(QImage(30, 10, QImage::Format_RGB32).save(file));
        bool succeed = true;
        MainWindowServices services = testServices();
        // Takes succeed by reference, so the test can turn the same service into a failing one
        // halfway through.
        services.rotateImage = [&](const QString &path, bool) {
            if (succeed)
                QImage(10, 30, QImage::Format_RGB32).save(path, "PNG");
            return succeed;
        };
        RecordingMainWindow w(prompts, services);
        w.show();
        w.imageList().addImageRow(readImageRow(file));
        QTreeView *list = w.imagePane()->listView();
        list->setCurrentIndex(list->model()->index(0, 0));
        w.action(MainAction::RotateRight)->trigger();
        QCOMPARE(w.imageList().row(0).resolution, QStringLiteral("10x30"));
        // A rotation that works asks and reports nothing. The request counted further down
        // therefore belongs to the failure alone.
        QVERIFY(prompts.requests().isEmpty());
        succeed = false;
        w.action(MainAction::RotateLeft)->trigger();
        QCOMPARE(prompts.requests().size(), 1);
        QVERIFY(prompts.requests().last().text.contains("was not rotated"));
    }

    // Of the five files three arrive. The walk goes into subfolders, which brings c.jpg, and
    // passes over the hidden picture even though its extension is a known one.
    void droppedFolderSkipsHiddenAndUnrecognisedFiles()
    {
        const QString folder = files->filePath("drop");
        for (const char *n : {"a.jpg", "b.jpg", "sub/c.jpg", "notes.txt", ".hidden.png"})
            touch(folder + "/" + n);
        auto w = openWindow();
        dropOn(w->imagePane()->listView()->viewport(), {folder});
        QCOMPARE(names(w->imageList()), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        // The same folder again, now on the grid: nothing new.
        w->imagePane()->showThumbnails();
        dropOn(w->imagePane()->thumbnailView()->viewport(), {folder});
        QCOMPARE(w->imageList().count(), 3);
        QVERIFY(w->imagePane()->thumbnailsShown());
        QCOMPARE(w->imagePane()->thumbnailView()->thumbnails()->count(), 3);
    }

    // Into an empty list, a file and its own folder bring the same image twice. With other.jpg
    // already listed, the same drop adds a.jpg only once, so the test covers images taken in by
    // that same drop too.
    void duplicatesAreTestedOnlyWhenTheListHadRows()
    {
        const QString folder = files->filePath("dup");
        touch(folder + "/a.jpg");
        auto w = openWindow();
        w->intakeCommands()->takeDroppedPaths({folder + "/a.jpg", folder});
        QCOMPARE(names(w->imageList()), (QStringList{"a.jpg", "a.jpg"}));
        w->projectCommands()->newProject();
        touch(files->filePath("other.jpg"));
        w->intakeCommands()->takeDroppedPaths({files->filePath("other.jpg")});
        w->intakeCommands()->takeDroppedPaths({folder + "/a.jpg", folder});
        QCOMPARE(names(w->imageList()), (QStringList{"a.jpg", "other.jpg"}));
    }

    void addRoutesUseTheirDialogs()
    {
        touch(files->filePath("x.jpg"));
        touch(files->filePath("y.dib"));
        touch(files->filePath("f/z.png"));
        auto w = openWindow();
        prompts.answerOpenFiles({files->filePath("x.jpg"), files->filePath("y.dib")});
        w->action(MainAction::AddImages)->trigger();
        // Kept as a copy, since later dialogs add to the list of requests and last() would then
        // mean another one.
        const auto dialog = prompts.requests().last();
        QVERIFY(dialog.multiple);
        QVERIFY(dialog.fileDialog.filter.startsWith("Common Graphic Files (*.tif *.tiff *.gif"));
        QVERIFY(dialog.fileDialog.filter.contains(";;All Files (*.*);;"));
        QCOMPARE(names(w->imageList()), QStringList{"x.jpg"});  // .dib is offered, never added
        prompts.answerFolder(files->filePath("f"));
        w->action(MainAction::AddFolder)->trigger();
        QCOMPARE(prompts.requests().last().title, QStringLiteral("Select a directory containing photos."));
        QCOMPARE(w->imageList().count(), 2);
        // The earlier answer has been used up, so this dialog counts as cancelled and the list
        // must stay as it is.
        w->action(MainAction::AddImages)->trigger();  // cancelled
        QCOMPARE(w->imageList().count(), 2);
    }

    void projectRoundTripKeepsNonAsciiPaths()
    {
        const QString folder = files->filePath(QStringLiteral("Fotos ßø"));
        const QStringList paths{folder + QStringLiteral("/Åsa ü.jpg"), folder + QStringLiteral("/日本.png")};
        for (const QString &p : paths)
            touch(p);
        auto w = openWindow();
        w->intakeCommands()->takeDroppedPaths(paths);
        // The list is already sorted by name, so sorting by the same column again turns the order
        // round. This makes the file's order differ from the default one, which shows that a
        // project is saved in the order listed.
        w->imagePane()->sortByColumn(0);  // descending by name
        const QStringList listed = w->imageList().fullPaths();
        const QString project = files->filePath("p.zpj");
        prompts.answerSaveFile(project);
        w->action(MainAction::SaveProjectAs)->trigger();
        QVERIFY(prompts.requests().last().confirmOverwrite);
        QCOMPARE(prompts.requests().last().fileDialog.defaultExtension, QStringLiteral("zpj"));
        QFile f(project);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file is UTF-8 with CR LF after each path, the last one included. Comparing the whole
        // text also rules out other contents such as a header.
        QCOMPARE(QString::fromUtf8(f.readAll()), listed.join("\r\n") + "\r\n");
        QVERIFY(w->intakeCommands()->pendingPaths().isEmpty());

        w->log().addLogLine("line", LogColor::Green);
        w->taskList().addTaskRow("sepia", "Effects: Sepia");
        // With a task in the list the command asks before it clears. The answer must be there
        // beforehand, because a question without one would keep the tasks.
        prompts.answerButton(Prompts::Button::Yes);  // the tasks go too
        w->action(MainAction::NewProject)->trigger();
        QCOMPARE(w->imageList().count(), 0);
        QCOMPARE(w->taskList().count(), 0);
        QVERIFY(w->logPane()->lineTexts().isEmpty());
        QCOMPARE(w->statusText(), QString());

        prompts.answerOpenFiles({project});
        w->action(MainAction::OpenProject)->trigger();
        QCOMPARE(w->imageList().fullPaths(), listed);
        // Opened again: already listed, nothing added.
        prompts.answerOpenFiles({project});
        w->projectCommands()->openProject();
        QCOMPARE(w->imageList().count(), 2);
    }

    // Brings about both errors with folders, which works for every user: a file cannot be created
    // below a folder that does not exist, and a folder cannot be opened as a file, whatever its
    // name ends in.
    void projectErrorsShowTheErrorBox()
    {
        auto w = openWindow();
        prompts.answerSaveFile(files->filePath("missing/folder/p.zpj"));
        w->projectCommands()->saveProjectAs();
        QCOMPARE(prompts.requests().last().kind, ScriptedPrompts::Kind::MessageBox);
        QVERIFY(prompts.requests().last().text.startsWith("Cannot create file \""));
        const QString unreadable = files->filePath("dir.zpj");
        QDir().mkpath(unreadable);
        prompts.answerOpenFiles({unreadable});
        w->projectCommands()->openProject();
        QVERIFY(prompts.requests().last().text.startsWith("Cannot open file \""));
        QCOMPARE(w->imageList().count(), 0);
    }

    void taskPaneCommands()
    {
        // The steps below build on each other. Row numbers and counts follow from the tasks added
        // before them, so a new step in between shifts what comes after.
        auto w = openWindow();
        const QList<QAction *> items = taskMenuItems(*w);
        QCOMPARE(items.size(), qsizetype(taskCatalogue().size()));
        QCOMPARE(w->taskMenu()->actions().at(7)->isSeparator(), true);
        QCOMPARE(toolButtonOf(w->taskPane(), w->action(MainAction::AddTasks))->menu(), w->taskMenu());
        // Five calls leave four rows, because a kind that is already listed is not added again:
        // grayscale is asked for twice. The rows do not stay in the order of adding either, as the
        // captions show.
        for (const char *key : {"removeexif", "sepia", "flipvertical", "grayscale", "grayscale"})
            w->addTaskOfKind(*taskKindFromKeyword(key));
        QStringList captions;
        for (const TaskRow &r : w->taskList().taskRows())
            captions << r.caption;
        QCOMPARE(captions, (QStringList{"Effects: Flip Vertical", "Effects: Grayscale", "Effects: Sepia",
                                        "Remove EXIF"}));
        // The value of the kind is used as a position in the menu, which works because the
        // separators were left out of items.
        items.at(int(TaskKind::Crop))->trigger();
        QCOMPARE(w->dialogs, QList<TaskKind>{TaskKind::Crop});
        w->action(MainAction::AddTasks)->trigger();
        QCOMPARE(w->pickerCalls, 1);

        // Double-click: a kind added at once opens nothing.
        doubleClickTask(*w, 2);
        QVERIFY(w->action(MainAction::RemoveTasks)->isEnabled());
        QCOMPARE(w->dialogs.size(), 1);
        w->taskList().addTaskRow("resize", "Resize (50%)");
        // The row is looked up by its keyword, since a new task need not end up at the bottom of
        // the list.
        doubleClickTask(*w, w->taskList().rowOfKeyword("resize"));
        QCOMPARE(w->dialogs.last(), TaskKind::Resize);

        // Del in the task list removes the selected tasks, not images.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->imageList().addImageRow(row("keep.jpg", 1));
        // An image is selected at the same time, so a Del that went to the wrong pane would be
        // noticed by the image count.
        selectRows(*w, {0});
        auto *sel = w->taskPane()->taskView()->selectionModel();
        sel->select(w->taskList().index(0), QItemSelectionModel::ClearAndSelect);
        sel->select(w->taskList().index(1), QItemSelectionModel::Select);
        w->taskPane()->taskView()->setFocus();
        QTest::keyClick(w->taskPane()->taskView(), Qt::Key_Delete);
        // Four tasks and the resize one made five; two were removed. The image is still there,
        // because Del goes by the pane that has the focus.
        QCOMPARE(w->taskList().count(), 3);
        QCOMPARE(w->imageList().count(), 1);
        QVERIFY(!w->action(MainAction::RemoveTasks)->isEnabled() &&
                !w->action(MainAction::RemoveTasks)->isEnabled());
        // The other way round: with the focus in the image list the same key removes the image and
        // leaves the three tasks alone.
        w->imagePane()->listView()->setFocus();
        QTest::keyClick(w->imagePane()->listView(), Qt::Key_Delete);
        QCOMPARE(w->imageList().count(), 0);
        QCOMPARE(w->taskList().count(), 3);
    }

    void taskFileExportAndImport()
    {
        auto w = openWindow();
        w->action(MainAction::ExportTasks)->trigger();
        QCOMPARE(prompts.requests().size(), 1);
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Please add at least one task."));
        QCOMPARE(prompts.requests().last().title, QStringLiteral("Zephrane"));
        w->taskList().addTaskRow("sepia", "Effects: Sepia");
        const QString file = files->filePath("t.ztf");
        prompts.answerSaveFile(file);
        w->projectCommands()->exportTasks();
        // Said in the status bar, not in a box.
        QCOMPARE(prompts.requests().last().kind, ScriptedPrompts::Kind::SaveFile);
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Tasks have been saved."));
        prompts.answerOpenFiles({file});
        w->action(MainAction::ImportTasks)->trigger();
        // Import adds to the list and does not replace it. The sepia task from the file joins the
        // one already there, so a kind can be listed twice this way, unlike when it is added from
        // the menu.
        QCOMPARE(w->taskList().count(), 2);
        QCOMPARE(recentTaskFiles(), QStringList{file});
        const int asked = prompts.requests().size();

        // Values out of range are brought into it, and the user is told which.
        const QString outOfRange = files->filePath("range.ztf");
        QFile edited(outOfRange);
        QVERIFY(edited.open(QIODevice::WriteOnly));
        // One value lies far below its range and one above it. The smallest 32-bit number is a
        // hard case, since its sign cannot be turned round within 32 bits.
        edited.write("[Tasks]\r\nCount=1\r\n1=watermark\r\nType1=Watermark (Text)\r\n\r\n"
                     "[Watermark]\r\nTextRotate=-2147483648\r\nImageOpacity=900\r\n");
        edited.close();
        prompts.answerOpenFiles({outOfRange});
        w->action(MainAction::ImportTasks)->trigger();
        QCOMPARE(prompts.requests().size(), asked + 2);  // the file, then the note
        const QString told = prompts.requests().last().text;
        QVERIFY2(told.startsWith(QStringLiteral("Some values in ")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("TextRotate=-2147483648")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("ImageOpacity=900")), qPrintable(told));
    }

    // Walks through the checks in the order a user meets them: images, tasks, ticked tasks, output
    // folder. The log must stay empty until all of them have passed, which is why it is looked at
    // after the steps that stop early.
    void processImagesStartChecks()
    {
        auto w = openWindow();
        // Empty list, dialog cancelled: nothing at all.
        w->action(MainAction::ProcessImages)->trigger();
        QCOMPARE(prompts.requests().size(), 1);
        QCOMPARE(prompts.requests().last().kind, ScriptedPrompts::Kind::OpenFiles);
        QVERIFY(w->log().lines().isEmpty());

        // Images come through the dialog; no tasks: the picker, then the warning.
        const QString src = files->filePath("src");
        touch(src + "/a.jpg");
        touch(src + "/b.jpg");
        prompts.answerOpenFiles({src + "/a.jpg", src + "/b.jpg"});
        w->action(MainAction::ProcessImages)->trigger();
        QCOMPARE(w->imageList().count(), 2);
        QCOMPARE(w->pickerCalls, 1);
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Please add at least one task."));
        QCOMPARE(prompts.requests().last().title, QStringLiteral("Warning"));
        QCOMPARE(prompts.requests().last().icon, Prompts::Icon::Warning);

        // A row but none ticked: no folder dialog.
        w->taskList().addTaskRow("rename", "Rename (Image_)");
        w->taskList().setChecked(0, false);
        // Drops the record so far, so that the count below covers this one command.
        prompts.clearRequests();
        w->processCommand()->processImages();
        QCOMPARE(prompts.requests().size(), 1);
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Please select at least one task."));
        QCOMPARE(w->pickerCalls, 1);

        // Ticked, folder dialog cancelled: nothing logged.
        w->taskList().setChecked(0, true);
        w->processCommand()->processImages();
        QCOMPARE(prompts.requests().last().kind, ScriptedPrompts::Kind::ChooseFolder);
        QCOMPARE(prompts.requests().last().title, QStringLiteral("Please specify output directory."));
        QVERIFY(w->log().lines().isEmpty());

        // A folder that cannot take files: told, and the dialog opens again there.
        const QString unusable = files->filePath("src/a.jpg/out");
        prompts.answerFolder(unusable);
        prompts.clearRequests();
        w->processCommand()->processImages();
        // The first dialog takes the unusable folder. The second one finds no answer and counts as
        // cancelled, which ends the loop. Its text is the folder it starts in, the one just
        // refused.
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::ChooseFolder), 2);
        QCOMPARE(prompts.requests().last().text, unusable);
        QVERIFY(w->log().lines().isEmpty());

        // A full run: the header, then the run's own lines.
        const QString out = files->filePath("out");
        QDir().mkpath(out);
        prompts.answerFolder(out);
        w->processCommand()->processImages();
        QStringList texts;
        for (const LogLine &l : w->log().lines())
            texts << l.text;
        QCOMPARE(texts.mid(0, 8),
                 (QStringList{"", "Output directory: ", "  " + out, "Selected tasks: ", "  Rename (Image_)",
                              "Settings: ", "  Keep image timestamps", "Process started..."}));
        // The line before the last is the summary. It is compared only up to the time taken, which
        // differs from run to run.
        QVERIFY(texts.at(texts.size() - 2)
                    .startsWith(QStringLiteral("Done: 2 written, 0 skipped, 0 errors in ")));
        QCOMPARE(texts.last(), "Output folder: " + out);  // a link that opens it
        QCOMPARE(w->logPane()->lineTexts(), texts);
        // The sources hold a single byte and are no images. Renaming alone does not need to decode
        // them, so both files are written.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 2);
    }

    // Only the selected images run; each row then shows what became of it
    // until the list changes, and "Select failed" finds the failures.
    void processSelectedImagesAndTheirOutcomes()
    {
        auto w = openWindow();
        // Ends in a slash because row() takes the path as it is and the names are appended to it.
        const QString src = files->filePath("sel") + "/";
        for (const char *n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
            touch(src + n);
            w->imageList().addImageRow(row(n, 10, "JPEG image", src));
        }
        QFile::remove(src + "d.jpg");  // fails when its turn comes
        w->taskList().addTaskRow("rename", "Rename (Image_)");
        // The pattern {name} keeps the name of the source, so the output can be checked by name.
        w->taskSettings().rename.pattern = "{name}";
        const QString out = files->filePath("selout");
        QDir().mkpath(out);
        QVERIFY(!w->action(MainAction::ProcessSelectedImages)->isEnabled());
        // Rows 0 and 3 are one that works and one that fails. The two rows between them show that
        // images outside the run are left alone.
        w->imagePane()->selectRows({0, 3});
        QVERIFY(w->action(MainAction::ProcessSelectedImages)->isEnabled());
        QCOMPARE(w->action(MainAction::ProcessSelectedImages)->shortcut(), QKeySequence("Shift+F9"));
        QVERIFY(w->imageContextMenu()->actions().contains(w->action(MainAction::ProcessSelectedImages)));
        QVERIFY(!w->action(MainAction::SelectFailed)->isEnabled());
        prompts.answerFolder(out);
        w->action(MainAction::ProcessSelectedImages)->trigger();
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"a.jpg"});

        const ImageListModel &m = w->imageList();
        // The tool tip is the file name until a run has an outcome for the row, and the outcome
        // after that.
        const auto tip = [&](int r) { return m.data(m.index(r, 0), Qt::ToolTipRole).toString(); };
        QCOMPARE(tip(0), QStringLiteral("Written"));
        QVERIFY2(tip(3).startsWith(QStringLiteral("Failed: ")), qPrintable(tip(3)));
        QCOMPARE(tip(1), QStringLiteral("b.jpg"));  // not in the run: as before
        QVERIFY(m.runOutcome(1) == nullptr);
        QCOMPARE(m.runOutcome(0)->status, RunOutcome::Status::Ok);

        QVERIFY(w->action(MainAction::SelectFailed)->isEnabled());
        // Selects a row that did not fail, so that the command has to replace the selection and
        // not just add to it.
        w->imagePane()->selectRows({1});
        w->action(MainAction::SelectFailed)->trigger();
        QCOMPARE(w->imagePane()->selectedImageRows(), QList<int>{3});

        // The list changes: the outcomes go.
        w->imageList().addImageRow(row("e.jpg", 10, "JPEG image", src));
        QVERIFY(m.runOutcome(0) == nullptr);
        QCOMPARE(tip(0), QStringLiteral("a.jpg"));
    }

    // A preset saved in one session is there in the next, with the last task list.
    void presetsAndTheLastTaskListOutliveTheSession()
    {
        {
            auto w = openWindow();
            // The rename task and its pattern make up the preset and also the last task list,
            // which lets one session test both.
            w->taskList().addTaskRow("rename", "Rename (\"Web_\")");
            w->taskSettings().rename.pattern = "Web_";
            prompts.answerText(QStringLiteral("Web photos"));
            w->presetMenu()->saveAsPreset();
            QVERIFY(QFileInfo::exists(presetsFolder() + "/Web photos.ztf"));
            QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Preset \"Web photos\" saved."));
            QVERIFY(w->close());
        }
        auto w = openWindow();
        QCOMPARE(w->taskList().count(), 1);  // the last task list
        // The pattern returns together with the task list. RememberTaskSettings was left at its
        // default, which is off, so the list carries the settings it needs by itself.
        QCOMPARE(w->taskSettings().rename.pattern, QStringLiteral("Web_"));

        // New asks before the task list goes; No keeps it.
        prompts.answerButton(Prompts::Button::No);
        w->action(MainAction::NewProject)->trigger();
        // No is the default button, so that pressing Enter without reading does not throw the
        // tasks away.
        QCOMPARE(prompts.requests().last().defaultButton, Prompts::Button::No);
        QCOMPARE(w->taskList().count(), 1);
        prompts.answerButton(Prompts::Button::Yes);
        w->action(MainAction::NewProject)->trigger();
        QCOMPARE(w->taskList().count(), 0);

        // Applying the preset from the menu.
        w->taskSettings().rename.pattern = "other";
        // The menu lists its presets when it is about to be shown. Emitting the signal fills it
        // without opening it, which would need a user to close it again.
        emit w->presetMenu()->aboutToShow();
        QAction *item = nullptr;
        for (QAction *a : w->presetMenu()->actions()) {
            // The action carries the plain preset name as its data, so the search does not depend
            // on how the text is displayed.
            if (a->data().toString() == QLatin1String("Web photos"))
                item = a;
        }
        QVERIFY(item);
        item->trigger();
        QCOMPARE(w->taskList().count(), 1);
        QCOMPARE(w->taskSettings().rename.pattern, QStringLiteral("Web_"));

        // Managing: rename, then delete.
        PresetManagerDialog manager(prompts, presetsFolder(), w.get());
        QCOMPARE(manager.list()->count(), 1);
        // A slash cannot be part of a preset name. Two answers are queued, as the refused one
        // makes the dialog ask again within the same call.
        prompts.answerText(QStringLiteral("a/b"));  // refused, asked again
        prompts.answerText(QStringLiteral("Print"));
        manager.renameCurrent();
        QCOMPARE(presetNames(), QStringList{"Print"});
        prompts.answerButton(Prompts::Button::Yes);
        manager.deleteCurrent();
        QVERIFY(presetNames().isEmpty());
        QCOMPARE(manager.list()->count(), 0);
    }

    // A task's settings can be changed without the mouse.
    void keysOnATaskRow()
    {
        auto w = openWindow();
        w->taskList().addTaskRow("sepia", "Effects: Sepia");
        w->taskList().addTaskRow("resize", "Resize (50%)");
        QTreeView *view = w->taskPane()->taskView();
        // Makes the window the active one without waiting for a window manager, so that the view
        // can take the focus and the keys.
        QApplication::setActiveWindow(w.get());
        view->setFocus();
        view->setCurrentIndex(w->taskList().index(1, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_F2);
        // Return and F2 each asked for the dialog once, both for the current row and not for the
        // first one.
        QCOMPARE(w->dialogs, (QList<TaskKind>{TaskKind::Resize, TaskKind::Resize}));
        view->setCurrentIndex(w->taskList().index(0, 0));
        QTest::keyClick(view, Qt::Key_Enter);  // a kind without a dialog: nothing
        QCOMPARE(w->dialogs.size(), 2);
        for (const auto &key :
             {QKeyCombination(Qt::ShiftModifier, Qt::Key_F10), QKeyCombination(Qt::Key_Menu)}) {
            QTest::keyClick(view, key.key(), key.keyboardModifiers());
            QTRY_VERIFY(w->taskMenu()->isVisible());
            // Closed again before the next key, otherwise the second round would find the menu of
            // the first still open and pass without testing its key.
            w->taskMenu()->hide();
        }
    }

    // The added folder is the starting point for the relative form. With photos added,
    // photos/a/deep/x.jpg goes to web/a/deep and photos/top.jpg goes straight to web.
    void relativeFoldersStartBelowTheAddedFolder()
    {
        const QString photos = files->filePath("photos");
        touch(photos + "/a/deep/x.jpg");
        touch(photos + "/top.jpg");
        auto w = openWindow();
        QAction *preserve = w->action(MainAction::PreserveFolderStructure);
        QAction *relative = w->action(MainAction::RelativeFolderStructure);
        // The relative form refines the preserved structure, so it cannot be chosen until that
        // option is ticked.
        QVERIFY(!preserve->isChecked() && !relative->isEnabled());
        preserve->setChecked(true);
        QVERIFY(relative->isEnabled() && relative->isChecked());  // the form new settings get
        prompts.answerFolder(photos);
        w->action(MainAction::AddFolder)->trigger();
        QCOMPARE(w->imageList().count(), 2);
        w->taskList().addTaskRow("rename", "Rename (Image_)");
        w->taskList().setChecked(0, true);

        const QString out = files->filePath("web");
        QDir().mkpath(out);
        prompts.answerFolder(out);
        w->processCommand()->processImages();
        // Which number the file gets depends on its place in the list, so either is accepted; the
        // folder is what is tested here.
        QVERIFY(QFileInfo::exists(out + "/a/deep/Image_1.jpg") ||
                QFileInfo::exists(out + "/a/deep/Image_2.jpg"));
        // entryList() does not go into subfolders, so the one file counted is the output of
        // top.jpg.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 1);
        QVERIFY(w->logPane()->lineTexts().contains("  Preserve folder structure below the added folders"));

        // Unticked: the whole folder paths, as before.
        relative->setChecked(false);
        const QString whole = files->filePath("whole");
        QDir().mkpath(whole);
        prompts.answerFolder(whole);
        w->processCommand()->processImages();
        // Now the full source path is repeated below the output folder: whole, then the path of
        // photos from the root on, then a/deep.
        QCOMPARE(QDir(whole + QDir::cleanPath(photos) + "/a/deep").entryList(QDir::Files).size(), 1);
    }

    void logPaneFollowsTheLogAndTheOption()
    {
        auto w = openWindow();
        w->log().addLogLine("Process started...", LogColor::Green);
        // Hides the pane. The two lines added while it is hidden must be there when it comes back,
        // the empty one included, so the pane has to follow the log whether it is visible or not.
        w->action(MainAction::ShowLog)->trigger();
        QVERIFY(!w->logPane()->isVisible());
        w->log().addLogLine("", LogColor::Black);
        w->log().addLogLine("Done. 2 errors.", LogColor::Red);
        w->action(MainAction::ShowLog)->trigger();
        QVERIFY(w->logPane()->isVisible());
        QCOMPARE(w->logPane()->lineTexts(), (QStringList{"Process started...", "", "Done. 2 errors."}));
        QTextCursor c(w->logPane()->document()->lastBlock());
        // charFormat() describes the character before the cursor. At the start of the block that
        // would not be a character of this line, so the cursor is moved to its end first.
        c.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(c.charFormat().foreground().color(), QColor(255, 0, 0));
    }

    // The thumbnail size does not simply grow with the density: 120 and 144 give 150, yet 145 and
    // 150 fall back to 100, and 168 gives 200. The pair 144 and 145 pins down that edge. Tool bar
    // icons are 24 pixels in these cases except at 168, where they double to 48.
    void screenDensityPicksTheSizes()
    {
        struct Case {
            double dpi;
            int thumbnail;
            int icon;
        };
        for (const Case &c : {Case{96, 100, 24}, Case{120, 150, 24}, Case{144, 150, 24}, Case{145, 100, 24},
                              Case{150, 100, 24}, Case{168, 200, 48}}) {
            QCOMPARE(ThumbnailGrid::thumbnailSizeForDpi(c.dpi), c.thumbnail);
            QCOMPARE(MainWindow::toolbarIconSizeForDpi(c.dpi), c.icon);
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_MainWindow.moc"
