// A JPEG written again as JPEG with no step that changes pixels, both ways:
// through pixels (decode, encode) and in the DCT domain (the coefficients
// scaled to the new quantisation tables). For each way: wall time, output
// bytes and PSNR against the source's decoded pixels.
//   requant_bench [--photos N] [--size WxH] [--source-quality Q,...]
//                 [--quality Q,...] [--each] [FILE.jpg...]
// Without files, N generated photos (24 by default, 4000x3000) are encoded
// at each source quality (95 by default) first; the outputs are written at
// each quality (90 by default). "finer" counts the images where some new
// table entry is below the source's. Prints figures; never fails on them.
#include "BenchPhoto.h"
#include "RasterFixtures.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/JpegCodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace {
// Gathers JPEG sources in memory into labelled groups, either the named files or one group of
// generated photos per source quality, and runs each group at each output quality. A source is
// first decoded outside the clock, which gives the reference pixels for PSNR and the frame that
// decides whether the DCT way can take it. Both ways are then timed from the same bytes and summed
// in a Totals that becomes one line of the table. An image enters the sums only after both ways
// gave a file, so the two columns cover the same images.
struct Source {
    QString name;
    QByteArray bytes;
};

// Empty parts are dropped and toInt turns a part that is no number into 0: "90,,75" gives {90,
// 75}. An empty list gives no entries, so the loop over it prints no rows.
std::vector<int> numbers(const QString &list)
{
    std::vector<int> out;
    for (const QString &n : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(n.toInt());
    return out;
}

// A smaller table entry is a smaller quantisation step, so one entry going from 6 to 4 is enough
// for true, while equal entries are not finer. Components are paired by index, and those that only
// one frame has are not compared.
bool finerTables(const JpegFrame &source, const JpegFrame &target)
{
    for (size_t i = 0; i < source.components.size() && i < target.components.size(); ++i) {
        for (size_t k = 0; k < 64; ++k) {
            if (target.components[i].quant[k] < source.components[i].quant[k])
                return true;
        }
    }
    return false;
}

// Seconds and bytes are printed as sums, PSNR as a mean over images. An image counted in unfit is
// not counted in images.
struct Totals {
    double pixelSeconds = 0, dctSeconds = 0;
    double pixelPsnr = 0, dctPsnr = 0;
    qint64 pixelBytes = 0, dctBytes = 0;
    int images = 0, finer = 0, dctBetter = 0, unfit = 0;
};
}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int photos = 24, width = 4000, height = 3000;
    std::vector<int> sourceQualities{95}, qualities{90};
    bool each = false;
    QStringList files;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Empty when the option is the last argument, so looking ahead never reads past the list.
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--photos")) {
            photos = next.toInt();
            ++i;
        } else if (a == QLatin1String("--size")) {
            const QStringList wh = next.split(QLatin1Char('x'));
            width = wh.value(0).toInt();
            height = wh.value(1).toInt();
            ++i;
        } else if (a == QLatin1String("--source-quality")) {
            sourceQualities = numbers(next);
            ++i;
        } else if (a == QLatin1String("--quality")) {
            qualities = numbers(next);
            ++i;
        } else if (a == QLatin1String("--each")) {
            each = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            // Reached only after the known options have been tried, so a file name starting with
            // "--" cannot be given as it stands.
            std::fprintf(stderr, "usage: requant_bench [--photos N] [--size WxH] [--source-quality Q,...] "
                                 "[--quality Q,...] [--each] [FILE.jpg...]\n");
            return 2;
        } else {
            files << a;
        }
    }

    // Each group of sources: the files as they are, or the generated photos at one quality.
    std::vector<std::pair<QString, std::vector<Source>>> groups;
    if (!files.isEmpty()) {
        std::vector<Source> sources;
        for (const QString &f : files)
            sources.push_back({QFileInfo(f).fileName(), readWholeFile(f)});
        groups.emplace_back(QStringLiteral("files"), std::move(sources));
    } else {
        // The pictures are made once and encoded again for each quality, so the groups differ in
        // nothing but the source quality. All N rasters are in memory together, which limits how
        // large N and the size can be.
        std::vector<Raster> pictures;
        for (int i = 0; i < photos; ++i)
            pictures.push_back(benchphoto::makePhoto(width, height, uint32_t(i + 1)));
        for (const int q : sourceQualities) {
            std::vector<Source> sources;
            ImageParams params;
            params.encoder.jpegQuality = q;
            for (int i = 0; i < photos; ++i)
                sources.push_back(
                    {QStringLiteral("photo%1").arg(i + 1), encodeJpeg(pictures[size_t(i)], params)});
            groups.emplace_back(QStringLiteral("source q%1").arg(q), std::move(sources));
        }
    }

    std::printf("%-14s %4s %6s %6s | %8s %8s %7s | %8s %8s %7s | %s\n", "sources", "q", "images", "finer",
                "pixel s", "MB", "PSNR", "DCT s", "MB", "PSNR", "DCT PSNR higher");
    for (const auto &[label, sources] : groups) {
        for (const int quality : qualities) {
            Totals t;
            for (const Source &source : sources) {
                LoadedImage original;
                try {
                    original = decodeJpeg(source.bytes);
                } catch (const std::exception &e) {
                    std::printf("  %s: %s\n", qPrintable(source.name), e.what());
                    continue;
                }
                EncoderOptions options;
                options.jpegQuality = quality;
                // The frame is optional: the test before && guards the dereference here, and the
                // one in finerTables below relies on fits.
                const bool fits =
                    original.params.jpegFrame && canRequantizeJpeg(*original.params.jpegFrame, options);
                if (!fits) {
                    ++t.unfit;
                    continue;
                }
                const bool finer = finerTables(*original.params.jpegFrame, encodedJpegFrame(options));

                QElapsedTimer clock;
                clock.start();
                // Decoded a second time because the pixel way has to pay for its decoding; reusing
                // the original would time the encoder alone.
                LoadedImage decoded = decodeJpeg(source.bytes);
                decoded.params.encoder = options;
                const QByteArray pixelFile = encodeJpeg(decoded.raster, decoded.params);
                const double pixelSeconds = clock.nsecsElapsed() / 1e9;
                clock.restart();
                const std::optional<QByteArray> dctFile =
                    requantizeJpeg(source.bytes, [&](ImageParams &p) { p.encoder = options; });
                const double dctSeconds = clock.nsecsElapsed() / 1e9;
                // Leaves before anything is added; such an image is in neither images nor unfit.
                if (!dctFile)
                    continue;
                // Both outputs are decoded after the clock has been read, so measuring quality
                // costs neither way any time.
                const double pixelPsnr = psnr(original.raster, decodeJpeg(pixelFile).raster);
                const double dctPsnr = psnr(original.raster, decodeJpeg(*dctFile).raster);
                if (each)
                    std::printf("  %-24s q%-3d %s pixel %7.2f dB %9lld B, DCT %7.2f dB %9lld B\n",
                                qPrintable(source.name), quality, finer ? "finer  " : "coarser", pixelPsnr,
                                qlonglong(pixelFile.size()), dctPsnr, qlonglong(dctFile->size()));
                ++t.images;
                t.finer += finer ? 1 : 0;
                // A tie does not count as better for the DCT way.
                t.dctBetter += dctPsnr > pixelPsnr ? 1 : 0;
                t.pixelSeconds += pixelSeconds;
                t.dctSeconds += dctSeconds;
                t.pixelPsnr += pixelPsnr;
                t.dctPsnr += dctPsnr;
                t.pixelBytes += pixelFile.size();
                t.dctBytes += dctFile->size();
            }
            // Keeps the means below from dividing by zero.
            if (t.images == 0) {
                std::printf("%-14s %4d      0 (%d do not fit)\n", qPrintable(label), quality, t.unfit);
                continue;
            }
            // The PSNR columns average the decibels of the images: 40, 42 and 44 dB print as
            // 42.00. MB means 1,000,000 bytes.
            std::printf("%-14s %4d %6d %6d | %8.2f %8.2f %7.2f | %8.2f %8.2f %7.2f | %d of %d%s\n",
                        qPrintable(label), quality, t.images, t.finer, t.pixelSeconds, t.pixelBytes / 1e6,
                        t.pixelPsnr / t.images, t.dctSeconds, t.dctBytes / 1e6, t.dctPsnr / t.images,
                        t.dctBetter, t.images,
                        t.unfit ? qPrintable(QStringLiteral(" (%1 do not fit)").arg(t.unfit)) : "");
        }
    }
    return 0;
}
