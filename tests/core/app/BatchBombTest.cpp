/*
 * Runs the batch mode on oversized pictures, extreme settings and misleading names, then checks
 * its exit code, its log text and often the written files. Every test builds a Bench, which
 * supplies a temporary folder with one ordinary photo, adds its own input and task file, and
 * passes them to runMeasuredBatch(). hugeBlankPng() supplies pictures that are tiny on disk but
 * huge in memory, and expectWithinBudget() checks the measured cost of a run.
 */
#include "MeasuredBatch.h"
#include "TestFiles.h"
#include "TestPrinters.h"
#include "engine/ImageIO.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

// Hostile settings and files through the whole batch mode: each is refused
// with a clear message or processed within the memory budget and in time.
namespace {
constexpr long kPeakMiB = 1536;
constexpr qint64 kPerImageMs = 10000;

// The CRC that PNG requires, worked out bit by bit. When the lowest bit is 1, 0u - 1u gives a mask
// of all ones and the polynomial is mixed in; when it is 0, the mask is 0 and only the shift
// remains.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char ch : bytes) {
        // Without the cast, a negative char would be sign-extended and disturb the upper 24 bits
        // as well.
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The type must be four characters long. The length field counts the data alone, while the CRC
// covers type and data, so the empty IEND chunk has length 0 but still a CRC over its name.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(body), crc.data());
    return chunk + body + crc;
}

// A black one-bit PNG of side x side pixels: a few kilobytes on disk, a
// gigabyte once decoded at 16000.
QByteArray hugeBlankPng(int side)
{
    QByteArray header(13, '\0');
    qToBigEndian(quint32(side), header.data());
    qToBigEndian(quint32(side), header.data() + 4);
    header[8] = 1;  // bit depth
    header[9] = 0;  // grey
    // A row is one filter byte plus the pixels packed eight to a byte, rounded up: 1 + 2000 = 2001
    // bytes at 16000, about 32 million for all rows. Zeros throughout mean no filter and black
    // pixels.
    const qsizetype rowBytes = 1 + (side + 7) / 8;
    const QByteArray raw(rowBytes * side, '\0');
    // qCompress() puts a four-byte length before the zlib stream; PNG wants the bare stream, so
    // mid(4) cuts it off.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(raw, 9).mid(4)) + pngChunk("IEND", {});
}

struct Bench {
    // Must stay the first member: in and out are initialised from it, in order of declaration. Its
    // destructor removes the folder with all input and output.
    QTemporaryDir dir;
    QString in = dir.filePath("in");
    QString out = dir.filePath("out");
    Bench()
    {
        QDir().mkpath(in);
        QImage photo(1600, 1200, QImage::Format_RGB32);  // two megapixels
        photo.fill(QColor(90, 120, 150));
        photo.save(in + "/photo.jpg");
    }
    // Each call overwrites the same tasks.ztf, so one Bench holds one task file at a time.
    QString tasks(const QByteArray &text)
    {
        const QString path = dir.filePath("tasks.ztf");
        writeBytes(path, text);
        return path;
    }
};

void expectWithinBudget(const MeasuredBatchResult &r, int images)
{
    // The time limit grows with the number of images, 20000 ms of CPU time for two, while the
    // memory limit stays the same.
    EXPECT_LT(r.cpuMilliseconds, kPerImageMs * images) << r.out.toStdString();
    EXPECT_LT(peakChildMiB(), kPeakMiB);
}
}  // namespace

TEST(BatchBombs, WatermarkAndCornersWithExtremeValuesAreBoundedAndNoted)
{
    Bench b;
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.save(b.dir.filePath("mark.png"));
    // The angle and the rounding sit at the two ends of a 32-bit int, where negating or adding
    // could overflow.
    const QString tasks = b.tasks("[Tasks]\nCount=2\n1=watermark\nType1=Watermark\n2=round\nType2=Round\n"
                                  "[Watermark]\nImagePath=" +
                                  b.dir.filePath("mark.png").toUtf8() +
                                  "\nImageX=32767\nImageY=32767\nText=Hi\nTextRotate=-2147483648\n"
                                  "[Effects]\nRoundWidth=2147483647\nRoundHeight=2147483647\n");
    const MeasuredBatchResult r = runMeasuredBatch({tasks, "--output", b.out, b.in});
    // Values out of range count as notes, not errors, so the exit code stays 0.
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Processing photo.jpg... OK"));
    for (const char *note :
         {"  [Watermark] ImageX=32767 is outside 0 to 9999: 9999 is used",
          "  [Watermark] TextRotate=-2147483648 is outside 0 to 360: 0 is used",
          "  [Effects] RoundWidth=2147483647 is outside 0 to 9999: used as it is (0 or less "
          "leaves the corners; a wider rounding follows its curve, cut at the image's edges)"})
        EXPECT_TRUE(r.out.contains(QLatin1String(note))) << note << "\n" << r.out.toStdString();
    // The picture lies the clamped margins away: the merged image includes it.
    const auto params = readImageParameters(b.out + "/photo.jpg");
    // Ends the test here when the output cannot be read, since the next check dereferences params.
    ASSERT_TRUE(params.has_value());
    // The photo's own size cancels out: the width is 200 + 9999 = 10199 and the height 100 + 9999
    // = 10099, the mark plus its clamped margin.
    EXPECT_EQ(QSize(params->width, params->height),
              QSize(1600 + 200 + 9999 - 1600, 1200 + 100 + 9999 - 1200));
    expectWithinBudget(r, 1);
}

TEST(BatchBombs, HugeWatermarkPictureIsRefusedByName)
{
    Bench b;
    const QString picture = b.dir.filePath("huge.png");
    writeBytes(picture, hugeBlankPng(16000));
    // Guards the premise of the test: the file itself is small, so only its decoded size can be
    // the reason for a refusal.
    ASSERT_LT(QFileInfo(picture).size(), 64 * 1024);
    const QString tasks = b.tasks(
        "[Tasks]\nCount=1\n1=watermark\nType1=Watermark\n[Watermark]\nImagePath=" + picture.toUtf8() + "\n");
    // At four bytes a pixel the mark takes about 977 MiB, which fits under 1024 by itself. The
    // refusal must therefore come from counting it together with the photo and the work on them.
    const MeasuredBatchResult r =
        runMeasuredBatch({tasks, "--output", b.out, "--memory-limit", "1024", b.in});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("Processing photo.jpg... Error\n  The image (1600 x 1200 pixels) with the "
                               "watermark picture " +
                               picture + " needs"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("more than the limit of 1024 MiB"));
    // A refused image must leave no output file behind.
    EXPECT_FALSE(QFile::exists(b.out + "/photo.jpg"));
    expectWithinBudget(r, 1);

    // A picture larger than the whole budget on its own.
    const MeasuredBatchResult alone =
        runMeasuredBatch({tasks, "--output", b.out, "--memory-limit", "512", b.in});
    EXPECT_TRUE(
        alone.out.contains("  The watermark picture " + picture + " (16000 x 16000 pixels) would need"))
        << alone.out.toStdString();
}

TEST(BatchBombs, ImagesOverTheBudgetAreRefusedAndTheRunGoesOn)
{
    Bench b;
    writeBytes(b.in + "/bomb.png", hugeBlankPng(16000));
    // A step that needs the whole picture: row-by-row steps would not hold it.
    const QString tasks = b.tasks("[Tasks]\nCount=1\n1=flipvertical\nType1=Effects: Flip Vertical\n");
    const MeasuredBatchResult r = runMeasuredBatch({tasks, "--output", b.out, "--memory-limit", "512", b.in});
    // One refused image is enough for exit code 1, even though the photo beside it is written.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.out.contains("Processing bomb.png... Error\n  The image (16000 x 16000 pixels) needs 977 MiB "
                       "of memory, more than the limit of 512 MiB\n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Processing photo.jpg... OK"));
    expectWithinBudget(r, 2);

    // A limit of 12 MiB must end with code 2, distinct from the 1 of a run in which an image was
    // refused.
    EXPECT_EQ(runMeasuredBatch({tasks, "--output", b.out, "--memory-limit", "12", b.in}).exitCode, 2);
}

TEST(BatchBombs, NamesAndKeywordsCannotForgeLogLines)
{
    Bench b;
    // Printed raw, the line breaks in this name would put a false closing line into the log.
    QFile::rename(b.in + "/photo.jpg", b.in + "/evil\nDone. No errors.\nx.jpg");
    // Task 1 has no Type1 and an unknown keyword, and task 3 points to a missing picture; sepia is
    // the one step that can still run.
    const QString tasks = b.tasks("[Tasks]\nCount=3\n1=frobnicate\n2=sepia\nType2=Effects: Sepia\n"
                                  "3=watermark\nType3=Watermark\n[Watermark]\nImagePath=/nowhere/mark.png\n");
    const MeasuredBatchResult r = runMeasuredBatch({tasks, "--output", b.out, b.in});
    EXPECT_EQ(r.exitCode, 0);
    const QStringList lines = r.out.split('\n');
    EXPECT_EQ(lines.count("Done. No errors."), 0) << r.out.toStdString();
    // Splitting text that ends in a line break gives an empty last entry, so both forms are
    // accepted.
    EXPECT_TRUE(lines.last().isEmpty() || lines.last().startsWith("Done: 1 written"));
    EXPECT_EQ(lines.filter(QRegularExpression("^Done")).size(), 1) << r.out.toStdString();
    EXPECT_EQ(lines.count("  "), 0) << "no blank task caption";
    EXPECT_TRUE(lines.contains("  Unknown task \"frobnicate\": ignored")) << r.out.toStdString();
    // The doubled backslashes stand for a visible \n in the log: the name is escaped and stays on
    // one line.
    EXPECT_TRUE(r.out.contains("Processing evil\\nDone. No errors.\\nx.jpg... OK\n"
                               "  Watermark picture not found: /nowhere/mark.png\n"))
        << r.out.toStdString();
}

// Steps that work row by row never hold the whole picture: a picture four
// times the budget goes through. JPEG out: a PNG encoder may need as much as
// the raw picture for the file it builds, and the budget counts that.
TEST(BatchBombs, RowByRowStepsNeedNoRoomForTheWholePicture)
{
    Bench b;
    writeBytes(b.in + "/large.png", hugeBlankPng(8000));  // 244 MiB as a raster
    const QString tasks = b.tasks("[Tasks]\nCount=1\n1=grayscale\nType1=Effects: Grayscale\n");
    // The raster of 8000 * 8000 * 4 bytes is nearly four times the 64 MiB allowed, so holding it
    // whole would break the limit.
    const MeasuredBatchResult r = runMeasuredBatch(
        {tasks, "--convert", "jpeg", "--output", b.out, "--memory-limit", "64", b.in});
    // Code 0 also needs photo.jpg to succeed, as Bench has put it in the same input folder.
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Processing large.png... OK")) << r.out.toStdString();
    const auto params = readImageParameters(b.out + "/large.jpg");
    ASSERT_TRUE(params.has_value());
    // The full size shows that the picture was not scaled down to fit the limit.
    EXPECT_EQ(QSize(params->width, params->height), QSize(8000, 8000));
}
