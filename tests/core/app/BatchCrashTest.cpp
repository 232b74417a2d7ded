/*
 * Runs the batch program as a child process under two hard conditions, a SIGKILL in mid-run and an
 * output disk that fills up, and then inspects the output folder from outside. writeNoise makes
 * the inputs, and the two listing helpers split a folder into finished outputs and dot files,
 * which is where leftover temporaries would show. The kill test first makes a reference folder
 * with an undisturbed run, since later outputs are judged byte for byte against it.
 */
#include "MeasuredBatch.h"
#include "TestFiles.h"
#include "TestPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {
// Noise compresses badly: large outputs that take a while to write.
void writeNoise(const QString &path, int width, int height, quint32 seed)
{
    // Format_RGB32 stores 0xffRRGGBB, so the random word gets its top byte forced to ff. A fixed
    // seed gives the same pixels on every call.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = random.generate() | 0xff000000u;
    }
    ASSERT_TRUE(image.save(path));
}

QStringList hiddenFiles(const QString &folder)
{
    // QDir::Hidden adds dot files to the ordinary ones instead of selecting them alone, so the
    // filter keeps just the names with a leading dot.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
}

QStringList visibleFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
}  // namespace

// SIGKILL in the middle of a run over existing outputs: every output is the
// old file or a complete new one, and the next run leaves no temporary file.
TEST(BatchCrash, KilledRunLeavesOldOrCompleteNewOutputs)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in"), ref = dir.filePath("ref"), out = dir.filePath("out");
    QDir().mkpath(in);
    constexpr int kImages = 8;
    for (int i = 0; i < kImages; ++i)
        writeNoise(QStringLiteral("%1/img%2.png").arg(in).arg(i), 900, 700, quint32(i + 1));
    const QString tasks = dir.filePath("t.ztf");
    writeBytes(tasks, "[Tasks]\nCount=1\n1=flipvertical\nType1=Effects: Flip vertical\n");
    ASSERT_EQ(runMeasuredBatch({tasks, "--output", ref, in}).exitCode, 0);
    const QStringList names = visibleFiles(ref);
    ASSERT_EQ(names.size(), kImages);

    // The delays try to catch the run at different stages. The check holds wherever the kill
    // lands, even before the first output or after the last.
    for (const int delayMs : {200, 700, 1500}) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        // Each output starts as a short text that holds its own name, so an untouched file can't
        // be mistaken for a finished image.
        for (const QString &name : names)
            writeBytes(out + "/" + name, "old " + name.toUtf8());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZEPHRANE_EXECUTABLE),
                {"--batch", tasks, "--output", out, "--overwrite", "all", in});
        // The process must have started before its id is used for the kill.
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(delayMs);
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        for (const QString &name : names) {
            const QByteArray now = readBytes(out + "/" + name);
            EXPECT_TRUE(now == "old " + name.toUtf8() || now == readBytes(ref + "/" + name))
                << name.toStdString() << " after " << delayMs << " ms: " << now.size() << " bytes";
        }
        // Dot files are left out of this listing, so a temporary file from the killed run is
        // allowed here; it must be gone only after the next run.
        EXPECT_EQ(visibleFiles(out), names);

        const MeasuredBatchResult again =
            runMeasuredBatch({tasks, "--output", out, "--overwrite", "all", in});
        EXPECT_EQ(again.exitCode, 0) << again.out.toStdString();
        EXPECT_TRUE(hiddenFiles(out).isEmpty()) << hiddenFiles(out).join(' ').toStdString();
        for (const QString &name : names)
            EXPECT_EQ(readBytes(out + "/" + name), readBytes(ref + "/" + name)) << name.toStdString();
    }
}

// A full disk fails the image it happens to, names the file and the cause,
// leaves nothing truncated, and the run goes on.
TEST(BatchCrash, FullDiskIsAnErrorForThatImageOnly)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in"), out = dir.filePath("small-disk");
    QDir().mkpath(in);
    QDir().mkpath(out);
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", out}) != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    // Declared after dir, so it is destroyed first: the disk is unmounted before QTemporaryDir
    // removes the tree, also when an assertion returns early.
    struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute("umount", {path}); }
    } unmount{out};

    writeNoise(in + "/a.png", 40, 30, 1);
    // Noise hardly shrinks: 800 x 600 x 3 bytes is 1,440,000, above the 1,048,576 of the disk,
    // while a 40 x 30 image needs about 3,600.
    writeNoise(in + "/big.png", 800, 600, 2);  // about 1.4 MB as PNG
    writeNoise(in + "/c.png", 40, 30, 3);
    const QString tasks = dir.filePath("t.ztf");
    writeBytes(tasks, "[Tasks]\nCount=1\n1=fliphorizontal\nType1=Effects: Flip horizontal\n");
    const MeasuredBatchResult r = runMeasuredBatch({tasks, "--output", out, in});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("Processing a.png... OK\nProcessing big.png... Error\n  Cannot write " + out +
                               "/big.png: No space left on device\nProcessing c.png... OK\n"))
        << r.out.toStdString();
    // A partial big.png would show up here, or as a dot file in the next check.
    EXPECT_EQ(visibleFiles(out), (QStringList{"a.png", "c.png"}));
    EXPECT_TRUE(hiddenFiles(out).isEmpty());
}
