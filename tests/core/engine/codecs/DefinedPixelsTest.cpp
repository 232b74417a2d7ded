// No decoded pixel may come from uninitialised memory: every sample, valid
// or broken, is decoded in two child processes whose fresh heap memory holds
// different patterns (glibc's MALLOC_PERTURB_, AddressSanitizer's malloc
// fill); any pixel the decoder leaves unwritten then differs.
#include "EngineTestSupport.h"
#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/codecs/BmpDecoder.h"
#include "engine/codecs/Codec.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr char kDigestOut[] = "ZEPHRANE_PIXEL_DIGESTS";

QStringList allSamples()
{
    QStringList files;
    QDirIterator it(testdataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String("README.md")))
            files << path;
    }
    files.sort();
    return files;
}

// One line per sample: its name and the digest of its pixels, or its error.
QByteArray digestLine(const QString &path)
{
    QByteArray outcome;
    try {
        const LoadedImage image = loadImage(path);
        const Raster &r = image.raster;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(QByteArray::number(r.width) + 'x' + QByteArray::number(r.height) +
                     (r.hasAlpha ? "a" : ""));
        hash.addData(
            QByteArrayView(reinterpret_cast<const char *>(r.pixels.data()), qsizetype(r.pixels.size())));
        outcome = hash.result().toHex();
    } catch (const ImageError &e) {
        outcome = "error " + e.message().toUtf8();
    }
    return QDir(testdataDir()).relativeFilePath(path).toUtf8() + ": " + outcome + '\n';
}

// Runs the digest pass below in a child with fresh memory filled with fill.
QByteArray digestsWithFill(int fill, const QString &out)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MALLOC_PERTURB_"), QString::number(fill));
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + QStringLiteral(":malloc_fill_byte=%1:max_malloc_fill_size=2147483647").arg(fill));
    env.insert(QString::fromLatin1(kDigestOut), out);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DefinedPixels.DISABLED_DigestPass")});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return {};
    return fileBytes(out);
}

}  // namespace

// The child's part: writes one digest line per sample.
TEST(DefinedPixels, DISABLED_DigestPass)
{
    const QString out = qEnvironmentVariable(kDigestOut);
    ASSERT_FALSE(out.isEmpty());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &path : allSamples())
        file.write(digestLine(path));
}

TEST(DefinedPixels, EverySampleDecodesTheSameUnderAnyHeapPattern)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray first = digestsWithFill(0x55, dir.filePath(QStringLiteral("a")));
    const QByteArray second = digestsWithFill(0xAA, dir.filePath(QStringLiteral("b")));
    const QList<QByteArray> a = first.split('\n'), b = second.split('\n');
    ASSERT_GT(a.size(), 400);
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]);
}

namespace {

// A 4x3 RLE8 bitmap (rows bottom-up) from its codes; palette: 0 black,
// 1 red, 2 green.
QByteArray rle8Bitmap(const QByteArray &codes, int height = 3)
{
    QByteArray b("BM");
    const auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char(v >> (8 * i)));
    };
    const auto put16 = [&](quint16 v) {
        b.append(char(v));
        b.append(char(v >> 8));
    };
    put32(0);
    put32(0);
    put32(14 + 40 + 3 * 4);
    put32(40);
    put32(4);
    put32(quint32(height));
    put16(1);
    put16(8);
    put32(1);  // RLE8
    put32(quint32(codes.size()));
    put32(2835);
    put32(2835);
    put32(3);
    put32(0);
    b.append(QByteArray("\0\0\0\0"
                        "\0\0\xFF\0"
                        "\0\xFF\0\0",
                        12));
    return b + codes;
}

QByteArray codes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int v : bytes)
        out.append(char(v));
    return out;
}

}  // namespace

// Pixels the codes skip are transparent; drawn ones keep their colour.
TEST(DefinedPixels, RunLengthBitmapSkippedPixelsAreTransparent)
{
    // Bottom row: 2 red, then end of line; middle: delta right 1, 1 green,
    // end of line; top: end of bitmap at once.
    const LoadedImage image = decodeBmp(rle8Bitmap(codes({2, 1, 0, 0, 0, 2, 1, 0, 1, 2, 0, 0, 0, 1})));
    const Raster &r = image.raster;
    ASSERT_EQ(QSize(r.width, r.height), QSize(4, 3));
    EXPECT_TRUE(r.hasAlpha);
    const auto pixel = [&](int x, int y) {
        const uint8_t *p = r.at(x, y);
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    };
    const quint32 clear = 0, red = 0xFF0000FF, green = 0x00FF00FF;
    const quint32 expected[3][4] = {
        {clear, clear, clear, clear},  // top: never reached
        {clear, green, clear, clear},
        {red, red, clear, clear},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(x, y), expected[y][x]) << x << "," << y;

    // The real-world pair: the same picture with and without skipped pixels.
    const auto clearPixels = [](const char *name) {
        const Raster r = loadImage(testdataFile(QString::fromLatin1(name))).raster;
        qint64 clear = 0;
        for (size_t i = 3; i < r.pixels.size(); i += 4)
            clear += r.pixels[i] == 0;
        return std::pair{r.hasAlpha, clear};
    };
    const auto [skippedAlpha, skipped] = clearPixels("bmp/pal4rletrns.bmp");
    EXPECT_TRUE(skippedAlpha);
    EXPECT_GT(skipped, 100);
    EXPECT_EQ(clearPixels("bmp/pal4rle.bmp"), std::pair(false, qint64(0)));
}

// Data that ends before the picture does is an error, not a partly drawn
// image; a run past the row's end is cut off there.
TEST(DefinedPixels, CutOffBitmapsAreErrors)
{
    struct Case {
        const char *name;
        QByteArray bitmap;
        bool loads;
    };
    const QByteArray full = rle8Bitmap(codes({4, 1, 0, 0, 4, 2, 0, 0, 4, 1, 0, 1}));
    const QByteArray uncompressed = fileBytes(testdataFile(QStringLiteral("bmp/rgb24.bmp")));
    const Case cases[] = {
        {"complete RLE", full, true},
        {"RLE without its end codes", rle8Bitmap(codes({4, 1, 0, 0, 4, 2, 0, 0, 4, 1})), true},
        {"RLE cut in the second row", full.left(full.size() - 7), false},
        {"RLE run past the row end", rle8Bitmap(codes({9, 1, 0, 0, 4, 2, 0, 0, 4, 1, 0, 1})), true},
        {"uncompressed, complete", uncompressed, true},
        {"uncompressed, last row short", uncompressed.left(uncompressed.size() - 40), false},
        {"uncompressed, pixel offset past the end", uncompressed.left(60), false},
    };
    for (const Case &c : cases) {
        bool loaded = false;
        try {
            loaded = !decodeBmp(c.bitmap).raster.isEmpty();
        } catch (const ImageError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("BMP"))) << c.name;
        }
        EXPECT_EQ(loaded, c.loads) << c.name;
    }
}
