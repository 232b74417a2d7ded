#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What a child may spend. Time: seconds, 0 for no limit. Memory: bytes of
// address space the child may add to what it inherits, 0 for no limit.
struct IsolationLimits {
    int seconds = 0;
    qint64 memoryBytes = 0;
};

// Memory a decoder child may allocate; past it an allocation fails and the
// file is reported as damaged, so one hostile file cannot swap the machine.
constexpr qint64 kIsolatedMemoryBytes = qint64(512) << 20;

// Time for a child decoding a file of the given size: 2 s for a small file,
// one more second for each further 512 KiB, at most maxSeconds.
int isolationSecondsFor(qint64 fileBytes, int maxSeconds);

// Runs work in a forked child process and returns the bytes it produced.
// For libraries that abort() on hostile input (Debian builds GDCM with
// assertions on): a crash or abort of the child becomes an ImageError here,
// the program goes on. An ImageError thrown by work is passed back as is.
// A child still busy after the time limit is killed and the file reported as
// damaged; one that runs out of its memory fails the same way.
QByteArray runIsolated(const std::function<QByteArray()> &work, const QString &what,
                       IsolationLimits limits = {});
