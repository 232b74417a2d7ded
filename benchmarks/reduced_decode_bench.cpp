// JPEG decoding at a reduced DCT scale ahead of a resize, against decoding at
// full size: the time of each and the mean absolute difference per channel
// of the resized results, over the JPEG photos of a folder; then a halving
// at full scale with the resampler on the decoder's thread and on one of its
// own (the way a run takes an image when a core is spare).
//   reduced_decode_bench FOLDER
// Prints figures; never fails on them.
#include "engine/ResizingLoad.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {
struct Work {
    const char *name;
    ResizeSettings settings;
};

ResizeSettings percent(int p)
{
    ResizeSettings r;
    r.resizeType = 1;
    r.percent = p;
    r.filter = 7;
    return r;
}

ResizeSettings fitWithin(int w, int h)
{
    ResizeSettings r;
    r.resizeType = 2;
    r.widthPixels = w;
    r.heightPixels = h;
    r.keepProportions = true;
    r.filter = 7;
    return r;
}
}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: reduced_decode_bench FOLDER\n");
        return 2;
    }
    QStringList files;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const QString &name : folder.entryList({"*.jpg", "*.jpeg"}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    const Work works[] = {{"fit within 1280x1024", fitWithin(1280, 1024)},
                          {"25 %", percent(25)},
                          {"fit within 800x600", fitWithin(800, 600)},
                          {"10 %", percent(10)}};
    std::printf("Reduced-scale JPEG decoding before a Lanczos 3 resize, %lld photos\n",
                qlonglong(files.size()));
    std::printf("%-22s %8s %10s %10s %22s\n", "resize", "scale", "full ms", "reduced ms",
                "mean abs diff R/G/B");
    for (const Work &work : works) {
        double fullMs = 0, reducedMs = 0;
        std::array<double, 3> diff{};
        double samples = 0;
        int eighths = 8;
        for (const QString &file : files) {
            QElapsedTimer t;
            t.start();
            std::optional<LoadedImage> full, reduced;
            try {
                full = loadResizedJpeg(file, work.settings, false);
                fullMs += t.nsecsElapsed() / 1e6;
                t.restart();
                reduced = loadResizedJpeg(file, work.settings, true);
                reducedMs += t.nsecsElapsed() / 1e6;
            } catch (const std::exception &e) {
                std::printf("  %s: %s\n", qPrintable(QFileInfo(file).fileName()), e.what());
                continue;
            }
            if (!full || !reduced || full->raster.pixels.size() != reduced->raster.pixels.size())
                continue;
            eighths = reducedDecodeEighths(QSize(full->params.width, full->params.height),
                                           QSize(full->raster.width, full->raster.height));
            const auto &a = full->raster.pixels;
            const auto &b = reduced->raster.pixels;
            for (size_t i = 0; i < a.size(); i += 4)
                for (int c = 0; c < 3; ++c)
                    diff[size_t(c)] += std::abs(int(a[i + size_t(c)]) - int(b[i + size_t(c)]));
            samples += double(a.size() / 4);
        }
        const double n = std::max<double>(1, double(files.size()));
        std::printf("%-22s %6d/8 %10.1f %10.1f %8.3f %6.3f %6.3f\n", work.name, eighths, fullMs / n,
                    reducedMs / n, diff[0] / std::max(samples, 1.0), diff[1] / std::max(samples, 1.0),
                    diff[2] / std::max(samples, 1.0));
    }
    std::printf("\n50 %% at full scale (wall ms per photo):\n%-22s %10s\n", "resampler", "ms");
    for (const bool aside : {false, true}) {
        QElapsedTimer t;
        t.start();
        for (const QString &file : files) {
            try {
                loadResizedJpeg(file, percent(50), false, false, aside);
            } catch (const std::exception &) {
            }
        }
        std::printf("%-22s %10.1f\n", aside ? "on a thread of its own" : "on the decoder's",
                    t.nsecsElapsed() / 1e6 / std::max<double>(1, double(files.size())));
    }
    return 0;
}
