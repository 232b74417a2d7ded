// Values a settings or task file can hold beyond what the dialogs offer keep
// the meaning their step gives them, seen in what a run writes.

#include "RecordingHost.h"
#include "TestFiles.h"
#include "TestPrinters.h"
#include "engine/ImageIO.h"
#include "engine/run/ProcessingRun.h"
#include "engine/run/StandardPipeline.h"
#include "storage/TaskSettingsIni.h"
#include "support/IniFile.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
struct Outcome {
    QImage image;  // empty when nothing was written
    QStringList notes;
};

// Runs the ticked tasks with the sections as a task file holds them over one
// w x h PNG, and reads back what the run wrote under outputName.
Outcome runWith(const QStringList &keywords, const QByteArray &sections, QSize source,
                const QString &outputName)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src/"), out = dir.filePath("out");
    QDir().mkpath(src);
    QDir().mkpath(out);
    QImage picture(source, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    picture.save(src + "a.png");
    writeBytes(dir.filePath("tasks.ztf"), sections);

    RunJob job;
    job.outputFolder = out;
    job.images.push_back({QStringLiteral("a.png"), src});
    for (const QString &k : keywords)
        job.ticked.insert(*taskKindFromKeyword(k));
    job.checkedTaskCount = int(keywords.size());
    Outcome o;
    readTaskSections(IniFile(dir.filePath("tasks.ztf")), job.settings, &o.notes);
    RecordingHost host;
    ProcessingRun(job, host, standardPipeline()).execute();
    o.image = QImage(out + "/" + outputName);
    return o;
}
}  // namespace

TEST(StoredValues, KeepTheMeaningOfTheirStep)
{
    const struct {
        const char *what;
        QStringList keywords;
        QByteArray sections;
        QSize source;
        const char *output;
        QSize expected;
    } cases[] = {
        {"width 0 keeps the width",
         {"resize"},
         "[Resize]\nResizeType=2\nWidthPixels=0\nHeightPixels=50\nProportions=0\n",
         {80, 60},
         "a.png",
         {80, 50}},
        {"negative sides count as their absolute value",
         {"resize"},
         "[Resize]\nResizeType=2\nWidthPixels=-40\nHeightPixels=-30\nProportions=0\n",
         {80, 60},
         "a.png",
         {40, 30}},
        {"a percentage of 0 keeps the size",
         {"resize"},
         "[Resize]\nResizeType=1\nPercent=0\n",
         {80, 60},
         "a.png",
         {80, 60}},
        {"an unknown resize type resizes nothing",
         {"resize"},
         "[Resize]\nResizeType=7\n",
         {80, 60},
         "a.png",
         {80, 60}},
        {"the long edge rounds the short side to the nearest pixel",
         {"resize"},
         "[Resize]\nResizeType=4\nLongEdge=160\n",
         {300, 200},
         "a.png",
         {160, 107}},
        {"a rotation of 3 does nothing", {"rotate"}, "[Effects]\nRotate=3\n", {80, 60}, "a.png", {80, 60}},
        {"a rotation of 0 turns", {"rotate"}, "[Effects]\nRotate=0\n", {80, 60}, "a.png", {60, 80}},
        {"an unknown format keeps the source's",
         {"convert"},
         "[Convert]\nFormat=9\n",
         {80, 60},
         "a.png",
         {80, 60}},
    };
    for (const auto &c : cases) {
        const Outcome o = runWith(c.keywords, c.sections, c.source, QString::fromLatin1(c.output));
        EXPECT_EQ(o.image.size(), c.expected) << c.what;
    }
}

TEST(StoredValues, OutsideTheRangeIsLoggedAndHostileOnesStayHarmless)
{
    const Outcome zero =
        runWith({"resize"}, "[Resize]\nResizeType=2\nWidthPixels=0\nProportions=0\n", {80, 60}, "a.png");
    EXPECT_EQ(zero.notes,
              QStringList{"[Resize] WidthPixels=0 is outside 1 to 9999: used as it is (0 keeps the "
                          "width, a negative width counts as its absolute value)"});

    // Corners as wide as a file can ask cut the whole curve, cut at the
    // edges, without a loop over the radius.
    const Outcome round =
        runWith({"round"}, "[Effects]\nRoundWidth=2147483647\nRoundHeight=2147483647\n", {800, 600}, "a.png");
    ASSERT_EQ(round.image.size(), QSize(800, 600));
    EXPECT_EQ(qAlpha(round.image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(round.image.pixel(799, 599)), 0);
    EXPECT_EQ(round.notes.size(), 2);

    // A size beyond every limit is refused for the image, nothing allocated.
    const Outcome huge =
        runWith({"resize"}, "[Resize]\nResizeType=1\nPercent=2147483647\n", {80, 60}, "a.png");
    EXPECT_TRUE(huge.image.isNull());
}
