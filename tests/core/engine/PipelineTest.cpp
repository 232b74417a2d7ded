/*
 * Runs the pipeline on small rasters and checks the order of its steps, what a preview leaves out
 * and when transparency survives. Each test puts a raster into a WorkingView, passes the view with
 * a PipelineInput to runPipeline or runPreviewPipeline, and reads the picture or the metadata back
 * from that same view. The step table is also compared with a written-out list, so adding, moving
 * or renaming a step means changing that list too.
 */
#include "engine/Pipeline.h"

#include "RasterFixtures.h"
#include "engine/steps/Grayscale.h"
#include "engine/steps/Sepia.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Turns keywords into the set of ticked steps. The lookup result is dereferenced directly, so each
// keyword must be one that taskKindFromKeyword knows.
TaskKindSet ticked(const QStringList &keywords)
{
    TaskKindSet kinds;
    for (const QString &k : keywords)
        kinds.insert(*taskKindFromKeyword(k));
    return kinds;
}

TEST(Pipeline, EveryStepInTheFixedOrder)
{
    const QStringList run = {"removeexif", "removeinfo",   "removegps",      "resize", "grayscale",
                             "sepia",      "flipvertical", "fliphorizontal", "rotate", "contrast",
                             "colorize",   "adjustment",   "posterize",      "crop",           "filter", "round",
                             "shadow",     "watermark"};
    // Derived from the run's list, so both must agree on the order: 18 steps in a run, 15 once the
    // three metadata steps are gone.
    QStringList preview = run;
    preview.removeAll("removeexif");
    preview.removeAll("removeinfo");
    preview.removeAll("removegps");
    for (const auto &[isPreview, expected] : {std::pair{false, run}, std::pair{true, preview}}) {
        QStringList order;
        // A run takes every entry of the table, a preview just those marked inPreview.
        for (const Step &step : steps()) {
            if (step.inPreview || !isPreview)
                order << taskKeyword(step.task.kind);
        }
        EXPECT_EQ(order, expected);
    }
    // Nothing ticked leaves the image alone.
    WorkingView view;
    view.image() = indexedRaster(5, 3);
    runPipeline(view, {TaskSettings(), TaskKindSet(), QString(), QColor()});
    EXPECT_EQ(view.image(), indexedRaster(5, 3));
}

TEST(Pipeline, FixedOrderWhateverWasTicked)
{
    TaskSettings settings;
    // Rotation 0 selects a turn and does not mean zero degrees: the result worked out below is a
    // quarter turn clockwise.
    settings.effects.rotation = 0;
    // The crop corners are inclusive: x from 0 to 0 and y from 0 to 1 keep one column and two
    // rows, hence the 1x2 result.
    settings.effects.cropX1 = settings.effects.cropY1 = settings.effects.cropX2 = 0;
    settings.effects.cropY2 = 1;

    // Crop after rotate: rotating 0 1 2 / 3 4 5 gives 3 0 / 4 1 / 5 2, whose
    // first column is 3, 4 (crop first would give 3, 0 in a row).
    WorkingView view;
    view.image() = indexedRaster(3, 2);
    runPipeline(view, {settings, ticked({"crop", "rotate"}), QString(), QColor()});
    EXPECT_EQ(QSize(view.image().width, view.image().height), QSize(1, 2));
    EXPECT_EQ(redChannel(view.image()), (std::vector<int>{3, 4}));

    // Grayscale before sepia, so the result is tinted.
    Raster expected = indexedRaster(3, 2);
    grayscaleStep(expected);
    sepiaStep(expected);
    view.image() = indexedRaster(3, 2);
    // The keywords come in the reverse of the order expected, so the order of ticking cannot be
    // what decides.
    runPipeline(view, {settings, ticked({"sepia", "grayscale"}), QString(), QColor()});
    EXPECT_EQ(view.image(), expected);

    // A flip ticked runs once.
    view.image() = indexedRaster(3, 2);
    // Swapping the rows twice would give 0 1 2 3 4 5 again, so this result also rules out a second
    // flip.
    runPipeline(view, {settings, ticked({"flipvertical"}), QString(), QColor()});
    EXPECT_EQ(redChannel(view.image()), (std::vector<int>{3, 4, 5, 0, 1, 2}));
}

TEST(Pipeline, MetadataStepsOnlyInTheRun)
{
    const TaskSettings settings;
    // Gives a fresh view each time, because the pipeline changes the metadata in place.
    const auto withMetadata = [] {
        WorkingView view;
        view.image() = indexedRaster(2, 2);
        view.params().metadata.exif = "II*\0exif";
        view.params().metadata.iptc = "iptc";
        view.params().metadata.icc = "icc";
        return view;
    };
    WorkingView exifOnly = withMetadata();
    runPipeline(exifOnly, {settings, ticked({"removeexif"}), QString(), QColor()});
    EXPECT_FALSE(exifOnly.params().metadata.hasExif());
    EXPECT_EQ(exifOnly.params().metadata.iptc, "iptc");
    EXPECT_EQ(exifOnly.params().metadata.icc, "icc");

    WorkingView all = withMetadata();
    runPipeline(all, {settings, ticked({"removeinfo"}), QString(), QColor()});
    // Unlike removeexif, which left IPTC and ICC alone, removeinfo brings the metadata back to its
    // default state.
    EXPECT_EQ(all.params().metadata, Metadata());

    WorkingView preview = withMetadata();
    runPreviewPipeline(preview, {settings, ticked({"removeinfo", "removeexif"}), QString(), QColor()});
    EXPECT_EQ(preview.params().metadata, withMetadata().params().metadata);
}

TEST(Pipeline, ShadowThenTextKeepsTransparencyAndPictureFlattens)
{
    TaskSettings settings;
    settings.watermark.text = QStringLiteral("x");
    WorkingView view;
    view.image() = solidRaster(10, 10, {50, 50, 50, 255});
    runPipeline(view, {settings, ticked({"shadow", "watermark"}), QString(), QColor()});
    // The shadow step adds 28 pixels to each side length, 10 + 28 = 38, and the text is drawn
    // without changing that size.
    EXPECT_EQ(QSize(view.image().width, view.image().height), QSize(38, 38));
    EXPECT_TRUE(view.image().hasAlpha);

    QTemporaryDir dir;
    const QString path = dir.filePath("p.png");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The text stays set, so this run draws both marks; the added picture is what makes the result
    // opaque.
    settings.watermark.imagePath = path;
    view.image() = solidRaster(10, 10, {50, 50, 50, 255});
    runPipeline(view,
                {settings, ticked({"shadow", "watermark"}), QString(), QColor(1, 2, 3), [](const QString &) {
                     // Stands in for reading the file, whose content is no image; the path still
                     // has to exist, or the picture would be skipped.
                     return solidRaster(2, 2, {9, 9, 9, 255});
                 }});
    EXPECT_EQ(QSize(view.image().width, view.image().height), QSize(38, 38));
    EXPECT_FALSE(view.image().hasAlpha);
    EXPECT_EQ(pixelAt(view.image(), 37, 0), (Pixel{1, 2, 3, 255})) << "transparent margin on the background";
}

TEST(Pipeline, PreviewAppliesTheColourStepsAndUsesTheGivenName)
{
    TaskSettings settings;
    WorkingView view;
    view.image() = indexedRaster(3, 2);
    runPreviewPipeline(view, {settings, ticked({"grayscale"}), QString(), QColor()});
    Raster grey = indexedRaster(3, 2);
    grayscaleStep(grey);
    EXPECT_EQ(view.image(), grey);

    settings.watermark.textIsFileName = true;
    settings.watermark.textPosition = 0;
    const auto render = [&](const QString &name, bool preview) {
        WorkingView v;
        v.image() = solidRaster(150, 30, {0, 0, 0, 255});
        const PipelineInput input{settings, ticked({"watermark"}), name, Qt::gray};
        preview ? runPreviewPipeline(v, input) : runPipeline(v, input);
        return v.image();
    };
    // Equal renders alone would also pass if the name were ignored, so the second check shows that
    // another name gives other pixels.
    EXPECT_EQ(render("photo.jpg", true), render("photo.jpg", false));
    EXPECT_NE(render("photo.jpg", true), render("Image_1.jpg", true));
}
}  // namespace
