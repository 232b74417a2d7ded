// Prints how fast a folder dropped on the list is listed, how soon the first
// screen of thumbnails is there, and the memory in use. No time is asserted:
// scripts/bench-main.sh runs it with 5000 photos and reads the figures.
#include "support/ScriptedPrompts.h"
#include "support/ThumbnailTestSupport.h"
#include "ui/ImagePane.h"
#include "ui/IntakeCommands.h"
#include "ui/MainWindow.h"
#include "ui/ThumbnailGrid.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Reads the resident memory of this process from /proc. From "VmRSS:   51234 kB", mid(6) drops the
// label, trimming removes the padding and the first word gives 51234. Returns -1 where the file
// cannot be opened or has no such line.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

}  // namespace

class TestMainSpeed : public QObject {
    Q_OBJECT

private slots:
    void largeFolder()
    {
        // An unset variable, one that is not a number, zero and negative values all end up as 300
        // images.
        const int count = qEnvironmentVariableIntValue("ZEPHRANE_BENCH_IMAGES") > 0
                              ? qEnvironmentVariableIntValue("ZEPHRANE_BENCH_IMAGES")
                              : 300;
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        QTemporaryDir dir;
        QImage sample(1600, 1200, QImage::Format_RGB32);
        sample.fill(QColor(90, 140, 200));
        const QString first = dir.filePath("photos/a/img_00000.jpg");
        QDir().mkpath(dir.filePath("photos/a"));
        QDir().mkpath(dir.filePath("photos/b"));
        QVERIFY(sample.save(first, "JPEG", 80));
        // Image 0 is the sample itself, so copying starts at 1. Odd numbers go to folder b and
        // even ones to a: i = 7 becomes photos/b/img_00007.jpg. Copying files spares encoding the
        // picture again for each one.
        for (int i = 1; i < count; ++i)
            QFile::copy(
                first,
                dir.filePath(
                    QStringLiteral("photos/%1/img_%2.jpg").arg(i % 2 ? "b" : "a").arg(i, 5, 10, QChar('0'))));

        ScriptedPrompts prompts;
        MainWindowServices services = defaultMainWindowServices();
        services.makeThumbnail = qtThumbnail;
        MainWindow window(prompts, services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Read once the empty window is up, so the difference to the last reading comes from the
        // images and their thumbnails.
        const long before = residentKiB();

        QElapsedTimer t;
        t.start();
        window.intakeCommands()->takeDroppedPaths({dir.filePath("photos")});
        const qint64 listed = t.elapsed();
        QCOMPARE(window.imageList().count(), count);

        // The timer is not started again after this, so the three thumbnail figures all count from
        // the switch of the view and include one another.
        t.restart();
        window.imagePane()->showThumbnails();
        const qint64 gridShown = t.elapsed();
        ThumbnailModel *thumbs = window.imagePane()->thumbnailView()->thumbnails();
        // Bounded by count, so that a small run does not ask about rows that do not exist.
        const int firstScreen = qMin(count, 24);
        // The macro evaluates its expression again and again while it runs the event loop. The
        // lambda is called inside it, so each try looks at the thumbnails afresh.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (int i = 0; i < firstScreen; ++i)
                    if (!thumbs->isReady(i))
                        return false;
                return true;
            }(),
            60000);
        const qint64 firstScreenReady = t.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(thumbs->isReady(count - 1), 600000);
        const qint64 allReady = t.elapsed();

        std::printf("images: %d\n", count);
        std::printf("folder dropped -> rows listed and sorted: %lld ms\n", static_cast<long long>(listed));
        std::printf("thumbnail view shown: %lld ms\n", static_cast<long long>(gridShown));
        std::printf("first screen of thumbnails (%d): %lld ms\n", firstScreen,
                    static_cast<long long>(firstScreenReady));
        std::printf("all thumbnails: %lld ms\n", static_cast<long long>(allReady));
        std::printf("memory in use: %ld KiB before, %ld KiB after\n", before, residentKiB());
        window.close();
    }
};

// Supplies main() with the application object. The moc file is included below because a Q_OBJECT
// class declared in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestMainSpeed)
#include "test_MainSpeed.moc"
