// Thumbnails of a folder of phone photos, timed:
//   thumbnail_bench [DIR] [COUNT] [WIDTH HEIGHT] [BOX]
// DIR (default /tmp/zephrane-thumbs) receives, once, COUNT photo-like
// pictures (default 20 of 4032x3024, 12 megapixels) in three forms as phones
// write them: HEIC with a 320x240 thumbnail item, JPEG with a 160x120 EXIF
// preview, and HEIC without a thumbnail. Each set is then thumbnailed into a
// BOX-sided square (default 100) on as many threads as there are cores, and
// the wall time and images per second are printed. Figures only: nothing
// passes or fails.
#include "BenchPhoto.h"
#include "HeifFixtures.h"
#include "engine/ImageIO.h"
#include "engine/Thumbnail.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

Raster halved(const Raster &r, int w, int h)
{
    const QImage small = r.toQImage().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Raster out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = small.pixel(x, y);
            uint8_t *o = out.at(x, y);
            o[0] = uint8_t(qRed(p));
            o[1] = uint8_t(qGreen(p));
            o[2] = uint8_t(qBlue(p));
        }
    return out;
}

// A JPEG at quality 92 whose EXIF holds a 160x120 preview, as a phone writes.
bool writePhoneJpeg(const QString &path, const Raster &photo)
{
    ImageParams small;
    small.format = QStringLiteral("JPEG");
    const auto preview = encodeImage(QStringLiteral("jpg"), halved(photo, 160, 120), small);
    if (!preview)
        return false;
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = std::string("Zephrane");
    exif["Exif.Image.Orientation"] = std::string("1");
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(preview->constData()),
                                            long(preview->size()));
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    ImageParams params;
    params.format = QStringLiteral("JPEG");
    params.encoder.jpegQuality = 92;
    params.metadata.exif = QByteArray(reinterpret_cast<const char *>(blob.data()), qsizetype(blob.size()));
    return saveImage(path, photo, params);
}

struct Set {
    const char *title;
    QStringList files;
};

void timeSet(const Set &set, QSize box)
{
    if (set.files.isEmpty())
        return;
    std::atomic<int> empty{0};
    QElapsedTimer timer;
    timer.start();
    QtConcurrent::blockingMap(set.files, [&](const QString &path) {
        if (makeThumbnail(path, box, true).isNull())
            ++empty;
    });
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%-34s %5lld images  %7.2f s  %7.1f images/s%s\n", set.title, qlonglong(set.files.size()),
                seconds, double(set.files.size()) / seconds,
                empty ? qPrintable(QStringLiteral("  (%1 failed)").arg(empty.load())) : "");
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zephrane-thumbs");
    const int count = argc > 2 ? std::atoi(argv[2]) : 20;
    const int width = argc > 4 ? std::atoi(argv[3]) : 4032;
    const int height = argc > 4 ? std::atoi(argv[4]) : 3024;
    const int side = argc > 5 ? std::atoi(argv[5]) : 100;
    if (count <= 0 || width <= 320 || height <= 240 || side <= 0) {
        std::fprintf(stderr, "usage: thumbnail_bench [DIR] [COUNT] [WIDTH HEIGHT] [BOX]\n");
        return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%3").arg(dir).arg(width).arg(height);
    QDir().mkpath(folder);
    Set sets[] = {{"HEIC with a thumbnail item", {}},
                  {"JPEG with an EXIF preview", {}},
                  {"HEIC without a thumbnail", {}}};
    for (int i = 0; i < count; ++i) {
        const QString stem = QStringLiteral("%1/photo_%2").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        const QString names[] = {stem + QStringLiteral("_thumb.heic"), stem + QStringLiteral(".jpg"),
                                 stem + QStringLiteral("_plain.heic")};
        bool missing = false;
        for (const QString &name : names)
            missing = missing || !QFileInfo::exists(name);
        if (missing) {
            // Generated once: HEVC encoding of 12 megapixels takes a while.
            std::fprintf(stderr, "generating %s (%d of %d)\n", qPrintable(stem), i + 1, count);
            const Raster photo = benchphoto::makePhoto(width, height, uint32_t(i));
            const Raster thumbnail = halved(photo, 640, 480);
            if (!writeHeic(names[0], photo, &thumbnail, 320) || !writePhoneJpeg(names[1], photo) ||
                !writeHeic(names[2], photo)) {
                std::fprintf(stderr, "thumbnail_bench: cannot write %s (no HEVC encoder?)\n",
                             qPrintable(stem));
                return 1;
            }
        }
        for (int s = 0; s < 3; ++s)
            sets[s].files << names[s];
    }
    std::printf("thumbnails of %dx%d photos into %dx%d, %d threads\n", width, height, side, side,
                QThreadPool::globalInstance()->maxThreadCount());
    for (const Set &set : sets)
        timeSet(set, QSize(side, side));
    return 0;
}
