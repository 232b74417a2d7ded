/*
 * Checks PreviewDialog from the outside: a ListSource supplies the paths, key and mouse events go
 * to the dialog's view, and the results are read from the view, the window title and the source's
 * selection. Pictures may arrive after the call that asked for them, so their sizes are polled
 * with QTRY_COMPARE, while the selection is compared at once. The last test needs no window: it
 * asks runNamingOf for the names that a RunJob gives to its images.
 */
#include "engine/run/RunJob.h"
#include "ui/OutputNameExample.h"
#include "ui/PreviewDialog.h"
#include "ui/PreviewSource.h"
#include "ui/ZoomImageView.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A list of image files with one selected.
struct ListSource : PreviewSource {
    QStringList paths;
    int selected = 0;
    QString currentImagePath() const override { return paths.value(selected); }
    // Returns false and changes nothing when the step would leave the list; the tests rely on this
    // to see the selection rest at index 4 of 5 files.
    bool stepSelection(int delta) override
    {
        const int next = selected + delta;
        if (next < 0 || next >= paths.size())
            return false;
        selected = next;
        return true;
    }
};
}  // namespace

class TestPreviewDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // The file format follows from the suffix in the name. A name used twice in this class
    // replaces the earlier file, since the folder is shared by the tests.
    QString makeImage(const QString &name, int w, int h, QColor colour = Qt::red)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.filePath(name);
        img.save(path);
        return path;
    }

private slots:
    void arrowsStepThroughTheListAndStopAtTheEnds()
    {
        ListSource source;
        for (int i = 0; i < 5; ++i)
            source.paths << makeImage(QStringLiteral("p%1.png").arg(i), 20 + i, 10);
        source.selected = 2;
        PreviewDialog preview(source, TaskSettings(), {}, false, Qt::white, nullptr);
        preview.show();
        QTRY_COMPARE(preview.imageView()->imageSize(), QSize(22, 10));
        QTest::keyClick(preview.imageView(), Qt::Key_Right);
        QTRY_COMPARE(preview.imageView()->imageSize(), QSize(23, 10));
        QTest::keyClick(preview.imageView(), Qt::Key_Right);
        QTRY_COMPARE(preview.imageView()->imageSize(), QSize(24, 10));
        QTest::keyClick(preview.imageView(), Qt::Key_Right);  // the last: nothing
        QCOMPARE(source.selected, 4);
        QTest::keyClick(preview.imageView(), Qt::Key_Up);  // other keys: nothing
        QCOMPARE(source.selected, 4);

        // A click on the image closes the window.
        QTest::mouseClick(preview.imageView()->viewport(), Qt::LeftButton);
        QVERIFY(preview.isHidden());
    }

    void fitOnlyWhenTheImageIsLargerThanTheView()
    {
        struct Case {
            QSize image;
            bool option, fit;
        } cases[] = {{{1600, 1200}, true, true}, {{400, 300}, true, false}, {{1600, 1200}, false, false}};
        for (const Case &c : cases) {
            ListSource source;
            // The file is replaced for each case. At 1600 x 1200 the fit option decides the
            // outcome, while 400 x 300 stays at zoom 1.0 even with the option on.
            source.paths << makeImage(QStringLiteral("fit.png"), c.image.width(), c.image.height());
            PreviewDialog preview(source, TaskSettings(), {}, c.option, Qt::white, nullptr);
            preview.show();
            QTRY_COMPARE(preview.imageView()->imageSize(), c.image);
            QCOMPARE(preview.imageView()->fit(), c.fit);
            QVERIFY(c.fit ? preview.imageView()->zoom() < 1.0 : preview.imageView()->zoom() == 1.0);
        }
    }

    // Quick presses while images are made each move one image; the keys zoom;
    // the title names the output, its size in pixels and its encoded size.
    void keysStepZoomAndTheTitleNamesTheOutput()
    {
        ListSource source;
        // These are big enough to be fitted, and the widths 1600 to 1605 tell them apart. Six
        // files leave one more after the four steps below, so the end of the list plays no part.
        for (int i = 0; i < 6; ++i)
            source.paths << makeImage(QStringLiteral("k%1.png").arg(i), 1600 + i, 1200);
        // The last argument maps a source path to its output name: for k4.png the base name is k4,
        // which gives k4.webp in the title.
        PreviewDialog preview(
            source, TaskSettings(), {}, true, Qt::white, nullptr, true,
            [](const QString &path) { return QFileInfo(path).completeBaseName() + ".webp"; });
        preview.show();
        QTRY_COMPARE(preview.imageView()->imageSize(), QSize(1600, 1200));
        QVERIFY(preview.imageView()->fit());
        // The keys go to whichever widget has the focus, as real presses would, because that need
        // not be the view while images are being made. The view is the fallback when nothing has
        // the focus.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview.imageView(),
                            Qt::Key_Right);
        // Compared without waiting: the selection has to follow the presses at once, even though
        // the picture for index 4 may come later.
        QCOMPARE(source.selected, 4);
        QTRY_COMPARE(preview.imageView()->imageSize(), QSize(1604, 1200));
        // The encoded size is matched only as digits and dots, because it depends on the encoder;
        // the rest of the title must match exactly from start to end.
        const QRegularExpression title(
            QStringLiteral("^Preview - k4\\.png -> k4\\.webp \\(1604 x 1200 pixels, [0-9.]+ kB\\)$"));
        QTRY_VERIFY2(title.match(preview.windowTitle()).hasMatch(), qPrintable(preview.windowTitle()));
        // The order matters: the fitted picture is already below zoom 1.0, so key 1 first sets
        // exactly 1.0, and only then does a lower zoom prove that the minus key worked.
        QTest::keyClick(preview.imageView(), Qt::Key_1);
        QCOMPARE(preview.imageView()->zoom(), 1.0);
        QTest::keyClick(preview.imageView(), Qt::Key_Minus);
        QVERIFY(preview.imageView()->zoom() < 1.0);
        QTest::keyClick(preview.imageView(), Qt::Key_F);
        QVERIFY(preview.imageView()->fit());
    }

    void showsTheTickedTasksAndTheWheelZooms()
    {
        ListSource source;
        source.paths << makeImage(QStringLiteral("wide.png"), 60, 20);
        TaskSettings settings;
        settings.effects.rotation = 0;
        PreviewDialog preview(source, settings, {TaskKind::Rotate, TaskKind::Grayscale}, false, Qt::white,
                              nullptr);
        preview.show();
        QTRY_COMPARE(preview.imageView()->imageSize(), QSize(20, 60));
        // B shows the image before the tasks and back, at the zoom in use.
        QTest::keyClick(preview.imageView(), Qt::Key_B);
        // No waiting here: the switch must happen within the key press. 60 x 20 is the size of the
        // file itself, 20 x 60 that of the rotated result.
        QCOMPARE(preview.imageView()->imageSize(), QSize(60, 20));
        QCOMPARE(preview.windowTitle(),
                 QStringLiteral("Preview - wide.png before the tasks (60 x 20 pixels)"));
        QTest::keyClick(preview.imageView(), Qt::Key_B);
        QCOMPARE(preview.imageView()->imageSize(), QSize(20, 60));
        // An angle delta of 120 is one notch of an ordinary mouse wheel, turned away from the
        // user. The event is sent to the viewport, where a scroll area receives its wheel input.
        QWheelEvent wheel(QPointF(10, 10), preview.imageView()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(preview.imageView()->viewport(), &wheel);
        QVERIFY(preview.imageView()->zoom() > 1.0);
    }

    void anUnreadableFileIsReportedInTheView()
    {
        ListSource source;
        QFile bad(dir.filePath("bad.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not an image");
        bad.close();
        source.paths << bad.fileName();
        PreviewDialog preview(source, TaskSettings(), {}, false, Qt::white, nullptr);
        preview.show();
        // The loading window closes; the view shows no picture but stays usable.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr ||
                    QApplication::activeModalWidget() == &preview);
        // Waits a fixed time because the test expects no change: a picture that came late would be
        // caught by the size check that follows.
        QTest::qWait(300);
        QCOMPARE(preview.imageView()->imageSize(), QSize(0, 0));
        QVERIFY(preview.isVisible());
    }

    // The title names the file the run writes: two sources that would share
    // a name are told apart as the run tells them.
    void namesTheOutputAsTheRunNamesIt()
    {
        RunJob job;
        // Both files would become IMG.webp. The order in this list decides who keeps the plain
        // name: IMG.png comes first, so IMG.jpg gets the suffix -2.
        job.images = {{"IMG.png", dir.path() + "/"}, {"IMG.jpg", dir.path() + "/"}};
        job.ticked = {TaskKind::Convert};
        job.checkedTaskCount = 1;
        job.settings.convert.format = 5;  // WebP
        const OutputNameOf nameOf = runNamingOf(job);
        // The second image is asked about first, which shows that the name depends on the place in
        // the job and not on the order of the calls.
        QCOMPARE(nameOf(dir.path() + "/IMG.jpg"), QStringLiteral("IMG-2.webp"));
        QCOMPARE(nameOf(dir.path() + "/IMG.png"), QStringLiteral("IMG.webp"));
        // A path that the job does not contain gives an empty name.
        QCOMPARE(nameOf(dir.path() + "/other.png"), QString());
    }
};

QTEST_MAIN(TestPreviewDialog)
#include "test_PreviewDialog.moc"
