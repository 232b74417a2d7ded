// Decoders free every library object on every way out: a file that fails to
// open, an allocation that fails in a row stage. Under LeakSanitizer
// (scripts/asan-corpus.sh runs these with leak detection on) each case is
// checked for leaks on the spot; elsewhere the cases still show the error
// comes out as it went in.
#include "EngineTestSupport.h"
#include "engine/ImageError.h"
#include "engine/codecs/AvifCodec.h"
#include "engine/codecs/HeifDecoding.h"
#include "engine/codecs/PngCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <new>

extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

void expectNoLeaks()
{
    if (__lsan_do_recoverable_leak_check) {
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
    }
}

TEST(CodecCleanup, DamagedHeifAndAvifLeakNothing)
{
    const QByteArray heic = fileBytes(testdataFile(QStringLiteral("heif/phone_orientation6_gps.heic")));
    const QByteArray avif = fileBytes(testdataFile(QStringLiteral("avif/rgba.avif")));
    // Cut inside the boxes the context has started to parse, and bare damage.
    const QByteArray damaged[] = {
        fileBytes(testdataFile(QStringLiteral("broken/truncated.heic"))),
        fileBytes(testdataFile(QStringLiteral("broken/truncated.avif"))),
        heic.left(heic.size() / 3),
        avif.left(avif.size() / 2),
        heic.left(40) + QByteArray(200, '\xFF'),
    };
    for (const QByteArray &bytes : damaged) {
        EXPECT_THROW(decodeHeif(bytes, QStringLiteral("HEIF")), ImageError);
        EXPECT_THROW(probeHeif(bytes, QStringLiteral("HEIF")), ImageError);
        EXPECT_THROW(decodeAvif(bytes), ImageError);
        EXPECT_THROW(probeAvif(bytes), ImageError);
        // The thumbnail reads the file a part at a time: damage may show
        // only when the item is decoded, and then there is no picture.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("damaged.heic"));
        writeBytes(path, bytes);
        try {
            EXPECT_TRUE(heifThumbnail(path, [](QSize) { return QSize(1, 1); }).picture.isNull());
        } catch (const ImageError &) {
        }
    }
    expectNoLeaks();
}

// A row stage that runs out of memory half-way: libpng's structures are
// freed, the bad_alloc reaches the caller unchanged.
TEST(CodecCleanup, PngRowStageFailureFreesTheDecoder)
{
    class FailingRows : public PngRowTarget {
    public:
        void start(int, int, bool, PixelLayout) override {}
        void row(const uint8_t *) override
        {
            if (++m_rows == 3)
                throw std::bad_alloc();
        }

    private:
        int m_rows = 0;
    };
    const QByteArray png = encodePng(gradientRaster(16, 8), ImageParams());
    FailingRows rows;
    EXPECT_THROW(decodePngRows(png, rows), std::bad_alloc);
    expectNoLeaks();
}

}  // namespace
