// Pictures of the main window with a folder of images, in the list view and
// the thumbnail view. scripts/screenshot-main.sh runs it on a virtual display
// with ZEPHRANE_SCREENSHOT_DIR set; without it only checks that both views
// render.
#include "runlog/RunSummary.h"
#include "support/ScriptedPrompts.h"
#include "support/ThumbnailTestSupport.h"
#include "ui/FilesView.h"
#include "ui/ImagePane.h"
#include "ui/IntakeCommands.h"
#include "ui/MainWindow.h"
#include "ui/ThumbnailGrid.h"

#include <QDir>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Draws count numbered gradient pictures. Widths cycle through 320, 360 and 400, and every fourth
// file is a PNG: i = 0 gives photo_01.png, i = 1 photo_02.jpg, i = 4 photo_05.png. The log lines
// written further down use the first two of these names.
void writeSampleImages(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QImage img(320 + 40 * (i % 3), 240, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, img.width(), img.height());
        g.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
        g.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 160, 120));
        p.fillRect(img.rect(), g);
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
        p.drawText(img.rect(), Qt::AlignCenter, QString::number(i + 1));
        // Painting ends before the save, so the image is complete and no painter is still active
        // on it.
        p.end();
        img.save(QStringLiteral("%1/photo_%2.%3")
                     .arg(folder)
                     .arg(i + 1, 2, 10, QChar('0'))
                     .arg(i % 4 ? "jpg" : "png"));
    }
}

}  // namespace

class TestMainScreenshot : public QObject {
    Q_OBJECT

private slots:
    void listAndThumbnailViews()
    {
        QTemporaryDir config;
        // Must be set before the window exists, so that its settings come from an empty temporary
        // folder and not from the user's own.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QTemporaryDir dir;
        // A folder named by the variable is used as it is; the sample images are drawn only when
        // the variable is not set.
        const QString folder = qEnvironmentVariable("ZEPHRANE_SCREENSHOT_IMAGES", dir.filePath("Photos"));
        if (!qEnvironmentVariableIsSet("ZEPHRANE_SCREENSHOT_IMAGES"))
            writeSampleImages(folder, 14);
        const QString out = qEnvironmentVariable("ZEPHRANE_SCREENSHOT_DIR");

        ScriptedPrompts prompts;
        MainWindowServices services = defaultMainWindowServices();
        services.makeThumbnail = qtThumbnail;
        MainWindow window(prompts, services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.intakeCommands()->takeDroppedPaths({folder});
        QVERIFY(window.imageList().count() > 0);
        window.taskList().addTaskRow(QStringLiteral("grayscale"), QStringLiteral("Effects: Grayscale"));
        window.taskList().addTaskRow(QStringLiteral("resize"), QStringLiteral("Resize (50%)"));
        window.log().addLogLine(QStringLiteral("Process started..."), LogColor::Green);
        window.log().addLogLine(QStringLiteral("Processing photo_01.png... OK"), LogColor::Green);
        window.log().addLogLine(QStringLiteral("Processing photo_02.jpg... Error"), LogColor::Red);
        // The run's own words for the reason and the summary.
        window.log().addLogLine(QStringLiteral("  ") +
                                    plainReason(QStringLiteral("Premature end of JPEG file")),
                                LogColor::Black);
        window.log().addLogLine(runSummaryLine({1, 0, 1}, 1), LogColor::Red);
        // The Rows flag extends the selection from column 0 to the whole row, as a click in the
        // list would.
        window.imagePane()->listView()->selectionModel()->select(
            window.imageList().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Runs the event loop for a moment, so that layout and repainting caused by the new rows
        // are done before the picture is taken.
        QTest::qWait(200);
        const QImage list = window.grab().toImage();
        QVERIFY(!list.isNull());

        window.imagePane()->showThumbnails();
        // Thumbnails are made in the background; without this wait the picture could show places
        // still to be filled.
        window.imagePane()->thumbnailView()->thumbnails()->waitForPending();
        QTest::qWait(300);
        const QImage thumbs = window.grab().toImage();
        QVERIFY(!thumbs.isNull());
        QVERIFY(window.imagePane()->thumbnailView()->thumbnails()->isReady(0));

        if (!out.isEmpty()) {
            QDir().mkpath(out);
            QVERIFY(list.save(out + "/main-list.png"));
            QVERIFY(thumbs.save(out + "/main-thumbnails.png"));
            if (QScreen *screen = window.screen()) {
                // Window id 0 stands for the whole screen. A platform may refuse this and give a
                // null pixmap, so that picture is optional and is not asserted, unlike the two
                // before it.
                const QPixmap whole = screen->grabWindow(0);
                if (!whole.isNull())
                    whole.save(out + "/screen.png");
            }
        }
        window.close();
    }
};

QTEST_MAIN(TestMainScreenshot)
#include "test_MainScreenshot.moc"
