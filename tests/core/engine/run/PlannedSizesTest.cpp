/*
 * Compares the image sizes planned before a run with the sizes of the files the run writes. For
 * each combination of steps, with and without turning sources upright, one job is planned image by
 * image with runFacts() and planImage(), then executed unchanged. The target path links each
 * planned size to its file. A separate test pins the exact numbers for one rotated JPEG, using the
 * plan alone.
 */
#include "EngineTestSupport.h"
#include "RecordingHost.h"
#include "engine/ImageIO.h"
#include "engine/run/ImagePlan.h"
#include "engine/run/ProcessingRun.h"
#include "engine/run/StandardPipeline.h"

#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// The samples small enough to run often; their headers must be readable.
std::vector<RunImage> smallSamples()
{
    std::vector<RunImage> images;
    QDirIterator it(testdataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const auto params = readImageParameters(info.filePath());
        // params is tested first because unreadable files have none, and the 64-bit product cannot
        // overflow for huge dimensions. At 450 x 600 = 270,000 pixels, an image is already too
        // large for this set.
        if (params && qint64(params->width) * params->height <= 200'000 && info.size() < 2'000'000)
            images.push_back({info.fileName(), info.absolutePath() + QLatin1Char('/')});
    }
    // Directory iteration has no fixed order; sorting gives each sample the same index, and so the
    // same place in the job, on every machine.
    std::sort(images.begin(), images.end(),
              [](const RunImage &a, const RunImage &b) { return a.fullPath() < b.fullPath(); });
    return images;
}

// set is a plain function pointer, so its lambdas cannot capture anything; values known only at
// run time are filled in by the test.
struct Combination {
    const char *name;
    QStringList keywords;
    void (*set)(TaskSettings &);
};

// Each step that changes the size, alone and after the others.
const Combination kCombinations[] = {
    {"plain", {}, [](TaskSettings &) {}},
    {"long edge",
     {"resize"},
     [](TaskSettings &s) {
         s.resize.resizeType = 4;
         s.resize.longEdge = 100;
     }},
    {"pixels, crop, rotate",
     {"resize", "crop", "rotate"},
     [](TaskSettings &s) {
         s.resize.resizeType = 2;
         s.resize.widthPixels = 90;
         s.resize.heightPixels = 70;
         s.resize.keepProportions = false;
         s.effects = {};
         // The crop corners lie partly outside on purpose: -5 is left of the image and 200 is
         // below the 70 pixel height set above, so plan and run must treat them alike.
         s.effects.cropX1 = -5;
         s.effects.cropY1 = 10;
         s.effects.cropX2 = 60;
         s.effects.cropY2 = 200;
         s.effects.rotation = 2;
     }},
    {"percent, shadow, picture",
     {"resize", "shadow", "watermark", "grayscale"},
     [](TaskSettings &s) {
         s.resize.resizeType = 1;
         s.resize.percent = 40;
         s.resize.shrinkOnly = true;
         s.watermark.imagePosition = 2;
         s.watermark.imageX = -30;
         s.watermark.imageY = 50;
         s.watermark.text = QStringLiteral("{width}");
     }},
    {"streamed steps",
     {"crop", "round", "fliphorizontal", "contrast", "watermark"},
     [](TaskSettings &s) {
         s.effects.cropX1 = 3;
         s.effects.cropY1 = 2;
         s.effects.cropX2 = 40;
         s.effects.cropY2 = 30;
         s.watermark.text = QStringLiteral("{name}");
     }},
};

// The sizes a run announces ahead (the dry run's plans) are the sizes it
// writes, for every sample, with and without turning sources upright.
TEST(PlannedSizes, EqualTheWrittenSizesOverTheSamples)
{
    const std::vector<RunImage> samples = smallSamples();
    // Without this check a missing sample folder would leave the loops with nothing to compare.
    ASSERT_GT(samples.size(), 100u);
    QTemporaryDir dir;
    const QString picture = dir.path() + "/mark.png";
    QImage(37, 23, QImage::Format_ARGB32).save(picture);
    int compared = 0;
    for (const Combination &c : kCombinations) {
        for (const bool upright : {true, false}) {
            RunJob job;
            job.images = samples;
            job.settings.convert.format = 1;  // PNG: every sample can be written
            c.set(job.settings);
            // The picture lives in the temporary folder, whose path the combination's function
            // cannot know.
            if (job.settings.watermark.imagePath.isEmpty() && c.keywords.contains("shadow"))
                job.settings.watermark.imagePath = picture;
            // Convert is always ticked in addition, which accounts for the + 1 in the count below;
            // "plain" therefore ticks just this one task.
            for (const QString &k : c.keywords + QStringList{"convert"})
                job.ticked.insert(*taskKindFromKeyword(k));
            job.checkedTaskCount = int(c.keywords.size()) + 1;
            job.autoOrient = upright;
            // A folder for each combination and turn setting keeps earlier outputs from causing
            // overwrite questions or being measured in place of new ones.
            job.outputFolder = dir.path() + QStringLiteral("/out-%1-%2").arg(c.name).arg(upright);
            QDir().mkpath(job.outputFolder);

            // The facts are worked out once for the whole job and passed to the plan of each
            // image.
            const RunFacts facts = runFacts(job);
            QHash<QString, QSize> announced;
            for (int i = 0; i < int(samples.size()); ++i) {
                const ImagePlan plan = planImage(job, facts, i);
                announced.insert(plan.output.target, plan.sizeOut);
            }
            RecordingHost host;
            ProcessingRun run(job, host, standardPipeline());
            run.execute();
            for (const QString &target : announced.keys()) {
                if (!QFileInfo::exists(target))
                    continue;  // a broken sample: reported, not written
                const auto written = readImageParameters(target);
                ASSERT_TRUE(written.has_value()) << target.toStdString();
                EXPECT_EQ(announced.value(target), QSize(written->width, written->height))
                    << c.name << (upright ? ", upright: " : ": ") << target.toStdString();
                ++compared;
            }
        }
    }
    // More than 100 samples with 5 combinations and 2 turn settings give at least 1010 candidates.
    // The bound keeps the skip above from hiding a run that writes too little.
    EXPECT_GT(compared, 1000);
}

// The case that once went wrong: a JPEG stored 450 x 600 with orientation 6
// is written standing, 100 x 75 for a long edge of 100.
TEST(PlannedSizes, TakeTheUprightTurnIntoAccount)
{
    const QString source = testdataFile("exif/orientation/landscape_6.jpg");
    const auto params = readImageParameters(source);
    ASSERT_TRUE(params && params->exifOrientation == 6);
    RunJob job;
    job.images.push_back({"landscape_6.jpg", QFileInfo(source).absolutePath() + "/"});
    job.ticked.insert(TaskKind::Resize);
    job.checkedTaskCount = 1;
    job.settings.resize.resizeType = 4;
    job.settings.resize.longEdge = 100;
    ASSERT_EQ(QSize(params->width, params->height), QSize(450, 600));
    // Upright the image is 600 x 450, and 450 * 100 / 600 = 75. Ignoring the turn would give 75 x
    // 100.
    const QSize expected(100, 75);
    EXPECT_EQ(planImage(job, runFacts(job), 0).sizeOut, expected);
    // Without the turn the stored shape counts, so the same long edge now limits the height.
    job.autoOrient = false;
    EXPECT_EQ(planImage(job, runFacts(job), 0).sizeOut, expected.transposed());
}
}  // namespace
