// Figures for the batch mode and for intake:
//  - the batch mode on generated 4000x3000 photos (resize to 50 % with
//    Lanczos 3, JPEG quality 90): images per second and the process's peak
//    memory, for 6 and for 24 photos (the peak must not grow with the count);
//  - intake of folder trees of 5,000, 10,000 and 20,000 small files: files
//    per second (it must stay about the same, i.e. linear);
//  - a dry run of the batch mode over the 5,000-file tree on a warm cache:
//    seconds per thousand images (it must stay well under one).
// Prints figures; never fails on them.
#include "collection/ImageIntake.h"
#include "engine/ImageIO.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
Raster makePhoto(int w, int h, unsigned seed)
{
    Raster r(w, h);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < h; ++y) {
        uint8_t *p = r.row(y);
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = uint8_t(std::clamp(x * 255 / w + noise(rng), 0, 255));
            p[1] = uint8_t(std::clamp(y * 255 / h + noise(rng), 0, 255));
            p[2] = uint8_t(std::clamp(128 + noise(rng) * 4, 0, 255));
        }
    }
    return r;
}

// Runs the program and returns (seconds, peak resident memory in MB).
std::pair<double, double> runBatch(const QStringList &args)
{
    QElapsedTimer timer;
    timer.start();
    std::fflush(stdout);  // the child must not print our buffered lines again
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<QByteArray> bytes{QByteArrayLiteral(ZEPHRANE_EXECUTABLE)};
        for (const QString &a : args)
            bytes.push_back(a.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return {timer.elapsed() / 1000.0, usage.ru_maxrss / 1024.0};
}

void batchFigures(const QString &work)
{
    const QString photos = work + "/photos";
    QDir().mkpath(photos);
    ImageParams params;
    params.format = "JPEG";
    for (int i = 0; i < 24; ++i)
        saveImage(QStringLiteral("%1/photo_%2.jpg").arg(photos).arg(i, 2, 10, QLatin1Char('0')),
                  makePhoto(4000, 3000, unsigned(i)), params);
    QFile tasks(work + "/tasks.ztf");
    tasks.open(QIODevice::WriteOnly);
    tasks.write("[Tasks]\nCount=2\n1=resize\nType1=Resize (50%)\n2=convert\nType2=Convert (JPEG)\n"
                "[Resize]\nResizeType=1\nPercent=50\nFilter=7\n[Convert]\nFormat=0\nJpegQuality=90\n");
    tasks.close();

    QDir().mkpath(work + "/six");
    for (int i = 0; i < 6; ++i)
        QFile::copy(QStringLiteral("%1/photo_%2.jpg").arg(photos).arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("%1/six/photo_%2.jpg").arg(work).arg(i));
    std::printf("Batch mode, 4000x3000 photos, resize 50%% Lanczos 3 + JPEG quality 90:\n");
    for (const auto &[folder, count] : {std::pair{work + "/six", 6}, std::pair{photos, 24}}) {
        const auto [seconds, peakMb] =
            runBatch({"--batch", work + "/tasks.ztf", "--output", work + "/out" + QString::number(count),
                      "--overwrite", "all", folder});
        std::printf("  %2d photos: %6.2f s, %5.2f images/s, peak memory %6.1f MB\n", count, seconds,
                    count / seconds, peakMb);
    }
}

void intakeFigures(const QString &work)
{
    // A tiny valid image, copied under many names in a tree of folders.
    QImage tiny(4, 4, QImage::Format_RGB32);
    tiny.fill(Qt::blue);
    const QString sample = work + "/tiny.png";
    tiny.save(sample);
    std::printf("Intake (search, header reads, rows):\n");
    for (int count : {5000, 10000, 20000}) {
        const QString tree = work + QStringLiteral("/tree%1").arg(count);
        for (int i = 0; i < count; ++i) {
            const QString folder = QStringLiteral("%1/d%2/e%3").arg(tree).arg(i % 20).arg(i % 7);
            if (i < 140)
                QDir().mkpath(folder);
            QFile::copy(sample, QStringLiteral("%1/f%2.png").arg(folder).arg(i));
        }
        ImageListModel list;
        ImageIntake intake(list);
        QElapsedTimer timer;
        timer.start();
        intake.search({tree});
        intake.add();
        const double seconds = timer.elapsed() / 1000.0;
        std::printf("  %5d files: %6.2f s, %8.0f files/s (%d rows)\n", count, seconds, count / seconds,
                    list.count());
    }
}

void dryRunFigures(const QString &work)
{
    const QStringList args{"--batch",   "--resize", "50%",         "--convert",       "png",
                           "--dry-run", "--output", work + "/dry", work + "/tree5000"};
    runBatch(args);  // warms the cache
    const auto [seconds, peakMb] = runBatch(args);
    std::printf("Dry run, 5000 files: %6.2f s, %5.2f s per thousand, peak memory %6.1f MB\n", seconds,
                seconds / 5.0, peakMb);
}
}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir work;
    batchFigures(work.path());
    intakeFigures(work.path());
    dryRunFigures(work.path());
    return 0;
}
