// Times every pipeline step and a resize to 50 % with each filter on a
// 4000 x 3000 RGB image, each as a multiple of one in-memory copy of the
// image, so the figures compare across machines. Two copies serve as units:
// into memory already in use (a plain memory copy) and into a new raster,
// which also pays for fresh pages, as the steps that make a new raster
// (rotate, crop, shadow, resize) do. Two copies serve as units:
// into memory already in use (a plain memory copy) and into a new raster,
// which also pays for the fresh pages; steps that make a new raster (rotate,
// crop, shadow, resize) pay that too.
#include "engine/Watermark.h"
#include "engine/resample/Resampler.h"
#include "engine/steps/Adjustment.h"
#include "engine/steps/Colorize.h"
#include "engine/steps/Contrast.h"
#include "engine/steps/Crop.h"
#include "engine/steps/Filter3x3.h"
#include "engine/steps/Flip.h"
#include "engine/steps/Grayscale.h"
#include "engine/steps/Rotate.h"
#include "engine/steps/RoundCorners.h"
#include "engine/steps/Sepia.h"
#include "engine/steps/SoftShadow.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {
Raster photo(int w, int h)
{
    Raster r(w, h, false);
    uint32_t seed = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint8_t *p = r.at(x, y);
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = uint8_t(seed >> 24);
        }
    return r;
}

// Best of a few runs, each on a fresh copy (the copy is not timed).
double bestSeconds(const Raster &source, const std::function<void(Raster &)> &work, int runs = 3)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        Raster r = source;
        const auto start = std::chrono::steady_clock::now();
        work(r);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(end - start).count());
    }
    return best;
}
}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts for the text watermark

    const Raster source = photo(4000, 3000);
    Raster sink = source;
    const auto copyInto = [&](Raster &r) { sink = r; };
    const auto copyNew = [&](Raster &r) {
        Raster copy = r;
        sink.pixels[0] = copy.pixels[1];
    };
    const double warmCopy = bestSeconds(source, copyInto, 5);
    const double freshCopy = bestSeconds(source, copyNew, 5);
    std::printf("4000 x 3000 RGB: copy into used memory %.1f ms, into a new raster %.1f ms\n\n",
                warmCopy * 1000, freshCopy * 1000);
    std::printf("%-28s %10s %12s %12s\n", "step", "ms", "x used copy", "x new copy");
    const auto report = [&](const char *name, const std::function<void(Raster &)> &work) {
        const double t = bestSeconds(source, work);
        std::printf("%-28s %10.1f %12.1f %12.1f\n", name, t * 1000, t / warmCopy, t / freshCopy);
    };

    report("grayscale", grayscaleStep);
    report("sepia", sepiaStep);
    report("flipvertical", flipVerticalStep);
    report("fliphorizontal", flipHorizontalStep);
    report("rotate 90", [](Raster &r) { rotateStep(r, 0); });
    report("rotate 180", [](Raster &r) { rotateStep(r, 1); });
    report("rotate 270", [](Raster &r) { rotateStep(r, 2); });
    report("contrast 10", [](Raster &r) { contrastStep(r, 10); });
    report("colorize", [](Raster &r) { colorizeStep(r, 30, 60, 2); });
    report("adjustment 20/30/40", [](Raster &r) { adjustmentStep(r, 20, 30, 40); });
    report("crop to the middle", [](Raster &r) { cropStep(r, 1000, 750, 2999, 2249); });
    for (int f = 1; f <= 8; ++f) {
        const QByteArray name = "filter preset " + QByteArray::number(f);
        report(name.constData(), [f](Raster &r) { filterStep(r, f); });
    }
    report("round 16 x 16", [](Raster &r) { roundCornersStep(r, 16, 16); });
    report("shadow", softShadowStep);
    report("text watermark", [](Raster &r) {
        WorkingView view;
        view.image() = std::move(r);
        WatermarkSettings s;
        s.text = QStringLiteral("Zephrane");
        applyWatermark(view, s, WatermarkFont(), {}, Qt::gray);
        r = std::move(view.image());
    });

    static const char *names[] = {"none",     "linear",   "fast linear", "triangle",   "Hermite",
                                  "bell",     "B-spline", "Lanczos3",    "Mitchell",   "nearest",
                                  "bilinear", "bicubic",  "project b/w", "project w/b"};
    std::printf("\nresize to 2000 x 1500\n");
    for (int f = 0; f <= 13; ++f) {
        const QByteArray name = "  " + QByteArray::number(f) + " " + names[f];
        report(name.constData(), [f](Raster &r) { r = resample(r, 2000, 1500, f); });
    }
    return 0;
}
