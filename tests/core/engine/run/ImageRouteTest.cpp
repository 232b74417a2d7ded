/*
 * Runs jobs that decode, process and encode real images, and checks names, formats, sizes, log
 * lines and the files left on disk. Tests build sources with add(), choose steps with tick(),
 * adjust job.settings and call run(), which sends the job through the standard pipeline. Two tests
 * create the ProcessingRun themselves, to swap the pipeline or to cancel from inside a host
 * callback. The last test needs no fixture: it copies a sample photo through the rename-only
 * route.
 */
#include "RecordingHost.h"
#include "TestPrinters.h"
#include "engine/ImageIO.h"
#include "engine/run/ProcessingRun.h"
#include "engine/run/StandardPipeline.h"
#include "support/FileTimes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Source images made with Qt: a w x h gradient in the format of the name.
void makeImage(const QString &path, int w, int h)
{
    // Red grows with x, green with y and blue stays at 128, so flips, turns and colour changes all
    // alter the pixels. The format written follows from the suffix of the path.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    ASSERT_TRUE(img.save(path)) << path.toStdString();
}

struct ImageRunFixture : ::testing::Test {
    QTemporaryDir dir;
    QString src, out;
    RunJob job;
    RecordingHost host;

    void SetUp() override
    {
        src = dir.path() + "/src/";
        out = dir.path() + "/out";
        QDir().mkpath(src);
        QDir().mkpath(out);
        job.outputFolder = out;
    }
    void add(const QString &name, int w = 40, int h = 20)
    {
        makeImage(src + name, w, h);
        job.images.push_back({name, src});
    }
    void tick(const QStringList &keywords)
    {
        // Replaces the earlier selection and keeps checkedTaskCount in step with it. Keywords must
        // be ones taskKindFromKeyword knows, since its result is dereferenced directly.
        job.ticked = {};
        for (const QString &k : keywords)
            job.ticked.insert(*taskKindFromKeyword(k));
        job.checkedTaskCount = int(keywords.size());
    }
    void run()
    {
        // Each call builds a new run, but job and host persist, so a test that runs twice has to
        // reset the host itself.
        ProcessingRun r(job, host, standardPipeline());
        r.execute();
    }
};
}  // namespace

TEST_F(ImageRunFixture, ConvertRenameAndResizeNameAndShapeTheOutputs)
{
    // Twelve images make the numbers two digits wide, giving Image_01; runs with fewer than ten
    // give Image_1.
    for (int i = 0; i < 12; ++i)
        add(QStringLiteral("p%1.jpeg").arg(i, 2, 10, QLatin1Char('0')), 40, 20);
    tick({"resize", "convert", "rename"});
    job.settings.resize.resizeType = 1;     // 50 %
    job.settings.convert.format = 1;        // PNG
    job.settings.rename.extensionCase = 2;  // upper case
    run();
    EXPECT_EQ(host.logTexts().last(), "Done: 12 written, 0 skipped, 0 errors in mm:ss");
    const auto params = readImageParameters(out + "/Image_01.PNG");
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(params->format, "PNG");
    // 50 % of 40 x 20.
    EXPECT_EQ(QSize(params->width, params->height), QSize(20, 10));
    EXPECT_TRUE(QFile::exists(out + "/Image_12.PNG"));
    EXPECT_EQ(host.outputs.first(), "Image_01.PNG");
}

TEST_F(ImageRunFixture, WithoutConvertTheSourceFormatIsWrittenAgainWithTheJpegOptions)
{
    add("photo.jpeg", 64, 48);
    tick({"grayscale"});
    // The option sits among the Convert settings but must take effect although Convert is not
    // ticked.
    job.settings.convert.jpegProgressive = true;
    run();
    const QByteArray bytes = readAll(out + "/photo.jpeg");
    ASSERT_FALSE(bytes.isEmpty());
    // Inside compressed JPEG data an FF byte is followed by 00 or a restart marker, so this pair
    // does not turn up there by chance.
    EXPECT_TRUE(bytes.contains("\xFF\xC2")) << "progressive frame marker";
    const LoadedImage back = loadImage(out + "/photo.jpeg");
    const uint8_t *px = back.raster.at(10, 10);
    // The source has red 10 * 255 / 64 = 39 and blue 128 at this pixel, so near equality shows the
    // conversion to grey; the margin of 3 allows for JPEG loss.
    EXPECT_NEAR(px[0], px[2], 3);  // grey
}

// "No" and "Cancel" keep the existing file as it was: size, content and time.
TEST_F(ImageRunFixture, DeclinedOverwriteLeavesTheExistingFileUntouched)
{
    struct Case {
        OverwriteAnswer second;
        QStringList log;
    } cases[] = {
        {OverwriteAnswer::No,
         {"Process started...", "Processing a.png... OK", "Processing b.png... Skipped (exists)",
          "Processing c.png... OK", "Done: 2 written, 1 skipped, 0 errors in mm:ss"}},
        {OverwriteAnswer::Cancel,
         {"Process started...", "Processing a.png... OK", "Processing b.png... Skipped (exists)",
          "Cancelled after 2 of 3 images.", "Done: 1 written, 1 skipped, 0 errors in mm:ss"}},
    };
    add("a.png");
    add("b.png");
    add("c.png");
    // The two times differ so that passing the source's time on to the kept file would be noticed.
    const timespec sourceTime{1000000000, 0};
    const timespec keptTime{1200000000, 0};
    setFileModificationTime(src + "b.png", sourceTime);
    tick({"sepia"});
    for (const Case &c : cases) {
        // Each case starts from the same state. QFile::copy does not replace an existing file, so
        // the previous a.png has to go first.
        for (const char *name : {"/a.png", "/b.png", "/c.png"})
            QFile::remove(out + name);
        QFile::copy(src + "a.png", out + "/a.png");
        QFile old(out + "/b.png");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("keep me");
        // Closing flushes the buffered bytes; done after the time is set, the write would change
        // the modification time again.
        old.close();
        setFileModificationTime(out + "/b.png", keptTime);
        host = RecordingHost();
        // Yes answers for a.png, the second answer for b.png. c.png does not exist in the output
        // folder, so it is written without a question unless the run was cancelled.
        host.answers = {OverwriteAnswer::Yes, c.second};
        run();
        EXPECT_EQ(host.logTexts(), c.log);
        EXPECT_EQ(readAll(out + "/b.png"), QByteArray("keep me"));
        EXPECT_EQ(fileModificationTime(out + "/b.png")->tv_sec, keptTime.tv_sec);
        EXPECT_NE(readAll(out + "/a.png"), readAll(src + "a.png"));  // sepia written over it
    }
}

TEST_F(ImageRunFixture, UnreadableSourcesAreErrorsAndWriteNothing)
{
    add("good.png");
    QFile bad(src + "bad.png");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The suffix promises PNG but the content is plain text, so reading fails even though the file
    // exists.
    bad.write("this is not a PNG file at all");
    bad.close();
    job.images.push_back({"bad.png", src});
    tick({"fliphorizontal"});
    run();
    EXPECT_TRUE(host.logTexts().contains("Processing bad.png... Error"));
    EXPECT_EQ(host.logTexts().last(), "Done: 1 written, 0 skipped, 1 error in mm:ss");
    EXPECT_FALSE(QFile::exists(out + "/bad.png"));
    EXPECT_TRUE(QFile::exists(out + "/good.png"));
}

TEST_F(ImageRunFixture, AFormatWithoutEncoderWritesNothingAndIsSkippedWithTheReason)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(src + "pic.ppm", "PPM"));
    // The content stays PPM; only the suffix changes. Convert is not ticked, so the run has to
    // write the source's own format again.
    QFile::rename(src + "pic.ppm", src + "pic.pxm");
    job.images.push_back({"pic.pxm", src});
    tick({"flipvertical"});
    run();
    EXPECT_EQ(host.log[1].text, "Processing pic.pxm... Skipped");
    EXPECT_TRUE(host.log[2].text.contains("tick Convert"));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ImageRunFixture, SourceFolderAsOutputReplacesTheSourceWithTheProcessedImage)
{
    add("a.png", 30, 10);
    job.outputFolder = src;
    tick({"rotate"});  // 90 degrees clockwise
    host.answers = {OverwriteAnswer::Yes};
    run();
    const auto params = readImageParameters(src + "a.png");
    ASSERT_TRUE(params.has_value());
    // The turn swaps 30 x 10 to 10 x 30, so the size alone shows that the source was replaced.
    EXPECT_EQ(QSize(params->width, params->height), QSize(10, 30));
    EXPECT_EQ(QDir(src).entryList(QDir::Files | QDir::Hidden), QStringList{"a.png"});
}

TEST_F(ImageRunFixture, ThePipelineSeesTheOutputName)
{
    add("photo.png");
    tick({"rename", "convert"});
    job.settings.convert.format = 0;
    QString seen;
    ProcessingRun r(job, host, [&](WorkingView &, const RunJob &, const TaskKindSet &, const QString &name) {
        seen = name;
    });
    r.execute();
    EXPECT_EQ(seen, "Image_1.jpg");
}

TEST_F(ImageRunFixture, CancelFinishesTheImageInHandAndWritesNoFurtherOutput)
{
    for (int i = 0; i < 8; ++i)
        add(QStringLiteral("p%1.png").arg(i));
    tick({"grayscale"});
    struct CancellingHost : RecordingHost {
        // A pointer set later, because the run takes the host in its constructor and so has to be
        // created second. It must be set before execute(), which triggers setProgress.
        ProcessingRun *run = nullptr;
        void setProgress(int position, int maximum, int errors) override
        {
            // Records the progress first, then cancels once two images are finished.
            RecordingHost::setProgress(position, maximum, errors);
            if (position == 2)
                run->requestCancel();
        }
    } cancelling;
    ProcessingRun r(job, cancelling, standardPipeline());
    cancelling.run = &r;
    r.execute();
    EXPECT_EQ(cancelling.logTexts(), (QStringList{"Process started...", "Processing p0.png... OK",
                                                  "Processing p1.png... OK", "Cancelled after 2 of 8 images.",
                                                  "Done: 2 written, 0 skipped, 0 errors in mm:ss"}));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), (QStringList{"p0.png", "p1.png"}));
}

// Image 2's source is image 1's output: it is read after that output is
// written, as when images are handled one at a time.
TEST_F(ImageRunFixture, ASourceThatAnEarlierImageWritesIsReadAfterTheWrite)
{
    add("a.png", 40, 20);
    add("Image_1.png", 10, 10);
    job.outputFolder = src;
    tick({"rename", "flipvertical"});
    host.answers = {OverwriteAnswer::YesToAll};
    run();
    const auto second = readImageParameters(src + "Image_2.png");
    ASSERT_TRUE(second.has_value());
    // The second source was 10 x 10 before the run, so that size here would mean it was read too
    // early.
    EXPECT_EQ(QSize(second->width, second->height), QSize(40, 20));
}

TEST(RenameOnlyRun, CopiesKeepExifByteForByte)
{
    QTemporaryDir dir;
    const QString sample = QStringLiteral(ZEPHRANE_TESTDATA "/exif/Canon_40D.jpg");
    ASSERT_TRUE(QFile::exists(sample));
    RunJob job;
    job.images.push_back({"Canon_40D.jpg", QStringLiteral(ZEPHRANE_TESTDATA "/exif/")});
    job.ticked = {TaskKind::Rename};
    job.checkedTaskCount = 1;
    job.outputFolder = dir.path();
    RecordingHost host;
    // The pipeline is empty because a rename-only job never calls it.
    ProcessingRun(job, host, {}).execute();
    EXPECT_EQ(readAll(dir.path() + "/Image_1.jpg"), readAll(sample));
}
