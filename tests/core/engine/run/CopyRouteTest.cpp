/*
 * Runs rename-only jobs on small text files posing as images and checks the files, log lines,
 * questions and progress that result. The fixture writes the sources and fills the job, a test
 * adjusts the job or the output folder, and run() then executes it against a RecordingHost. The
 * host hands out the queued overwrite answers and records what the run reports. Since the contents
 * are not real images, a correct result also shows that nothing was decoded.
 */
#include "RecordingHost.h"
#include "TestPrinters.h"
#include "engine/run/ProcessingRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A file that cannot be opened reads as empty, so comparing it with expected content fails instead
// of crashing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    // Creates missing parent folders, which lets tests write straight into src/x/ or src/y/.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A rename-only run over files a.jpg, b.jpg, c.jpg in src/.
struct CopyRunFixture : ::testing::Test {
    QTemporaryDir dir;
    QString src, out;
    RunJob job;
    RecordingHost host;

    void SetUp() override
    {
        // src ends with a slash because it serves as the folder part of a job image, directly
        // followed by the name; out has none, so tests add it.
        src = dir.path() + "/src/";
        out = dir.path() + "/out";
        QDir().mkpath(out);
        for (const char *n : {"a.jpg", "b.jpg", "c.jpg"}) {
            write(src + n, QByteArray("bytes of ") + n);
            job.images.push_back({QString::fromLatin1(n), src});
        }
        job.ticked = {TaskKind::Rename};
        job.checkedTaskCount = 1;
        job.outputFolder = out;
    }

    void run()
    {
        // The callback fails the test if it is ever called, which proves that a job with only
        // Rename ticked bypasses the pipeline.
        ProcessingRun r(job, host, [](WorkingView &, const RunJob &, const TaskKindSet &, const QString &) {
            FAIL() << "the copy route runs no pipeline";
        });
        r.execute();
    }
};
}  // namespace

TEST_F(CopyRunFixture, CopiesBytesUnderNewNamesWithLogAndProgress)
{
    job.settings.rename.extensionCase = 2;
    run();
    EXPECT_EQ(readAll(out + "/Image_1.JPG"), QByteArray("bytes of a.jpg"));
    EXPECT_EQ(readAll(out + "/Image_3.JPG"), QByteArray("bytes of c.jpg"));
    EXPECT_EQ(host.logTexts(),
              (QStringList{"Process started...", "Processing a.jpg... OK", "Processing b.jpg... OK",
                           "Processing c.jpg... OK", "Done: 3 written, 0 skipped, 0 errors in mm:ss"}));
    EXPECT_EQ(host.finishedFolder, out);
    // The closing line is blue for a run without errors; the failure test below expects red.
    EXPECT_EQ(host.log.first().color, LogColor::Green);
    EXPECT_EQ(host.log.last().color, LogColor::Blue);
    EXPECT_EQ(host.started, 3);
    EXPECT_EQ(host.sources.first(), "a.jpg");
    EXPECT_EQ(host.outputs.first(), "Image_1.JPG");
    using P = RecordingHost::Progress;
    EXPECT_EQ(host.progress, (QList<P>{P{1, 3, 0}, P{2, 3, 0}, P{3, 3, 0}}));
}

TEST_F(CopyRunFixture, OverwriteAnswersPerImage)
{
    for (const char *n : {"/Image_1.jpg", "/Image_2.jpg", "/Image_3.jpg"})
        write(out + n, "old");
    // One answer is used per question, in image order. Cancel falls on the last image here, so it
    // counts as skipped and no "Cancelled after" line appears: nothing was left to stop.
    host.answers = {OverwriteAnswer::No, OverwriteAnswer::Yes, OverwriteAnswer::Cancel};
    run();
    EXPECT_EQ(host.questions, (QStringList{"Image_1.jpg", "Image_2.jpg", "Image_3.jpg"}));
    EXPECT_EQ(readAll(out + "/Image_1.jpg"), QByteArray("old"));
    EXPECT_EQ(readAll(out + "/Image_2.jpg"), QByteArray("bytes of b.jpg"));
    EXPECT_EQ(readAll(out + "/Image_3.jpg"), QByteArray("old"));
    EXPECT_EQ(host.logTexts(), (QStringList{"Process started...", "Processing a.jpg... Skipped (exists)",
                                            "Processing b.jpg... OK", "Processing c.jpg... Skipped (exists)",
                                            "Done: 1 written, 2 skipped, 0 errors in mm:ss"}));
}

TEST_F(CopyRunFixture, CancelAnswerStopsAndYesToAllStopsAsking)
{
    for (const char *n : {"/Image_1.jpg", "/Image_2.jpg", "/Image_3.jpg"})
        write(out + n, "old");
    // Cancel on the first image leaves two unhandled. The image asked about still counts as
    // skipped, so the log says 1 of 3.
    host.answers = {OverwriteAnswer::Cancel};
    run();
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.logTexts(), (QStringList{"Process started...", "Processing a.jpg... Skipped (exists)",
                                            "Cancelled after 1 of 3 images.",
                                            "Done: 0 written, 1 skipped, 0 errors in mm:ss"}));
    EXPECT_EQ(readAll(out + "/Image_1.jpg"), QByteArray("old"));

    // A fresh host starts with empty records. The cancelled run left all three old files in place,
    // so this run meets three conflicts but may ask only once.
    RecordingHost second;
    second.answers = {OverwriteAnswer::YesToAll};
    ProcessingRun r(job, second, {});
    r.execute();
    EXPECT_EQ(second.questions.size(), 1);
    EXPECT_EQ(readAll(out + "/Image_3.jpg"), QByteArray("bytes of c.jpg"));
}

TEST_F(CopyRunFixture, NoToAllKeepsEveryExistingFileWithoutAskingAgain)
{
    // Image_2.jpg is left out on purpose: NoToAll must protect existing files without holding back
    // new ones.
    for (const char *n : {"/Image_1.jpg", "/Image_3.jpg"})
        write(out + n, "old");
    host.answers = {OverwriteAnswer::NoToAll};
    run();
    EXPECT_EQ(host.questions, QStringList{"Image_1.jpg"});
    EXPECT_EQ(readAll(out + "/Image_3.jpg"), QByteArray("old"));
    EXPECT_EQ(host.logTexts(), (QStringList{"Process started...", "Processing a.jpg... Skipped (exists)",
                                            "Processing b.jpg... OK", "Processing c.jpg... Skipped (exists)",
                                            "Done: 1 written, 2 skipped, 0 errors in mm:ss"}));
}

TEST_F(CopyRunFixture, FailuresAreCountedAndTheRunGoesOn)
{
    QFile::remove(src + "a.jpg");
    QFile::remove(src + "c.jpg");
    run();
    // Entry 0 is "Process started...", so entry 1 belongs to the first image.
    EXPECT_EQ(host.log[1].text, "Processing a.jpg... Error");
    EXPECT_EQ(host.log[1].color, LogColor::Red);
    EXPECT_TRUE(host.logTexts().contains("Processing b.jpg... OK"));
    EXPECT_EQ(host.logTexts().last(), "Done: 1 written, 0 skipped, 2 errors in mm:ss");
    EXPECT_EQ(host.log.last().color, LogColor::Red);
    EXPECT_EQ(host.progress.last(), (RecordingHost::Progress{3, 3, 2}));
    // b.jpg keeps number 2 although a.jpg failed, so numbers follow the place in the list, not the
    // count of written files. Listing hidden files would reveal leftover partial copies.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"Image_2.jpg"});
}

TEST_F(CopyRunFixture, BlankNameKeepsNamesAndPreservedFoldersAreCreated)
{
    job.settings.rename.pattern = " ";
    job.preserveFolders = true;
    run();
    // src is an absolute path, so appending it to out gives the whole source folder tree rebuilt
    // below the output folder.
    EXPECT_EQ(readAll(out + src + "b.jpg"), QByteArray("bytes of b.jpg"));
}

TEST_F(CopyRunFixture, SourceFolderAsOutputReplacesOnlyWithCompleteCopies)
{
    job.settings.rename.pattern = "";
    job.outputFolder = src;
    host.answers = {OverwriteAnswer::YesToAll};
    run();
    EXPECT_EQ(host.questions.size(), 1);
    // Each file is its own target here. Opening the target for writing before the source was read
    // would leave it empty.
    EXPECT_EQ(readAll(src + "a.jpg"), QByteArray("bytes of a.jpg"));
    EXPECT_EQ(QDir(src).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(CopyRunFixture, ImagesThatWouldShareANameAreToldApart)
{
    // Three sources named alike in three folders; "b-2.jpg" is another's own name.
    job.images = {{"b.jpg", src}, {"b.jpg", src + "x/"}, {"b-2.jpg", src}, {"b.jpg", src + "y/"}};
    write(src + "x/b.jpg", "second b");
    write(src + "y/b.jpg", "third b");
    write(src + "b-2.jpg", "own b-2");
    job.settings.rename.pattern = "{name}";
    run();
    EXPECT_EQ(readAll(out + "/b.jpg"), QByteArray("bytes of b.jpg"));
    // The second image wants b.jpg, which is taken, and b-2.jpg belongs to the third image
    // although that comes later, so it gets b-3.jpg. The fourth moves on to b-4.jpg. Names of
    // later images must therefore be known before earlier ones are settled.
    EXPECT_EQ(readAll(out + "/b-3.jpg"), QByteArray("second b"));
    EXPECT_EQ(readAll(out + "/b-2.jpg"), QByteArray("own b-2"));
    EXPECT_EQ(readAll(out + "/b-4.jpg"), QByteArray("third b"));
    // Clashes within a run are solved by renaming and never reach the user as overwrite questions.
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_TRUE(host.logTexts().contains("  Named b-3.jpg: an earlier image of this run is named b.jpg"))
        << host.logTexts().join('\n').toStdString();
}
