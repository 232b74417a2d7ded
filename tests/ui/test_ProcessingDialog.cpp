/*
 * Runs ProcessingDialog on small jobs and judges each run by what it leaves behind: log lines,
 * label texts, recorded questions and output files. The dialog works through the job on a worker
 * while the test's event loop keeps turning, and it hides itself at the end, which is what most
 * waits look for. ScriptedPrompts answers the questions in place of a user, and two tests override
 * it to act while a question is open. Log positions are fixed: the start line, a line for each
 * image handled, a cancel line if the run was stopped, the summary and the output folder.
 */
#include "engine/run/StandardPipeline.h"
#include "model/LogModel.h"
#include "support/ScriptedPrompts.h"
#include "ui/ProcessingDialog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>

namespace {
// The log's texts, the run time of the summary as "mm:ss".
QStringList logTexts(const LogModel &log)
{
    // Only a time at the very end of a line is replaced, so " in 0:03" becomes " in mm:ss" and the
    // texts can be compared however long the run took.
    static const QRegularExpression runTime(QStringLiteral(" in \\d+:\\d\\d$"));
    QStringList texts;
    // replace() changes the string it is called on, so each text is copied first and the log keeps
    // its own.
    for (const LogLine &l : log.lines())
        texts << QString(l.text).replace(runTime, QStringLiteral(" in mm:ss"));
    return texts;
}
}  // namespace

class TestProcessingDialog : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Builds a job that only renames, so the sources need not be real pictures: one byte each is
    // enough. The outputs are numbered from 1 and padded to the width of the count: the tests
    // expect Image_1.jpg in a job of 2 or 3 images and Image_03.jpg in a job of 10. Calling this
    // empties the "out" folder, so files that should already exist there must be made after the
    // call.
    RunJob renameJob(int images)
    {
        RunJob job;
        const QString src = dir.path() + "/src/";
        QDir().mkpath(src);
        // Each job writes into an empty folder: no earlier output is asked about.
        QDir(dir.path() + "/out").removeRecursively();
        // Removing the folder above took away the folder itself as well as its contents, so it is
        // made again.
        QDir().mkpath(dir.path() + "/out");
        for (int i = 0; i < images; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            QFile f(src + name);
            f.open(QIODevice::WriteOnly);
            f.write("x");
            job.images.push_back({name, src});
        }
        job.ticked = {TaskKind::Rename};
        job.checkedTaskCount = 1;
        job.outputFolder = dir.path() + "/out";
        return job;
    }

private slots:
    void elapsedTimeShowsMinutesAndSeconds()
    {
        // Whole hours are dropped and only minutes and seconds remain: 3665 seconds is 1 h 1 min 5
        // s and shows as 01:05, and 3725 seconds shows as 02:05.
        QCOMPARE(formatElapsed(0), QStringLiteral("00:00"));
        QCOMPARE(formatElapsed(61), QStringLiteral("01:01"));
        QCOMPARE(formatElapsed(3665), QStringLiteral("01:05"));
        QCOMPARE(formatElapsed(3725), QStringLiteral("02:05"));
    }

    void processesRealImagesThroughThePipeline()
    {
        RunJob job;
        const QString src = dir.path() + "/real/";
        QDir().mkpath(src);
        for (int i = 0; i < 3; ++i) {
            QImage img(80, 40, QImage::Format_RGB32);
            img.fill(QColor(200, 40 * i, 10));
            const QString name = QStringLiteral("r%1.png").arg(i);
            QVERIFY(img.save(src + name));
            job.images.push_back({name, src});
        }
        job.ticked = {TaskKind::Resize, TaskKind::Grayscale};
        job.checkedTaskCount = 2;
        // With the other resize settings at their defaults this halves the sides: 80 x 40 comes
        // out as 40 x 20, which the last check of this test reads from the written file.
        job.settings.resize.resizeType = 1;
        job.outputFolder = dir.path() + "/realout";
        QDir().mkpath(job.outputFolder);
        LogModel log;
        ScriptedPrompts prompts;
        ProcessingDialog window(job, standardPipeline(), log, prompts, nullptr);
        QStringList percents;
        // Notes the percentage on screen at the moment each log line arrives. It is connected
        // before the window is shown so that the start line takes index 0, which puts r0.png at 1
        // and r1.png at 2.
        connect(&log, &LogModel::lineAdded, this, [&] { percents << window.percentLabel()->text(); });
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 20000);
        // The summary is the last line but one, because the link to the output folder follows it.
        QCOMPARE(logTexts(log).at(log.lines().size() - 2),
                 QStringLiteral("Done: 3 written, 0 skipped, 0 errors in mm:ss"));
        QCOMPARE(log.lines().at(log.lines().size() - 2).color, LogColor::Blue);
        // The output folder as a link that opens it.
        QCOMPARE(log.lines().last().link, QUrl::fromLocalFile(job.outputFolder).toString());
        // The labels keep the last image after the window has hidden, so they can still be read
        // here.
        QCOMPARE(window.sourceLabel()->text(), QStringLiteral("Source: r2.png"));
        QCOMPARE(window.outputLabel()->text(), QStringLiteral("Output: r2.png"));
        QCOMPARE(window.percentLabel()->text(), QStringLiteral("100%"));
        // Updates arrive in the worker's order: after the second image's line
        // the first image's progress (33%) is on screen.
        QCOMPARE(percents.at(2), QStringLiteral("33%"));
        QCOMPARE(QImage(job.outputFolder + "/r1.png").size(), QSize(40, 20));
    }

    void runsToTheEndAndCloses()
    {
        LogModel log;
        ScriptedPrompts prompts;
        // The empty braces pass a pipeline without steps; renaming gets by without one.
        ProcessingDialog window(renameJob(3), {}, log, prompts, nullptr);
        // Read before the window is shown: the total is already known and nothing has been counted
        // yet.
        QCOMPARE(window.countLabel()->text(), QStringLiteral("Processed: 0 of 3 (Errors: 0)"));
        QCOMPARE(window.elapsedLabel()->text(), QStringLiteral("Time elapsed: 00:00"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Processing"));
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 10000);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.countLabel()->text(), QStringLiteral("Processed: 3 of 3 (Errors: 0)"));
        QCOMPARE(window.percentLabel()->text(), QStringLiteral("100%"));
        QCOMPARE(window.progressBar()->value(), 3);
        QCOMPARE(log.lines().first().text, QStringLiteral("Process started..."));
        // Skips the start line and the three image lines, 1 + 3 = 4, and leaves the summary and
        // the folder line.
        QCOMPARE(logTexts(log).mid(4),
                 (QStringList{"Done: 3 written, 0 skipped, 0 errors in mm:ss",
                              "Output folder: " + QDir::toNativeSeparators(dir.path() + "/out")}));
    }

    void asksTheOverwriteQuestionOnTheUiThread()
    {
        RunJob job = renameJob(2);
        // Opening for writing is enough to create empty files under the names the two images will
        // get, so each of them leads to a question.
        for (const char *n : {"/out/Image_1.jpg", "/out/Image_2.jpg"}) {
            QFile f(dir.path() + n);
            f.open(QIODevice::WriteOnly);
        }
        LogModel log;
        ScriptedPrompts prompts;
        // The answers are used in this order: No keeps Image_1.jpg and skips p0.jpg, then Yes lets
        // p1.jpg replace Image_2.jpg.
        prompts.answerButton(Prompts::Button::No);
        prompts.answerButton(Prompts::Button::Yes);
        ProcessingDialog window(job, {}, log, prompts, nullptr);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 10000);
        // A plain No or Yes settles one file only, so the second image must ask again.
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 2);
        const auto &question = prompts.requests().first();
        QCOMPARE(question.title, QStringLiteral("Warning"));
        QCOMPARE(question.text,
                 QStringLiteral("File \"Image_1.jpg\" already exists. Would you like to replace it?"));
        QCOMPARE(question.buttons, Prompts::Button::Yes | Prompts::Button::YesToAll | Prompts::Button::No |
                                       Prompts::Button::NoToAll | Prompts::Button::Cancel);
        QCOMPARE(question.defaultButton, Prompts::Button::No);  // Enter keeps the user's file
        // Index 0 is the start line, so the first image is at index 1.
        QCOMPARE(log.lines()[1].text, QStringLiteral("Processing p0.jpg... Skipped (exists)"));
        QCOMPARE(log.lines()[2].text, QStringLiteral("Processing p1.jpg... OK"));
    }

    void cancelFinishesTheImageInHand()
    {
        // Cancel is pressed while the third image's question is open: that
        // image is still written and logged, the rest are not touched.
        struct CancellingPrompts : ScriptedPrompts {
            // Set after construction, because the window needs the prompts before it exists
            // itself.
            ProcessingDialog *window = nullptr;
            Button messageBox(QObject *owner, const QString &title, const QString &text, Icon icon,
                              Buttons buttons, Button defaultButton) override
            {
                // The click comes while the worker still waits for the answer. Yes is returned
                // afterwards whatever the base class answers, so the image in hand is allowed to
                // replace the file.
                window->cancelButton()->click();
                ScriptedPrompts::messageBox(owner, title, text, icon, buttons, defaultButton);
                return Button::Yes;
            }
        } prompts;
        RunJob job = renameJob(10);
        // The third of ten outputs, so the first two images go through without a question and
        // Cancel falls in the third.
        QFile existing(dir.path() + "/out/Image_03.jpg");
        existing.open(QIODevice::WriteOnly);
        existing.close();
        LogModel log;
        ProcessingDialog window(job, {}, log, prompts, nullptr);
        prompts.window = &window;
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 10000);
        QCOMPARE(logTexts(log).mid(0, 6),
                 (QStringList{"Process started...", "Processing p0.jpg... OK", "Processing p1.jpg... OK",
                              "Processing p2.jpg... OK", "Cancelled after 3 of 10 images.",
                              "Done: 3 written, 0 skipped, 0 errors in mm:ss"}));
        // The file was created empty, so a size of 1 shows that the one-byte source was written
        // over it after Cancel.
        QCOMPARE(QFileInfo(existing).size(), qint64(1));
    }

    // Esc is easily pressed to close a menu: it asks before it cancels.
    void escapeAsksBeforeItCancels()
    {
        for (const bool stop : {false, true}) {
            LogModel log;
            ScriptedPrompts prompts;
            prompts.answerButton(stop ? Prompts::Button::Yes : Prompts::Button::No);
            RunJob job = renameJob(20);
            // Each round gets a folder of its own, since renameJob empties only "out"; an output
            // left there would raise a second question.
            job.outputFolder = dir.path() + (stop ? "/esc-stop" : "/esc-go");
            QDir().mkpath(job.outputFolder);
            ProcessingDialog window(job, {}, log, prompts, nullptr);
            window.show();
            QTest::keyClick(&window, Qt::Key_Escape);  // before the worker starts
            // Checked straight after the key press: the question is asked and answered while the
            // key event is being handled.
            QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
            QCOMPARE(prompts.requests().first().text,
                     QStringLiteral("Stop processing after the image in hand?"));
            QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 10000);
            const QStringList texts = logTexts(log);
            if (stop) {
                // The start line is followed directly by the cancel line, because Yes came before
                // any image was begun.
                QCOMPARE(texts.mid(1, 2), (QStringList{"Cancelled after 0 of 20 images.",
                                                       "Done: 0 written, 0 skipped, 0 errors in mm:ss"}));
            } else {
                // Index 21 is the summary: one start line and 20 image lines come before it.
                QCOMPARE(texts.at(21), QStringLiteral("Done: 20 written, 0 skipped, 0 errors in mm:ss"));
            }
        }
    }

    void theWindowWillNotCloseEarly()
    {
        LogModel log;
        ScriptedPrompts prompts;  // answers No to the question to stop
        ProcessingDialog window(renameJob(1), {}, log, prompts, nullptr);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        window.close();  // before the worker ran: asks, and No keeps it running
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
        window.show();
        QVERIFY(window.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 10000);
        // The start line and the line for p0.jpg come first, so a summary at index 2 shows that
        // the refused close did not disturb the run.
        QCOMPARE(logTexts(log).at(2), QStringLiteral("Done: 1 written, 0 skipped, 0 errors in mm:ss"));
    }

    // While the question to stop is open no image starts; No resumes, Yes
    // stops and says how far the run came.
    void stopQuestionPausesTheRun()
    {
        for (const bool stop : {false, true}) {
            struct WaitingPrompts : ScriptedPrompts {
                LogModel *log = nullptr;
                // The length of the log at two moments while the question is open. If the run is
                // paused, both are the same.
                qsizetype linesAsked = -1, linesAnswered = -1;
                Button answer = Button::No;
                Button messageBox(QObject *owner, const QString &title, const QString &text, Icon icon,
                                  Buttons buttons, Button defaultButton) override
                {
                    ScriptedPrompts::messageBox(owner, title, text, icon, buttons, defaultButton);
                    // The wait keeps the event loop running, so the line of the image in hand can
                    // still reach the log before the first count is taken.
                    QTest::qWait(150);  // the image in hand is finished
                    linesAsked = log->lines().size();
                    // At 40 ms an image, a run that was not paused would add several lines in this
                    // time and make the two counts differ.
                    QTest::qWait(400);
                    linesAnswered = log->lines().size();
                    return answer;
                }
            } prompts;
            LogModel log;
            prompts.log = &log;
            prompts.answer = stop ? Prompts::Button::Yes : Prompts::Button::No;
            RunJob job;
            const QString src = dir.path() + "/paused/";
            QDir().mkpath(src);
            for (int i = 0; i < 30; ++i) {
                QImage img(8, 8, QImage::Format_RGB32);
                img.fill(Qt::red);
                const QString name = QStringLiteral("q%1.png").arg(i);
                QVERIFY(img.save(src + name));
                job.images.push_back({name, src});
            }
            job.ticked = {TaskKind::Grayscale};
            job.checkedTaskCount = 1;
            job.outputFolder = dir.path() + (stop ? "/paused-stop" : "/paused-go");
            QDir().mkpath(job.outputFolder);
            // Leaves the picture alone and only takes time. Thirty images at 40 ms come to at
            // least 1.2 seconds, which leaves room for Esc to arrive in the middle of the run.
            const ProcessingRun::Pipeline slow([](WorkingView &, const RunJob &, const TaskKindSet &,
                                                  const QString &) { QThread::msleep(40); });
            ProcessingDialog window(job, slow, log, prompts, nullptr);
            window.show();
            // Three lines are the start line and two finished images, so the run is well under way
            // when Esc is pressed.
            QTRY_VERIFY_WITH_TIMEOUT(log.lines().size() >= 3, 10000);
            // This call returns only after the question has been answered, so both counts are
            // filled in when they are compared.
            QTest::keyClick(&window, Qt::Key_Escape);
            QCOMPARE(prompts.linesAnswered, prompts.linesAsked);
            QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 20000);
            const QStringList texts = logTexts(log);
            // The summary and the folder line end the log, so the cancel line is third from the
            // end when the run was stopped.
            const QString last = texts.at(texts.size() - 3);
            if (stop) {
                QVERIFY2(last.startsWith("Cancelled after ") && last.endsWith(" of 30 images."),
                         qPrintable(last));
                // A full run would log 33 lines: the start, 30 images, the summary and the folder.
                QVERIFY(texts.size() < 30);
            } else {
                QCOMPARE(texts.at(texts.size() - 2),
                         QStringLiteral("Done: 30 written, 0 skipped, 0 errors in mm:ss"));
            }
        }
    }

    void closingWhileTheWorkerWaitsForTheOverwriteAnswerDoesNotHang()
    {
        // The program quits mid-run: the worker has asked about an existing
        // output, and the window goes away before the question reaches the
        // screen. Its destructor must release the worker, not wait for it.
        RunJob job = renameJob(3);
        job.outputFolder = dir.path() + "/quit";
        QVERIFY(QDir().mkpath(job.outputFolder));
        // With three images the first output is Image_1.jpg, so the worker meets this file at once
        // and has to ask.
        QFile existing(job.outputFolder + "/Image_1.jpg");
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("mine");
        existing.close();
        // The log and the prompts are declared outside the inner block because they must outlive
        // the window, which uses them until its destructor ends.
        LogModel log;
        ScriptedPrompts prompts;
        {
            ProcessingDialog window(job, {}, log, prompts, nullptr);
            // Start the worker directly: no event is handled from here on, so
            // the question stays queued.
            QVERIFY(QMetaObject::invokeMethod(&window, "startRun", Qt::DirectConnection));
            // msleep blocks this thread without handling events, unlike QTest::qWait. The worker
            // gets time to reach its question, and the question cannot be delivered.
            QThread::msleep(300);
        }
        // Nobody was asked, so nothing may be replaced: the old file keeps its contents and the
        // second image is not started.
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 0);
        QFile kept(existing.fileName());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("mine"));
        QVERIFY(!QFile::exists(job.outputFolder + "/Image_2.jpg"));
    }
};

QTEST_MAIN(TestProcessingDialog)
#include "test_ProcessingDialog.moc"
