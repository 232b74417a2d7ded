/*
 * Covers the texts that close a run or explain its failures, and the check of the output folder.
 * Summaries and durations are compared as whole strings, decoder messages are turned into plain
 * sentences, and folders are tried on a real temporary directory.
 */
#include "runlog/RunSummary.h"

#include "TestPrinters.h"
#include "engine/run/OutputFolderCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

TEST(RunSummary, CountsAndRunTime)
{
    // The three counts are written, skipped and errors, followed by the run time in seconds. Only
    // a count of 1 takes the singular "error".
    EXPECT_EQ(runSummaryLine({24, 2, 1}, 5), "Done: 24 written, 2 skipped, 1 error in 00:05");
    EXPECT_EQ(runSummaryLine({0, 0, 3}, 61), "Done: 0 written, 0 skipped, 3 errors in 01:01");
    // 3725 seconds are 3600 + 2 * 60 + 5; the hours appear only when needed and without a leading
    // zero.
    EXPECT_EQ(formatDuration(3725), "1:02:05");
}

TEST(RunSummary, KnownDecoderMessagesBecomePlainSentences)
{
    struct Case {
        const char *message;
        const char *sentence;  // empty: the message stays as it is
    } cases[] = {
        {"JPEG: Premature end of JPEG file", "The file is cut short or damaged."},
        {"PNM: file is truncated or corrupt", "The file is cut short or damaged."},
        {"PCX: unsupported layout, 3 bits x 2 planes", "This variant of the format is not supported."},
        {"PNG: not a PNG file", "The file is not an image of a known format."},
        {"Cannot open /x/a.png", ""},
    };
    for (const Case &c : cases) {
        const QString reason = plainReason(QString::fromLatin1(c.message));
        // A recognised message stays in parentheses after the sentence, so the original detail is
        // not lost; an unrecognised one comes back unchanged.
        if (*c.sentence)
            EXPECT_EQ(reason,
                      QStringLiteral("%1 (%2)").arg(QLatin1String(c.sentence), QLatin1String(c.message)));
        else
            EXPECT_EQ(reason, QLatin1String(c.message));
    }
    // A library's own line breaks never reach the log's one detail line.
    EXPECT_EQ(plainReason("HEIF: Invalid input: Unspecified\n(End of data reached)\n"),
              "The file is cut short or damaged. (HEIF: Invalid input: Unspecified (End of data reached))");
}

TEST(OutputFolderCheck, CreatesMissingFoldersAndNamesWhatCannotBeWritten)
{
    QTemporaryDir dir;
    // Two levels are missing here, so the check has to create the parent as well.
    const QString fresh = dir.path() + "/new/deeper";
    // An empty result means that the folder can be used.
    EXPECT_EQ(outputFolderProblem(fresh), QString());
    EXPECT_TRUE(QDir(fresh).exists());
    EXPECT_TRUE(QDir(fresh).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the probe is removed";

    QFile file(dir.path() + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(outputFolderProblem(file.fileName()).contains("is a file, not a folder"));
    EXPECT_TRUE(outputFolderProblem(file.fileName() + "/below").contains("cannot be created"));

    // Permission bits do not hold back root; the probe still tells elsewhere.
    if (geteuid() != 0) {
        const QString locked = dir.path() + "/locked";
        QDir().mkpath(locked);
        // Without the write bit the folder exists and can be entered, so the problem has to come
        // from trying to write.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_TRUE(outputFolderProblem(locked).contains("cannot be written"));
        // Gives the write bit back before the temporary directory is removed at the end of the
        // test.
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
