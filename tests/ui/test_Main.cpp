/*
 * Drives the main window through its actions, slots and synthetic events and checks the lists, the
 * log, the prompts and the files that result. A subclass records the hand-overs to other windows,
 * scripted prompts stand in for the dialogs, and replaced services supply thumbnails and, where
 * needed, the rotation. Each test starts with new temporary folders and empty prompts; settings
 * pass from one window to the next through the file written on close. An answer to a dialog has to
 * be set before the action that asks for it.
 */
#include "collection/ImageIntake.h"
#include "storage/SettingsFile.h"
#include "support/ScriptedPrompts.h"
#include "ui/FilesView.h"
#include "ui/LogPane.h"
#include "ui/ThumbnailGrid.h"
#include "ui/unit_Main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {
// The main window with its hand-overs to other windows recorded.
class TestMain : public Tfrm_Main {
public:
    using Tfrm_Main::Tfrm_Main;
    // Kinds in the order they were asked for. Nothing opens, so a test goes straight on after the
    // call and can compare the whole list.
    QList<TaskKind> dialogs;
    int pickerCalls = 0;
    int updateChecks = 0;
    std::function<void()> onPicker;

protected:
    void openTaskDialog(TaskKind kind) override { dialogs << kind; }
    void openTaskPicker() override
    {
        ++pickerCalls;
        if (onPicker)
            onPicker();
    }
    // Counts instead of starting a real check, so a test can tell one call from none or several.
    void startUpdateCheck() override { ++updateChecks; }
};

// Makes the parent folders too. The file holds one byte and no image data; tests that need real
// pixels write them with QImage. A failing QVERIFY returns from this helper only: the test is
// marked failed, but the caller goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Builds a row by hand without reading a file, so the path need not exist. row("b.jpg", 300) has
// the resolution text "300x10" and carries 300 again as its last field. The path ends with a
// slash; p2.jpg under the default path is /pics/p2.jpg.
ImageRow row(const QString &name, int width, const QString &type = QStringLiteral("JPEG image"),
             const QString &path = QStringLiteral("/pics/"))
{
    return ImageRow{name, QStringLiteral("%1x10").arg(width), type, path, width};
}

QStringList names(const ImageListModel &m)
{
    QStringList out;
    for (const ImageRow &r : m.rows())
        out << r.name;
    return out;
}

// Keeps the default services except the thumbnail maker. The replacement ignores the path and
// draws from the box alone, so rows without a file get a thumbnail too: a 100x100 box gives a
// 100x50 picture. It captures nothing and makes a QImage, not a QPixmap, so it can run outside the
// GUI thread.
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

// Replaces the selection: after the clearing, each select() adds one whole row, and an empty list
// leaves nothing selected. The current index does not move, so code that goes by the current row
// needs setCurrentIndex() instead.
void selectRows(Tfrm_Main &w, const QList<int> &rows)
{
    w.lw_Files->clearSelection();
    for (int r : rows)
        w.lw_Files->selectionModel()->select(w.imageList().index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Plays a file drop as an enter event followed by the drop, both of which the view has to accept.
// Callers pass the viewport, where item views receive their drag events. sendEvent() delivers at
// once, so the drop has been handled when this returns.
void dropOn(QWidget *view, const QStringList &paths)
{
    // No QDrag takes ownership of the data here, and the events only point to it. It therefore has
    // to live until the drop has been handled and is deleted by hand.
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
    // Images, projects and task files of the running test, kept apart from the config folder.
    std::unique_ptr<QTemporaryDir> files;
    ScriptedPrompts prompts;

    // For tests that need nothing set up before the first showing. Tests with PendingPaths or a
    // rotation service build TestMain themselves, because both have to be in place before show().
    // The window reports to the prompts member, which therefore has to outlive it.
    std::unique_ptr<TestMain> openWindow()
    {
        auto w = std::make_unique<TestMain>(prompts, testServices());
        w->show();
        return w;
    }

private slots:
    // Qt Test calls this before each test function. XDG_CONFIG_HOME must point to the new folder
    // before a window is built, or settings would be looked up elsewhere. Assigning new folders
    // deletes those of the test before, and new prompts drop unused answers and old requests.
    void init()
    {
        config = std::make_unique<QTemporaryDir>();
        files = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        prompts = ScriptedPrompts();
    }

    void cleanup()
    {
        // Nothing may touch the real settings file.
        QVERIFY(settingsFilePath().startsWith(config->path()));
    }

    // Relies on the empty config folder from init(): with no settings file, the state seen here
    // comes from the defaults alone.
    void firstStartTakesTheDefaults()
    {
        auto w = openWindow();
        QVERIFY(!w->thumbnailViewShown());
        QVERIFY(w->List1->isChecked() && w->btn_List->isChecked() && !w->btn_Thumbs->isChecked());
        QVERIFY(w->LogTab1->isChecked() && w->mem_Log->isVisible());
        QVERIFY(w->CheckforUpdateonStartup1->isChecked());
        QVERIFY(w->LoadEXIFThumbnails1->isChecked());
        QVERIFY(w->KeepImageTimestamps1->isChecked());
        QVERIFY(w->MultipleTaskSelection1->isChecked());
        QVERIFY(!w->FitImageinFullPreview1->isChecked());
        QVERIFY(!w->PreserveFolderStructure1->isChecked());
        QVERIFY(!w->RememberTaskSettings1->isChecked());
        QCOMPARE(w->frameGeometry().size(), w->initialSize());
        // The task pane gets a quarter of the frame width by whole-number division: a frame 1001
        // wide would give 250.
        QCOMPARE(w->spl_Tasks->sizes().at(1), w->frameGeometry().width() / 4);
        QCOMPARE(w->lw_Files->header()->sortIndicatorSection(), 0);
        QVERIFY(w->sortArrowPointsUp());
        QVERIFY(!w->btn_RemoveTasks->isEnabled() && !w->RemoveTasks1->isEnabled());
        QCOMPARE(w->statusText(), QString());
        // No paths: the update check runs once, 100 ms after the first showing.
        QTRY_COMPARE(w->updateChecks, 1);
        QVERIFY(w->close());
        // The config folder began empty, so the file found here was written by this window.
        QVERIFY(QFile::exists(settingsFilePath()));
    }

    void commandLinePathsAreTakenInWithoutAnUpdateCheck()
    {
        touch(files->filePath("a.jpg"));
        touch(files->filePath("b.png"));
        TestMain w(prompts, testServices());
        // Set between construction and show(), because the first showing starts the intake. The
        // paths are taken in through the event loop, hence the polling for the count below.
        w.PendingPaths = {files->filePath("a.jpg"), files->filePath("b.png")};
        w.show();
        QTRY_COMPARE(w.imageList().count(), 2);
        QVERIFY(w.PendingPaths.isEmpty());
        // Twice the 100 ms delay of the update check, so a count of zero means it was not started,
        // rather than not started yet.
        QTest::qWait(200);
        QCOMPARE(w.updateChecks, 0);
    }

    // Mixes the three kinds of path: a.jpg gives one image, the project a second, and the task
    // file one task and the rename settings but no image. The capital .ZPJ shows that the case of
    // the extension does not matter.
    void taskAndProjectFilesOnTheCommandLineAreImportedAndOpened()
    {
        touch(files->filePath("a.jpg"));
        touch(files->filePath("in project/b.png"));
        QFile project(files->filePath("list.ZPJ"));
        QVERIFY(project.open(QIODevice::WriteOnly));
        // A project is plain UTF-8 text with one full path to a line, each ended by CR LF.
        project.write(files->filePath("in project/b.png").toUtf8() + "\r\n");
        // Closing flushes the buffered text; a file left open could still look empty to the
        // window.
        project.close();
        QFile tasks(files->filePath("t.ztf"));
        QVERIFY(tasks.open(QIODevice::WriteOnly));
        // Count gives the number of tasks, and each task has two keys built from its number: 1 for
        // the keyword and Type1 for the caption. Settings follow in sections of their own, here
        // the name under [Rename].
        tasks.write("[Tasks]\nCount=1\n1=sepia\nType1=Effects: Sepia\n[Rename]\nName=Trip_\n");
        tasks.close();

        TestMain w(prompts, testServices());
        w.PendingPaths = {files->filePath("t.ztf"), files->filePath("a.jpg"), files->filePath("list.ZPJ")};
        w.show();
        QTRY_COMPARE(w.imageList().count(), 2);
        QCOMPARE(w.taskList().count(), 1);
        QCOMPARE(w.taskList().taskRow(0).keyword, QStringLiteral("sepia"));
        QCOMPARE(w.taskSettings().rename.Name, QStringLiteral("Trip_"));
        QTest::qWait(200);
        QCOMPARE(w.updateChecks, 0);
    }

    void closingMaximizedKeepsTheNormalSize()
    {
        {
            auto w = openWindow();
            // resize() sets the size without the frame, while the file keeps the size with it. The
            // next window is therefore compared with the stored width and not with 700.
            w->resize(700, 500);
            QVERIFY(w->close());
        }
        const AppSettings first = readSettingsFile();
        // Both values are optional and are dereferenced below, so their presence is checked first.
        QVERIFY(first.Width && first.Height);
        {
            auto w = openWindow();
            QCOMPARE(w->frameGeometry().width(), *first.Width);
            w->showMaximized();
            // Maximizing may finish only after the window system answers, so the state is polled
            // before the close that has to store it.
            QTRY_VERIFY(w->isMaximized());
            QVERIFY(w->close());
        }
        const AppSettings second = readSettingsFile();
        QVERIFY(second.Maximized);
        // The stored size is still the one from before maximizing; with the maximized size in the
        // file, the window would have no normal size to return to.
        QCOMPARE(second.Width, first.Width);
        QCOMPARE(second.Height, first.Height);
        auto w = openWindow();
        QVERIFY(w->isMaximized());
    }

    void aSettingsFileThatCannotBeWrittenKeepsTheWindowOpen()
    {
        auto w = openWindow();
        // A folder in the file's place: no write can succeed, not even as root.
        QVERIFY(QDir().mkpath(settingsFilePath()));
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Unable to write to ") + settingsFilePath());
        // With the folder gone the same window can write its file, so the refusal to close was not
        // permanent.
        QVERIFY(QDir().rmdir(settingsFilePath()));
        QVERIFY(w->close());
    }

    void settingsComeBackAtTheNextStart()
    {
        {
            auto w = openWindow();
            w->ShowThumbnailView();
            // A trigger flips a checkable action. The log and the timestamps start on and are
            // switched off here, and RememberTaskSettings1 starts off and is switched on, so each
            // value to be read back differs from its default.
            w->LogTab1->trigger();
            w->KeepImageTimestamps1->trigger();
            w->RememberTaskSettings1->trigger();
            w->taskSettings().resize.Percent = 25;
            w->taskSettings().effects.Contrast2 = 7;  // a value the file may hold: 0 to 10
            w->lw_Files->header()->resizeSection(2, 77);
            QVERIFY(w->close());
        }
        auto w = openWindow();
        QVERIFY(w->thumbnailViewShown() && w->Thumbnails1->isChecked());
        QVERIFY(!w->LogTab1->isChecked() && !w->mem_Log->isVisible());
        QVERIFY(!w->KeepImageTimestamps1->isChecked());
        QCOMPARE(w->taskSettings().resize.Percent, 25);
        QCOMPARE(w->taskSettings().effects.Contrast2, 7);
        QCOMPARE(w->lw_Files->header()->sectionSize(2), 77);
    }

    void restoreDefaultSettingsDeletesTheFile()
    {
        {
            auto w = openWindow();
            // This close writes the file, without which the check for its deletion at the end
            // would prove nothing.
            QVERIFY(w->close());
        }
        auto w = openWindow();
        w->KeepImageTimestamps1->trigger();
        w->ShowThumbnailView();
        // Only has to differ from the default 0. The file's range of 0 to 10 plays no part, since
        // the value is not read back from there.
        w->taskSettings().effects.Contrast2 = 40;
        w->resize(500, 400);
        w->RestoreDefaultSettings1->trigger();
        QVERIFY(w->KeepImageTimestamps1->isChecked());
        QVERIFY(!w->thumbnailViewShown());
        QCOMPARE(w->taskSettings().effects.Contrast2, 0);
        QCOMPARE(w->frameGeometry().size(), w->initialSize());
        QCOMPARE(w->spl_Tasks->sizes().at(1), w->initialSize().width() / 4);
        // Checked while the window is still open, because closing it writes the file again.
        QVERIFY(!QFile::exists(settingsFilePath()));
    }

    void headerClicksSortAndMoveTheArrow()
    {
        auto w = openWindow();
        ImageListModel &m = w->imageList();
        // Added in the order b, A, a2 and listed by name at once: the model puts a new row in its
        // sorted place without a click.
        m.AddImageRow(row("b.jpg", 300, "PNG image"));
        m.AddImageRow(row("A.jpg", 100, "JPEG image"));
        m.AddImageRow(row("a2.jpg", 200, "bitmap"));
        QCOMPARE(names(m), (QStringList{"A.jpg", "a2.jpg", "b.jpg"}));
        struct Step {
            int column;
            QStringList order;
            bool arrowUp;
        };
        // A click on another column starts ascending, and a second click on the same one turns the
        // order round. Column 1 follows the widths 100, 200, 300. Column 2 ignores case: bitmap,
        // JPEG image, PNG image; by character code the capitals J and P would come before the
        // small b.
        const Step steps[] = {
            {1, {"A.jpg", "a2.jpg", "b.jpg"}, true}, {1, {"b.jpg", "a2.jpg", "A.jpg"}, false},
            {1, {"A.jpg", "a2.jpg", "b.jpg"}, true}, {2, {"a2.jpg", "A.jpg", "b.jpg"}, true},
            {0, {"A.jpg", "a2.jpg", "b.jpg"}, true},
        };
        for (const Step &s : steps) {
            // The left edge of the section plus 5 pixels, so the click lands inside the header
            // section and not on its border.
            const int x = w->lw_Files->header()->sectionViewportPosition(s.column) + 5;
            QTest::mouseClick(w->lw_Files->header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
            QCOMPARE(names(m), s.order);
            QCOMPARE(w->lw_Files->header()->sortIndicatorSection(), s.column);
            QCoreApplication::processEvents();
            QCOMPARE(w->sortArrowPointsUp(), s.arrowUp);
        }
    }

    void statusTextAndEnablingFollowTheSelection()
    {
        struct Case {
            int rows;
            QList<int> selected;
            QString status;
        };
        // The cases cover the empty text, the singular, the plural and the selected part. Several
        // selected rows still allow removal, but preview, properties and rotation need exactly
        // one.
        const Case cases[] = {
            {0, {}, ""},
            {1, {}, "1 image"},
            {1, {0}, "1 image (1 selected)"},
            {37, {1, 5, 9}, "37 images (3 selected)"},
            {5, {0, 1}, "5 images (2 selected)"},
        };
        auto w = openWindow();
        for (const Case &c : cases) {
            // One window serves all the cases, so the rows of the case before have to go first.
            w->btn_NewClick();
            // Two digits keep name order and row order the same: without the padding p10.jpg could
            // sort before p2.jpg and the selected row numbers would hit other images.
            for (int i = 0; i < c.rows; ++i)
                w->imageList().AddImageRow(row(QStringLiteral("p%1.jpg").arg(i, 2, 10, QChar('0')), i));
            selectRows(*w, c.selected);
            QCOMPARE(w->statusText(), c.status);
            const bool one = c.selected.size() == 1;
            QCOMPARE(w->RemoveImages1->isEnabled(), !c.selected.isEmpty());
            QCOMPARE(w->btn_RemoveImages->isEnabled(), !c.selected.isEmpty());
            for (QAction *a : {w->Preview1, w->ImageProperties1, w->RotateImageLeft1, w->RotateImageRight1})
                QCOMPARE(a->isEnabled(), one);
            for (QToolButton *b : {w->btn_Preview, w->btn_RotateLeft, w->btn_RotateRight})
                QCOMPARE(b->isEnabled(), one);
            // The actions of the context menu are read only after its popup handler has run, as
            // they would be when the menu opens.
            w->mnu_ListPopup();
            QCOMPARE(w->RemoveImages2->isEnabled(), !c.selected.isEmpty());
            QCOMPARE(w->Preview2->isEnabled(), one);
        }
    }

    void switchingViewsCarriesOneSelection()
    {
        auto w = openWindow();
        for (int i = 0; i < 5; ++i)
            w->imageList().AddImageRow(row(QStringLiteral("p%1.jpg").arg(i), i));

        // One row selected: its thumbnail is selected.
        selectRows(*w, {2});
        w->btn_Thumbs->click();
        QVERIFY(w->thumbnailViewShown() && w->Thumbnails1->isChecked() && !w->List1->isChecked());
        QCOMPARE(w->lw_Thumbs->thumbnails()->count(), 5);
        QCOMPARE(w->lw_Thumbs->selectedIndices(), QList<int>{2});
        QCOMPARE(w->CurrentImagePath(), QStringLiteral("/pics/p2.jpg"));
        QCOMPARE(w->statusText(), QStringLiteral("5 images (1 selected)"));

        // Three thumbnails, the last clicked one comes back as the only row.
        auto *sel = w->lw_Thumbs->selectionModel();
        ThumbnailModel *t = w->lw_Thumbs->thumbnails();
        // ClearAndSelect drops the thumbnail carried over from the list, then two more are added.
        // The current one ends at 3, neither the first nor the highest of 0, 3 and 4, so the row
        // selected after the switch shows that the current thumbnail decides.
        sel->setCurrentIndex(t->index(0), QItemSelectionModel::ClearAndSelect);
        sel->setCurrentIndex(t->index(4), QItemSelectionModel::Select);
        sel->setCurrentIndex(t->index(3), QItemSelectionModel::Select);
        QCOMPARE(w->lw_Thumbs->selectedCount(), 3);
        w->btn_List->click();
        QVERIFY(!w->thumbnailViewShown() && w->List1->isChecked());
        QCOMPARE(w->selectedImageRows(), QList<int>{3});
        // Leaving the grid empties its model; the next switch fills it again from the list.
        QCOMPARE(t->count(), 0);

        // Two rows: nothing is selected in the grid.
        selectRows(*w, {1, 2});
        w->Thumbnails1->trigger();
        QCOMPARE(w->lw_Thumbs->selectedCount(), 0);
        QCOMPARE(w->statusText(), QStringLiteral("5 images"));
        QVERIFY(w->lw_Files->selectionModel()->selectedRows().isEmpty());
    }

    void thumbnailsAreMadeInTheBackgroundAndRemovedWithTheirRows()
    {
        auto w = openWindow();
        for (int i = 1; i <= 5; ++i)
            w->imageList().AddImageRow(row(QStringLiteral("p%1.jpg").arg(i), i));
        w->ShowThumbnailView();
        ThumbnailModel *t = w->lw_Thumbs->thumbnails();
        // Without the wait the checks below would race with the makers of the thumbnails.
        t->waitForPending();
        for (int i = 0; i < 5; ++i)
            QVERIFY(t->isReady(i));
        QCOMPARE(t->data(t->index(1), Qt::DisplayRole).toString(), QStringLiteral("p2.jpg"));

        // Thumbnails 2 and 4 go with rows 2 and 4; the rest keep their order.
        auto *sel = w->lw_Thumbs->selectionModel();
        // Indexes count from 0, so 1 and 3 are p2.jpg and p4.jpg. Grid and list have to number the
        // images alike, because the grid's selection decides which rows of the list are removed.
        sel->select(t->index(1), QItemSelectionModel::ClearAndSelect);
        sel->select(t->index(3), QItemSelectionModel::Select);
        w->btn_RemoveImages->click();
        QCOMPARE(names(w->imageList()), (QStringList{"p1.jpg", "p3.jpg", "p5.jpg"}));
        QCOMPARE(t->count(), 3);
        // Two thumbnails before it are gone, so the last one moves from index 4 to 2.
        QCOMPARE(t->pathAt(2), QStringLiteral("/pics/p5.jpg"));
        QCOMPARE(w->statusText(), QStringLiteral("3 images"));

        // Everything selected in the grid: both views end empty.
        w->SelectAll1->trigger();
        QCOMPARE(w->lw_Thumbs->currentImage(), 2);
        w->btn_RemoveImagesClick();
        QCOMPARE(w->imageList().count(), 0);
        QCOMPARE(t->count(), 0);
        QCOMPARE(w->statusText(), QString());
    }

    void rotationKeepsTheTimestampAndRemakesTheThumbnail()
    {
        const QString file = files->filePath("r.jpg");
        touch(file);
        // Three days back, so a file time left at the moment of the rotation cannot be mistaken
        // for the old one.
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // Declared before the window because the rotation lambda refers to it: locals are
        // destroyed in reverse order, so the window goes first.
        QStringList rotated;
        MainWindowServices services = testServices();
        // Appending changes the file and moves its modification time to now, as a real rotation
        // would. The old time at the end can thus only come from the window putting it back.
        services.rotateImage = [&](const QString &path, bool clockwise) {
            rotated << (clockwise ? "right " : "left ") + path;
            QFile f(path);
            f.open(QIODevice::Append);
            f.write("rotated");
            return true;
        };
        TestMain w(prompts, services);
        w.show();
        w.imageList().AddImageRow(readImageRow(file));
        w.ShowThumbnailView();
        w.lw_Thumbs->selectIndex(0);
        w.lw_Thumbs->thumbnails()->waitForPending();
        w.btn_RotateRight->click();
        QVERIFY(!w.lw_Thumbs->thumbnails()->isReady(0));  // made anew
        w.lw_Thumbs->thumbnails()->waitForPending();
        QVERIFY(w.lw_Thumbs->thumbnails()->isReady(0));
        QCOMPARE(rotated, QStringList{"right " + file});
        // Compared in whole seconds, since a file system may store times more coarsely than
        // QDateTime holds them.
        QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    }

    // The list shows the rotated size; a rotation that fails says so.
    void rotationRefreshesTheRowOrReportsTheFailure()
    {
        const QString file = files->filePath("wide.png");
        QVERIFY(QImage(30, 10, QImage::Format_RGB32).save(file));
        bool succeed = true;
        MainWindowServices services = testServices();
        // Writes the turned size over the 30x10 file, so the row can show 10x30 only if the file
        // is read again. A failing call leaves the file alone and returns false.
        services.rotateImage = [&](const QString &path, bool) {
            if (succeed)
                QImage(10, 30, QImage::Format_RGB32).save(path, "PNG");
            return succeed;
        };
        TestMain w(prompts, services);
        w.show();
        w.imageList().AddImageRow(readImageRow(file));
        // Makes the row current and selects it. The rotate buttons are enabled only for a single
        // selected image, and click() on a disabled button does nothing.
        w.lw_Files->setCurrentIndex(w.lw_Files->model()->index(0, 0));
        w.btn_RotateRight->click();
        QCOMPARE(w.imageList().row(0).resolution, QStringLiteral("10x30"));
        QVERIFY(prompts.requests().isEmpty());
        succeed = false;
        w.btn_RotateLeft->click();
        QCOMPARE(prompts.requests().size(), 1);
        QVERIFY(prompts.requests().last().text.contains("was not rotated"));
    }

    void droppedFolderSkipsHiddenAndUnrecognisedFiles()
    {
        const QString folder = files->filePath("drop");
        // Three of the five files count. The one in sub shows that subfolders are searched, and
        // .hidden.png has a known extension, so its leading dot alone keeps it out.
        for (const char *n : {"a.jpg", "b.jpg", "sub/c.jpg", "notes.txt", ".hidden.png"})
            touch(folder + "/" + n);
        auto w = openWindow();
        dropOn(w->lw_Files->viewport(), {folder});
        QCOMPARE(names(w->imageList()), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
        // The same folder again, now on the grid: nothing new.
        w->ShowThumbnailView();
        dropOn(w->lw_Thumbs->viewport(), {folder});
        QCOMPARE(w->imageList().count(), 3);
        QVERIFY(w->thumbnailViewShown());
        QCOMPARE(w->lw_Thumbs->thumbnails()->count(), 3);
    }

    void duplicatesAreTestedOnlyWhenTheListHadRows()
    {
        const QString folder = files->filePath("dup");
        touch(folder + "/a.jpg");
        auto w = openWindow();
        // The same file comes in twice, by name and through its folder. The list is empty when the
        // drop starts, so both are added.
        w->dropPaths({folder + "/a.jpg", folder});
        QCOMPARE(names(w->imageList()), (QStringList{"a.jpg", "a.jpg"}));
        w->btn_NewClick();
        touch(files->filePath("other.jpg"));
        w->dropPaths({files->filePath("other.jpg")});
        // The same two paths again, but other.jpg is already listed. Now a.jpg is added once: the
        // test also covers rows added earlier in the same drop.
        w->dropPaths({folder + "/a.jpg", folder});
        QCOMPARE(names(w->imageList()), (QStringList{"a.jpg", "other.jpg"}));
    }

    void addRoutesUseTheirDialogs()
    {
        touch(files->filePath("x.jpg"));
        touch(files->filePath("y.dib"));
        touch(files->filePath("f/z.png"));
        auto w = openWindow();
        prompts.answerOpenFiles({files->filePath("x.jpg"), files->filePath("y.dib")});
        w->btn_AddImages->click();
        // A copy, which stays valid when later dialogs add to the recorded requests.
        const auto dialog = prompts.requests().last();
        QVERIFY(dialog.multiple);
        QVERIFY(dialog.fileDialog.filter.startsWith("Common Graphic Files (*.tif *.tiff *.gif"));
        QVERIFY(dialog.fileDialog.filter.contains(";;All Files (*.*);;"));
        QCOMPARE(names(w->imageList()), QStringList{"x.jpg"});  // .dib is offered, never added
        prompts.answerFolder(files->filePath("f"));
        w->AddFolder1->trigger();
        QCOMPARE(prompts.requests().last().title, QStringLiteral("Select a directory containing photos."));
        QCOMPARE(w->imageList().count(), 2);
        // Both answers are used up, and a scripted dialog without an answer counts as cancelled,
        // so the list has to stay as it is.
        w->AddImages1->trigger();  // cancelled
        QCOMPARE(w->imageList().count(), 2);
    }

    void projectRoundTripKeepsNonAsciiPaths()
    {
        const QString folder = files->filePath(QStringLiteral("Fotos ßø"));
        // Letters from Latin-1 and beyond it, in both folder and file names, so a project written
        // in an eight-bit code page would not come back the same.
        const QStringList paths{folder + QStringLiteral("/Åsa ü.jpg"), folder + QStringLiteral("/日本.png")};
        for (const QString &p : paths)
            touch(p);
        auto w = openWindow();
        w->dropPaths(paths);
        // The list is already sorted by name, so this turns it to descending. The saved file has
        // to follow the listed order, not the order of the drop.
        w->lw_FilesColumnClick(0);  // descending by name
        const QStringList listed = w->imageList().fullPaths();
        const QString project = files->filePath("p.zpj");
        prompts.answerSaveFile(project);
        w->Saveas1->trigger();
        QVERIFY(prompts.requests().last().confirmOverwrite);
        QCOMPARE(prompts.requests().last().fileDialog.defaultExtension, QStringLiteral("zpj"));
        QFile f(project);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), listed.join("\r\n") + "\r\n");
        QVERIFY(w->PendingPaths.isEmpty());

        // Log and task list get an entry first; otherwise their being empty after the new project
        // would show nothing.
        w->log().AddLogLine("line", LogColor::Green);
        w->taskList().AddTaskRow("sepia", "Effects: Sepia");
        w->Newproject1->trigger();
        QCOMPARE(w->imageList().count(), 0);
        QCOMPARE(w->taskList().count(), 0);
        QVERIFY(w->mem_Log->lineTexts().isEmpty());
        QCOMPARE(w->statusText(), QString());

        prompts.answerOpenFiles({project});
        w->Openproject1->trigger();
        QCOMPARE(w->imageList().fullPaths(), listed);
        // Opened again: already listed, nothing added.
        prompts.answerOpenFiles({project});
        w->btn_OpenClick();
        QCOMPARE(w->imageList().count(), 2);
    }

    void projectErrorsShowTheErrorBox()
    {
        auto w = openWindow();
        // A file cannot be created in a folder that does not exist, and further down a folder with
        // a project's name cannot be opened as a file. Only the start of each message is compared,
        // since the path follows.
        prompts.answerSaveFile(files->filePath("missing/folder/p.zpj"));
        w->btn_SaveClick();
        QCOMPARE(prompts.requests().last().kind, ScriptedPrompts::Kind::MessageBox);
        QVERIFY(prompts.requests().last().text.startsWith("Cannot create file \""));
        const QString unreadable = files->filePath("dir.zpj");
        QDir().mkpath(unreadable);
        prompts.answerOpenFiles({unreadable});
        w->btn_OpenClick();
        QVERIFY(prompts.requests().last().text.startsWith("Cannot open file \""));
        QCOMPARE(w->imageList().count(), 0);
    }

    void taskPaneCommands()
    {
        auto w = openWindow();
        QCOMPARE(w->taskMenuItems.size(), TaskKindCount);
        // The separator takes position 7 among the menu's actions, so those positions do not match
        // the task kinds. taskMenuItems leaves it out and is indexed by kind.
        QCOMPARE(w->mnu_Tasks->actions().at(7)->isSeparator(), true);
        QCOMPARE(w->btn_AddTasks->menu(), w->mnu_Tasks);
        // Five clicks give four rows: the second grayscale adds nothing, and the rows stand in
        // order of caption whatever the order of the clicks. The keywords have to be known ones,
        // because the result is dereferenced unchecked.
        for (const char *key : {"removeexif", "sepia", "flipvertical", "grayscale", "grayscale"})
            w->TaskMenuItemClick(*taskKindFromKeyword(key));
        QStringList captions;
        for (const TaskRow &r : w->taskList().taskRows())
            captions << r.caption;
        QCOMPARE(captions, (QStringList{"Effects: Flip Vertical", "Effects: Grayscale", "Effects: Sepia",
                                        "Remove EXIF"}));
        // Crop has settings of its own, so its menu item asks for a dialog instead of adding a row
        // at once.
        w->taskMenuItems.at(int(TaskKind::Crop))->trigger();
        QCOMPARE(w->dialogs, QList<TaskKind>{TaskKind::Crop});
        w->btn_AddTasks->click();
        QCOMPARE(w->pickerCalls, 1);

        // Double-click: a kind added at once opens nothing.
        w->lw_Tasks->selectionModel()->select(w->taskList().index(2), QItemSelectionModel::ClearAndSelect);
        QVERIFY(w->btn_RemoveTasks->isEnabled() && w->RemoveTasks1->isEnabled());
        w->lw_TasksDblClick();
        QCOMPARE(w->dialogs.size(), 1);
        w->taskList().AddTaskRow("resize", "Resize (50%)");
        // The row is looked up, not counted, because the list puts a new task in its sorted place.
        w->lw_Tasks->selectionModel()->select(w->taskList().index(w->taskList().rowOfKeyword("resize")),
                                              QItemSelectionModel::ClearAndSelect);
        w->lw_TasksDblClick();
        QCOMPARE(w->dialogs.last(), TaskKind::Resize);

        // Del in the task list removes the selected tasks, not images.
        w->activateWindow();
        // Keyboard focus works only in an active window; without the wait Del could go nowhere.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->imageList().AddImageRow(row("keep.jpg", 1));
        // An image is selected at the same time, so Del acting on the wrong list would show. Five
        // tasks less the two selected leave 3; with the focus on the image list the same key then
        // removes the image.
        selectRows(*w, {0});
        auto *sel = w->lw_Tasks->selectionModel();
        sel->select(w->taskList().index(0), QItemSelectionModel::ClearAndSelect);
        sel->select(w->taskList().index(1), QItemSelectionModel::Select);
        w->lw_Tasks->setFocus();
        QTest::keyClick(w->lw_Tasks, Qt::Key_Delete);
        QCOMPARE(w->taskList().count(), 3);
        QCOMPARE(w->imageList().count(), 1);
        QVERIFY(!w->btn_RemoveTasks->isEnabled() && !w->RemoveTasks1->isEnabled());
        w->lw_Files->setFocus();
        QTest::keyClick(w->lw_Files, Qt::Key_Delete);
        QCOMPARE(w->imageList().count(), 0);
        QCOMPARE(w->taskList().count(), 3);
    }

    void taskFileExportAndImport()
    {
        auto w = openWindow();
        // With no tasks the message comes in place of the file dialog, so there is exactly one
        // request.
        w->ExportTasks1->trigger();
        QCOMPARE(prompts.requests().size(), 1);
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Please add at least one task."));
        QCOMPARE(prompts.requests().last().title, QStringLiteral("Zephrane"));
        w->taskList().AddTaskRow("sepia", "Effects: Sepia");
        const QString file = files->filePath("t.ztf");
        prompts.answerSaveFile(file);
        w->ExportTasksClick();
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Tasks have been saved."));
        prompts.answerOpenFiles({file});
        w->ImportTasks1->trigger();
        // Import adds to the tasks already there and does not merge equal ones: sepia is listed
        // twice, unlike a repeated click in the task menu.
        QCOMPARE(w->taskList().count(), 2);
    }

    void processImagesStartChecks()
    {
        auto w = openWindow();
        // Empty list, dialog cancelled: nothing at all.
        w->btn_Start->click();
        QCOMPARE(prompts.requests().size(), 1);
        QCOMPARE(prompts.requests().last().kind, ScriptedPrompts::Kind::OpenFiles);
        QVERIFY(w->log().lines().isEmpty());

        // Images come through the dialog; no tasks: the picker, then the warning.
        const QString src = files->filePath("src");
        touch(src + "/a.jpg");
        touch(src + "/b.jpg");
        prompts.answerOpenFiles({src + "/a.jpg", src + "/b.jpg"});
        // The images are added first, then the picker is called because the task list is empty.
        // The recording picker adds no task, so the start ends with the warning.
        w->StartProcess1->trigger();
        QCOMPARE(w->imageList().count(), 2);
        QCOMPARE(w->pickerCalls, 1);
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Please add at least one task."));
        QCOMPARE(prompts.requests().last().title, QStringLiteral("Warning"));
        QCOMPARE(prompts.requests().last().icon, Prompts::Icon::Warning);

        // A row but none ticked: no folder dialog.
        w->taskList().AddTaskRow("rename", "Rename (Image_)");
        w->taskList().setChecked(0, false);
        // Clears the record, so that the one request counted below has to be the message about
        // unticked tasks.
        prompts.clearRequests();
        w->btn_StartClick();
        QCOMPARE(prompts.requests().size(), 1);
        QCOMPARE(prompts.requests().last().text, QStringLiteral("Please select at least one task."));
        QCOMPARE(w->pickerCalls, 1);

        // Ticked, folder dialog cancelled: nothing logged.
        w->taskList().setChecked(0, true);
        // No folder answer has been set, so the dialog is cancelled. The header is written only
        // after a folder is chosen, hence the empty log.
        w->btn_StartClick();
        QCOMPARE(prompts.requests().last().kind, ScriptedPrompts::Kind::ChooseFolder);
        QCOMPARE(prompts.requests().last().title, QStringLiteral("Please specify output directory."));
        QVERIFY(w->log().lines().isEmpty());

        // A full run: the header, then the run's own lines.
        const QString out = files->filePath("out");
        QDir().mkpath(out);
        prompts.answerFolder(out);
        // The run is over when this returns, so the log and the output folder can be read at once.
        w->btn_StartClick();
        QStringList texts;
        for (const LogLine &l : w->log().lines())
            texts << l.text;
        QCOMPARE(texts.mid(0, 8),
                 (QStringList{"", "Output directory: ", "  " + out, "Selected tasks: ", "  Rename (Image_)",
                              "Settings: ", "  Keep image timestamps", "Process started..."}));
        // The time taken differs from run to run, so this line is compared only up to "in ". It is
        // the last but one, before the line with the output folder.
        QVERIFY(texts.at(texts.size() - 2)
                    .startsWith(QStringLiteral("Done: 2 written, 0 skipped, 0 errors in ")));
        QCOMPARE(texts.last(), "Output folder: " + out);  // a link that opens it
        QCOMPARE(w->mem_Log->lineTexts(), texts);
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 2);
    }

    void logPaneFollowsTheLogAndTheOption()
    {
        auto w = openWindow();
        w->log().AddLogLine("Process started...", LogColor::Green);
        w->LogTab1->trigger();
        QVERIFY(!w->mem_Log->isVisible());
        // Added while the pane is hidden. The log keeps the lines, and the pane shows all three in
        // order when it returns, the empty one too.
        w->log().AddLogLine("", LogColor::Black);
        w->log().AddLogLine("Done. 2 errors.", LogColor::Red);
        w->LogTab1->trigger();
        QVERIFY(w->mem_Log->isVisible());
        QCOMPARE(w->mem_Log->lineTexts(), (QStringList{"Process started...", "", "Done. 2 errors."}));
        QTextCursor c(w->mem_Log->document()->lastBlock());
        // charFormat() gives the format of the character before the cursor, so the cursor has to
        // stand at the end of the line to read that line's own colour.
        c.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(c.charFormat().foreground().color(), QColor(255, 0, 0));
    }

    void screenDensityPicksTheSizes()
    {
        struct Case {
            double dpi;
            int thumbnail;
            int icon;
        };
        // The sizes do not simply grow with the density: 120 and 144 give thumbnails of 150, but
        // 145 and 150 fall back to 100, and 168 gives 200. Of these values only 168 gets the 48
        // pixel icons. The pair 144 and 145 pins the edge.
        for (const Case &c : {Case{96, 100, 24}, Case{120, 150, 24}, Case{144, 150, 24}, Case{145, 100, 24},
                              Case{150, 100, 24}, Case{168, 200, 48}}) {
            QCOMPARE(ThumbnailGrid::thumbnailSizeForDpi(c.dpi), c.thumbnail);
            QCOMPARE(Tfrm_Main::toolbarIconSizeForDpi(c.dpi), c.icon);
        }
    }
};

// The class with Q_OBJECT is defined in a source file, not a header, so its generated code has to
// be included after it; without that the test would not link.
QTEST_MAIN(TestMainWindow)
#include "test_Main.moc"
