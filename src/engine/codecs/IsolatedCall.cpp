#include "engine/codecs/IsolatedCall.h"

#include "engine/ImageError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const char *data, qint64 size)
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

// The child's address space: what it inherited plus its allowance. The
// inherited part (libraries, other threads' stacks and arenas) is not the
// child's to spend, so the limit sits on top of it.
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

}  // namespace

int isolationSecondsFor(qint64 fileBytes, int maxSeconds)
{
    const qint64 seconds = 2 + std::max<qint64>(fileBytes, 0) / (qint64(512) << 10);
    return int(std::min<qint64>(seconds, maxSeconds));
}

QByteArray runIsolated(const std::function<QByteArray()> &work, const QString &what, IsolationLimits limits)
{
    const int timeoutSeconds = limits.seconds;
    int fds[2];
    if (::pipe(fds) != 0)
        throw ImageError(QStringLiteral("%1: cannot start the decoder").arg(what));
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw ImageError(QStringLiteral("%1: cannot start the decoder").arg(what));
    }
    if (pid == 0) {
        // Child: one status byte ('0' result, '1' error message), then data.
        ::close(fds[0]);
        // The library's own complaints about a damaged file are not ours to print.
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        if (limits.memoryBytes > 0)
            limitAddressSpace(limits.memoryBytes);
        QByteArray out;
        try {
            out = '0' + work();
        } catch (const ImageError &e) {
            out = '1' + e.message().toUtf8();
        } catch (const std::bad_alloc &) {
            out = "1" +
                  QStringLiteral("%1: the file needs more memory than a decoder may use").arg(what).toUtf8();
        } catch (...) {
            out = "1" + QStringLiteral("%1: cannot read the file").arg(what).toUtf8();
        }
        writeAll(fds[1], out.constData(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    QByteArray reply;
    char buffer[65536];
    for (;;) {
        if (timeoutSeconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd pfd{fds[0], POLLIN, 0};
            const int ready = left.count() > 0 ? ::poll(&pfd, 1, int(left.count())) : 0;
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0) {
                timedOut = true;
                ::kill(pid, SIGKILL);
                break;
            }
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        reply.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        throw ImageError(QStringLiteral("%1: the file is damaged (the decoder did not finish)").arg(what));
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!clean || reply.isEmpty())
        throw ImageError(QStringLiteral("%1: the file is damaged (the decoder stopped)").arg(what));
    if (reply[0] == '1')
        throw ImageError(QString::fromUtf8(reply.mid(1)));
    return reply.mid(1);
}
