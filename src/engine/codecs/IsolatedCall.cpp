/*
 * Runs one decoding job in a separate helper process and turns however that process ends into a
 * byte array or an ImageError. runIsolated puts the input in a memory file, starts the helper with
 * that file as standard input and a pipe as standard output, collects the reply until the pipe
 * closes or a deadline passes, then reaps the child and judges its exit status before it looks at
 * the reply's status byte.
 */
#include "engine/codecs/IsolatedCall.h"

#include "engine/ImageError.h"
#include "engine/codecs/IsolatedChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace {

const char kHelperName[] = "zephrane-decoder";

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The input as the child's standard input: a file in memory, so the child
// reads it at its own pace and a child that dies early cannot block us.
int inputFile(const QByteArray &input)
{
    const int fd = ::memfd_create("zephrane-input", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // Writing leaves the offset at the end, and the child shares that offset through the
    // duplicated descriptor: without the rewind it would read an empty input.
    if (!writeAllBytes(fd, input.constData(), input.size()) || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Returns the child's pid, or -1 when it could not be started. Both descriptors stay the caller's
// to close.
pid_t spawnChild(const QByteArray &program, const std::vector<QByteArray> &args, int input, int output)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    // The library's own complaints about a damaged file are not ours to print.
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    // The copies made by dup2 lose the close-on-exec flag the originals carry, so the child keeps
    // these two and not the originals.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.constData()));
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

int isolationSecondsFor(qint64 fileBytes, int maxSeconds)
{
    // Whole steps only: 100 KiB gives 2 s, 1 MiB gives 2 + 2 = 4 s. A negative size counts as 0.
    const qint64 seconds = 2 + std::max<qint64>(fileBytes, 0) / (qint64(512) << 10);
    return int(std::min<qint64>(seconds, maxSeconds));
}

QString decoderHelperPath()
{
    const QString programDir =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    // The first executable match wins, so a helper beside the program hides one in the build tree.
    for (const QString &dir : {programDir, QStringLiteral(ZEPHRANE_MODULE_BUILD_DIR)}) {
        const QString path = QDir(dir).filePath(QLatin1String(kHelperName));
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

QByteArray runIsolated(const IsolatedJob &job, const QString &what, IsolationLimits limits,
                       const QString &program)
{
    const QString helper = program.isEmpty() ? decoderHelperPath() : program;
    const auto cannotStart = [&what] {
        return ImageError(QStringLiteral("%1: cannot start the decoder").arg(what));
    };
    if (helper.isEmpty())
        throw cannotStart();
    const Fd input{inputFile(job.input)};
    int fds[2];
    if (input.fd < 0 || ::pipe2(fds, O_CLOEXEC) != 0)
        throw cannotStart();
    const Fd reading{fds[0]};
    // Not const, because the parent gives up its write end once the child runs: while any copy is
    // open, read() would never report the end. The exchange with -1 keeps the destructor from
    // closing it twice.
    Fd writing{fds[1]};
    const pid_t pid = spawnChild(
        QFile::encodeName(helper),
        {job.name, what.toUtf8(), QByteArray::number(limits.memoryBytes), QByteArray::number(limits.seconds)},
        input.fd, writing.fd);
    if (pid < 0)
        throw cannotStart();
    ::close(std::exchange(writing.fd, -1));

    // Without a CPU limit there is no deadline either, even if wallSeconds is set. With 4 s of CPU
    // and no wallSeconds the child gets 3 * 4 + 5 = 17 s.
    const int timeoutSeconds = limits.seconds <= 0      ? 0
                               : limits.wallSeconds > 0 ? limits.wallSeconds
                                                        : 3 * limits.seconds + 5;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    QByteArray reply;
    char buffer[65536];
    for (;;) {
        if (timeoutSeconds > 0) {
            // Recomputed on each pass, so interruptions and a slow trickle of output cannot extend
            // the deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd pfd{reading.fd, POLLIN, 0};
            const int ready = left.count() > 0 ? ::poll(&pfd, 1, int(left.count())) : 0;
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0) {
                timedOut = true;
                ::kill(pid, SIGKILL);
                break;
            }
        }
        const ssize_t n = ::read(reading.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        reply.append(buffer, n);
    }
    int status = 0;
    // Also needed after a kill: an unreaped child would stay behind as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // SIGXCPU: the kernel ended it at its seconds of CPU.
    if (timedOut || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU))
        throw ImageError(QStringLiteral("%1: the file is damaged (the decoder did not finish)").arg(what));
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A reply cut short by a crash is dropped here. A job with an empty result still sends its
    // status byte, so it passes.
    if (!clean || reply.isEmpty())
        throw ImageError(QStringLiteral("%1: the file is damaged (the decoder stopped)").arg(what));
    if (reply[0] == '1')
        throw ImageError(QString::fromUtf8(reply.mid(1)));
    return reply.mid(1);
}
