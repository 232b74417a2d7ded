// Figures for hostile DICOM input: the batch mode over a folder of small
// files whose headers claim 16000x16000 16-bit pictures. Prints the seconds
// per file and the peak memory of the largest process (the program or a
// decoder child); the aim is at least one file per 2 s under 600 MiB.
// Prints figures; never fails on them.
#include "engine/codecs/HostileFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main()
{
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const int count = 10;
    const QString folder = work.filePath(QStringLiteral("dicom"));
    QDir().mkpath(folder);
    const QByteArray bomb = hostile::dicomBomb();
    for (int i = 0; i < count; ++i) {
        QFile f(QStringLiteral("%1/bomb_%2.dcm").arg(folder).arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write(bomb);
    }
    QFile tasks(work.filePath(QStringLiteral("tasks.ztf")));
    if (tasks.open(QIODevice::WriteOnly))
        tasks.write("[Tasks]\nCount=1\n1=convert\nType1=Convert (PNG)\n[Convert]\nFormat=1\n");
    tasks.close();

    QElapsedTimer timer;
    timer.start();
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QByteArray program(ZEPHRANE_EXECUTABLE), batch("--batch"),
            taskFile = QFile::encodeName(tasks.fileName()), output("--output"),
            out = QFile::encodeName(work.filePath(QStringLiteral("out"))), in = QFile::encodeName(folder);
        char *argv[] = {program.data(), batch.data(), taskFile.data(), output.data(),
                        out.data(),     in.data(),    nullptr};
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = timer.elapsed() / 1000.0;
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("Batch mode over %d hostile DICOM files of %lld bytes (16000x16000 claimed):\n", count,
                static_cast<long long>(bomb.size()));
    std::printf("  %.2f s in all, %.2f s per file, peak memory of the largest process %.0f MiB\n", seconds,
                seconds / count, usage.ru_maxrss / 1024.0);
    return 0;
}
