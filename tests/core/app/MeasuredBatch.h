#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

// The batch mode as a separate process, with the processor time it took
// (user and system, all threads): unlike the time on the clock, it hardly
// depends on what else the machine is doing.
struct MeasuredBatchResult {
    int exitCode = -1;
    QString out, err;
    qint64 cpuMilliseconds = 0;
};

inline qint64 childrenCpuMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

inline MeasuredBatchResult runMeasuredBatch(const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    const qint64 cpuBefore = childrenCpuMilliseconds();
    p.start(QStringLiteral(ZEPHRANE_EXECUTABLE), QStringList{"--batch"} + args);
    p.waitForFinished(timeoutMs);
    MeasuredBatchResult r{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                          QString::fromUtf8(p.readAllStandardError()), childrenCpuMilliseconds() - cpuBefore};
    return r;
}

// The largest resident size any finished child of this process reached, in MiB.
inline long peakChildMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}
