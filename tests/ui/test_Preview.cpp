/*
 * Drives Tfrm_Preview through keys, clicks and wheel turns and checks what its view, img_Main,
 * then shows. Each test writes files into a temporary folder, lists them in a ListSource and opens
 * a window on that source. The window moves the selection through stepSelection, so a test can
 * read the position back from the source itself. Picture sizes are the evidence: they tell which
 * file is on screen, whether it was fitted and whether a task changed it.
 */
#include "ui/PreviewSource.h"
#include "ui/ZoomImageView.h"
#include "ui/unit_Preview.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A list of image files with one selected.
struct ListSource : PreviewSource {
    QStringList paths;
    int selected = 0;
    QString currentImagePath() const override { return paths.value(selected); }
    // Refuses a step past either end and leaves the selection as it was, without wrapping round:
    // with 5 paths and selected at 4, a step of 1 gives 5 and returns false.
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

class TestPreview : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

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
        // The widths run from 20 to 24, so the size in the view tells which file is shown: index 2
        // is the one 22 pixels wide.
        for (int i = 0; i < 5; ++i)
            source.paths << makeImage(QStringLiteral("p%1.png").arg(i), 20 + i, 10);
        source.selected = 2;
        Tfrm_Preview preview(source, TaskSettings(), {}, false, Qt::white, nullptr);
        preview.show();
        QTRY_COMPARE(preview.img_Main->imageSize(), QSize(22, 10));
        QTest::keyClick(preview.img_Main, Qt::Key_Right);
        QTRY_COMPARE(preview.img_Main->imageSize(), QSize(23, 10));
        QTest::keyClick(preview.img_Main, Qt::Key_Right);
        QTRY_COMPARE(preview.img_Main->imageSize(), QSize(24, 10));
        QTest::keyClick(preview.img_Main, Qt::Key_Right);  // the last: nothing
        QCOMPARE(source.selected, 4);
        QTest::keyClick(preview.img_Main, Qt::Key_Up);  // other keys: nothing
        QCOMPARE(source.selected, 4);

        // A click on the image closes the window.
        QTest::mouseClick(preview.img_Main->viewport(), Qt::LeftButton);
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
            // Each case overwrites the same file, so the image has to be written before the window
            // that reads it is built.
            source.paths << makeImage(QStringLiteral("fit.png"), c.image.width(), c.image.height());
            Tfrm_Preview preview(source, TaskSettings(), {}, c.option, Qt::white, nullptr);
            preview.show();
            QTRY_COMPARE(preview.img_Main->imageSize(), c.image);
            QCOMPARE(preview.img_Main->fit(), c.fit);
            QVERIFY(c.fit ? preview.img_Main->zoom() < 1.0 : preview.img_Main->zoom() == 1.0);
        }
    }

    void showsTheTickedTasksAndTheWheelZooms()
    {
        ListSource source;
        source.paths << makeImage(QStringLiteral("wide.png"), 60, 20);
        TaskSettings settings;
        // With this value the 60 x 20 picture is expected as 20 x 60: the swapped sides show that
        // the rotation ran.
        settings.effects.Rotate = 0;
        Tfrm_Preview preview(source, settings, {TaskKind::Rotate, TaskKind::Grayscale}, false, Qt::white,
                             nullptr);
        preview.show();
        QTRY_COMPARE(preview.img_Main->imageSize(), QSize(20, 60));
        QWheelEvent wheel(QPointF(10, 10), preview.img_Main->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(preview.img_Main->viewport(), &wheel);
        QVERIFY(preview.img_Main->zoom() > 1.0);
    }

    void anUnreadableFileIsReportedInTheView()
    {
        ListSource source;
        QFile bad(dir.filePath("bad.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not an image");
        bad.close();
        source.paths << bad.fileName();
        Tfrm_Preview preview(source, TaskSettings(), {}, false, Qt::white, nullptr);
        preview.show();
        // The loading window closes; the view shows no picture but stays usable.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr ||
                    QApplication::activeModalWidget() == &preview);
        // The expected outcome is that no picture appears, which cannot be polled for, so a fixed
        // wait gives a late one time to show up.
        QTest::qWait(300);
        QCOMPARE(preview.img_Main->imageSize(), QSize(0, 0));
        QVERIFY(preview.isVisible());
    }
};

QTEST_MAIN(TestPreview)
#include "test_Preview.moc"
