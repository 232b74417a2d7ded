#pragma once

#include <QByteArray>

#include <span>

// The child side of runIsolated (IsolatedCall.h): a helper program's main()
// hands its arguments and its table of jobs to serveIsolatedJob.
struct IsolatedJobEntry {
    const char *name;
    // Turns the input into the reply; throws ImageError.
    QByteArray (*run)(const QByteArray &input);
    // Loads what the job needs before the memory allowance is set, so that
    // libraries loaded late do not count against it; may be null.
    void (*prepare)() = nullptr;
};

// Writes all of data to a descriptor, through interruptions; false on failure.
bool writeAllBytes(int fd, const char *data, qint64 size);

// Arguments: JOB WHAT MEMORYBYTES CPUSECONDS. Reads the input from standard input and
// writes one status byte ('0' result, '1' error message) and the data to
// standard output, then ends the process.
[[noreturn]] void serveIsolatedJob(int argc, char **argv, std::span<const IsolatedJobEntry> jobs);
