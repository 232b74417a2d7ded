// The AV1 encoders this libavif offers, compared on file size at equal
// quality: which may be the AVIFEncoder default (the fastest one whose files
// are no larger than aom's at equal SSIM, within 0.005).
//   avif_encoders [IMAGE|-] [SPEED] [ENCODERS]
// IMAGE defaults to a generated 1200x900 photo; SPEED to 6; ENCODERS to all.
// Prints, for aom at quality 60 and for every encoder at qualities around
// the same SSIM, the file size and the SSIM of the decoded luma against the
// source's, then each encoder's smallest file within 0.005 of aom's SSIM. Encoding
// times are printed for information; compare them on an idle machine only.
#include "BenchPhoto.h"
#include "engine/ImageIO.h"
#include "engine/codecs/AvifCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace {

std::vector<float> lumaOf(const Raster &r)
{
    std::vector<float> y(size_t(r.width) * size_t(r.height));
    for (int j = 0; j < r.height; ++j)
        for (int i = 0; i < r.width; ++i) {
            const uint8_t *p = r.at(i, j);
            y[size_t(j) * size_t(r.width) + size_t(i)] = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
        }
    return y;
}

// Mean SSIM over 8x8 windows, four pixels apart.
double ssim(const std::vector<float> &a, const std::vector<float> &b, int w, int h)
{
    const double c1 = 6.5025, c2 = 58.5225;  // (0.01 * 255)^2, (0.03 * 255)^2
    double sum = 0;
    long windows = 0;
    for (int y = 0; y + 8 <= h; y += 4)
        for (int x = 0; x + 8 <= w; x += 4) {
            double ma = 0, mb = 0, va = 0, vb = 0, cov = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    const size_t k = size_t(y + j) * size_t(w) + size_t(x + i);
                    ma += a[k];
                    mb += b[k];
                }
            ma /= 64;
            mb /= 64;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    const size_t k = size_t(y + j) * size_t(w) + size_t(x + i);
                    va += (a[k] - ma) * (a[k] - ma);
                    vb += (b[k] - mb) * (b[k] - mb);
                    cov += (a[k] - ma) * (b[k] - mb);
                }
            va /= 63;
            vb /= 63;
            cov /= 63;
            sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    return windows ? sum / double(windows) : 0;
}

struct Point {
    int quality;
    double ssim;
    qint64 bytes;
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Raster source = argc > 1 && QByteArray(argv[1]) != "-" ? loadImage(QString::fromLocal8Bit(argv[1])).raster
                                                           : benchphoto::makePhoto(1200, 900, 7);
    const int speed = argc > 2 ? std::atoi(argv[2]) : 6;
    // A third argument names the encoders to compare with aom ("svt,rav1e").
    std::optional<QStringList> only;
    if (argc > 3)
        only = QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','));
    const std::vector<float> reference = lumaOf(source);
    std::map<QString, std::vector<Point>> curves;
    std::printf("%-6s %-8s %10s %8s %8s\n", "coder", "quality", "bytes", "SSIM", "ms");
    auto encode = [&](const QString &name, int quality) -> std::optional<Point> {
        ImageParams params;
        params.encoder.avifEncoder = name;
        params.encoder.avifQuality = quality;
        params.encoder.avifSpeed = speed;
        QElapsedTimer timer;
        timer.start();
        QByteArray file;
        try {
            file = encodeAvif(source, params);
        } catch (const std::exception &e) {
            std::printf("%-6s %-8d %s\n", qPrintable(name), quality, e.what());
            return std::nullopt;
        }
        const qint64 ms = timer.elapsed();
        const double s = ssim(reference, lumaOf(decodeAvif(file).raster), source.width, source.height);
        std::printf("%-6s %-8d %10lld %8.4f %8lld\n", qPrintable(name), quality, qlonglong(file.size()), s,
                    qlonglong(ms));
        std::fflush(stdout);
        curves[name].push_back({quality, s, file.size()});
        return Point{quality, s, file.size()};
    };
    // aom at quality 60, the default, is the mark.
    const auto marked = encode(QStringLiteral("aom"), 60);
    if (!marked)
        return 0;
    const Point mark = *marked;
    // Each encoder from quality 60 down while it stays within 0.005 of the
    // mark's SSIM, and up until it reaches that.
    for (const QString &name : avifEncoderNames()) {
        if (only && !only->contains(name))
            continue;
        for (int quality = 60; quality >= 0; quality -= 5) {
            if (name == QLatin1String("aom") && quality == 60)
                continue;
            const auto p = encode(name, quality);
            if (!p || p->ssim < mark.ssim - 0.005)
                break;
        }
        const auto &points = curves[name];
        const bool reached = std::any_of(points.begin(), points.end(),
                                         [&](const Point &p) { return p.ssim >= mark.ssim - 0.005; });
        for (int quality = 65; !reached && quality <= 100; quality += 5) {
            const auto p = encode(name, quality);
            if (!p || p->ssim >= mark.ssim - 0.005)
                break;
        }
    }
    std::printf("\nat aom's SSIM %.4f (quality 60, %lld bytes):\n", mark.ssim, qlonglong(mark.bytes));
    for (const auto &[name, points] : curves) {
        // The smallest file with SSIM at least the mark's less 0.005.
        qint64 best = -1;
        for (const Point &p : points) {
            if (p.ssim >= mark.ssim - 0.005 && (best < 0 || p.bytes < best))
                best = p.bytes;
        }
        std::printf("  %-6s smallest file within 0.005: %lld bytes (%.3f of aom's)\n", qPrintable(name),
                    qlonglong(best), best > 0 ? double(best) / double(mark.bytes) : 0.0);
    }
    return 0;
}
