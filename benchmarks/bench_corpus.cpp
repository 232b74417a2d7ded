// Writes the throughput benchmark's input files, the same bytes for the same
// arguments on every machine:
//   bench_corpus photo PATH WIDTH HEIGHT SEED [QUALITY]
//       one photo-like JPEG: a smooth sky-to-ground gradient, hard-edged
//       shapes, several octaves of value noise and mild per-pixel sensor
//       noise, so that it compresses about like a real photo;
//   bench_corpus tree DIR COUNT
//       COUNT small PNG files spread over nested folders (for intake).
// Used by bench/run.sh; prints nothing on success.
#include "BenchPhoto.h"
#include "engine/ImageIO.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>
#include <vector>

namespace {
using benchphoto::makePhoto;

int photo(const QString &path, int w, int h, uint32_t seed, int quality)
{
    ImageParams params;
    params.format = QStringLiteral("JPEG");
    params.encoder.jpegQuality = quality;
    if (!saveImage(path, makePhoto(w, h, seed), params)) {
        std::fprintf(stderr, "bench_corpus: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// One tiny PNG, hard-linked (or copied) under COUNT names in 20 x 7 folders.
int tree(const QString &dir, int count)
{
    QDir().mkpath(dir);
    Raster tiny(4, 4);
    tiny.fill(40, 90, 200);
    const QString sample = dir + QStringLiteral("/.sample.png");
    ImageParams params;
    params.format = QStringLiteral("PNG");
    saveImage(sample, tiny, params);
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(dir).arg(i % 20).arg(i % 7);
        if (i < 140)
            QDir().mkpath(folder);
        const QString name = QStringLiteral("%1/f%2.png").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(sample).constData(), QFile::encodeName(name).constData()) != 0 &&
            !QFile::copy(sample, name)) {
            std::fprintf(stderr, "bench_corpus: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    QFile::remove(sample);
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_corpus photo PATH WIDTH HEIGHT SEED [QUALITY]\n"
                         "       bench_corpus tree DIR COUNT\n");
    return 2;
}
}  // namespace

int main(int argc, char **argv)
{
    try {
        const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
        if (mode == QLatin1String("photo") && (argc == 6 || argc == 7)) {
            const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
            if (w <= 0 || h <= 0)
                return usage();
            return photo(QString::fromLocal8Bit(argv[2]), w, h, uint32_t(std::strtoul(argv[5], nullptr, 10)),
                         argc == 7 ? std::atoi(argv[6]) : 94);
        }
        if (mode == QLatin1String("tree") && argc == 4)
            return tree(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
        return usage();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_corpus: %s\n", e.what());
        return 1;
    }
}
