/*
 * Checks how a job is put together and how it is announced: makeRunJob turns image rows, a task
 * list and settings into a RunJob, and runHeaderLines turns a RunJob into the coloured lines of
 * the log's header. The first test mixes known, unknown and unticked tasks to see what reaches the
 * job. The second fills a job by hand, then strips it down to see which lines drop out.
 */
#include "TestPrinters.h"
#include "collection/ImageRow.h"
#include "collection/RunJobFromLists.h"
#include "model/TaskListModel.h"
#include "runlog/RunLog.h"

#include <gtest/gtest.h>

namespace {
TEST(RunJob, MadeFromTheTickedRowsInDisplayOrder)
{
    TaskListModel tasks;
    tasks.addTaskRow("sepia", "Effects: Sepia");
    tasks.addTaskRow("resize", "Resize (50%)");
    tasks.addTaskRow("crop", "Effects: Crop");
    tasks.addTaskRow("sharpen", "");
    // Of four rows this leaves three ticked. Crop must then be absent from kinds and captions
    // alike, while the unknown "sharpen" still counts towards checkedTaskCount.
    tasks.setChecked(tasks.rowOfKeyword("crop"), false);
    TaskSettings settings;
    settings.effects.rotation = 2;
    const std::vector<ImageRow> images{{"b.jpg", "", "", "/x/", 0}, {"a.png", "", "", "/y/", 0}};

    // The options are filled by position; false, true, false makes a swap of neighbouring flags
    // show in the checks below.
    const RunJob job = makeRunJob(images, tasks, settings, {"/out", false, true, false, Qt::red, 5 << 20});
    ASSERT_EQ(job.images.size(), 2u);
    EXPECT_EQ(job.images[0].fullPath(), "/x/b.jpg");
    EXPECT_EQ(job.images[1].fullPath(), "/y/a.png");
    EXPECT_EQ(job.ticked, (TaskKindSet{TaskKind::Sepia, TaskKind::Resize}));
    // A keyword the run does not know (its empty caption sorts first) is
    // named in the log as ignored.
    EXPECT_EQ(job.tickedCaptions,
              (QStringList{"Unknown task \"sharpen\": ignored", "Effects: Sepia", "Resize (50%)"}));
    EXPECT_EQ(job.checkedTaskCount, 3);
    EXPECT_EQ(job.settings.effects.rotation, 2);
    EXPECT_EQ(job.outputFolder, "/out");
    EXPECT_FALSE(job.keepTimestamps);
    EXPECT_TRUE(job.preserveFolders);
    EXPECT_FALSE(job.autoOrient);
    EXPECT_EQ(job.background, QColor(Qt::red));
    EXPECT_EQ(job.memoryLimitBytes, 5 << 20);
}

TEST(RunHeader, LinesAndColours)
{
    RunJob job;
    job.outputFolder = "/out";
    job.tickedCaptions = {"Effects: Sepia", "Remove EXIF"};
    job.keepTimestamps = true;
    job.ticked = {TaskKind::Sepia, TaskKind::Convert};
    job.settings.convert.toSrgb = true;
    const QList<LogLine> lines = runHeaderLines(job);
    const QList<LogLine> expected{{"", LogColor::Black},
                                  {"Output directory: ", LogColor::Green},
                                  {"  /out", LogColor::Black},
                                  {"Selected tasks: ", LogColor::Green},
                                  {"  Effects: Sepia", LogColor::Black},
                                  {"  Remove EXIF", LogColor::Black},
                                  {"Settings: ", LogColor::Green},
                                  {"  Keep image timestamps", LogColor::Black},
                                  {"  Turn images upright (EXIF orientation)", LogColor::Black},
                                  {"  Convert colours to sRGB", LogColor::Black}};
    EXPECT_EQ(lines, expected);
    // With everything off the heading still stands, with nothing under it.
    EXPECT_EQ(runHeaderLines(RunJob{.outputFolder = "/o", .keepTimestamps = false, .autoOrient = false})
                  .last()
                  .text,
              "Settings: ");
    // Copies are not turned.
    job.ticked = {TaskKind::Rename};
    // toSrgb is still set, but Convert is no longer ticked, so the sRGB line goes along with the
    // upright one.
    job.checkedTaskCount = 1;
    EXPECT_EQ(runHeaderLines(job).last().text, "  Keep image timestamps");
}
}  // namespace
