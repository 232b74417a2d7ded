// Pictures of the processing window in the middle of a run, the preview with
// a resize and a text watermark, and the about box. scripts/screenshot-windows.sh
// runs it on a virtual display with ZEPHRANE_SCREENSHOT_DIR set; without it
// only checks that the windows render.
#include "model/LogModel.h"
#include "support/ScriptedPrompts.h"
#include "ui/AboutDialog.h"
#include "ui/PreviewDialog.h"
#include "ui/PreviewSource.h"
#include "ui/ProcessingDialog.h"
#include "ui/ZoomImageView.h"

#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace {
QString writePhoto(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(40, 110, 190));
    g.setColorAt(1, QColor(240, 180, 90));
    p.fillRect(img.rect(), g);
    p.end();
    img.save(path);
    return path;
}

struct OneImage : PreviewSource {
    QString path;
    QString currentImagePath() const override { return path; }
    bool stepSelection(int) override { return false; }
};

void save(const QImage &image, const QString &name)
{
    QVERIFY(!image.isNull());
    const QString out = qEnvironmentVariable("ZEPHRANE_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        QVERIFY(image.save(out + "/" + name));
    }
}
}  // namespace

class TestWindowScreenshots : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void processingWindowMidRun()
    {
        RunJob job;
        for (int i = 0; i < 10; ++i) {
            const QString name = QStringLiteral("holiday_%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'));
            writePhoto(dir.filePath(name), 64, 48);
            job.images.push_back({name, dir.path() + "/"});
        }
        job.ticked = {TaskKind::Sepia};
        job.checkedTaskCount = 1;
        job.outputFolder = dir.filePath("out");
        QDir().mkpath(job.outputFolder);
        std::atomic<bool> release{false};
        LogModel log;
        ScriptedPrompts prompts;
        // The fourth image holds the run; images after it may be prepared
        // ahead, but none is written before it.
        ProcessingDialog window(
            job,
            [&](WorkingView &, const RunJob &, const TaskKindSet &, const QString &outputName) {
                if (outputName == QLatin1String("holiday_04.jpg"))
                    while (!release.load())
                        QThread::msleep(5);
            },
            log, prompts, nullptr);
        // Let the fourth image go however the check below ends, before the
        // window is destroyed.
        const auto releaseOnExit = qScopeGuard([&] { release = true; });
        window.show();
        QTRY_COMPARE(window.countLabel()->text(), QStringLiteral("Processed: 3 of 10 (Errors: 0)"));
        QTest::qWait(100);
        save(window.grab().toImage(), "process.png");
        release = true;
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 10000);
    }

    void previewWithResizeAndWatermark()
    {
        OneImage source;
        source.path = writePhoto(dir.filePath("harbour.jpg"), 1200, 800);
        TaskSettings settings;
        settings.resize.resizeType = 1;
        settings.watermark.text = QStringLiteral("© Ann Example 2026");
        settings.watermark.textX = 16;
        settings.watermark.textY = 12;
        PreviewDialog preview(source, settings, {TaskKind::Resize, TaskKind::Watermark}, true, Qt::white,
                              nullptr);
        preview.show();
        QTRY_COMPARE(preview.imageView()->imageSize(), QSize(600, 400));
        QTest::qWait(100);
        save(preview.grab().toImage(), "preview.png");
    }

    void aboutBox()
    {
        ScriptedPrompts prompts;
        AboutDialog about(prompts, QUrl(QStringLiteral("https://www.orvendale.com/")), nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        save(about.grab().toImage(), "about.png");
    }
};

QTEST_MAIN(TestWindowScreenshots)
#include "test_WindowScreenshots.moc"
