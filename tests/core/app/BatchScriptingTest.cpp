/*
 * Tests the batch options meant for scripts: tasks given as arguments, dry runs, path lists,
 * presets, JSON and quiet logs, parallel jobs, shards and the terminal progress line. Most tests
 * build a small source tree with makeSources, start the program through runBatch and judge it by
 * exit status, log and output files. fileDigests reduces an output tree to relative paths and
 * hashes, so runs that should agree can be compared as whole maps. The progress test starts the
 * program itself, because it needs a pseudo-terminal where runBatch has a pipe.
 */
#include "TestPrinters.h"
#include "app/BatchProcess.h"
#include "engine/ImageIO.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {
// A folder of small images: a.jpg 60x40, b.png 80x20, sub/c.png 30x50.
QString makeSources(const QString &root)
{
    // The returned path ends in a slash, and callers append file names to it directly.
    const QString in = root + "/in/";
    QDir().mkpath(in + "sub");
    // No two images share a size or a base name, so an output can be traced to its source by
    // either.
    const struct {
        const char *name;
        int w, h;
    } files[] = {{"a.jpg", 60, 40}, {"b.png", 80, 20}, {"sub/c.png", 30, 50}};
    for (const auto &f : files) {
        QImage img(f.w, f.h, QImage::Format_RGB32);
        // Red, green and blue differ clearly, so a grayscale result can't be confused with the
        // untouched colour.
        img.fill(QColor(200, 40, 90));
        EXPECT_TRUE(img.save(in + f.name));
    }
    return in;
}

// Relative path -> SHA-256 of every file below root.
QMap<QString, QByteArray> fileDigests(const QString &root)
{
    QMap<QString, QByteArray> digests;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Keys are relative to root, so two output folders compare equal when they hold the same
        // tree, wherever they lie.
        digests.insert(QDir(root).relativeFilePath(path),
                       QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return digests;
}

QList<QJsonObject> jsonLines(const QString &out)
{
    QList<QJsonObject> objects;
    for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
        // With a JSON log each non-empty line must parse by itself. A stray text line fails here
        // and still adds an empty object, so the indexes of later lines stay in step.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        objects << doc.object();
    }
    return objects;
}

QSize storedSize(const QString &path)
{
    const auto params = readImageParameters(path);
    // An unreadable or missing file gives an invalid QSize, which equals none of the expected
    // sizes.
    return params ? QSize(params->width, params->height) : QSize();
}
}  // namespace

// The message often includes the rejected value in quotes, so a case passes only if the program
// blames the right argument and not merely some argument.
TEST(BatchScripting, BadArgumentsAreNamedAndExitWithTwo)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    const QString out = dir.path() + "/out";
    // Limits worth knowing: --resize needs the % sign and a value above zero, --jobs starts at 1,
    // and shards count from 0, so 3/3 is one past the last share, 2/3.
    struct Case {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"--output", out, in}, "no tasks"},
        {{"--resize", "50", "--output", out, in}, "--resize '50'"},
        {{"--resize", "0%", "--output", out, in}, "--resize '0%'"},
        {{"--convert", "xcf", "--output", out, in}, "--convert 'xcf'"},
        {{"--grayscale", "--quality", "120", "--output", out, in}, "--quality '120'"},
        {{"--task", "sharpen", "--output", out, in}, "unknown task 'sharpen'"},
        {{"--set", "Resize.Nope=1", "--output", out, in}, "--set 'Resize.Nope=1'"},
        {{"--set", "Resize.Percent=half", "--output", out, in}, "--set 'Resize.Percent=half'"},
        {{"--set", "Percent", "--output", out, in}, "--set 'Percent'"},
        {{"--grayscale", "--jobs", "0", "--output", out, in}, "--jobs"},
        {{"--grayscale", "--shard", "3/3", "--output", out, in}, "--shard"},
        {{"--grayscale", "--log-format", "xml", "--output", out, in}, "--log-format"},
    };
    for (const Case &c : cases) {
        const BatchResult r = runBatch(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.message << ": " << r.err.toStdString();
    }
    // A refused command line leaves no trace: even the output folder isn't created.
    EXPECT_FALSE(QFileInfo::exists(out));

    // Values whose engine support arrives separately are refused until it
    // does, never mapped to something else.
    for (const QStringList &args : {QStringList{"--resize", "long:40"}, QStringList{"--convert", "webp"},
                                    QStringList{"--convert", "avif"}}) {
        const BatchResult r = runBatch(args + QStringList{"--dry-run", "--output", out, in});
        // Either answer passes, acceptance with 0 or a refusal that gives this reason; a refusal
        // in other words fails.
        if (r.exitCode == 2)
            EXPECT_TRUE(r.err.contains("not supported yet")) << r.err.toStdString();
        else
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
}

// Help counts as success and goes to standard output, so it can be piped.
TEST(BatchScripting, HelpListsTheOptionsWithExamples)
{
    const BatchResult r = runBatch({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char *text :
         {"--resize 50% | 1280x1024 | long:1600", "--convert jpeg|png|bmp|gif|tiff|webp|avif", "--quality N",
          "--grayscale", "--strip", "--task KEYWORD", "--set Section.Key=Value", "--jobs N", "--shard K/N",
          "--dry-run", "--log-format", "--quiet", "Examples:"})
        EXPECT_TRUE(r.out.contains(QLatin1String(text))) << text;
}

// The first run has no task file at all; the second mixes one with options and checks which
// setting wins.
TEST(BatchScripting, TasksFromTheCommandLineAloneAndOverATaskFile)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    const QString out = dir.path() + "/web";
    BatchResult r =
        runBatch({"--resize", "50%", "--convert", "png", "--grayscale", "--strip", "--output", out, in});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    for (const char *caption : {"  Resize (50%)", "  Convert (PNG)", "  Effects: Grayscale", "  Remove Info"})
        EXPECT_TRUE(r.out.contains(QLatin1String(caption))) << caption << r.out.toStdString();
    // 60x40 and 30x50 at 50% become 30x20 and 15x25.
    EXPECT_EQ(storedSize(out + "/a.png"), QSize(30, 20));
    EXPECT_EQ(storedSize(out + "/c.png"), QSize(15, 25));
    const QImage grey(out + "/b.png");
    ASSERT_FALSE(grey.isNull());
    // The sources are one flat colour, so a single pixel is enough: equal channels mean grey,
    // where the source has 200, 40 and 90.
    const QColor pixel = grey.pixelColor(3, 3);
    EXPECT_TRUE(pixel.red() == pixel.green() && pixel.green() == pixel.blue());

    // The command line's settings win over the file's, a later one over an earlier one.
    writeText(dir.path() + "/t.ztf", "[Tasks]\nCount=1\n1=resize\nType1=Resize (50%)\n"
                                     "[Resize]\nResizeType=1\nPercent=50\n");
    // Three percentages compete: 50 in the file, 1000 from --resize, 200 from --set. The last one
    // wins, so 60x40 becomes 120x80; 1000% would have given 600x400. The bmp outputs have names of
    // their own, so the png files of the first run don't cause skips.
    r = runBatch({dir.path() + "/t.ztf", "--resize", "1000%", "--set", "Resize.Percent=200", "--convert",
                  "bmp", "--output", out, in});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(storedSize(out + "/a.bmp"), QSize(120, 80));
    // The file's row is kept once, not doubled by the command line's.
    EXPECT_EQ(r.out.count("Resize ("), 1) << r.out.toStdString();
}

// The order of runs matters here: the text and JSON plans come before the real run, while no
// output exists, and the later plans rely on the files that run leaves.
TEST(BatchScripting, DryRunPlansWithoutWritingAndAgreesWithTheRun)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    writeText(in + "broken.png", "not a png");
    const QString out = dir.path() + "/out/new";
    // These tasks change the size in several steps. For a.jpg, 60x40 is halved to 30x20, turned to
    // 20x30, and the shadow adds 28 to each side, which gives 48x58. For b.png, 80x20 goes through
    // 40x10 and 10x40 to 38x68.
    const QStringList tasks{"--resize", "50%", "--task", "rotate", "--task", "shadow", "--convert", "png"};

    BatchResult r = runBatch(QStringList{"--dry-run"} + tasks + QStringList{"--output", out, in});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();  // as the run: the broken file fails
    // The parent of the output folder is tested, so a plan that created any part of the path would
    // be noticed.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/out"));
    EXPECT_TRUE(r.out.contains(in + "a.jpg -> " + out + "/a.png (48x58): would be written"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(in + "broken.png: Error:"));

    // Sizes planned from the headers are those the run writes.
    r = runBatch(QStringList{"--dry-run", "--log-format", "json"} + tasks + QStringList{"--output", out, in});
    // Must be taken before the run below; afterwards the outputs exist and would be planned as
    // skipped.
    const QList<QJsonObject> planned = jsonLines(r.out);
    r = runBatch(QStringList{"--log-format", "json"} + tasks + QStringList{"--output", out, in});
    const QList<QJsonObject> done = jsonLines(r.out);
    // Four images, the broken one among them, and the summary as the fifth line.
    ASSERT_EQ(planned.size(), 5);
    ASSERT_EQ(done.size(), 5);
    // Only the image lines are compared, and only by keys a plan can know. Times and written bytes
    // are left out.
    for (int i = 0; i < 4; ++i) {
        for (const char *key :
             {"source", "output", "status", "width_out", "height_out", "width_in", "height_in"})
            EXPECT_EQ(planned[i][key], done[i][key])
                << key << " of " << done[i]["source"].toString().toStdString();
    }

    // Existing outputs: skipped by default, overwritten with "all"; two images
    // that would get one name are told apart.
    QFile::remove(out + "/b.png");
    // With b.png removed and a.png still there, one run shows both answers.
    r = runBatch(QStringList{"--dry-run"} + tasks + QStringList{"--output", out, in});
    EXPECT_TRUE(r.out.contains(out + "/a.png (48x58): exists, would be skipped"));
    EXPECT_TRUE(r.out.contains(out + "/b.png (38x68): would be written"));
    r = runBatch(QStringList{"--dry-run", "--overwrite", "all"} + tasks + QStringList{"--output", out, in});
    EXPECT_TRUE(r.out.contains(out + "/a.png (48x58): exists, would be overwritten"));
    // Two sources named b.png now go to one flat folder: the first keeps its name and the second
    // becomes b-2.png.
    ASSERT_TRUE(QFile::copy(in + "b.png", in + "sub/b.png"));
    r = runBatch(
        {"--dry-run", "--grayscale", "--output", dir.path() + "/flat", in + "b.png", in + "sub/b.png"});
    EXPECT_EQ(r.out.count(": would be written"), 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(dir.path() + "/flat/b-2.png (80x20): would be written"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("  Named b-2.png: an earlier image of this run is named b.png"));

    // The paths from a list: plain lines and a JSON log's image lines.
    writeText(dir.path() + "/list.txt", (in + "b.png\n\n{\"type\":\"image\",\"source\":\"" + in +
                                         "sub/c.png\",\"status\":\"error\"}\n"
                                         "{\"type\":\"summary\",\"images\":2}\n")
                                            .toUtf8());
    r = runBatch({"--dry-run", "--grayscale", "--output", out, "--from-file", dir.path() + "/list.txt"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Dry run: 2 images")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(in + "sub/c.png -> ")) << r.out.toStdString();
    r = runBatch({"--dry-run", "--grayscale", "--output", out, "--from-file", dir.path() + "/none.txt"});
    // A list that can't be read is a usage error, status 2, not a failed image.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("cannot read the list of paths")) << r.err.toStdString();
}

// A preset saved in the window is a task file in the presets folder beside
// the settings file; --preset names it.
TEST(BatchScripting, PresetNamesATaskFileBesideTheSettings)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    const QString config = dir.path() + "/config";
    // Moves the settings folder into the temporary directory, so presets of whoever runs the test
    // play no part.
    const QList<QPair<QString, QString>> env{{"XDG_CONFIG_HOME", config}};
    ASSERT_TRUE(QDir().mkpath(config + "/Orvendale/Zephrane/presets"));
    writeText(config + "/Orvendale/Zephrane/presets/Small.ztf",
              "[Tasks]\nCount=1\n1=resize\nType1=Resize (50%)\n[Resize]\nResizeType=1\nPercent=50\n");
    const QString out = dir.path() + "/out";
    BatchResult r = runBatch({"--preset", "Small", "--dry-run", "--output", out, in + "b.png"}, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Halving 80x20 to 40x10 shows that the preset's task was loaded; without it the size would
    // stay the same.
    EXPECT_TRUE(r.out.contains(out + "/b.png (40x10): would be written")) << r.out.toStdString();

    // An unknown name is reported as such, while a name that climbs out of the presets folder is
    // turned down with a message of its own.
    struct Case {
        QStringList args;
        const char *error;
    } cases[] = {
        {{"--preset", "Large"}, "no preset named 'Large'"},
        {{"--preset", "../Small"}, "--preset: "},
    };
    for (const Case &c : cases) {
        r = runBatch(c.args + QStringList{"--output", out, in + "b.png"}, env);
        EXPECT_EQ(r.exitCode, 2) << c.error;
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
    }
}

// The sources are arranged so that all three outcomes occur in one run: a.jpg and c.png succeed,
// b.png meets an existing output, and broken.png can't be read.
TEST(BatchScripting, JsonLogHasOneObjectPerImageAndASummary)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    writeText(in + "broken.png", "not a png");
    const QString out = dir.path() + "/out";
    QDir().mkpath(out);
    writeText(out + "/b.png", "old");
    const BatchResult r = runBatch({"--log-format", "json", "--resize", "50%", "--output", out, in});
    EXPECT_EQ(r.exitCode, 1);
    const QList<QJsonObject> lines = jsonLines(r.out);
    // One line for each of the four images plus the summary; the indexes below depend on this
    // count, so it is asserted first.
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
    // List order: a.jpg, b.png, broken.png, c.png.
    const QJsonObject &a = lines[0], &b = lines[1], &broken = lines[2], &summary = lines[4];
    EXPECT_EQ(a["type"], "image");
    EXPECT_EQ(a["source"], in + "a.jpg");
    EXPECT_EQ(a["output"], out + "/a.jpg");
    EXPECT_EQ(a["status"], "ok");
    // Sizes are checked against the files on disk, so the log can't pass with figures that merely
    // look right.
    EXPECT_EQ(a["bytes_in"].toInteger(), QFileInfo(in + "a.jpg").size());
    EXPECT_EQ(a["bytes_out"].toInteger(), QFileInfo(out + "/a.jpg").size());
    EXPECT_EQ(QSize(a["width_in"].toInt(), a["height_in"].toInt()), QSize(60, 40));
    EXPECT_EQ(QSize(a["width_out"].toInt(), a["height_out"].toInt()), QSize(30, 20));
    EXPECT_TRUE(a["milliseconds"].isDouble());
    EXPECT_EQ(b["status"], "skipped");
    // Nothing was written for a skipped image, so the count is 0 although the old file has bytes.
    EXPECT_EQ(b["bytes_out"], 0);
    EXPECT_FALSE(b["reason"].toString().isEmpty());
    EXPECT_EQ(broken["status"], "error");
    EXPECT_FALSE(broken["reason"].toString().isEmpty());
    // isNull is true only for a JSON null, not for a missing key, so the width has to be present
    // even when it is unknown.
    EXPECT_TRUE(broken["width_in"].isNull());
    EXPECT_EQ(summary["type"], "summary");
    // The outcomes add up to the total: 2 + 1 + 1 = 4.
    EXPECT_EQ(summary["images"], 4);
    EXPECT_EQ(summary["ok"], 2);
    EXPECT_EQ(summary["skipped"], 1);
    EXPECT_EQ(summary["errors"], 1);
}

// Errors stay on standard output with the rest of the log; standard error must remain empty.
TEST(BatchScripting, QuietLeavesErrorsAndTheSummary)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    writeText(in + "broken.png", "not a png");
    const BatchResult r = runBatch({"--quiet", "--grayscale", "--output", dir.path() + "/out", in});
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The failed image takes two lines, its name and the indented reason, and the summary takes
    // the third. The three good images add none.
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_EQ(lines[0], "Processing broken.png... Error");
    EXPECT_TRUE(lines[1].startsWith("  "));  // the reason
    EXPECT_TRUE(lines[2].startsWith("Done: ") && lines[2].contains(", 1 error in "))
        << lines[2].toStdString();
    EXPECT_TRUE(r.err.isEmpty());
}

// Work done in parallel may finish in any order, but neither the log order nor the output bytes
// may depend on the number of jobs.
TEST(BatchScripting, JobsKeepTheListOrderAndTheBytes)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    for (int i = 0; i < 6; ++i)
        QFile::copy(in + "a.jpg", in + QString("n%1.jpg").arg(i));
    const QStringList tasks{"--resize", "50%", "--task", "sepia", "--preserve-folders"};
    // Each run writes to its own folder, so the second one doesn't find the outputs of the first
    // and skip them.
    const BatchResult one = runBatch(tasks + QStringList{"--jobs", "1", "--output", dir.path() + "/one", in});
    const BatchResult four =
        runBatch(tasks + QStringList{"--jobs", "4", "--output", dir.path() + "/four", in});
    ASSERT_EQ(one.exitCode, 0);
    ASSERT_EQ(four.exitCode, 0);
    // The logs are compared from the start marker on; what stands before it is left out.
    EXPECT_EQ(one.out.section("Process started...", 1), four.out.section("Process started...", 1));
    EXPECT_EQ(fileDigests(dir.path() + "/one"), fileDigests(dir.path() + "/four"));
}

// Names that depend on an image's place in the list, counters and suffixes, must come out as if no
// split had taken place. Otherwise the shares' outputs could clash or differ from those of a
// single run.
TEST(BatchScripting, ShardsTogetherWriteWhatOneRunWrites)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    for (int i = 0; i < 12; ++i)
        QFile::copy(in + "b.png", in + QString("sub/p%1.png").arg(i, 2, 10, QChar('0')));
    // Six more images named b.png, in folders of their own.
    for (int i = 0; i < 6; ++i) {
        QDir().mkpath(in + QString("d%1").arg(i));
        QFile::copy(in + "b.png", in + QString("d%1/b.png").arg(i));
    }
    const struct {
        QStringList tasks;
        const char *what;
    } cases[] = {
        // The counter of the renamed names is that of the whole list in every share.
        {{"--task", "rename", "--set", "Rename.Name=Img_", "--convert", "jpeg", "--preserve-folders"},
         "counter"},
        // The seven b.png meet in one folder: b.jpg, b-2.jpg ... over the whole list.
        {{"--convert", "jpeg"}, "names told apart"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString runs = dir.path() + "/" + c.what;
        ASSERT_EQ(runBatch(c.tasks + QStringList{"--output", runs + "/whole", in}).exitCode, 0);
        const QMap<QString, QByteArray> whole = fileDigests(runs + "/whole");
        // 3 sources, 12 copies in sub and 6 more b.png make 21. In the flat case that is a.jpg,
        // c.jpg, the 12 p files and 7 files from b.jpg to b-7.jpg, so a clash in names would lower
        // the count.
        ASSERT_EQ(whole.size(), 21);

        constexpr int kShares = 3;
        QMap<QString, QByteArray> together;
        int filesWritten = 0;
        for (int k = 0; k < kShares; ++k) {
            // Separate folders let the files of each share be counted by themselves.
            const QString share = runs + QString("/share%1").arg(k);
            const BatchResult r =
                runBatch(c.tasks +
                         QStringList{"--shard", QString("%1/%2").arg(k).arg(kShares), "--output", share, in});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            const QMap<QString, QByteArray> part = fileDigests(share);
            EXPECT_FALSE(part.isEmpty()) << "share " << k;
            filesWritten += part.size();
            // Inserting a map overwrites equal keys, so an overlap between shares would not be
            // visible in the union. The running sum reveals it.
            together.insert(part);
        }
        // A file written by two shares would push the sum above 21 while the union stayed right;
        // both checks together show that nothing is written twice and nothing is left out.
        EXPECT_EQ(filesWritten, whole.size());  // disjoint
        EXPECT_EQ(together, whole);
    }

    // The same share of the same tree seen under another mount point.
    const QStringList &tasks = cases[0].tasks;
    const QString moved = dir.path() + "/elsewhere/in";
    QDir().mkpath(dir.path() + "/elsewhere");
    // A symbolic link gives the same files a different absolute path. Machines that mount shared
    // storage in different places must still agree on who takes which image.
    ASSERT_TRUE(QFile::link(in, moved));
    ASSERT_EQ(
        runBatch(tasks + QStringList{"--shard", "1/3", "--output", dir.path() + "/moved", moved}).exitCode,
        0);
    // (Preserved folders differ with the mount point; the names do not.)
    const auto names = [](const QMap<QString, QByteArray> &files) {
        QStringList list;
        for (const QString &path : files.keys())
            list << QFileInfo(path).fileName();
        list.sort();
        return list;
    };
    EXPECT_EQ(names(fileDigests(dir.path() + "/moved")), names(fileDigests(dir.path() + "/counter/share1")));
}

// The share comes from the scheduler's variables instead of the command line; the union must still
// equal an unsharded run.
TEST(BatchScripting, ShardAutoUnderSlurmWritesWhatOneRunWrites)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    for (int i = 0; i < 9; ++i)
        QFile::copy(in + "b.png", in + QString("sub/p%1.png").arg(i));
    const QStringList tasks{"--convert", "jpeg", "--preserve-folders=relative"};
    ASSERT_EQ(runBatch(tasks + QStringList{"--output", dir.path() + "/whole", in}).exitCode, 0);
    const QMap<QString, QByteArray> whole = fileDigests(dir.path() + "/whole");
    // The 3 sources and 9 copies in sub.
    ASSERT_EQ(whole.size(), 12);

    // A job array of 4 numbered from 1 (#SBATCH --array=1-4), as Slurm sets it.
    // All shares write into one folder, as the array's tasks on shared storage do.
    constexpr int kShares = 4;
    const QString shares = dir.path() + "/shares";
    int filesWritten = 0;
    for (int k = 0; k < kShares; ++k) {
        // The array counts from 1 and shares count from 0, so the lowest id has to be subtracted:
        // task 1 becomes share 0/4 and task 4 becomes share 3/4.
        const BatchResult r = runBatch(tasks + QStringList{"--shard", "auto", "--output", shares, in},
                                       {{"SLURM_ARRAY_TASK_ID", QString::number(k + 1)},
                                        {"SLURM_ARRAY_TASK_MIN", "1"},
                                        {"SLURM_ARRAY_TASK_MAX", "4"},
                                        {"SLURM_ARRAY_TASK_STEP", "1"},
                                        {"SLURM_ARRAY_TASK_COUNT", "4"}});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The program says on standard error which share it took and from which variable, so a
        // wrongly set up array can be recognised from its output.
        EXPECT_TRUE(r.err.contains(QString("share %1/4 from the Slurm job array").arg(k)) &&
                    r.err.contains(QString("SLURM_ARRAY_TASK_ID=%1").arg(k + 1)))
            << r.err.toStdString();
        // All shares fill the same folder, so a share's part is counted from its log and not from
        // the files.
        const int written = int(r.out.count("... OK"));
        EXPECT_GT(written, 0) << "share " << k;
        filesWritten += written;
    }
    EXPECT_EQ(filesWritten, whole.size());  // disjoint
    EXPECT_EQ(fileDigests(shares), whole);
}

// Covers how a share is derived from each scheduler's variables, and the message when they aren't
// enough.
TEST(BatchScripting, ShardAutoNamesWhatItUsedOrWhatIsMissing)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    // A dry run is sufficient, since only the choice of share and its message are checked.
    const QStringList run{"--grayscale", "--dry-run", "--output", dir.path() + "/out", in};
    // The Job index counts from 0, so 1 of 3 is share 1/3. PARALLEL_SEQ counts from 1, so 2
    // becomes share 1/2 and 3 becomes share 2, one too many for two shares. Without a minimum or
    // step, Slurm id 5 with maximum 7 is read as 0 to 7, share 5/8. With minimum 0, step 2 and
    // maximum 6 the ids are 0, 2, 4 and 6, so id 6 is share 3/4.
    struct Case {
        QList<QPair<QString, QString>> variables;
        QStringList extra;
        int exitCode;
        const char *message;
    } cases[] = {
        {{}, {}, 2, "found none of SLURM_ARRAY_TASK_ID"},
        {{{"JOB_COMPLETION_INDEX", "1"}}, {}, 2, "give --shard-count N (the Job's completions)"},
        {{{"JOB_COMPLETION_INDEX", "1"}},
         {"--shard-count", "3"},
         0,
         "share 1/3 from the Kubernetes indexed Job"},
        {{{"PARALLEL_SEQ", "2"}}, {"--shard-count", "2"}, 0, "share 1/2 from the GNU parallel"},
        {{{"PARALLEL_SEQ", "3"}}, {"--shard-count", "2"}, 2, "share 2 is not below the number of shares, 2"},
        {{{"SLURM_ARRAY_TASK_ID", "5"}, {"SLURM_ARRAY_TASK_MAX", "7"}}, {}, 0, "share 5/8 from the Slurm"},
        {{{"SLURM_ARRAY_TASK_ID", "6"},
          {"SLURM_ARRAY_TASK_MIN", "0"},
          {"SLURM_ARRAY_TASK_STEP", "2"},
          {"SLURM_ARRAY_TASK_MAX", "6"}},
         {},
         0,
         "share 3/4 from the Slurm"},
        {{{"SLURM_ARRAY_TASK_ID", "5"}}, {}, 2, "neither SLURM_ARRAY_TASK_COUNT nor SLURM_ARRAY_TASK_MAX"},
        {{{"SLURM_ARRAY_TASK_ID", "x"}}, {}, 2, "SLURM_ARRAY_TASK_ID='x' is not a whole number"},
    };
    for (const Case &c : cases) {
        const BatchResult r = runBatch(QStringList{"--shard", "auto"} + c.extra + run, c.variables);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << c.message << ": " << r.err.toStdString();
    }
    // A count next to an explicit K/N is refused even when both agree, as the 2 does here.
    const BatchResult r = runBatch(QStringList{"--shard", "1/2", "--shard-count", "2"} + run);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("--shard-count goes with --shard auto")) << r.err.toStdString();
}

// The relative form drops the path of the folder given as argument and keeps what lies beneath it;
// the plain form keeps the absolute path.
TEST(BatchScripting, RelativePreservedFoldersStartBelowEachPath)
{
    QTemporaryDir dir;
    const QString photos = dir.path() + "/photos/";
    QDir().mkpath(photos + "a/deep");
    QDir().mkpath(dir.path() + "/loose");
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(photos + "a/deep/x.jpg"));
    ASSERT_TRUE(img.save(photos + "top.jpg"));
    ASSERT_TRUE(img.save(dir.path() + "/loose/single.png"));
    const QString web = dir.path() + "/web";
    const BatchResult r = runBatch({"--convert", "webp", "--preserve-folders=relative", "--output", web,
                                    photos, dir.path() + "/loose/single.png"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("  Preserve folder structure below the added folders")) << r.out.toStdString();
    // A file given as such has no tree below it.
    EXPECT_EQ(fileDigests(web).keys(), (QStringList{"a/deep/x.webp", "single.webp", "top.webp"}));

    // The plain form keeps the whole folder paths, as before.
    const BatchResult whole = runBatch(
        {"--convert", "webp", "--preserve-folders", "--output", dir.path() + "/whole", photos + "a"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    // The source's absolute path is appended below the output folder. cleanPath removes the
    // trailing slash of photos, so the joined path has no double one.
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/whole" + QDir::cleanPath(photos) + "/a/deep/x.webp"));

    // An unknown form is refused and not taken for one of the two.
    const BatchResult bad = runBatch({"--grayscale", "--preserve-folders=flat", "--output", web, photos});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains("--preserve-folders takes 'relative' or 'absolute', not 'flat'"))
        << bad.err.toStdString();
}

// The same command is run twice, first with a terminal on standard error and then with a pipe, and
// only the first may show progress.
TEST(BatchScripting, ProgressLineOnlyOnATerminal)
{
    QTemporaryDir dir;
    const QString in = makeSources(dir.path());
    const QStringList args{"--batch", "--grayscale", "--output", dir.path() + "/out", in};

    int master = -1, slave = -1;
    // The program gets the slave end as its terminal, and the test reads from the master end what
    // would appear on the screen.
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    // Runs in the child before the program starts and replaces standard error alone. Standard
    // output stays a pipe, which lets the log be checked apart from the progress line.
    p.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    p.start(QStringLiteral(ZEPHRANE_EXECUTABLE), args);
    // The child has its own copy of the slave end by now. The test's copy must be closed, or the
    // terminal would stay open after the program exits and the loop below would end only by its
    // timeout.
    ASSERT_TRUE(p.waitForStarted());
    ::close(slave);
    // Read the terminal while the program runs, until it closes its end.
    QByteArray screen;
    // Reading has to keep pace with the program: a terminal's buffer is small, and a full one
    // would block the writer, so waiting for the exit first could hang.
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        // Ends the loop after 30 seconds of silence, or on a poll error, so a stuck program can't
        // hold up the test here.
        if (::poll(&fd, 1, 30000) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        // On Linux, reading the master after the last slave end is closed fails with an error
        // instead of returning 0; both count as the end.
        if (n <= 0)
            break;
        screen.append(buffer, n);
    }
    ASSERT_TRUE(p.waitForFinished(60000));
    ::close(master);
    EXPECT_EQ(p.exitCode(), 0);
    // The carriage return lets each update overwrite the last on the same line; 3/3 is the final
    // state for the three sources.
    EXPECT_TRUE(screen.contains("\r3/3 images, 0 errors, ")) << screen.toStdString();
    EXPECT_TRUE(screen.contains(" images/s, ")) << screen.toStdString();
    EXPECT_TRUE(screen.contains(" elapsed, 0:00 left")) << screen.toStdString();
    // The escape sequence that clears to the end of the line, so a shorter text leaves no remains
    // of a longer one.
    EXPECT_TRUE(screen.contains("\033[K"));
    // The log stays on standard output, whole lines without the progress line.
    EXPECT_TRUE(p.readAllStandardOutput().contains("Processing a.jpg... OK\nProcessing b.png... OK\n"));

    // Not a terminal: nothing of it.
    const BatchResult r = runBatch(args.mid(1));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}
