#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

// The batch mode as a separate process, with how long it took.
struct BatchResult {
    int exitCode = -1;
    QString out, err;
    qint64 milliseconds = 0;
};

inline BatchResult runBatchProcess(const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    p.start(QStringLiteral(ZEPHRANE_EXECUTABLE), QStringList{"--batch"} + args);
    p.waitForFinished(timeoutMs);
    BatchResult r{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                  QString::fromUtf8(p.readAllStandardError()), timer.elapsed()};
    return r;
}

// The largest resident size any finished child of this process reached, in MiB.
inline long peakChildMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}
