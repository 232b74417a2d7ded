#pragma once

#include <QByteArray>
#include <QString>

// What a child may spend. Time: seconds of CPU, 0 for no limit; counted by
// the kernel, so a busy machine or the helper's own start does not turn a
// good file into a damaged one. A child that waits without working ends
// after wallSeconds (0: three times the seconds, and five more). Memory:
// bytes of address space the child may add to what it has loaded, 0 for no
// limit.
struct IsolationLimits {
    int seconds = 0;
    qint64 memoryBytes = 0;
    int wallSeconds = 0;
};

// Memory a decoder child may allocate; past it an allocation fails and the
// file is reported as damaged, so one hostile file cannot swap the machine.
constexpr qint64 kIsolatedMemoryBytes = qint64(512) << 20;

// Time for a child decoding a file of the given size: 2 s for a small file,
// one more second for each further 512 KiB, at most maxSeconds.
int isolationSecondsFor(qint64 fileBytes, int maxSeconds);

// One piece of work for the decoder helper: the name of one of its jobs
// (IsolatedChild.h) and the bytes handed to it.
struct IsolatedJob {
    QByteArray name;
    QByteArray input;
};

// Runs a job in a fresh helper process (started with posix_spawn, never a
// fork of this multi-threaded process) and returns the bytes it produced.
// For libraries that abort() on hostile input (Debian builds GDCM with
// assertions on): a crash or abort of the child becomes an ImageError here,
// the program goes on. An ImageError thrown by the job is passed back as is.
// A child still busy after the time limit is killed and the file reported as
// damaged; one that runs out of its memory fails the same way. program is the
// helper to start; empty for the decoder helper beside the program.
QByteArray runIsolated(const IsolatedJob &job, const QString &what, IsolationLimits limits = {},
                       const QString &program = {});

// The decoder helper's path: beside the running program, or in the build
// tree for the build's own tests and tools.
QString decoderHelperPath();
