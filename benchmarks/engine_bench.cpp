// Prints how long the engine takes for header probes and for a JPEG load and
// save, beside libjpeg-turbo doing the same decode and encode on its own.
#include "engine/ImageIO.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <turbojpeg.h>
#include <vector>

namespace {

constexpr int kProbes = 1000;
constexpr int kRounds = 5;
// The engine's save and the libjpeg-turbo encode both use this value, so their times and output
// sizes compare like for like.
constexpr int kQuality = 90;

// Returns the shortest round in milliseconds, not the mean: other load on the machine can only
// lengthen a round, so the minimum lies closest to the work's own cost. At least one round is
// needed, or the starting 1e300 comes back.
double bestOf(int rounds, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// Fills the colour channels by formula, so each run encodes the same pixels. At x = 100, y = 10
// the second channel is 10000 / 97 + 10 = 113. x * x must fit an int, which holds for widths up to
// 46341.
Raster photoLike(int w, int h)
{
    Raster r(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t *p = r.at(x, y);
            p[0] = uint8_t((x * 7 + y * 3) % 256);
            p[1] = uint8_t((x * x / 97 + y) % 256);
            p[2] = uint8_t((x ^ y) & 0xFF);
        }
    }
    return r;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath("source.jpg");
    const QString target = dir.filePath("target.jpg");
    ImageParams params;
    params.encoder.jpegQuality = kQuality;
    saveImage(source, photoLike(4000, 3000), params);
    QFile f(source);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();

    const double probeMs = bestOf(3, [&] {
        for (int i = 0; i < kProbes; ++i)
            readImageParameters(source);
    });
    std::printf("probe of %d JPEG headers (4000x3000 file): %.1f ms (%.3f ms each)\n", kProbes, probeMs,
                probeMs / kProbes);

    const double engineMs = bestOf(kRounds, [&] {
        LoadedImage img = loadImage(source);
        // Replaces the encoder settings that came with the loaded file, so that the save uses
        // kQuality.
        img.params.encoder = params.encoder;
        saveImage(target, img.raster, img.params);
    });

    // libjpeg-turbo alone, with the same coding choices (4:2:0, accurate DCT,
    // optimised Huffman tables as the engine's default).
    setenv("TJ_OPTIMIZE", "1", 1);
    // Both handles serve all rounds, which keeps their creation out of the timing.
    tjhandle dec = tjInitDecompress();
    tjhandle enc = tjInitCompress();
    // Taken before the rounds below overwrite the same target file.
    const qint64 engineBytes = QFile(target).size();
    const double turboMs = bestOf(kRounds, [&] {
        // A fresh buffer and a fresh read per image, as for any new file.
        std::vector<unsigned char> pixels(size_t(4000) * 3000 * 4);
        QFile in(source);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        // A pitch of 0 means tightly packed rows, here 4000 * 4 = 16000 bytes, which matches the
        // size of pixels.
        tjDecompress2(dec, reinterpret_cast<const unsigned char *>(bytes.constData()),
                      (unsigned long)bytes.size(), pixels.data(), 4000, 0, 3000, TJPF_RGBA, 0);
        // A null pointer makes TurboJPEG allocate the output itself, so each round has to release
        // it with tjFree.
        unsigned char *out = nullptr;
        unsigned long outSize = 0;
        tjCompress2(enc, pixels.data(), 4000, 0, 3000, TJPF_RGBX, &out, &outSize, TJSAMP_420, kQuality, 0);
        QFile o(target);
        o.open(QIODevice::WriteOnly);
        o.write(reinterpret_cast<const char *>(out), qint64(outSize));
        tjFree(out);
    });
    tjDestroy(dec);
    tjDestroy(enc);

    std::printf("output size: engine %lld bytes, libjpeg-turbo %lld bytes\n", engineBytes,
                QFile(target).size());
    // A ratio above 1 means the engine is slower: 230 ms against 200 ms gives 1.15.
    std::printf(
        "load + save of a 4000x3000 JPEG at quality %d: engine %.1f ms, libjpeg-turbo %.1f ms, ratio %.2f "
        "(goal: at most 1.15)\n",
        kQuality, engineMs, turboMs, engineMs / turboMs);
    return 0;
}
