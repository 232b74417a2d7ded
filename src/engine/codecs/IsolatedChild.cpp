#include "engine/codecs/IsolatedChild.h"

#include "engine/ImageError.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

bool writeAllBytes(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

namespace {

QByteArray readAll(int fd)
{
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return data;
        data.append(buffer, n);
    }
}

// The address space: what the helper has loaded so far plus its allowance.
// The loaded part (libraries, the sanitizers' reservations in a checked
// build) is not the job's to spend, so the limit sits on top of it.
void limitAddressSpace(qint64 extraBytes)
{
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages <= 0)
        return;
    const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(extraBytes);
    rlimit current{};
    if (::getrlimit(RLIMIT_AS, &current) == 0 && current.rlim_max != RLIM_INFINITY &&
        current.rlim_max < limit)
        return;
    const rlimit wanted{limit, current.rlim_max};
    ::setrlimit(RLIMIT_AS, &wanted);
}

// CPU seconds from now: the kernel ends the helper with SIGXCPU past them.
void limitCpuTime(int seconds)
{
    rusage used{};
    ::getrusage(RUSAGE_SELF, &used);
    const rlim_t spent = rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec);
    const rlimit wanted{spent + rlim_t(seconds), spent + rlim_t(seconds) + 1};
    ::setrlimit(RLIMIT_CPU, &wanted);
}

QByteArray runJob(const IsolatedJobEntry &job, const QByteArray &input, const QString &what)
{
    try {
        const QByteArray result = job.run(input);
        // Exactly one more copy: appending to a short array would reserve
        // room to grow and could cross the allowance on its own.
        QByteArray reply;
        reply.reserve(result.size() + 1);
        return reply.append('0').append(result);
    } catch (const ImageError &e) {
        return '1' + e.message().toUtf8();
    } catch (const std::bad_alloc &) {
        return '1' +
               QStringLiteral("%1: the file needs more memory than a decoder may use").arg(what).toUtf8();
    } catch (...) {
        return '1' + QStringLiteral("%1: cannot read the file").arg(what).toUtf8();
    }
}

}  // namespace

void serveIsolatedJob(int argc, char **argv, std::span<const IsolatedJobEntry> jobs)
{
    if (argc != 5) {
        std::fprintf(stderr, "%s: a helper of Zephrane, started by the program itself\n", argv[0]);
        ::_exit(2);
    }
    const IsolatedJobEntry *job = nullptr;
    for (const IsolatedJobEntry &entry : jobs) {
        if (std::strcmp(entry.name, argv[1]) == 0)
            job = &entry;
    }
    if (!job)
        ::_exit(2);
    const QString what = QString::fromUtf8(argv[2]);
    // The input and the libraries are in memory before the allowance starts,
    // as they would be in a child that inherited them.
    const QByteArray input = readAll(STDIN_FILENO);
    if (job->prepare)
        job->prepare();
    const qint64 memoryBytes = QByteArray(argv[3]).toLongLong();
    if (memoryBytes > 0)
        limitAddressSpace(memoryBytes);
    if (const int seconds = QByteArray(argv[4]).toInt(); seconds > 0)
        limitCpuTime(seconds);
    const QByteArray reply = runJob(*job, input, what);
    // Ends at once, as a forked child would: the libraries' clean-up at exit
    // (and a leak check in a sanitizer build) is no part of the reply.
    ::_exit(writeAllBytes(STDOUT_FILENO, reply.constData(), reply.size()) ? 0 : 1);
}
