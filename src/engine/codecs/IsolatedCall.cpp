#include "engine/codecs/IsolatedCall.h"

#include "engine/ImageError.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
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

}  // namespace

QByteArray runIsolated(const std::function<QByteArray()> &work, const QString &what, int timeoutSeconds)
{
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
        QByteArray out;
        try {
            out = '0' + work();
        } catch (const ImageError &e) {
            out = '1' + e.message().toUtf8();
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
